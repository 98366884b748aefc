#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "general/general.h"
#include "general/test_support.h"

namespace general {
namespace {

// A stop that a test does not expect fails it (Stopped is thrown) instead
// of ending the test program.
using Qv04soTest = CapturedStop;
using Qv04s1Test = CapturedStop;

// A table of n records of width 3: the key in row 2, and around it the
// record's number (row 1) and a tag (row 3), so that moved records can be
// told apart and checked whole.
std::vector<int32_t> make_table(const std::vector<int32_t>& keys) {
  std::vector<int32_t> t;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto r = static_cast<int32_t>(i + 1);
    t.insert(t.end(), {r, keys[i], -r * 1000});
  }
  return t;
}

// Record numbers (row 1) in table order.
std::vector<int32_t> order_of(const std::vector<int32_t>& t) {
  std::vector<int32_t> order;
  for (std::size_t i = 0; i < t.size(); i += 3) order.push_back(t[i]);
  return order;
}

// Runs qv04so on the keys with lists of its own.
std::vector<int32_t> sorted_order(const std::vector<int32_t>& keys) {
  std::vector<int32_t> t = make_table(keys);
  const auto n = static_cast<int32_t>(keys.size());
  std::vector<int32_t> index(keys.size()), work(keys.size()), buffer(3);
  qv04so(t, 3, n, 2, index, work, buffer);
  return order_of(t);
}

struct SortCase {
  std::vector<int32_t> keys;
  std::vector<int32_t> order;  // record numbers after sorting
};

TEST_F(Qv04soTest, OrdersSmallTablesStably) {
  const SortCase cases[] = {
      {{7}, {1}},
      {{5, 3}, {2, 1}},
      {{2, 2, 1}, {3, 1, 2}},
      {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}},  // two passes, short last run
      {{3, 1, 3, 1, 2}, {2, 4, 5, 1, 3}},
      {{0, -1}, {2, 1}},  // signed comparison
      {{std::numeric_limits<int32_t>::max(), 0,
        std::numeric_limits<int32_t>::min()},
       {3, 2, 1}},
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},  // already in order
      {{4, 4, 4, 4, 4, 4, 4}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    EXPECT_EQ(sorted_order(c.keys), c.order);
  }
}

// Equal to std::stable_sort of the record numbers by key, record by record,
// at sizes on both sides of the pass-count steps.
TEST_F(Qv04soTest, MatchesStableSortOnRandomTables) {
  std::mt19937 rng(4033);
  for (int32_t n : {2, 3, 4, 5, 8, 9, 16, 17, 31, 100, 127, 128, 129, 1000,
                    1023, 1024, 1025, 4097}) {
    for (int32_t range : {3, 1000000}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " range=" << range);
      std::uniform_int_distribution<int32_t> key(-range, range);
      std::vector<int32_t> keys(static_cast<std::size_t>(n));
      for (int32_t& k : keys) k = key(rng);
      std::vector<int32_t> expected(keys.size());
      std::iota(expected.begin(), expected.end(), 1);
      std::stable_sort(expected.begin(), expected.end(),
                       [&](int32_t a, int32_t b) {
                         return keys[static_cast<std::size_t>(a - 1)] <
                                keys[static_cast<std::size_t>(b - 1)];
                       });
      std::vector<int32_t> t = make_table(keys);
      std::vector<int32_t> index(keys.size()), work(keys.size()), buffer(3);
      qv04so(t, 3, n, 2, index, work, buffer);
      EXPECT_EQ(order_of(t), expected);
      for (std::size_t i = 0; i < keys.size(); ++i) {  // records whole
        const int32_t r = t[3 * i];
        ASSERT_EQ(t[3 * i + 1], keys[static_cast<std::size_t>(r - 1)]);
        ASSERT_EQ(t[3 * i + 2], -r * 1000);
      }
    }
  }
}

// Arguments it cannot work with leave the table as it is.
TEST_F(Qv04soTest, LeavesTableUnchangedOnUnusableArguments) {
  const std::vector<int32_t> original = make_table({3, 2, 1});
  std::vector<int32_t> t = original;
  std::vector<int32_t> lists(10);
  const std::span<int32_t> all(lists);
  const auto index = all.subspan(0, 3);
  const auto work = all.subspan(3, 3);
  const auto buffer = all.subspan(6, 3);

  qv04so(t, 3, 0, 2, index, work, buffer);  // no records
  qv04so(t, 3, -4, 2, index, work, buffer);
  qv04so(t, 0, 3, 1, index, work, buffer);  // no width
  qv04so(t, 3, 3, 4, index, work, buffer);  // key row beyond the width
  qv04so(t, 3, 4, 2, index, work, buffer);  // table too short
  qv04so(t, 3, 3, 2, all.subspan(0, 2), work, buffer);
  qv04so(t, 3, 3, 2, index, all.subspan(2, 3), buffer);  // lists overlap
  qv04so(t, 3, 3, 2, index, work, std::span<int32_t>(t).subspan(6, 3));
  EXPECT_EQ(t, original);

  qv04so(t, 3, 3, 2, index, work, buffer);
  EXPECT_EQ(order_of(t), (std::vector<int32_t>{3, 2, 1}));
}

// The pass count is ln(n - 0.5) / ln 2 in double precision, truncated.
TEST(MergePassCount, EqualsTheLogarithmFormula) {
  for (int32_t n = 1; n <= 70000; ++n) {
    const auto by_logarithm = static_cast<int32_t>(
        std::log(static_cast<double>(n) - 0.5) / std::log(2.0));
    ASSERT_EQ(merge_pass_count(n), by_logarithm) << "n=" << n;
  }
}

TEST_F(Qv04s1Test, FirstRunWinsOnEqualKeys) {
  // Records 1..4 with keys 4, 7, 4, 5; runs (1, 2) and (3, 4).
  const std::vector<int32_t> t = make_table({4, 7, 4, 5});
  const std::vector<int32_t> first = {1, 2};
  const std::vector<int32_t> second = {3, 4};
  std::vector<int32_t> out(4);
  qv04s1(t, 3, 4, 2, first, second, out, 2, 2, 4);
  EXPECT_EQ(out, (std::vector<int32_t>{1, 3, 4, 2}));

  // Runs of different lengths, the second used up first.
  const std::vector<int32_t> t2 = make_table({1, 9, 9, 2, 3});
  const std::vector<int32_t> a = {1, 2, 3};
  const std::vector<int32_t> b = {4, 5};
  std::vector<int32_t> out2(5);
  qv04s1(t2, 3, 5, 2, a, b, out2, 3, 2, 5);
  EXPECT_EQ(out2, (std::vector<int32_t>{1, 4, 5, 2, 3}));
}

// Inconsistent lengths, and lists or record numbers that do not fit the
// table, stop with merge message 1 before anything is written.
TEST_F(Qv04s1Test, InconsistentArgumentsStopWithMessageOne) {
  const std::vector<int32_t> t = make_table({4, 7, 4, 5});
  const std::vector<int32_t> runs = {1, 2, 3, 4};
  const std::span<const int32_t> first(runs.data(), 2);
  const std::span<const int32_t> second(runs.data() + 2, 2);
  struct Case {
    int32_t n, l1, l2, lout;
    std::vector<int32_t> bad_entries;  // replaces the runs when not empty
  };
  const Case cases[] = {
      {4, 2, 2, 3, {}},
      {4, 2, 2, 5, {}},
      {4, 0, 2, 2, {}},
      {4, 2, 0, 2, {}},
      {4, -1, 3, 2, {}},
      {4, 2, 3, 5, {}},            // second run longer than its list
      {5, 2, 2, 4, {}},            // table shorter than n records
      {4, 2, 2, 4, {1, 2, 3, 5}},  // record number beyond n
      {4, 2, 2, 4, {0, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l1 << "+" << c.l2 << "=" << c.lout);
    std::vector<int32_t> out(8, -9);
    std::span<const int32_t> f = first;
    std::span<const int32_t> s = second;
    if (!c.bad_entries.empty()) {
      f = std::span<const int32_t>(c.bad_entries.data(), 2);
      s = std::span<const int32_t>(c.bad_entries.data() + 2, 2);
    }
    EXPECT_EQ(stop_output(
                  [&] { qv04s1(t, 3, c.n, 2, f, s, out, c.l1, c.l2, c.lout); }),
              "  ????? ERROR 1 IN QV04S1 ?????\n");
    EXPECT_EQ(out, std::vector<int32_t>(8, -9));
  }
}

TEST(Qv04s1DeathTest, MessageOneEndsWithStatusOne) {
  const std::vector<int32_t> t = make_table({1, 2});
  const std::vector<int32_t> a = {1};
  const std::vector<int32_t> b = {2};
  std::vector<int32_t> out(2);
  EXPECT_EXIT(qv04s1(t, 3, 2, 2, a, b, out, 1, 1, 3),
              testing::ExitedWithCode(plat::kExitMessage), "");
}

}  // namespace
}  // namespace general
