// ElementSearch gives for every identifier what qv0431 gives on the whole
// element table, whatever order the identifiers are asked in.
#include "stratavis/element_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "general/general.h"

namespace stratavis {
namespace {

// An element table (ordinal, type, level, identifier) ordered by identifier.
std::vector<int32_t> table_of(std::vector<int32_t> ids) {
  std::sort(ids.begin(), ids.end());
  std::vector<int32_t> t;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto r = static_cast<int32_t>(i + 1);
    t.insert(t.end(), {r, 33, r % 10, ids[i]});
  }
  return t;
}

int32_t by_qv0431(const std::vector<int32_t>& t, int32_t numel, int32_t jel) {
  int32_t ic = 0;
  general::qv0431(t, 4, numel, 4, jel, ic);
  return ic;
}

TEST(ElementSearch, FindsWhatQv0431FindsInAnyOrderOfQueries) {
  std::mt19937 rng(431);
  for (int32_t n : {1, 2, 5, 16, 17, 33, 64, 65, 1000, 5003}) {
    for (int spread : {1, 3, 40}) {  // 1: many equal keys; 40: wide gaps
      std::uniform_int_distribution<int32_t> id(-n * spread / 2,
                                                n * spread / 2);
      std::vector<int32_t> ids(static_cast<std::size_t>(n));
      for (int32_t& v : ids) v = id(rng);
      const std::vector<int32_t> t = table_of(ids);
      const int32_t lo = -n * spread / 2 - 3;
      const int32_t hi = n * spread / 2 + 3;

      std::vector<int32_t> ascending;
      for (int32_t v = lo; v <= hi; v += 1 + static_cast<int32_t>(rng() % 3)) {
        ascending.push_back(v);
        if (rng() % 7 == 0) ascending.push_back(v);  // asked twice
      }
      std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
      std::vector<int32_t> random = ascending;
      std::shuffle(random.begin(), random.end(), rng);
      // Runs that ascend, broken by jumps back, as decks of several element
      // types are.
      std::vector<int32_t> runs;
      for (int k = 0; k < 4; ++k) {
        for (std::size_t i = static_cast<std::size_t>(k); i < ascending.size();
             i += 4) {
          runs.push_back(ascending[i]);
        }
      }
      // Ascending over the table's own identifiers, with gaps of every size
      // up to past the records looked at after the last one found, and
      // identifiers next to them that may be missing.
      std::vector<int32_t> gaps;
      for (std::size_t r = 0; r < ids.size(); r += 1 + rng() % 90) {
        gaps.push_back(t[4 * r + 3]);
        if (rng() % 3 == 0) gaps.push_back(t[4 * r + 3] + 1);
      }
      for (const auto* queries :
           {&ascending, &descending, &random, &runs, &gaps}) {
        ElementSearch search(t, n);
        for (int32_t jel : *queries) {
          ASSERT_EQ(search.find(jel), by_qv0431(t, n, jel))
              << "n=" << n << " spread=" << spread << " jel=" << jel;
        }
      }
    }
  }
}

TEST(ElementSearch, EdgesOfTheKeyRangeAndTablesThatCannotBeSearched) {
  const std::vector<int32_t> t =
      table_of({INT32_MIN, -7, 0, 0, 0, 9, INT32_MAX, INT32_MAX});
  ElementSearch search(t, 8);
  for (int32_t jel : {INT32_MIN, INT32_MIN + 1, -7, 0, 1, 9, 10, INT32_MAX,
                      INT32_MIN, INT32_MAX, 0}) {
    EXPECT_EQ(search.find(jel), by_qv0431(t, 8, jel)) << jel;
  }
  // No records, or fewer than numel says: nothing is found, as by qv0431.
  ElementSearch empty(t, 0);
  EXPECT_EQ(empty.find(0), 0);
  ElementSearch short_table(std::span<const int32_t>(t).first(12), 4);
  EXPECT_EQ(short_table.find(0), 0);
  EXPECT_EQ(by_qv0431(std::vector<int32_t>(t.begin(), t.begin() + 12), 4, 0),
            0);
}

}  // namespace
}  // namespace stratavis
