#include "LocalCalendarClock.h"

#include <ctime>

namespace quindor {

std::int32_t LocalCalendarClock::CurrentCalendarYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int32_t>(local.tm_year) + 1900;
}

}  // namespace quindor
