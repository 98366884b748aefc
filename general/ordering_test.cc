#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "general/chunked_reference.h"
#include "general/general.h"
#include "general/run_merge.h"
#include "general/test_support.h"

namespace general {
namespace {

// A stop that a test does not expect fails it (Stopped is thrown) instead
// of ending the test program.
using Qv0433Test = CapturedStop;
using Qv04s2Test = CapturedStop;

// A table of keys.size() records of width ndim: row irow holds the key,
// every other row j of record r holds r * 16 + j, so that each record can be
// told apart and checked whole.
std::vector<int32_t> make_table(const std::vector<int32_t>& keys, int32_t ndim,
                                int32_t irow) {
  std::vector<int32_t> t;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (int32_t j = 1; j <= ndim; ++j) {
      t.push_back(j == irow ? keys[i] : static_cast<int32_t>(i + 1) * 16 + j);
    }
  }
  return t;
}

// The table made of the records of `t` in `order` (record numbers from 1).
std::vector<int32_t> permuted(const std::vector<int32_t>& t, int32_t ndim,
                              const std::vector<int32_t>& order) {
  std::vector<int32_t> out;
  const auto w = static_cast<std::size_t>(ndim);
  for (int32_t r : order) {
    const auto start = t.begin() + static_cast<std::ptrdiff_t>(
                                       static_cast<std::size_t>(r - 1) * w);
    out.insert(out.end(), start, start + static_cast<std::ptrdiff_t>(w));
  }
  return out;
}

// Where each record ends for a table of more than 100 records: in key order;
// equal keys in input order when the whole table fits the work space of 4000
// integers, otherwise in groups by chunk, the last chunk first.
std::vector<int32_t> expected_order(const std::vector<int32_t>& keys,
                                    int32_t ndim) {
  const auto n = static_cast<int32_t>(keys.size());
  std::vector<int32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 1);
  const int32_t front = (4000 - ndim) / 2;
  const int32_t chunk = std::min(4000 / ndim, front);
  auto group = [&](int32_t r) {
    if (2 * n + ndim <= 4000 || r <= front) return 0;
    return 1 + (r - front - 1) / chunk;
  };
  auto key = [&](int32_t r) { return keys[static_cast<std::size_t>(r - 1)]; };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    if (key(a) != key(b)) return key(a) < key(b);
    return group(a) > group(b);
  });
  return order;
}

std::vector<int32_t> range(int32_t first, int32_t last) {
  std::vector<int32_t> v(static_cast<std::size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

struct EqualKeysCase {
  int32_t ndim, n, irow;
  std::vector<std::pair<int32_t, int32_t>> groups;  // record ranges in order
};

// All keys equal: the result shows the way taken and the chunk bounds.
TEST_F(Qv0433Test, EqualKeysEndInGroupsByChunk) {
  const EqualKeysCase cases[] = {
      {4, 1998, 4, {{1, 1998}}},  // 2 * 1998 + 4 = 4000: one merge sort
      {4, 1999, 4, {{1999, 1999}, {1, 1998}}},
      {4,
       5000,
       1,
       {{4999, 5000}, {3999, 4998}, {2999, 3998}, {1999, 2998}, {1, 1998}}},
      {3, 1998, 2, {{1, 1998}}},
      {3, 1999, 2, {{1999, 1999}, {1, 1998}}},
      {3, 5000, 3, {{4665, 5000}, {3332, 4664}, {1999, 3331}, {1, 1998}}},
      {1, 1999, 1, {{1, 1999}}},
      {1, 4500, 1, {{3999, 4500}, {2000, 3998}, {1, 1999}}},
      {4, 150, 4, {{1, 150}}},
  };
  for (const EqualKeysCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ndim=" << c.ndim << " n=" << c.n);
    const std::vector<int32_t> keys(static_cast<std::size_t>(c.n), 7);
    const std::vector<int32_t> original = make_table(keys, c.ndim, c.irow);
    std::vector<int32_t> t = original;
    qv0433(t, c.ndim, c.n, c.irow);
    std::vector<int32_t> order;
    for (const auto& [first, last] : c.groups) {
      const std::vector<int32_t> g = range(first, last);
      order.insert(order.end(), g.begin(), g.end());
    }
    EXPECT_EQ(t, permuted(original, c.ndim, order));
  }
}

// Keys 2, 2, 1 in records a, b, c, then records of key 3: selection up to
// 100 records gives c, b, a; the merge sort from 101 keeps a before b.
TEST_F(Qv0433Test, SelectionUpTo100RecordsMergeSortFrom101) {
  for (int32_t n : {100, 101}) {
    std::vector<int32_t> keys(static_cast<std::size_t>(n), 3);
    keys[0] = 2;
    keys[1] = 2;
    keys[2] = 1;
    const std::vector<int32_t> original = make_table(keys, 4, 4);
    std::vector<int32_t> t = original;
    qv0433(t, 4, n, 4);
    std::vector<int32_t> order = range(1, n);
    order[0] = 3;
    order[1] = n == 100 ? 2 : 1;
    order[2] = n == 100 ? 1 : 2;
    EXPECT_EQ(t, permuted(original, 4, order)) << "n=" << n;
  }
}

TEST_F(Qv0433Test, FewerThanTwoRecordsOrBadShapeLeaveTableUnchanged) {
  const std::vector<int32_t> keys = {5, 4, 3, 2, 1};
  struct Case {
    int32_t ndim, n, irow;
  };
  for (const Case& c :
       {Case{4, 1, 4}, Case{4, 0, 4}, Case{4, -3, 4}, Case{0, 5, 1},
        Case{4, 5, 0}, Case{4, 5, 5}, Case{4, 6, 4}}) {
    const std::vector<int32_t> original = make_table(keys, 4, 4);
    std::vector<int32_t> t = original;
    qv0433(t, c.ndim, c.n, c.irow);
    EXPECT_EQ(t, original) << c.ndim << " " << c.n << " " << c.irow;
  }
  // More than 100 records wider than the work space allows.
  std::vector<int32_t> wide(101);
  std::iota(wide.rbegin(), wide.rend(), 0);
  const std::vector<int32_t> original = make_table(wide, 3999, 1);
  std::vector<int32_t> t = original;
  qv0433(t, 3999, 101, 1);
  EXPECT_EQ(t, original);
}

enum class Keys { kFew, kWide, kDescending, kInterleavedGroups };

std::vector<int32_t> make_keys(Keys kind, int32_t n, std::mt19937& rng) {
  std::vector<int32_t> keys(static_cast<std::size_t>(n));
  switch (kind) {
    case Keys::kFew: {
      std::uniform_int_distribution<int32_t> d(-3, 3);
      for (int32_t& k : keys) k = d(rng);
      break;
    }
    case Keys::kWide: {
      std::uniform_int_distribution<int32_t> d(
          std::numeric_limits<int32_t>::min(),
          std::numeric_limits<int32_t>::max());
      for (int32_t& k : keys) k = d(rng);
      keys[0] = std::numeric_limits<int32_t>::max();
      keys[1] = std::numeric_limits<int32_t>::min();
      break;
    }
    case Keys::kDescending:
      for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = n - static_cast<int32_t>(i / 2);  // pairs of equal keys
      }
      break;
    case Keys::kInterleavedGroups: {
      // Eight groups one after the other, each ascending over the whole
      // range of identifiers, as element groups of a results file are.
      std::size_t i = 0;
      const int32_t per_group = (n + 7) / 8;
      for (int32_t g = 0; g < 8; ++g) {
        for (int32_t j = 0; j < per_group && i < keys.size(); ++j, ++i) {
          keys[i] = g + 8 * j - 50;
        }
      }
      break;
    }
  }
  return keys;
}

// Random tables in each way: keys ascending and the same multiset as
// std::stable_sort gives, every record whole, and beyond 100 records exactly
// the order of the way taken.
TEST_F(Qv0433Test, MatchesReferenceOrderOnRandomTables) {
  std::mt19937 rng(433);
  struct Case {
    int32_t ndim, n, irow;
  };
  const Case cases[] = {{4, 2, 4},    {4, 37, 2},    {4, 100, 4},  {4, 101, 4},
                        {3, 1000, 2}, {4, 1998, 4},  {4, 1999, 4}, {3, 1999, 2},
                        {4, 5000, 4}, {3, 5000, 2},  {1, 4001, 1}, {2, 3001, 1},
                        {7, 3000, 5}, {4, 20000, 4}, {3, 12345, 2}};
  for (const Case& c : cases) {
    for (Keys kind : {Keys::kFew, Keys::kWide, Keys::kDescending,
                      Keys::kInterleavedGroups}) {
      SCOPED_TRACE(testing::Message() << "ndim=" << c.ndim << " n=" << c.n
                                      << " keys=" << static_cast<int>(kind));
      const std::vector<int32_t> keys = make_keys(kind, c.n, rng);
      const std::vector<int32_t> original = make_table(keys, c.ndim, c.irow);
      std::vector<int32_t> t = original;
      qv0433(t, c.ndim, c.n, c.irow);

      std::vector<int32_t> want_keys = keys;
      std::stable_sort(want_keys.begin(), want_keys.end());
      std::vector<int32_t> got_keys;
      std::vector<int32_t> got_records;
      const auto w = static_cast<std::size_t>(c.ndim);
      const auto key_row = static_cast<std::size_t>(c.irow - 1);
      for (std::size_t i = 0; i < t.size(); i += w) {
        got_keys.push_back(t[i + key_row]);
        if (w == 1) continue;
        // A record is whole when all its other rows name one record.
        const int32_t r = t[i + (key_row == 0 ? 1 : 0)] / 16;
        got_records.push_back(r);
        for (std::size_t j = 0; j < w; ++j) {
          if (j != key_row) {
            ASSERT_EQ(t[i + j], r * 16 + static_cast<int32_t>(j + 1));
          }
        }
      }
      EXPECT_EQ(got_keys, want_keys);
      if (w > 1) {
        std::sort(got_records.begin(), got_records.end());
        EXPECT_EQ(got_records, range(1, c.n));
      }
      if (c.n > 100) {
        EXPECT_EQ(t, permuted(original, c.ndim, expected_order(keys, c.ndim)));
      }
    }
  }
}

// Keys for tables ordered by chunks: kinds that put equal keys within a
// chunk, across chunk bounds and in every run, and runs that follow each
// other in order, with and without a tie at their bound.
enum class ChunkKeys {
  kAllEqual,
  kFewDistinct,
  kWide,
  kAscending,
  kAscendingTriples,  // 0, 0, 0, 1, 1, 1, ...: ties across chunk bounds
  kDescending,
  kInterleavedGroups,
  kShuffled,
  kSawtooth,  // ascending stretches of 777 records, each over one range
};

std::vector<int32_t> chunk_keys(ChunkKeys kind, int32_t n, std::mt19937& rng) {
  std::vector<int32_t> keys(static_cast<std::size_t>(n));
  std::iota(keys.begin(), keys.end(), -n / 2);
  switch (kind) {
    case ChunkKeys::kAllEqual:
      std::fill(keys.begin(), keys.end(), 4);
      break;
    case ChunkKeys::kFewDistinct:
      return make_keys(Keys::kFew, n, rng);
    case ChunkKeys::kWide:
      return make_keys(Keys::kWide, n, rng);
    case ChunkKeys::kAscending:
      break;
    case ChunkKeys::kAscendingTriples:
      for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<int32_t>(i / 3);
      }
      break;
    case ChunkKeys::kDescending:
      return make_keys(Keys::kDescending, n, rng);
    case ChunkKeys::kInterleavedGroups:
      return make_keys(Keys::kInterleavedGroups, n, rng);
    case ChunkKeys::kShuffled:
      std::shuffle(keys.begin(), keys.end(), rng);
      break;
    case ChunkKeys::kSawtooth:
      for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<int32_t>(i % 777);
      }
      break;
  }
  return keys;
}

// Every table ordered by chunks comes out exactly as merging chunk after
// chunk into the records before it leaves it: sizes around the first
// chunked size and the chunk bounds, record widths 3 and 4 and others.
TEST_F(Qv0433Test, ChunkedOrderMatchesChunkAfterChunkMerges) {
  std::mt19937 rng(1433);
  for (int32_t ndim : {1, 2, 3, 4, 5, 7, 16}) {
    const int32_t front = (4000 - ndim) / 2;
    const int32_t chunk = std::min(4000 / ndim, front);
    for (int32_t n :
         {front + 1, front + 2, front + chunk - 1, front + chunk,
          front + chunk + 1, front + 2 * chunk, front + 2 * chunk + 1,
          front + 5 * chunk + 7, front + 33 * chunk + 1}) {
      for (int kind = 0; kind <= static_cast<int>(ChunkKeys::kSawtooth);
           ++kind) {
        const int32_t irow = 1 + (n + kind) % ndim;
        SCOPED_TRACE(testing::Message()
                     << "ndim=" << ndim << " n=" << n << " irow=" << irow
                     << " keys=" << kind);
        const std::vector<int32_t> keys =
            chunk_keys(static_cast<ChunkKeys>(kind), n, rng);
        std::vector<int32_t> t = make_table(keys, ndim, irow);
        std::vector<int32_t> want = t;
        chunked_reference(want, ndim, n, irow);
        qv0433(t, ndim, n, irow);
        ASSERT_EQ(t, want);
      }
    }
  }
}

// Records identical in every integer may stand in either order; where a
// record differs in a row other than the key, the order of equal keys must
// still be that of the chunk-after-chunk merges. Tables filled from their
// start and zero beyond, as the new-property table is, and tables of few
// distinct records.
TEST_F(Qv0433Test, ChunkedOrderWithIdenticalRecordsMatches) {
  std::mt19937 rng(4433);
  for (int32_t n : {1999, 4000, 30001, 61234}) {
    for (int trial = 0; trial < 4; ++trial) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " trial=" << trial);
      std::vector<int32_t> t(static_cast<std::size_t>(n) * 3, 0);
      std::uniform_int_distribution<int32_t> bit(0, 1);
      std::uniform_int_distribution<int32_t> few(-1, 2);
      const int32_t filled = trial == 0 ? n / 10 : n;
      for (int32_t r = 0; r < filled; ++r) {
        const auto at = static_cast<std::size_t>(r) * 3;
        if (trial == 0) {  // distinct new identifiers, then zeros
          t[at] = r + 1;
          t[at + 1] = (r + 1) * 10 + r % 7;
          t[at + 2] = 1 + r % 7;
        } else {  // one row differing now and then
          t[at + 1] = trial == 1 ? few(rng) : 0;
          t[at + 2] = (rng() % (trial == 3 ? 5000 : 50)) == 0 ? bit(rng) : 0;
        }
      }
      std::vector<int32_t> want = t;
      chunked_reference(want, 3, n, 2);
      qv0433(t, 3, n, 2);
      ASSERT_EQ(t, want);
    }
  }
}

// Without memory for the merge buffer the chunks are merged one after the
// other, to the same table.
TEST_F(Qv0433Test, ChunkedOrderWithoutMergeBufferIsTheSame) {
  std::mt19937 rng(2433);
  for (ChunkKeys kind : {ChunkKeys::kShuffled, ChunkKeys::kFewDistinct}) {
    const std::vector<int32_t> keys = chunk_keys(kind, 9000, rng);
    std::vector<int32_t> t = make_table(keys, 4, 4);
    std::vector<int32_t> want = t;
    chunked_reference(want, 4, 9000, 4);
    fail_merge_buffer_at(1);
    qv0433(t, 4, 9000, 4);
    fail_merge_buffer_at(0);
    EXPECT_EQ(t, want);
  }
}

// Runs of any lengths, one record included, merged level by level give the
// table that merging run after run with qv04s2 gives.
TEST_F(Qv0433Test, RunMergeMatchesRunAfterRunMerges) {
  std::mt19937 rng(3433);
  for (int trial = 0; trial < 300; ++trial) {
    const auto ndim = static_cast<std::size_t>(1 + trial % 5);
    const std::size_t irow = 1 + static_cast<std::size_t>(trial / 5) % ndim;
    std::uniform_int_distribution<std::size_t> run_count(1, 40);
    std::uniform_int_distribution<std::size_t> run_length(
        1, trial % 3 == 0 ? 3 : 200);
    std::uniform_int_distribution<int32_t> key(-5, trial % 2 ? 5 : 100000);
    std::vector<std::size_t> starts;
    std::vector<int32_t> keys;
    for (std::size_t r = run_count(rng); r > 0; --r) {
      starts.push_back(keys.size());
      const std::size_t begin = keys.size();
      for (std::size_t i = run_length(rng); i > 0; --i)
        keys.push_back(key(rng));
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(begin), keys.end());
    }
    const auto n = static_cast<int32_t>(keys.size());
    const auto nd = static_cast<int32_t>(ndim);
    const auto ir = static_cast<int32_t>(irow);
    std::vector<int32_t> t = make_table(keys, nd, ir);

    std::vector<int32_t> want = t;
    std::vector<int32_t> block(want.size());
    for (std::size_t r = 1; r < starts.size(); ++r) {
      const auto front = static_cast<int32_t>(starts[r]);
      const int32_t end =
          r + 1 < starts.size() ? static_cast<int32_t>(starts[r + 1]) : n;
      qv04s2(want, block, nd, end, front, end - front, ir);
    }

    const std::size_t runs = coalesce_runs(t, ndim, irow, starts);
    const std::span<std::size_t> kept = std::span(starts).first(runs);
    std::vector<int32_t> buffer(merge_buffer_size(keys.size(), ndim, kept));
    EXPECT_LE(buffer.size(), t.size() / 2 + ndim);
    merge_runs(t, ndim, irow, kept, buffer);
    ASSERT_EQ(t, want) << "trial " << trial;
  }
}

// Eight times the records take about eight times as long, not sixty-four
// times as a merge of every chunk into all the records before it would.
// Each figure is the fastest of three, against noise.
TEST(Qv0433Growth, NearLinearFrom2To17To2To20Records) {
  auto fastest = [](int32_t n) {
    std::mt19937 rng(17);
    std::vector<int32_t> keys(static_cast<std::size_t>(n));
    std::iota(keys.begin(), keys.end(), 1);
    std::shuffle(keys.begin(), keys.end(), rng);
    const std::vector<int32_t> input = make_table(keys, 4, 4);
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
      std::vector<int32_t> t = input;
      const auto start = std::chrono::steady_clock::now();
      qv0433(t, 4, n, 4);
      const std::chrono::duration<double> took =
          std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
    }
    return best;
  };
  const double small = fastest(1 << 17);
  const double large = fastest(1 << 20);
  EXPECT_LT(large / small, 24.0) << small << " s, " << large << " s";
}

// One record after another into the positions from the top down, as the
// merge is defined; the routine's result must be the same.
std::vector<int32_t> merge_one_by_one(std::vector<int32_t> t, int32_t ndim,
                                      int32_t front, int32_t block,
                                      int32_t irow) {
  const auto w = static_cast<std::size_t>(ndim);
  const auto off = static_cast<std::size_t>(irow - 1);
  const std::vector<int32_t> buf(
      t.begin() +
          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(front) * w),
      t.begin() + static_cast<std::ptrdiff_t>(
                      static_cast<std::size_t>(front + block) * w));
  std::size_t p = static_cast<std::size_t>(front);
  std::size_t q = static_cast<std::size_t>(block);
  for (std::size_t pos = p + q; pos >= 1; --pos) {
    if (t[(p - 1) * w + off] >= buf[(q - 1) * w + off]) {
      std::copy_n(t.begin() + static_cast<std::ptrdiff_t>((p - 1) * w), w,
                  t.begin() + static_cast<std::ptrdiff_t>((pos - 1) * w));
      if (--p == 0) {
        std::copy_n(buf.begin(), q * w, t.begin());
        break;
      }
    } else {
      std::copy_n(buf.begin() + static_cast<std::ptrdiff_t>((q - 1) * w), w,
                  t.begin() + static_cast<std::ptrdiff_t>((pos - 1) * w));
      if (--q == 0) break;
    }
  }
  return t;
}

TEST_F(Qv04s2Test, FrontRecordTakesTheHigherPositionOnEqualKeys) {
  // Front keys 1, 5 and block keys 5, 6, in records 1..4 (key in row 2).
  std::vector<int32_t> t = {1, 1, 2, 5, 3, 5, 4, 6};
  std::vector<int32_t> buffer(4);
  qv04s2(t, buffer, 2, 4, 2, 2, 2);
  EXPECT_EQ(t, (std::vector<int32_t>{1, 1, 3, 5, 2, 5, 4, 6}));
}

TEST_F(Qv04s2Test, MatchesOneByOneMergeOnRandomParts) {
  std::mt19937 rng(4032);
  for (int trial = 0; trial < 400; ++trial) {
    std::uniform_int_distribution<int32_t> size(1, trial < 200 ? 6 : 300);
    const int32_t front = size(rng);
    const int32_t block = size(rng);
    const int32_t ndim = 1 + trial % 4;
    const int32_t irow = 1 + (trial / 4) % ndim;
    std::uniform_int_distribution<int32_t> key(-4, trial % 2 ? 4 : 1000);
    std::vector<int32_t> keys(static_cast<std::size_t>(front + block));
    for (int32_t& k : keys) k = key(rng);
    std::sort(keys.begin(), keys.begin() + front);
    std::sort(keys.begin() + front, keys.end());
    const std::vector<int32_t> original = make_table(keys, ndim, irow);
    std::vector<int32_t> t = original;
    std::vector<int32_t> buffer(static_cast<std::size_t>(block * ndim));
    qv04s2(t, buffer, ndim, front + block, front, block, irow);
    ASSERT_EQ(t, merge_one_by_one(original, ndim, front, block, irow))
        << "trial " << trial;
  }
}

TEST_F(Qv04s2Test, InconsistentCountsStopWithMessageOne) {
  struct Case {
    int32_t ndim, total, front, block, irow;
    std::size_t buffer_size;
  };
  const Case cases[] = {
      {2, 5, 2, 2, 2, 4}, {2, 3, 2, 2, 2, 4}, {2, 2, 0, 2, 2, 4},
      {2, 2, 2, 0, 2, 4}, {2, 0, 0, 0, 2, 4}, {2, 1, 3, -2, 2, 4},
      {2, 5, 3, 2, 2, 4},  // table of 4 records
      {2, 4, 2, 2, 2, 3},  // buffer too short for the block
      {0, 4, 2, 2, 1, 4}, {2, 4, 2, 2, 3, 4},
  };
  const std::vector<int32_t> original = {1, 1, 2, 5, 3, 5, 4, 6};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.total << "=" << c.front << "+" << c.block);
    std::vector<int32_t> t = original;
    std::vector<int32_t> buffer(c.buffer_size);
    EXPECT_EQ(stop_output([&] {
                qv04s2(t, buffer, c.ndim, c.total, c.front, c.block, c.irow);
              }),
              "  ????? ERROR 1 IN QV04S2 ?????\n");
    EXPECT_EQ(t, original);
  }
}

TEST(Qv04s2DeathTest, MessageOneEndsWithStatusOne) {
  std::vector<int32_t> t = {1, 2, 3};
  std::vector<int32_t> buffer(3);
  EXPECT_EXIT(qv04s2(t, buffer, 1, 3, 1, 1, 1),
              testing::ExitedWithCode(plat::kExitMessage), "");
}

TEST(Qv0438Test, CopiesFirstToLast) {
  struct Case {
    std::size_t from, to;
    int32_t count;
    std::vector<int32_t> result;
  };
  const Case cases[] = {
      {0, 5, 3, {1, 2, 3, 4, 5, 1, 2, 3}},
      {0, 5, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {0, 5, -2, {1, 2, 3, 4, 5, 6, 7, 8}},
      {0, 6, 5, {1, 2, 3, 4, 5, 6, 1, 2}},  // cut to the destination
      {2, 0, 4, {3, 4, 5, 6, 5, 6, 7, 8}},  // backward overlap
      {0, 1, 4, {1, 1, 1, 1, 1, 6, 7, 8}},  // destination inside the source
  };
  for (const Case& c : cases) {
    std::vector<int32_t> v = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::span<int32_t> all(v);
    qv0438(all.subspan(c.from, 4), all.subspan(c.to), c.count);
    EXPECT_EQ(v, c.result) << c.from << "->" << c.to << " x" << c.count;
  }
}

}  // namespace
}  // namespace general
