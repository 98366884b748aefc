// Reading of the fields a converter run reads most: 8-column integers as an
// element card or a results record holds them, and the densities of the
// results records ("1.0000", "0.2500"), by the readers as the programs call
// them against the general reading that every field can take, over the
// same fields.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/field.h"

namespace {

constexpr std::size_t kFields = 4096;

// Identifiers of 1 to 7 digits, right-justified in 8 columns.
std::vector<std::string> integer_fields() {
  std::mt19937 random(1);
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < kFields; ++i) {
    const int digits = std::uniform_int_distribution<int>(1, 7)(random);
    int32_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    char text[16];
    std::snprintf(text, sizeof text, "%8d",
                  std::uniform_int_distribution<int32_t>(0, limit - 1)(random));
    fields.emplace_back(text);
  }
  return fields;
}

// Densities of four decimals, nine in ten of them 1.0000.
std::vector<std::string> density_fields() {
  std::mt19937 random(2);
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < kFields; ++i) {
    char text[16] = "1.0000";
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
      std::snprintf(text, sizeof text, "0.%04d",
                    std::uniform_int_distribution<int>(1, 9999)(random));
    }
    fields.emplace_back(text);
  }
  return fields;
}

template <typename Value, int (*kRead)(std::string_view, Value&)>
void read_fields(benchmark::State& state,
                 const std::vector<std::string>& fields) {
  Value value{};
  for (auto _ : state) {
    for (const std::string& field : fields) {
      benchmark::DoNotOptimize(kRead(field, value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(fields.size()));
}

void BM_ReadInt(benchmark::State& state) {
  read_fields<int32_t, plat::read_int>(state, integer_fields());
}
void BM_ReadIntGeneral(benchmark::State& state) {
  read_fields<int32_t, plat::detail::read_int_general>(state, integer_fields());
}
void BM_ReadFloat(benchmark::State& state) {
  read_fields<float, plat::read_float>(state, density_fields());
}
void BM_ReadFloatGeneral(benchmark::State& state) {
  read_fields<float, plat::detail::read_float_general>(state, density_fields());
}

BENCHMARK(BM_ReadInt);
BENCHMARK(BM_ReadIntGeneral);
BENCHMARK(BM_ReadFloat);
BENCHMARK(BM_ReadFloatGeneral);

}  // namespace

BENCHMARK_MAIN();
