// Merge of the ordered runs of an integer record table in a balanced order.
//
// Two neighbouring runs A (earlier) and B (later) are merged so that on
// equal keys B's records come first. Merging runs that are themselves in
// that order keeps it: every record of B comes from a later run than every
// record of A. The records of A below B's first key and those of B above
// A's last key are already in place; of what lies between, the shorter side
// is copied aside and merged back from the other end of the stretch.
#include "general/run_merge.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace general {

namespace {

int merge_buffer_failure_countdown = 0;

// The records of the table with their width fixed at compile time (W > 0),
// so that a record moves as a few words, or given at run time (W = 0).
template <std::size_t W>
class Records {
 public:
  Records(int32_t* table, std::size_t ndim, std::size_t irow)
      : t_(table), w_(W > 0 ? W : ndim), off_(irow - 1) {}

  std::size_t width() const {
    if constexpr (W > 0) {
      return W;
    } else {
      return w_;
    }
  }
  int32_t* at(std::size_t i) const { return t_ + i * width(); }  // from 0
  int32_t key(std::size_t i) const { return t_[i * width() + off_]; }
  int32_t key_of(const int32_t* record) const { return record[off_]; }
  void copy(int32_t* to, const int32_t* from, std::size_t records) const {
    std::memcpy(to, from, records * width() * sizeof(int32_t));
  }

 private:
  int32_t* t_;
  std::size_t w_;
  std::size_t off_;
};

// The first index of [first, last) at which `holds` no longer holds, for a
// `holds` true on a prefix of the range. By hand: Clang 14, which builds the
// fuzz targets, cannot compile std::ranges::partition_point over an iota
// view of GCC 12's library.
template <class Pred>
std::size_t partition_index(std::size_t first, std::size_t last, Pred holds) {
  while (first < last) {
    const std::size_t mid = first + (last - first) / 2;
    if (holds(mid)) {
      first = mid + 1;
    } else {
      last = mid;
    }
  }
  return first;
}

// Merges records [a0, a1) and [a1, b1), each in order, on equal keys the
// later records first.
template <std::size_t W>
void merge_pair(const Records<W>& r, int32_t* buffer, std::size_t a0,
                std::size_t a1, std::size_t b1) {
  if (r.key(a1 - 1) < r.key(a1)) return;
  const int32_t first_b = r.key(a1);
  const int32_t last_a = r.key(a1 - 1);
  const std::size_t lo = partition_index(
      a0, a1, [&](std::size_t i) { return r.key(i) < first_b; });
  const std::size_t hi = partition_index(
      a1, b1, [&](std::size_t i) { return r.key(i) <= last_a; });
  const std::size_t w = r.width();

  if (a1 - lo <= hi - a1) {
    // A's stretch aside; fill upwards from lo. The output never reaches B's
    // next record while A's stretch lasts.
    r.copy(buffer, r.at(lo), a1 - lo);
    const int32_t* pa = buffer;
    const int32_t* const pa_end = buffer + (a1 - lo) * w;
    const int32_t* pb = r.at(a1);
    const int32_t* const pb_end = r.at(hi);
    int32_t* out = r.at(lo);
    while (pa != pa_end && pb != pb_end) {
      const bool take_b = r.key_of(pb) <= r.key_of(pa);
      r.copy(out, take_b ? pb : pa, 1);
      out += w;
      pb += take_b ? w : 0;
      pa += take_b ? 0 : w;
    }
    r.copy(out, pa, static_cast<std::size_t>(pa_end - pa) / w);
  } else {
    // B's stretch aside; fill downwards from hi, A's record taking the
    // higher position on equal keys.
    r.copy(buffer, r.at(a1), hi - a1);
    const int32_t* pa = r.at(a1);
    const int32_t* const pa_begin = r.at(lo);
    const int32_t* pb = buffer + (hi - a1) * w;
    int32_t* out = r.at(hi);
    while (pa != pa_begin && pb != buffer) {
      const bool take_a = r.key_of(pa - w) >= r.key_of(pb - w);
      out -= w;
      r.copy(out, take_a ? pa - w : pb - w, 1);
      pa -= take_a ? w : 0;
      pb -= take_a ? 0 : w;
    }
    r.copy(r.at(lo), buffer, static_cast<std::size_t>(pb - buffer) / w);
  }
}

template <std::size_t W>
void merge_all(const Records<W>& r, std::size_t n,
               std::span<std::size_t> starts, int32_t* buffer) {
  std::size_t runs = starts.size();
  while (runs > 1) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs; i += 2) {
      if (i + 1 < runs) {
        merge_pair(r, buffer, starts[i], starts[i + 1],
                   i + 2 < runs ? starts[i + 2] : n);
      }
      starts[kept++] = starts[i];
    }
    runs = kept;
  }
}

}  // namespace

std::size_t coalesce_runs(std::span<const int32_t> table, std::size_t ndim,
                          std::size_t irow, std::span<std::size_t> starts) {
  const std::size_t n = table.size() / ndim;
  const int32_t* t = table.data();
  auto key = [&](std::size_t i) { return t[i * ndim + irow - 1]; };
  auto same = [&](std::size_t i, std::size_t j) {
    return std::equal(t + i * ndim, t + (i + 1) * ndim, t + j * ndim);
  };
  // Whether the records of key k on both sides of the bound s, within the
  // runs given before and after it, are all the record before s. If a run
  // before holds nothing but key k too, its own bound was tested so (or
  // its records are the first of that key): all of them are that record.
  auto one_record = [&](std::size_t before, std::size_t s, std::size_t after) {
    const int32_t k = key(s);
    for (std::size_t i = s - 1; i > before && key(i - 1) == k; --i) {
      if (!same(i - 1, s - 1)) return false;
    }
    for (std::size_t i = s; i < after && key(i) == k; ++i) {
      if (!same(i, s - 1)) return false;
    }
    return true;
  };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t s = starts[i];
    const bool joins =
        kept > 0 && (key(s - 1) < key(s) ||
                     (key(s - 1) == key(s) &&
                      one_record(starts[i - 1], s,
                                 i + 1 < starts.size() ? starts[i + 1] : n)));
    if (!joins) starts[kept++] = s;
  }
  return kept;
}

std::size_t merge_buffer_size(std::size_t n, std::size_t ndim,
                              std::span<const std::size_t> starts) {
  // Sizes of the runs, merged level by level as merge_runs does.
  std::size_t most = 0;
  std::size_t step = 1;
  for (; step < starts.size(); step *= 2) {
    for (std::size_t i = 0; i + step < starts.size(); i += 2 * step) {
      const std::size_t mid = starts[i + step];
      const std::size_t end =
          i + 2 * step < starts.size() ? starts[i + 2 * step] : n;
      most = std::max(most, std::min(mid - starts[i], end - mid));
    }
  }
  return most * ndim;
}

void merge_runs(std::span<int32_t> table, std::size_t ndim, std::size_t irow,
                std::span<std::size_t> starts, std::span<int32_t> buffer) {
  const std::size_t n = table.size() / ndim;
  switch (ndim) {
    case 3:
      merge_all(Records<3>(table.data(), ndim, irow), n, starts, buffer.data());
      break;
    case 4:
      merge_all(Records<4>(table.data(), ndim, irow), n, starts, buffer.data());
      break;
    default:
      merge_all(Records<0>(table.data(), ndim, irow), n, starts, buffer.data());
      break;
  }
}

std::unique_ptr<int32_t[]> obtain_merge_buffer(std::size_t count) {
  if (merge_buffer_failure_countdown > 0 &&
      --merge_buffer_failure_countdown == 0) {
    return nullptr;
  }
  return std::unique_ptr<int32_t[]>(new (std::nothrow) int32_t[count]);
}

void fail_merge_buffer_at(int n) { merge_buffer_failure_countdown = n; }

}  // namespace general
