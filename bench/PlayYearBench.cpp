#include <benchmark/benchmark.h>

#include "ClockSeededRandom.h"
#include "Game.h"

namespace {

// One played year as a click costs it: the draw and, after a loss, the advance.
void BM_PlayedYear(benchmark::State& bench) {
    quindor::GameState state;
    state.startAge = 30;
    state.participantCount = 7'500'000;
    state.winnerCount = quindor::kWinnersPerYear;
    state.currentYear = 2026;
    state.currentAge = 30;
    quindor::ClockSeededRandom random;
    const quindor::YieldToUi noYield = [] {};
    for ([[maybe_unused]] auto _ : bench) {
        if (quindor::PlayYear(state, random, noYield) == quindor::Outcome::Lost) {
            benchmark::DoNotOptimize(quindor::AdvanceYear(state, random));
        }
        if (state.currentYear > 1'000'000'000) {  // keep clear of the counters' overflow
            state.currentYear = 2026;
            state.currentAge = 30;
            state.moneySpent = 0;
        }
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(BM_PlayedYear);

}  // namespace
