// respstat's computations on a full design-variable table: the derivatives
// for two response codes (davesta, whose sums grow with the square of the
// number of values) against the two responses themselves (avesta).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "respstat/statistics.h"

namespace {

constexpr int32_t kValues = 5000;

// A full table of plausible design-variable values (thicknesses, areas).
std::vector<double> design_values() {
  std::mt19937_64 random(5000);
  std::uniform_real_distribution<double> value(0.5, 3.5);
  std::vector<double> x(kValues);
  for (double& v : x) v = value(random);
  return x;
}

void BM_ResponseMode(benchmark::State& state) {
  const std::vector<double> x = design_values();
  for (auto _ : state) {
    double mean = 0, deviation = 0;
    respstat::avesta(x, kValues, mean, deviation);
    benchmark::DoNotOptimize(mean);
    benchmark::DoNotOptimize(deviation);
  }
}
BENCHMARK(BM_ResponseMode)->Unit(benchmark::kMicrosecond);

// Derivative mode with the codes 1 and 2: one davesta call, then the two
// blocks of 5000 derivatives that the response file would receive.
void BM_DerivativeModeTwoCodes(benchmark::State& state) {
  const std::vector<double> x = design_values();
  std::vector<double> dave(kValues), dsdev(kValues), blocks(2 * kValues);
  const std::array<int32_t, 2> codes = {1, 2};
  for (auto _ : state) {
    respstat::davesta(x, kValues, dave, dsdev);
    std::size_t line = 0;
    for (int32_t code : codes) {
      for (std::size_t j = 0; j < dave.size(); ++j) {
        blocks[line++] = code == 1 ? dave[j] : code == 2 ? dsdev[j] : 0.0;
      }
    }
    benchmark::DoNotOptimize(blocks.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DerivativeModeTwoCodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
