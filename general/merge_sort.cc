// Index merge sort with in-place permutation (qv04so) and its merge step
// (qv04s1).
//
// The sort phase moves only record numbers: pairs of neighbouring records
// first, then bottom-up passes that merge runs from one of the index and
// work lists into the other. The permutation phase then moves every record
// that is out of place exactly once, following the cycles of the index list,
// with one record held aside in the buffer per cycle.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "general/general.h"
#include "general/record_table.h"
#include "general/report.h"
#include "platform/stop.h"

namespace general {

namespace {

// Error code of a failed self-test of qv04so.
constexpr int32_t kSelfTestCode = 49203;

[[noreturn]] void self_test_failed(int32_t iarg) {
  qv0499("04SO", kSelfTestCode, iarg);
  qv0098();
}

// The merge notes are written as one blank followed by the note, which
// itself starts with a blank: the line starts with two blanks.
[[noreturn]] void merge_failed(int which) {
  plat::process_console().output_line(which == 1
                                          ? "  ????? ERROR 1 IN QV04S1 ?????"
                                          : "  ????? ERROR 2 IN QV04S1 ?????");
  qv0098();
}

// The key of record r (from 1) of a table, with the record width fixed at
// compile time (W > 0), so that finding a key takes no multiplication, or
// given at run time (W = 0).
template <std::size_t W>
class RecordKey {
 public:
  RecordKey(const int32_t* table, std::size_t ndim, std::size_t irow)
      : row_(table + (irow - 1)), w_(W > 0 ? W : ndim) {}

  int32_t operator()(std::int64_t r) const {
    if constexpr (W > 0) {
      return row_[static_cast<std::size_t>(r - 1) * W];
    } else {
      return row_[static_cast<std::size_t>(r - 1) * w_];
    }
  }

 private:
  const int32_t* row_;
  std::size_t w_;
};

// `if1` when s is 1, `if0` when s is 0, by arithmetic on s rather than a
// branch.
inline int32_t select(int32_t s, int32_t if1, int32_t if0) {
  return if0 ^ ((if1 ^ if0) & -s);
}

// Merges first[0..l1) and second[0..l2) into output[0..lout), the first
// run's record first on equal keys. The record numbers in the runs must be
// valid for `key`. The loop takes its record by the comparison's value and
// moves both cursors by it, without a branch on the keys: on keys in random
// order a branch would be mispredicted half the time. The records after
// both cursors and their keys are read ahead (the last of a run again at
// its end), so that the next comparison waits only for the selects, not
// for the reads.
template <class Key>
void merge_runs(const Key& key, const int32_t* first, const int32_t* second,
                int32_t* output, std::int64_t l1, std::int64_t l2,
                std::int64_t lout) {
  if (lout != l1 + l2 || l1 < 1 || l2 < 1) merge_failed(1);
  const int32_t* pa = first;
  const int32_t* pb = second;
  const int32_t* const end_a = first + l1;
  const int32_t* const end_b = second + l2;
  int32_t* out = output;
  if (key(end_a[-1]) <= key(*pb)) {
    // In order already, as runs of an ordered table are.
    out = std::copy(pa, end_a, out);
    out = std::copy(pb, end_b, out);
    if (out - output != lout) merge_failed(2);
    return;
  }
  int32_t a = *pa;
  int32_t b = *pb;
  int32_t ka = key(a);
  int32_t kb = key(b);
  for (;;) {
    const int32_t next_a = pa[pa + 1 != end_a];
    const int32_t next_b = pb[pb + 1 != end_b];
    const int32_t next_ka = key(next_a);
    const int32_t next_kb = key(next_b);
    const int32_t take_second = ka > kb;  // 1 or 0
    *out++ = select(take_second, b, a);
    pb += take_second;
    pa += 1 - take_second;
    if (pa == end_a || pb == end_b) break;
    a = select(take_second, a, next_a);
    ka = select(take_second, ka, next_ka);
    b = select(take_second, next_b, b);
    kb = select(take_second, next_kb, kb);
  }
  out = std::copy(pa, end_a, out);
  out = std::copy(pb, end_b, out);
  if (out - output != lout) merge_failed(2);
}

// Whether [a, a + na) and [b, b + nb) share an integer.
bool overlap(const int32_t* a, std::size_t na, const int32_t* b,
             std::size_t nb) {
  if (na == 0 || nb == 0) return false;
  std::less<const int32_t*> before;
  return before(a, b + nb) && before(b, a + na);
}

void copy_record(const int32_t* from, int32_t* to, std::size_t ndim) {
  for (std::size_t i = 0; i < ndim; ++i) to[i] = from[i];
}

// Sort phase of qv04so: leaves in idx[0..n) the record numbers 1..n in the
// order of their keys, equal keys in the order of their numbers; wk[0..n)
// is work space.
template <class Key>
void sort_index(const Key& key, int32_t* idx, int32_t* wk, int32_t n) {
  const std::int64_t nn = n;

  // Sort phase, step 1: runs of two.
  for (std::int64_t k = 1; k <= nn - 1; k += 2) {
    const auto k0 = static_cast<int32_t>(k);
    const int32_t swapped = key(k) > key(k + 1);
    idx[k - 1] = k0 + swapped;
    idx[k] = k0 + 1 - swapped;
  }
  if (nn % 2 == 1) idx[nn - 1] = n;

  // Each pass merges from one list into the other, so the lists trade
  // places instead of the merged list being copied back after every pass;
  // it is copied into the index list once, at the end, if it lies in the
  // work list then.
  const std::int64_t ntimes = merge_pass_count(n);
  std::int64_t ix2 = 2;
  std::int64_t run = 2;
  int32_t* source = idx;
  int32_t* target = wk;
  for (std::int64_t pass = 1; pass <= ntimes; ++pass) {
    run = 2 * ix2;
    std::int64_t start = 1;
    for (; start <= nn - run + 1; start += run) {
      merge_runs(key, source + (start - 1), source + (start - 1 + ix2),
                 target + (start - 1), ix2, ix2, run);
    }
    const std::int64_t second = start + ix2;
    if (second <= nn) {
      const std::int64_t nb = nn - second + 1;
      if (nb >= ix2) self_test_failed(1);
      const std::int64_t nwk = ix2 + nb;
      merge_runs(key, source + (start - 1), source + (second - 1),
                 target + (start - 1), ix2, nb, nwk);
    } else {
      for (std::int64_t k = start; k <= nn; ++k) target[k - 1] = source[k - 1];
    }
    std::swap(source, target);
    ix2 = run;
  }
  if (source != idx) std::copy(source, source + nn, idx);
  if (run < nn) self_test_failed(2);
}

}  // namespace

int32_t merge_pass_count(int32_t n) {
  if (n < 1) return -1;
  return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(n - 1))) - 1;
}

void qv04so(std::span<int32_t> table, int32_t ndim, int32_t n, int32_t irow,
            std::span<int32_t> index, std::span<int32_t> work,
            std::span<int32_t> buffer) {
  if (n < 1 || ndim < 1 || irow < 1 || irow > ndim) return;
  const auto un = static_cast<std::size_t>(n);
  const auto w = static_cast<std::size_t>(ndim);
  if (table.size() / w < un || index.size() < un || work.size() < un ||
      buffer.size() < w) {
    return;
  }
  int32_t* t = table.data();
  int32_t* idx = index.data();
  int32_t* wk = work.data();
  int32_t* buf = buffer.data();
  if (overlap(t, un * w, idx, un) || overlap(t, un * w, wk, un) ||
      overlap(t, un * w, buf, w) || overlap(idx, un, wk, un) ||
      overlap(idx, un, buf, w) || overlap(wk, un, buf, w)) {
    return;
  }
  const KeyRow key(t, w, static_cast<std::size_t>(irow));
  const std::int64_t nn = n;

  switch (w) {
    case 3:
      sort_index(RecordKey<3>(t, w, static_cast<std::size_t>(irow)), idx, wk,
                 n);
      break;
    case 4:
      sort_index(RecordKey<4>(t, w, static_cast<std::size_t>(irow)), idx, wk,
                 n);
      break;
    default:
      sort_index(RecordKey<0>(t, w, static_cast<std::size_t>(irow)), idx, wk,
                 n);
      break;
  }
  for (std::int64_t k = 1; k <= nn - 1; ++k) {
    if (key(idx[k - 1]) > key(idx[k])) self_test_failed(3);
  }

  // Permutation phase: move each cycle of the index list once.
  std::int64_t nmove = 0;
  for (std::int64_t k = 1; k <= nn; ++k) {
    if (idx[k - 1] == k) ++nmove;
  }
  for (std::int64_t k = 1; k <= nn; ++k) {
    if (idx[k - 1] == k) continue;
    // Collect the cycle that starts at k: k, idx[k], idx[idx[k]], ...
    wk[0] = static_cast<int32_t>(k);
    std::int64_t imove = 1;
    std::int64_t c = idx[k - 1];
    do {
      ++imove;
      if (imove > nn) self_test_failed(4);
      wk[imove - 1] = static_cast<int32_t>(c);
      c = idx[c - 1];
      if (c < k) self_test_failed(5);
    } while (c != k);

    copy_record(t + static_cast<std::size_t>(k - 1) * w, buf, w);
    for (std::int64_t m = 1; m <= imove - 1; ++m) {
      const std::int64_t p = wk[m - 1];
      const std::int64_t from = idx[p - 1];
      copy_record(t + static_cast<std::size_t>(from - 1) * w,
                  t + static_cast<std::size_t>(p - 1) * w, w);
      idx[p - 1] = static_cast<int32_t>(p);
    }
    const std::int64_t last = wk[imove - 1];
    copy_record(buf, t + static_cast<std::size_t>(last - 1) * w, w);
    idx[last - 1] = static_cast<int32_t>(last);
    nmove += imove;
  }
  if (nmove != nn) self_test_failed(6);
  for (std::int64_t k = 1; k <= nn - 1; ++k) {
    if (key(k) > key(k + 1)) self_test_failed(7);
  }
}

void qv04s1(std::span<const int32_t> table, int32_t ndim, int32_t n,
            int32_t irow, std::span<const int32_t> first,
            std::span<const int32_t> second, std::span<int32_t> output,
            int32_t first_length, int32_t second_length,
            int32_t output_length) {
  const std::int64_t l1 = first_length;
  const std::int64_t l2 = second_length;
  const std::int64_t lout = output_length;
  if (lout != l1 + l2 || l1 < 1 || l2 < 1) merge_failed(1);
  // Lists, record numbers and table shape that disagree are inconsistent
  // too: reading through them would leave the table.
  if (ndim < 1 || irow < 1 || irow > ndim || n < 1 ||
      table.size() / static_cast<std::size_t>(ndim) <
          static_cast<std::size_t>(n) ||
      first.size() < static_cast<std::size_t>(l1) ||
      second.size() < static_cast<std::size_t>(l2) ||
      output.size() < static_cast<std::size_t>(lout)) {
    merge_failed(1);
  }
  auto outside = [n](int32_t r) { return r < 1 || r > n; };
  if (std::any_of(first.begin(), first.begin() + l1, outside) ||
      std::any_of(second.begin(), second.begin() + l2, outside)) {
    merge_failed(1);
  }
  merge_runs(KeyRow(table, ndim, irow), first.data(), second.data(),
             output.data(), l1, l2, lout);
}

}  // namespace general
