#pragma once

#include "Services.h"

namespace quindor {

// The year of the present date in the local time zone.
class LocalCalendarClock final : public CalendarClock {
public:
    std::int32_t CurrentCalendarYear() override;
};

}  // namespace quindor
