/*
 * Opens and closes the Qt application around a temporary message handler. While QApplication is
 * constructed, ordinary messages are collected in a shared list, and a fatal one ends the process
 * with a single line drawn from the environment. After a successful start the earlier handler is
 * put back and receives the collected messages in their original order.
 */
#include "DesktopSession.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WindowTexts.h"

namespace quindor {

namespace {

// Only the text is copied; the other strings stay pointers and must remain valid until the message
// is passed on.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// A message handler is a plain function without state of its own, so the list is a static shared
// through this accessor.
std::vector<HeldMessage>& HeldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

QString Setting(const char* variable) {
    const QByteArray value = qgetenv(variable);
    return QString::fromLatin1(variable) + u'=' + QString::fromLocal8Bit(value);
}

// Why the window system did not start, as far as the environment tells.
QString StartFailure() {
    // An explicit platform choice is reported before any display. An empty variable counts as
    // unset, and with both displays set only DISPLAY is named.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return QString::fromLatin1(window::kNoWindowSystem).arg(Setting("QT_QPA_PLATFORM"));
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        return QString::fromLatin1(window::kDisplayUnreachable).arg(Setting("DISPLAY"));
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QString::fromLatin1(window::kDisplayUnreachable).arg(Setting("WAYLAND_DISPLAY"));
    }
    return QString::fromLatin1(window::kNoDesktop);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", StartFailure().toLocal8Bit().constData());
        std::fflush(stderr);
        // Returning would let Qt abort the process; messages held so far are dropped.
        std::_Exit(EXIT_FAILURE);
    }
    HeldMessages().push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

// `handler` is the one Qt had before: Qt's own when none was installed.
void PassOnHeldMessages(QtMessageHandler handler) {
    for (const HeldMessage& message : HeldMessages()) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        handler(message.type, context, message.text);
    }
    HeldMessages().clear();
}

}  // namespace

std::unique_ptr<QApplication> OpenDesktopApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(&HoldStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Restored before passing on, so a message logged meanwhile is not added to the list being
    // walked.
    qInstallMessageHandler(previous);
    PassOnHeldMessages(previous);
    return application;
}

int CloseDesktopApplication(std::unique_ptr<QApplication> application, int status) {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        application.reset();
        return status;
    }
    // _Exit need not flush open streams, so buffered output is written first.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace quindor
