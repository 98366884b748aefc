// Index merge sort with in-place permutation (qv04so) and its merge step
// (qv04s1).
//
// The sort phase moves only record numbers: pairs of neighbouring records
// first, then bottom-up passes that merge runs of the index list into the
// work list and copy it back. The permutation phase then moves every record
// that is out of place exactly once, following the cycles of the index list,
// with one record held aside in the buffer per cycle.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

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

// Merges first[0..l1) and second[0..l2) into output[0..lout). The record
// numbers in the runs must be valid for `key`.
void merge_runs(const KeyRow& key, const int32_t* first, const int32_t* second,
                int32_t* output, std::int64_t l1, std::int64_t l2,
                std::int64_t lout) {
  if (lout != l1 + l2 || l1 < 1 || l2 < 1) merge_failed(1);
  std::int64_t i = 0;
  std::int64_t j = 0;
  int32_t ki = key(first[0]);
  int32_t kj = key(second[0]);
  for (std::int64_t out = 0; out < lout; ++out) {
    if (ki > kj) {
      output[out] = second[j];
      if (++j == l2) {
        for (++out; i < l1; ++i, ++out) output[out] = first[i];
        return;
      }
      kj = key(second[j]);
    } else {
      output[out] = first[i];
      if (++i == l1) {
        for (++out; j < l2; ++j, ++out) output[out] = second[j];
        return;
      }
      ki = key(first[i]);
    }
  }
  merge_failed(2);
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

  // Sort phase, step 1: runs of two.
  for (std::int64_t k = 1; k <= nn - 1; k += 2) {
    const auto k0 = static_cast<int32_t>(k);
    if (key(k) > key(k + 1)) {
      idx[k - 1] = k0 + 1;
      idx[k] = k0;
    } else {
      idx[k - 1] = k0;
      idx[k] = k0 + 1;
    }
  }
  if (nn % 2 == 1) idx[nn - 1] = n;

  const std::int64_t ntimes = merge_pass_count(n);
  std::int64_t ix2 = 2;
  std::int64_t run = 2;
  for (std::int64_t pass = 1; pass <= ntimes; ++pass) {
    run = 2 * ix2;
    std::int64_t start = 1;
    for (; start <= nn - run + 1; start += run) {
      merge_runs(key, idx + (start - 1), idx + (start - 1 + ix2),
                 wk + (start - 1), ix2, ix2, run);
    }
    const std::int64_t second = start + ix2;
    if (second <= nn) {
      const std::int64_t nb = nn - second + 1;
      if (nb >= ix2) self_test_failed(1);
      const std::int64_t nwk = ix2 + nb;
      merge_runs(key, idx + (start - 1), idx + (second - 1), wk + (start - 1),
                 ix2, nb, nwk);
    } else {
      for (std::int64_t k = start; k <= nn; ++k) wk[k - 1] = idx[k - 1];
    }
    for (std::int64_t k = 0; k < nn; ++k) idx[k] = wk[k];
    ix2 = run;
  }
  if (run < nn) self_test_failed(2);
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
