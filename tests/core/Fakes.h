/*
 * Stands in for the random source and the clock, so that tests choose the draws and the year and
 * can check the order of calls. The log is optional and borrowed: a test may add its own entries,
 * and it must outlive the ScriptedRandom.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Services.h"

namespace quindor::testing {

// Hands out scripted draws and records every call to the services, in order.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> draws = {}, std::vector<std::string>* log = nullptr)
        : draws_(draws.begin(), draws.end()), log_(log) {}

    void Reseed() override { Record("reseed"); }

    float NextSingle() override {
        Record("draw");
        if (draws_.empty()) {
            // A used-up script goes on with 0.5, so tests indifferent to the draws can pass none.
            return 0.5f;
        }
        const float r = draws_.front();
        draws_.pop_front();
        return r;
    }

    void Push(std::vector<float> draws) { draws_.insert(draws_.end(), draws.begin(), draws.end()); }

private:
    void Record(const char* call) {
        if (log_ != nullptr) {
            log_->push_back(call);
        }
    }

    std::deque<float> draws_;
    std::vector<std::string>* log_;
};

class FixedClock final : public CalendarClock {
public:
    explicit FixedClock(std::int32_t year) : year(year) {}
    std::int32_t CurrentCalendarYear() override { return year; }
    std::int32_t year;
};

}  // namespace quindor::testing
