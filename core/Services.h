#pragma once

#include <cstdint>
#include <functional>

namespace quindor {

// Source of the game's randomness.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Folds the present clock reading into the generator.
    virtual void Reseed() = 0;
    // Next value r with 0 <= r < 1.
    virtual float NextSingle() = 0;
};

class CalendarClock {
public:
    virtual ~CalendarClock() = default;
    // The year of the present local date.
    virtual std::int32_t CurrentCalendarYear() = 0;
};

// Lets the user interface dispatch its pending events, then returns.
using YieldToUi = std::function<void()>;

}  // namespace quindor
