#include "LocalCalendarClock.h"

#include <ctime>
#include <stdexcept>

namespace quindor {

namespace {

// std::localtime shares one result buffer between threads; every platform has a
// reentrant form under its own name and argument order. This is the only place
// that chooses between them.
std::tm LocalTime(std::time_t time) {
    std::tm local{};
#if defined(_WIN32)
    const bool converted = localtime_s(&local, &time) == 0;
#else
    const bool converted = localtime_r(&time, &local) != nullptr;
#endif
    if (!converted) {
        throw std::runtime_error("The present time has no local calendar date");
    }
    return local;
}

}  // namespace

std::int32_t LocalCalendarClock::CurrentCalendarYear() {
    constexpr std::int32_t kTmYearBase = 1900;  // std::tm counts years from 1900
    return static_cast<std::int32_t>(LocalTime(std::time(nullptr)).tm_year) + kTmYearBase;
}

}  // namespace quindor
