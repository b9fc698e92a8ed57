// Long play: 100,000 years in one process through the window's click path, with
// the real program's yield, offscreen. Prints the peak memory and the time per
// year after each half, and fails when the second half has grown the peak by
// more than 1 MiB or costs more than a quarter more time per year than the first.
//
// Usage: quindor_long_play [YEARS]   (an even number, 100000 when not given)
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "Game.h"
#include "MainFrm.h"
#include "NeverWinning.h"

namespace {

constexpr long kDefaultYears = 100'000;
constexpr long kAllowedGrowthKiB = 1024;
constexpr double kAllowedSlowdown = 1.25;
constexpr std::int32_t kStartYear = 2026;
constexpr int kAgePosition = 12;
class FixedClock final : public quindor::CalendarClock {
public:
    std::int32_t CurrentCalendarYear() override { return kStartYear; }
};

// The process's peak resident memory (VmHWM) in KiB, or -1 when unreadable.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// CPU time of the whole process: unlike wall time, not stretched by other load on the machine.
double CpuSeconds() {
    std::timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Half {
    double cpuMicrosPerYear;
    double wallMicrosPerYear;
    long peakKiB;
};

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const long years = argc > 1 ? std::strtol(argv[1], nullptr, 10) : kDefaultYears;
    if (years < 2 || years % 2 != 0) {
        std::fprintf(stderr, "usage: %s [YEARS], an even number of at least 2\n", argv[0]);
        return 2;
    }

    quindor::bench::NeverWinning random;
    FixedClock clock;
    bool ended = false;
    quindor::MainFrm window({random, clock, quindor::DispatchPendingEvents(),
                             [&ended](int /*status*/) { ended = true; }});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "long play: the window was not shown\n");
        return 1;
    }
    auto* ageCombo = window.findChild<QComboBox*>(QStringLiteral("ageCombo"));
    auto* ageCommand = window.findChild<QWidget*>(QStringLiteral("ageCommand"));
    auto* play = window.findChild<QPushButton*>(QStringLiteral("play"));
    if (ageCombo == nullptr || ageCommand == nullptr || play == nullptr) {
        std::fprintf(stderr, "long play: the window lacks ageCombo, ageCommand or play\n");
        return 1;
    }
    ageCombo->setCurrentIndex(kAgePosition);
    QTest::mouseClick(ageCommand, Qt::LeftButton);

    const long half = years / 2;
    Half halves[2]{};
    for (Half& measured : halves) {
        const double cpuStart = CpuSeconds();
        const double wallStart = WallSeconds();
        for (long year = 0; year < half; ++year) {
            QTest::mouseClick(play, Qt::LeftButton);
        }
        measured = {(CpuSeconds() - cpuStart) * 1e6 / static_cast<double>(half),
                    (WallSeconds() - wallStart) * 1e6 / static_cast<double>(half),
                    PeakResidentKiB()};
        std::printf(
            "long play: %ld years: %.1f us CPU and %.1f us wall per year, peak memory %ld KiB\n",
            half, measured.cpuMicrosPerYear, measured.wallMicrosPerYear, measured.peakKiB);
    }

    const quindor::GameState& state = window.State();
    const bool allPlayed = !ended && state.currentYear == kStartYear + years &&
                           state.moneySpent == quindor::kFeePerYear * years;
    const long growthKiB = halves[1].peakKiB - halves[0].peakKiB;
    const double slowdown = halves[1].cpuMicrosPerYear / halves[0].cpuMicrosPerYear;
    std::printf("long play: second half: peak memory grew by %ld KiB, time per year x%.2f\n",
                growthKiB, slowdown);

    bool passed = true;
    if (!allPlayed) {
        std::fprintf(stderr, "long play: FAIL: expected %ld lost years, the game is at year %d\n",
                     years, state.currentYear);
        passed = false;
    }
    if (halves[0].peakKiB < 0 || growthKiB > kAllowedGrowthKiB) {
        std::fprintf(stderr, "long play: FAIL: peak memory grew by %ld KiB, at most %ld allowed\n",
                     growthKiB, kAllowedGrowthKiB);
        passed = false;
    }
    if (slowdown > kAllowedSlowdown) {
        std::fprintf(stderr,
                     "long play: FAIL: a year costs x%.2f in the second half, at most x%.2f\n",
                     slowdown, kAllowedSlowdown);
        passed = false;
    }
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
