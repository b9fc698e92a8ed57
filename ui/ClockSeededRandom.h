#pragma once

#include <cstdint>
#include <functional>

#include "Services.h"

namespace quindor {

// 64-bit generator (SplitMix64 steps) whose Reseed mixes a high-resolution clock
// reading into the running state instead of replacing it, so two reseeds that
// read the same clock value still lead to different draws.
class ClockSeededRandom final : public RandomSource {
public:
    using TickSource = std::function<std::uint64_t()>;

    // Reads std::chrono::high_resolution_clock.
    ClockSeededRandom();
    // For tests: a given tick source and starting state.
    ClockSeededRandom(TickSource ticks, std::uint64_t initialState);

    void Reseed() override;
    // 24 random bits scaled by 2^-24: uniform in [0, 1) at single-precision resolution.
    float NextSingle() override;

    std::uint64_t NextBits();

private:
    TickSource ticks_;
    std::uint64_t state_;
};

}  // namespace quindor
