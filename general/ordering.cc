// Ordering of integer record tables (qv0433), with the merge of an ordered
// block into the ordered records before it (qv04s2) and the integer copy
// (qv0438), whose way of copying the merge shares.
//
// qv0433 takes one of three ways by the size of the table: selection for up
// to 100 records; the index merge sort qv04so over the whole table when its
// lists fit the fixed work space; otherwise qv04so on a front part and then
// on chunk after chunk, and the ordered chunks merged into one order as if
// each had been merged into the records ordered before it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "general/general.h"
#include "general/record_table.h"
#include "general/report.h"
#include "general/run_merge.h"
#include "platform/stop.h"

namespace general {

namespace {

// The routine's own work space, for the whole run: the lists of qv04so for
// the whole table, the front part and every chunk. Its content between
// calls has no meaning. Only the merge of the chunks takes memory of its
// own, for the call.
constexpr int32_t kWorkSpace = 4000;
std::array<int32_t, kWorkSpace> itmp;

// Tables up to this many records are ordered by selection.
constexpr int32_t kSelectionLimit = 100;

// Selection sort: for each position the first record with the smallest key
// among the rest is exchanged into it.
void selection_sort(int32_t* t, std::size_t ndim, int32_t n, int32_t irow) {
  const KeyRow key(t, ndim, static_cast<std::size_t>(irow));
  for (int32_t i = 1; i <= n; ++i) {
    std::size_t best = static_cast<std::size_t>(i - 1);
    int32_t best_key = key(i);
    for (int32_t j = i + 1; j <= n; ++j) {
      const int32_t k = key(j);
      if (k < best_key) {
        best_key = k;
        best = static_cast<std::size_t>(j - 1);
      }
    }
    const std::size_t here = static_cast<std::size_t>(i - 1);
    if (best != here) {
      std::swap_ranges(t + here * ndim, t + (here + 1) * ndim, t + best * ndim);
    }
  }
}

// Copies m integers first to last. When the destination starts inside the
// source, copying first to last repeats the integers already copied, as the
// copy is defined to; otherwise it is a plain move.
void copy_ints(const int32_t* from, int32_t* to, std::size_t m) {
  if (m == 0) return;
  std::less<const int32_t*> before;
  if (before(from, to) && before(to, from + m)) {
    for (std::size_t i = 0; i < m; ++i) to[i] = from[i];
  } else {
    std::memmove(to, from, m * sizeof(int32_t));
  }
}

// Merges the ordered front part and chunks of a table as merging chunk
// after chunk into the records before it would (merge_runs), with a buffer
// of at most half the table. Returns false, the table unchanged, when the
// memory for the list of chunks or the buffer cannot be had.
bool merge_in_balanced_order(std::span<int32_t> table, std::size_t w,
                             int32_t irow, int32_t front, int32_t chunk,
                             int32_t chunks) {
  std::vector<std::size_t> starts;
  try {
    starts.resize(static_cast<std::size_t>(chunks) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::size_t i = 1; i < starts.size(); ++i) {
    starts[i] = static_cast<std::size_t>(front) +
                (i - 1) * static_cast<std::size_t>(chunk);
  }
  const auto row = static_cast<std::size_t>(irow);
  const std::size_t runs = coalesce_runs(table, w, row, starts);
  const std::span<std::size_t> kept = std::span(starts).first(runs);
  if (runs < 2) return true;
  const std::size_t size = merge_buffer_size(table.size() / w, w, kept);
  const std::unique_ptr<int32_t[]> buffer = obtain_merge_buffer(size);
  if (!buffer) return false;
  merge_runs(table, w, row, kept, std::span(buffer.get(), size));
  return true;
}

// Written as one blank followed by the note, which itself starts with a
// blank: the line starts with two blanks.
[[noreturn]] void merge_counts_failed() {
  plat::process_console().output_line("  ????? ERROR 1 IN QV04S2 ?????");
  qv0098();
}

}  // namespace

void qv0433(std::span<int32_t> table, int32_t ndim, int32_t n, int32_t irow) {
  if (n < 2) return;
  if (ndim < 1 || irow < 1 || irow > ndim) return;
  const auto w = static_cast<std::size_t>(ndim);
  if (table.size() / w < static_cast<std::size_t>(n)) return;

  if (n <= kSelectionLimit) {
    selection_sort(table.data(), w, n, irow);
    return;
  }
  // Above 100 records the front part and every chunk must hold a record.
  if (ndim > kWorkSpace - 2) return;

  const std::span<int32_t> ws(itmp);
  if (2 * static_cast<std::int64_t>(n) + ndim <= kWorkSpace) {
    const auto un = static_cast<std::size_t>(n);
    qv04so(table, ndim, n, irow, ws.subspan(0, un), ws.subspan(un, un),
           ws.subspan(2 * un, w));
    return;
  }

  // By chunks: the first front part, then each chunk, ordered by qv04so in
  // the work space; the lists of the first front part serve every chunk.
  const int32_t front = (kWorkSpace - ndim) / 2;
  const auto f = static_cast<std::size_t>(front);
  const std::span<int32_t> index = ws.subspan(0, f);
  const std::span<int32_t> work = ws.subspan(f, f);
  const std::span<int32_t> buffer = ws.subspan(2 * f, w);
  // A part whose keys already ascend is left as it is: qv04so, keeping
  // equal keys in their order, would not move a record of it.
  auto order_part = [&](int32_t first, int32_t count) {
    const std::span<int32_t> part =
        table.subspan(static_cast<std::size_t>(first) * w);
    const KeyRow key(part.data(), w, static_cast<std::size_t>(irow));
    int32_t r = 1;
    while (r < count && key(r) <= key(r + 1)) ++r;
    if (r < count) qv04so(part, ndim, count, irow, index, work, buffer);
  };
  order_part(0, front);
  const int32_t nc2 = std::min(kWorkSpace / ndim, front);
  const int32_t ntimes = (n - front - 1) / nc2 + 1;
  for (int32_t nc1 = front; nc1 < n; nc1 += nc2) {
    order_part(nc1, std::min(nc2, n - nc1));
  }
  if (merge_in_balanced_order(table.first(static_cast<std::size_t>(n) * w), w,
                              irow, front, nc2, ntimes)) {
    return;
  }
  // Without memory for the balanced merges, each chunk is merged into the
  // records before it, the work space holding the copy of the chunk.
  int32_t nc1 = front;
  for (int32_t chunk = 1; chunk <= ntimes; ++chunk) {
    const int32_t nct = std::min(nc1 + nc2, n);
    qv04s2(table, ws, ndim, nct, nc1, nct - nc1, irow);
    nc1 = nct;
  }
}

void qv04s2(std::span<int32_t> table, std::span<int32_t> buffer, int32_t ndim,
            int32_t total, int32_t front, int32_t block, int32_t irow) {
  if (static_cast<std::int64_t>(front) + block != total || front < 1 ||
      block < 1) {
    merge_counts_failed();
  }
  // A shape that disagrees with the spans is inconsistent too.
  if (ndim < 1 || irow < 1 || irow > ndim) merge_counts_failed();
  const auto w = static_cast<std::size_t>(ndim);
  if (table.size() / w < static_cast<std::size_t>(total) ||
      buffer.size() / w < static_cast<std::size_t>(block)) {
    merge_counts_failed();
  }

  const auto block_words = static_cast<std::size_t>(block) * w;
  copy_ints(table.data() + static_cast<std::size_t>(front) * w, buffer.data(),
            block_words);

  // Positions total down to 1 are filled in turn: position p + q takes front
  // record p when its key is not smaller than that of buffer record q, else
  // buffer record q. The front records placed in a row before buffer record
  // q are those of key not smaller than its key: the front being in order,
  // they form a stretch at its end, found by a search that gallops down from
  // record p, and moved up by q records at once. The result is that of
  // placing them one by one.
  int32_t* t = table.data();
  const int32_t* buf = buffer.data();
  const KeyRow table_key(t, w, static_cast<std::size_t>(irow));
  const KeyRow buffer_key(buf, w, static_cast<std::size_t>(irow));
  auto key = [&](std::size_t i) {  // i from 0
    return table_key(static_cast<std::int64_t>(i) + 1);
  };
  std::size_t p = static_cast<std::size_t>(front);
  std::size_t q = static_cast<std::size_t>(block);
  for (;;) {
    const int32_t kq = buffer_key(static_cast<std::int64_t>(q));
    // lo: how many of front records 1..p have a key smaller than kq; records
    // lo + 1..p are the stretch. Gallop down from record p in steps of 1, 2,
    // 4, ... to a smaller key, then halve what lies between.
    std::size_t lo = 0;
    std::size_t hi = p;
    for (std::size_t step = 1; hi > lo; step *= 2) {
      const std::size_t probe = hi - std::min(step, hi - lo);
      if (key(probe) < kq) {
        lo = probe + 1;
        break;
      }
      hi = probe;
    }
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (key(mid) < kq) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < p) {
      std::memmove(t + (lo + q) * w, t + lo * w,
                   (p - lo) * w * sizeof(int32_t));
    }
    p = lo;
    if (p == 0) {
      copy_ints(buf, t, q * w);
      return;
    }
    std::memmove(t + (p + q - 1) * w, buf + (q - 1) * w, w * sizeof(int32_t));
    if (--q == 0) return;
  }
}

void qv0438(std::span<const int32_t> source, std::span<int32_t> destination,
            int32_t count) {
  if (count <= 0) return;
  copy_ints(source.data(), destination.data(),
            std::min({static_cast<std::size_t>(count), source.size(),
                      destination.size()}));
}

}  // namespace general
