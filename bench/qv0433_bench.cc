// Ordering of element tables (records of 4, keyed on row 4) by qv0433 from
// a thousand to ten million records, against std::stable_sort of the same
// records as the baseline. Key orders: ascending; in eight type groups, each
// ascending over the whole range of identifiers, so that the groups'
// ranges interleave (as the element groups of a results file do); shuffled.
// Beyond 1998 records qv0433 sorts chunks of 1000 records and merges them
// level by level. BM_ChunkAfterChunk (up to a million records) orders the
// same tables by merging each chunk into all the records before it, to the
// same table: its time grows with the square of the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "general/chunked_reference.h"
#include "general/general.h"

namespace {

constexpr int32_t kWidth = 4;
constexpr int32_t kKeyRow = 4;
constexpr int32_t kGroups = 8;

enum Order : int64_t { kAscending, kGroupsInterleaved, kShuffled };

// Element identifiers 1..n in the given order, as records (ordinal, type,
// level, identifier).
std::vector<int32_t> element_table(int32_t n, int64_t order) {
  std::vector<int32_t> ids(static_cast<std::size_t>(n));
  switch (order) {
    case kAscending:
      std::iota(ids.begin(), ids.end(), 1);
      break;
    case kGroupsInterleaved: {
      // Group g holds g + 1, g + 1 + 8, g + 1 + 16, ...
      std::size_t i = 0;
      for (int32_t g = 0; g < kGroups; ++g) {
        for (int32_t id = g + 1; id <= n; id += kGroups) ids[i++] = id;
      }
      break;
    }
    default: {
      std::iota(ids.begin(), ids.end(), 1);
      std::mt19937 random(433);
      std::shuffle(ids.begin(), ids.end(), random);
      break;
    }
  }
  std::vector<int32_t> table;
  table.reserve(ids.size() * kWidth);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    table.insert(table.end(), {static_cast<int32_t>(i + 1),
                               static_cast<int32_t>(i % kGroups), 5, ids[i]});
  }
  return table;
}

const char* order_name(int64_t order) {
  switch (order) {
    case kAscending:
      return "ascending";
    case kGroupsInterleaved:
      return "groups";
    default:
      return "shuffled";
  }
}

// Each iteration orders a fresh copy of the table; the copy is timed with
// both routines alike.
void BM_Qv0433(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> input = element_table(n, state.range(1));
  std::vector<int32_t> table(input.size());
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), table.begin());
    general::qv0433(table, kWidth, n, kKeyRow);
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(order_name(state.range(1)));
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ChunkAfterChunk(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> input = element_table(n, state.range(1));
  std::vector<int32_t> table(input.size());
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), table.begin());
    general::chunked_reference(table, kWidth, n, kKeyRow);
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(order_name(state.range(1)));
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StableSort(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> flat = element_table(n, state.range(1));
  using Record = std::array<int32_t, kWidth>;
  std::vector<Record> input(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < input.size(); ++i) {
    std::copy_n(flat.begin() + static_cast<std::ptrdiff_t>(i * kWidth), kWidth,
                input[i].begin());
  }
  std::vector<Record> table(input.size());
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), table.begin());
    std::stable_sort(table.begin(), table.end(),
                     [](const Record& a, const Record& b) {
                       return a[kKeyRow - 1] < b[kKeyRow - 1];
                     });
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(order_name(state.range(1)));
  state.SetItemsProcessed(state.iterations() * n);
}

// A new-property table of n records (old identifier, new identifier, level
// flag; keyed on row 2) as stvspt makes it for ten entries a
// property card: the first tenth filled, in the order of the element cards,
// which mostly follow their properties, the rest never filled and zero.
void BM_PropertyTable(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> input(static_cast<std::size_t>(n) * 3);
  std::mt19937 random(2433);
  for (int32_t i = 0; i < n / 10; ++i) {
    const int32_t pid = i + 1 + static_cast<int32_t>(random() % 8);
    const auto level = static_cast<int32_t>(random() % 10);
    const auto at = static_cast<std::size_t>(i) * 3;
    input[at] = pid;
    input[at + 1] = pid * 10 + level;
    input[at + 2] = level + 1;
  }
  std::vector<int32_t> table(input.size());
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), table.begin());
    general::qv0433(table, 3, n, 2);
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void Sizes(benchmark::internal::Benchmark* b, int64_t largest) {
  for (int64_t order : {kAscending, kGroupsInterleaved, kShuffled}) {
    for (int64_t n = 1000; n <= largest; n *= 10) b->Args({n, order});
  }
  b->ArgNames({"n", "order"})->Unit(benchmark::kMicrosecond);
}
void UpToTenMillion(benchmark::internal::Benchmark* b) { Sizes(b, 10000000); }
void UpToOneMillion(benchmark::internal::Benchmark* b) { Sizes(b, 1000000); }

BENCHMARK(BM_Qv0433)->Apply(UpToTenMillion);
BENCHMARK(BM_StableSort)->Apply(UpToTenMillion);
BENCHMARK(BM_ChunkAfterChunk)->Apply(UpToOneMillion);
BENCHMARK(BM_PropertyTable)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->ArgName("n")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
