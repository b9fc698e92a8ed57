// Long play: 100,000 years in one process through the window's click path, with
// the real program's yield, offscreen. Fails when the second half of the years
// costs more work per year than the first, or has grown the peak memory: a
// year must cost the same however long the game has run.
//
// Work is counted, not timed, so that other load on the machine cannot move a
// verdict: heap allocations and the bytes they ask for, Qt events dispatched,
// and the CPU's retired user-space instructions where the kernel offers that
// counter. Times are printed for the README and fail the check only at a
// threefold slowdown, which no neighbour on the machine reaches but a year
// whose work grows with the game does.
//
// Usage: quindor_long_play [YEARS]   (an even number, 100000 when not given)
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "Game.h"
#include "MainFrm.h"
#include "NeverWinning.h"

namespace {

// The heap allocations of the process so far, and the bytes they asked for.
struct Allocations {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> bytes{0};
};

// Constant-initialized, so the first allocation of all can count itself.
Allocations& ProcessAllocations() {
    static Allocations allocations;
    return allocations;
}

[[maybe_unused]] void CountAllocation(std::size_t bytes) {
    ProcessAllocations().count.fetch_add(1, std::memory_order_relaxed);
    ProcessAllocations().bytes.fetch_add(bytes, std::memory_order_relaxed);
}

}  // namespace

// Every heap allocation of the process, Qt's and the C++ library's included,
// goes through these, so a year's allocations can be counted. They hand the
// work to the C library's own allocator, whose free() releases the blocks.
// AddressSanitizer brings its own allocator; its build counts nothing.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier): the GNU C library's own allocator has these names
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
// NOLINTEND(bugprone-reserved-identifier): the GNU C library's names end here
}

extern "C" void* malloc(std::size_t size) noexcept {
    CountAllocation(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) noexcept {
    CountAllocation(size);
    return __libc_realloc(block, size);
}
#endif

namespace {

constexpr long kDefaultYears = 100'000;
constexpr long kAllowedGrowthKiB = 1024;
// Counted work may grow a little as the year gains digits; a year whose work
// grows with the game passes these long before the second half.
constexpr double kAllowedWorkGrowth = 1.10;
// CPU time is stretched by other load on the same cores (shared caches, the
// clock frequency) by well under this.
constexpr double kAllowedSlowdown = 3.0;
constexpr std::int32_t kStartYear = 2026;
constexpr int kAgePosition = 12;

class FixedClock final : public quindor::CalendarClock {
public:
    std::int32_t CurrentCalendarYear() override { return kStartYear; }
};

// Counts the events Qt dispatches to any object.
class EventCounter final : public QObject {
public:
    std::uint64_t count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* /*event*/) override {
        ++count;
        return false;
    }
};

// The CPU's retired instructions in this process's user space, where the
// kernel offers the counter (virtual machines often do not).
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attributes{};
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof attributes;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
        if (fd_ < 0) {
            why_ = std::strerror(errno);
        }
    }
    ~InstructionCounter() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    std::optional<std::uint64_t> Read() const {
        std::uint64_t value = 0;
        if (fd_ < 0 || read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            return std::nullopt;
        }
        return value;
    }
    const std::string& WhyNot() const { return why_; }

private:
    int fd_ = -1;
    std::string why_;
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

double CpuSeconds() {
    std::timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the process did in one half of the years, per year.
struct Half {
    double allocations = 0;
    double allocatedBytes = 0;
    double events = 0;
    std::optional<double> instructions;
    double cpuMicros = 0;
    double wallMicros = 0;
    long peakKiB = 0;
};

// A reading of every counter.
struct Reading {
    std::uint64_t allocations = 0;
    std::uint64_t allocatedBytes = 0;
    std::uint64_t events = 0;
    std::optional<std::uint64_t> instructions;
    double cpuSeconds = 0;
    double wallSeconds = 0;

    static Reading Now(const EventCounter& events, const InstructionCounter& instructions) {
        return {ProcessAllocations().count.load(),
                ProcessAllocations().bytes.load(),
                events.count,
                instructions.Read(),
                CpuSeconds(),
                WallSeconds()};
    }
};

Half PerYear(const Reading& start, const Reading& end, long years) {
    const auto perYear = [years](double total) { return total / static_cast<double>(years); };
    Half half;
    half.allocations = perYear(static_cast<double>(end.allocations - start.allocations));
    half.allocatedBytes = perYear(static_cast<double>(end.allocatedBytes - start.allocatedBytes));
    half.events = perYear(static_cast<double>(end.events - start.events));
    if (start.instructions && end.instructions) {
        half.instructions = perYear(static_cast<double>(*end.instructions - *start.instructions));
    }
    half.cpuMicros = perYear((end.cpuSeconds - start.cpuSeconds) * 1e6);
    half.wallMicros = perYear((end.wallSeconds - start.wallSeconds) * 1e6);
    half.peakKiB = PeakResidentKiB();
    return half;
}

// Whether the second half's figure exceeds the first's by no more than `allowed`.
bool CheckGrowth(const char* what, double first, double second, double allowed) {
    const double growth = first > 0 ? second / first : 1.0;
    std::printf("long play: %s per year: %.1f, then %.1f (x%.3f, at most x%.2f)\n", what, first,
                second, growth, allowed);
    if (growth > allowed) {
        std::fprintf(stderr, "long play: FAIL: %s per year grew x%.3f in the second half\n", what,
                     growth);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    const long years =
        arguments.size() > 1 ? std::strtol(arguments[1], nullptr, 10) : kDefaultYears;
    if (years < 2 || years % 2 != 0) {
        std::fprintf(stderr, "usage: %s [YEARS], an even number of at least 2\n", arguments[0]);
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

    EventCounter events;
    QCoreApplication::instance()->installEventFilter(&events);
    const InstructionCounter instructions;
    const long half = years / 2;
    Half halves[2]{};
    for (Half& measured : halves) {
        const Reading start = Reading::Now(events, instructions);
        for (long year = 0; year < half; ++year) {
            QTest::mouseClick(play, Qt::LeftButton);
        }
        measured = PerYear(start, Reading::Now(events, instructions), half);
        std::printf(
            "long play: %ld years: %.1f us CPU and %.1f us wall per year, peak memory %ld KiB\n",
            half, measured.cpuMicros, measured.wallMicros, measured.peakKiB);
    }

    bool passed = true;
    const quindor::GameState& state = window.State();
    if (ended || state.currentYear != kStartYear + years ||
        state.moneySpent != quindor::kFeePerYear * years) {
        std::fprintf(stderr, "long play: FAIL: expected %ld lost years, the game is at year %d\n",
                     years, state.currentYear);
        passed = false;
    }
    const long growthKiB = halves[1].peakKiB - halves[0].peakKiB;
    std::printf("long play: peak memory grew by %ld KiB in the second half (at most %ld)\n",
                growthKiB, kAllowedGrowthKiB);
    if (halves[0].peakKiB < 0 || growthKiB > kAllowedGrowthKiB) {
        std::fprintf(stderr, "long play: FAIL: peak memory grew by %ld KiB\n", growthKiB);
        passed = false;
    }
    passed &= CheckGrowth("allocations", halves[0].allocations, halves[1].allocations,
                          kAllowedWorkGrowth);
    passed &= CheckGrowth("bytes allocated", halves[0].allocatedBytes, halves[1].allocatedBytes,
                          kAllowedWorkGrowth);
    passed &= CheckGrowth("events", halves[0].events, halves[1].events, kAllowedWorkGrowth);
    if (halves[0].instructions && halves[1].instructions) {
        passed &= CheckGrowth("instructions", *halves[0].instructions, *halves[1].instructions,
                              kAllowedWorkGrowth);
    } else {
        std::printf("long play: instructions not counted: the kernel offers no counter here (%s)\n",
                    instructions.WhyNot().c_str());
    }
    passed &=
        CheckGrowth("CPU microseconds", halves[0].cpuMicros, halves[1].cpuMicros, kAllowedSlowdown);
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
