// The set of new identifiers answers as a std::unordered_set of the same
// identifiers would, through every growth of its table.
#include "stratavis/id_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace stratavis {
namespace {

// Inserts `ids` in order into an IdSet and into a std::unordered_set and
// expects the same answer at every insert.
void expect_same_answers(const std::vector<int32_t>& ids) {
  IdSet set;
  std::unordered_set<int32_t> reference;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const bool expected = ids[i] != 0 && reference.insert(ids[i]).second;
    ASSERT_EQ(set.insert(ids[i]), expected) << "insert " << i << ": " << ids[i];
    ASSERT_EQ(set.size(), reference.size()) << "insert " << i;
  }
}

TEST(IdSet, AnswersAsAnUnorderedSet) {
  std::mt19937 rng(20261216);
  // New identifiers as the cards give them: old identifier x 10 + level,
  // each property's cards at its few levels, with repeats.
  std::vector<int32_t> cards;
  for (int32_t pid = -500; pid < 20000; ++pid) {
    for (int k = 0; k < 4; ++k) {
      cards.push_back(pid * 10 + static_cast<int32_t>(rng() % 10));
    }
  }
  std::shuffle(cards.begin(), cards.end(), rng);
  expect_same_answers(cards);

  // Every size up to a few growths, each identifier entered twice.
  for (int32_t n : {0, 1, 31, 32, 33, 63, 64, 65, 127, 128, 129, 1000}) {
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= n; ++i) ids.push_back(i);
    for (int32_t i = 1; i <= n; ++i) ids.push_back(i);
    expect_same_answers(ids);
  }

  // Values over the whole 32-bit range, extremes and 0 among them.
  std::vector<int32_t> wide = {0, INT32_MIN, INT32_MAX, -1, 1,
                               0, INT32_MIN, INT32_MAX, -1, 1};
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  for (int i = 0; i < 100000; ++i) wide.push_back(any(rng));
  for (int i = 0; i < 50000; ++i) wide.push_back(wide[rng() % wide.size()]);
  expect_same_answers(wide);

  // Identifiers that share their low bits, which a table indexed by the
  // identifier itself would put on one slot.
  std::vector<int32_t> strided;
  for (int32_t i = 1; i <= 5000; ++i) strided.push_back(i << 16);
  for (int32_t i = 5000; i >= 1; --i) strided.push_back(i << 16);
  expect_same_answers(strided);
}

TEST(IdSet, NeverHoldsZero) {
  IdSet set;
  EXPECT_FALSE(set.insert(0));  // before the table exists
  EXPECT_EQ(set.size(), 0u);
  EXPECT_TRUE(set.insert(7));
  EXPECT_FALSE(set.insert(0));  // with empty slots in the table
  EXPECT_FALSE(set.insert(7));
  EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace stratavis
