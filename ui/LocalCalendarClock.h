#pragma once

#include "Services.h"

namespace quindor {

// The year of the present date in the local time zone. Throws std::runtime_error
// when the system cannot convert the present time to a local date.
class LocalCalendarClock final : public CalendarClock {
public:
    std::int32_t CurrentCalendarYear() override;
};

}  // namespace quindor
