#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/Fakes.h"
#include "MainFrm.h"
#include "PostClick.h"

namespace quindor::testing {

inline constexpr std::int32_t kYear = 2026;
inline constexpr float kLastDraw = 1.0f - 0x1p-24f;
// Two draws whose picks differ (lost) or agree (won), for any entrant count.
inline const std::vector<float> kLosingPicks = {0.0f, kLastDraw};
inline const std::vector<float> kWinningPicks = {0.5f, 0.5f};

// The flag icon's picture drawn for `size` pixels, as the program holds it.
inline QImage FlagPicture(int size) {
    return QImage(QStringLiteral(":/assets/icons/flag-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Receives the addresses the window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

// A window wired to scripted services. Yields dispatch events like the real
// program and run an optional hook first.
class Window : public ::testing::Test {
protected:
    void SetUp() override { Make(); }

    void Make(std::int32_t year = kYear) {
        window.reset();
        clock = std::make_unique<FixedClock>(year);
        window =
            std::make_unique<MainFrm>(WindowServices{random, *clock,
                                                     [this] {
                                                         calls.emplace_back("yield");
                                                         if (onYield) {
                                                             onYield();
                                                         }
                                                         QCoreApplication::processEvents();
                                                     },
                                                     [this](int status) { endStatus = status; }});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T>
    T* Find(const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QString Text(const char* label) { return Find<QLabel>(label)->text(); }

    void ChooseAge(int position) { Find<QComboBox>("ageCombo")->setCurrentIndex(position); }

    void Click(const char* name) { QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton); }

    // The pointer's shape once it rests over the control.
    QCursor HoveredCursor(const char* name) {
        QWidget* control = Find<QWidget>(name);
        QTest::mouseMove(control);
        return control->cursor();
    }

    // Chooses an age and presses Set; the entrant draw is scripted.
    void StartAt(int position, float entrantDraw = 0.5f) {
        ChooseAge(position);
        random.Push({entrantDraw});
        Click("ageCommand");
    }

    long Yields() const { return std::count(calls.begin(), calls.end(), "yield"); }

    void PlayYear(const std::vector<float>& picksAndEntrants) {
        random.Push(picksAndEntrants);
        Click("play");
    }

    std::vector<std::string> calls;  // reseeds, draws and yields, in order
    ScriptedRandom random{{}, &calls};
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<MainFrm> window;
    std::function<void()> onYield;
    std::optional<int> endStatus;
};

}  // namespace quindor::testing
