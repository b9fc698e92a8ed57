// What the game's window costs next to the least Qt window that shows the
// same (ReferenceWindow): start to first frame and peak memory of a fresh
// process, and the time a play click takes to relabel and repaint.
//
//   quindor_window_cost [--runs N] [--clicks N]   runs both side by side, prints ratios
//
// Each measurement runs in a child process of its own (this program, with
// --first-frame or --click-times), the two windows taking turns.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"
#include "NeverWinning.h"
#include "ReferenceWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpClicks = 50;

enum class Subject { Game, Reference };

const char* Name(Subject subject) { return subject == Subject::Game ? "game" : "reference"; }

// The window under measurement with what it needs to live.
struct Window {
    quindor::bench::NeverWinning random;
    quindor::LocalCalendarClock clock;
    std::unique_ptr<QWidget> widget;
    QPushButton* play = nullptr;
};

std::unique_ptr<Window> Make(Subject subject) {
    auto window = std::make_unique<Window>();
    if (subject == Subject::Game) {
        quindor::PresentToDesktop();
        window->widget = std::make_unique<quindor::MainFrm>(
            quindor::WindowServices{window->random, window->clock, quindor::DispatchPendingEvents(),
                                    [](int status) { std::_Exit(status); }});
    } else {
        window->widget = std::make_unique<quindor::bench::ReferenceWindow>();
    }
    return window;
}

// Child: shows the window and reports once its first frame is painted.
int FirstFrame(Subject subject) {
    const auto window = Make(subject);
    QWidget* widget = window->widget.get();
    struct FirstPaint : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
                // Reported once the paint, and the flush that follows it, are done.
                QTimer::singleShot(0, [] {
                    std::printf("frame\n");
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            return false;
        }
    } firstPaint;
    widget->installEventFilter(&firstPaint);
    widget->show();
    return QApplication::exec();
}

// Child: plays clicks and prints the median time of one click with its repaint.
int ClickTimes(Subject subject, int clicks) {
    const auto window = Make(subject);
    QWidget* widget = window->widget.get();
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget)) {
        return 1;
    }
    QPushButton* play = nullptr;
    if (subject == Subject::Game) {
        widget->findChild<QComboBox*>(QStringLiteral("ageCombo"))->setCurrentIndex(12);
        QTest::mouseClick(widget->findChild<QPushButton*>(QStringLiteral("ageCommand")),
                          Qt::LeftButton);
        play = widget->findChild<QPushButton*>(QStringLiteral("play"));
    } else {
        auto* reference = qobject_cast<quindor::bench::ReferenceWindow*>(widget);
        reference->ShowGame();
        play = reference->PlayButton();
    }
    QCoreApplication::processEvents();

    std::vector<double> micros;
    for (int i = 0; i < kWarmUpClicks + clicks; ++i) {
        const auto start = Clock::now();
        QTest::mouseClick(play, Qt::LeftButton);
        QCoreApplication::processEvents();  // the repaint the click asked for
        const auto end = Clock::now();
        if (i >= kWarmUpClicks) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::nth_element(micros.begin(), micros.begin() + long(micros.size() / 2), micros.end());
    std::printf("%.3f\n", micros[micros.size() / 2]);
    return 0;
}

struct ChildResult {
    double millis = 0;   // from start to the child's report
    long peakKiB = 0;    // the child's peak resident memory
    std::string report;  // what it printed
};

ChildResult Run(const char* self, const std::vector<std::string>& arguments) {
    // posix_spawn takes the arguments as mutable texts.
    std::vector<std::string> texts{self};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    ChildResult result;
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self, &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    close(out[1]);
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        if (result.report.empty()) {
            result.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        result.report.append(buffer, std::size_t(got));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.report.empty()) {
        std::fprintf(stderr, "%s %s failed\n", self, arguments.front().c_str());
        std::exit(2);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): glibc puts the field in a union
    result.peakKiB = usage.ru_maxrss;
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Compare(const char* self, int runs, int clicks) {
    std::array<std::vector<double>, 2> startMillis;
    std::array<std::vector<double>, 2> peakKiB;
    std::array<std::vector<double>, 2> clickMicros;
    for (int run = 0; run < runs; ++run) {
        // Take turns, and change who goes first, so drift touches both alike.
        for (int turn = 0; turn < 2; ++turn) {
            const auto subject = Subject((run + turn) % 2);
            const auto index = std::size_t(subject);
            const ChildResult start = Run(self, {"--first-frame", Name(subject)});
            startMillis.at(index).push_back(start.millis);
            peakKiB.at(index).push_back(double(start.peakKiB));
            const ChildResult click =
                Run(self, {"--click-times", Name(subject), std::to_string(clicks)});
            clickMicros.at(index).push_back(std::strtod(click.report.c_str(), nullptr));
        }
    }
    const auto line = [](const char* what, const char* unit, const std::vector<double>& game,
                         const std::vector<double>& reference) {
        const double ratio = Median(game) / Median(reference);
        std::printf("%-28s game %9.2f %-3s reference %9.2f %-3s ratio %.3f\n", what, Median(game),
                    unit, Median(reference), unit, ratio);
        return ratio;
    };
    std::printf("platform %s, %d runs each, %d clicks per run (medians)\n",
                std::getenv("DISPLAY") != nullptr ? "xcb" : "offscreen", runs, clicks);
    line("start to first frame", "ms", startMillis[0], startMillis[1]);
    line("peak memory at first frame", "KiB", peakKiB[0], peakKiB[1]);
    line("play click with repaint", "us", clickMicros[0], clickMicros[1]);
    return 0;
}

Subject ParseSubject(const char* name) {
    return std::strcmp(name, "game") == 0 ? Subject::Game : Subject::Reference;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() >= 3 && std::strcmp(arguments[1], "--first-frame") == 0) {
        QApplication app(argc, argv);
        return FirstFrame(ParseSubject(arguments[2]));
    }
    if (arguments.size() >= 4 && std::strcmp(arguments[1], "--click-times") == 0) {
        QApplication app(argc, argv);
        return ClickTimes(ParseSubject(arguments[2]), std::atoi(arguments[3]));
    }
    int runs = 15;
    int clicks = 300;
    for (std::size_t i = 1; i + 1 < arguments.size(); i += 2) {
        if (std::strcmp(arguments[i], "--runs") == 0) {
            runs = std::atoi(arguments[i + 1]);
        } else if (std::strcmp(arguments[i], "--clicks") == 0) {
            clicks = std::atoi(arguments[i + 1]);
        }
    }
    return Compare(arguments[0], std::max(runs, 1), std::max(clicks, 1));
}
