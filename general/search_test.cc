#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "general/general.h"

namespace general {
namespace {

// A table of width 2 with the keys in row 2.
std::vector<int32_t> make_table(const std::vector<int32_t>& keys) {
  std::vector<int32_t> t;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    t.insert(t.end(), {static_cast<int32_t>(i + 1) * 10, keys[i]});
  }
  return t;
}

int32_t find(const std::vector<int32_t>& keys, int32_t value) {
  const std::vector<int32_t> t = make_table(keys);
  int32_t position = -99;
  qv0431(t, 2, static_cast<int32_t>(keys.size()), 2, value, position);
  return position;
}

struct SearchCase {
  std::vector<int32_t> keys;
  int32_t value;
  int32_t position;
};

TEST(Qv0431Test, FindsTheFirstRecordWithTheKey) {
  const SearchCase cases[] = {
      {{}, 5, 0},
      {{5}, 5, 1},
      {{5}, 4, 0},
      {{3, 5, 5, 5, 5, 5, 5, 5, 9}, 5, 2},
      {{3, 5, 5, 5, 5, 5, 5, 5, 9}, 2, 0},   // below the first key
      {{3, 5, 5, 5, 5, 5, 5, 5, 9}, 10, 0},  // above the last key
      {{3, 5, 5, 5, 5, 5, 5, 5, 9}, 9, 9},
      {{3, 5, 5, 5, 5, 5, 5, 5, 9}, 6, 0},
      {{1, 2, 3, 4, 5, 6}, 1, 1},  // six records: one halving, then a scan
      {{1, 2, 3, 4, 5, 6}, 4, 4},
      {{1, 2, 3, 4, 5, 6}, 6, 6},
      {{1, 2, 3, 4, 5}, 5, 5},  // five records: scanned at once
      {{-7, -3, 0}, -3, 2},
      {{INT32_MIN, -1, 0, INT32_MAX}, INT32_MIN, 1},
      {{INT32_MIN, -1, 0, INT32_MAX}, INT32_MAX, 4},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys) + " value " +
                 testing::PrintToString(c.value));
    EXPECT_EQ(find(c.keys, c.value), c.position);
  }
}

// Against the lowest position with the key, on ordered tables with runs of
// equal keys, for every value in and around the keys.
TEST(Qv0431Test, MatchesLowerBoundOnOrderedTables) {
  std::mt19937 rng(431);
  for (int n = 1; n <= 300; n += (n < 40 ? 1 : 37)) {
    std::uniform_int_distribution<int32_t> key(-n / 3, n / 3);
    std::vector<int32_t> keys(static_cast<std::size_t>(n));
    for (int32_t& k : keys) k = key(rng);
    std::sort(keys.begin(), keys.end());
    for (int32_t v = keys.front() - 1; v <= keys.back() + 1; ++v) {
      const auto it = std::lower_bound(keys.begin(), keys.end(), v);
      const int32_t expected = (it != keys.end() && *it == v)
                                   ? static_cast<int32_t>(it - keys.begin()) + 1
                                   : 0;
      ASSERT_EQ(find(keys, v), expected) << "n=" << n << " value=" << v;
    }
  }
}

// Arguments outside the routine's limits give position 0 and read nothing
// beyond the table.
TEST(Qv0431Test, UnusableArgumentsGivePositionZero) {
  const std::vector<int32_t> t = make_table({1, 2, 3});
  struct Case {
    int32_t ndim, n, irow;
  };
  for (const Case& c : {Case{2, 0, 2}, Case{2, -1, 2}, Case{0, 3, 1},
                        Case{2, 3, 0}, Case{2, 3, 3}, Case{2, 4, 2}}) {
    int32_t position = -99;
    qv0431(t, c.ndim, c.n, c.irow, 1, position);
    EXPECT_EQ(position, 0) << c.ndim << " " << c.n << " " << c.irow;
  }
}

}  // namespace
}  // namespace general
