#include "ClockSeededRandom.h"

#include <chrono>

namespace quindor {

namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

// SplitMix64's finaliser: a bijection on 64-bit values with good avalanche.
constexpr std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t HighResolutionTicks() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

ClockSeededRandom::ClockSeededRandom()
    : ClockSeededRandom(HighResolutionTicks, Mix(HighResolutionTicks() ^ kGoldenGamma)) {}

ClockSeededRandom::ClockSeededRandom(TickSource ticks, std::uint64_t initialState)
    : ticks_(std::move(ticks)), state_(initialState) {}

void ClockSeededRandom::Reseed() {
    // Mix is a bijection, so for one tick value distinct states stay distinct:
    // reading the same clock twice never brings back an earlier state.
    state_ = Mix(state_ ^ Mix(ticks_() + kGoldenGamma));
}

std::uint64_t ClockSeededRandom::NextBits() {
    state_ += kGoldenGamma;
    return Mix(state_);
}

float ClockSeededRandom::NextSingle() {
    constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
    return static_cast<float>(NextBits() >> 40) * kScale;
}

}  // namespace quindor
