#pragma once

#include "Services.h"

namespace quindor::bench {

// Alternates the lowest and the highest draw. The two picks of a year are
// consecutive draws, so they always differ and no year is ever won: a window
// driven by it plays on without a win box.
class NeverWinning final : public RandomSource {
public:
    void Reseed() override {}
    float NextSingle() override {
        low_ = !low_;
        return low_ ? 0.0f : kHighestDraw;
    }

private:
    static constexpr float kHighestDraw = 1.0f - 0x1p-24f;
    bool low_ = false;
};

}  // namespace quindor::bench
