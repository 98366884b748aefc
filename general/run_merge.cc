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
#include <bit>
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
  // Copies the record at if1 when s is 1, the one at if0 when s is 0. With
  // the width fixed, both are read and their integers selected by
  // arithmetic on s: a choice of pointer would be compiled into a branch on
  // the keys, mispredicted half the time when they are in random order.
  void copy_chosen(int32_t* to, const int32_t* if1, const int32_t* if0,
                   int32_t s) const {
    if constexpr (W > 0) {
      int32_t chosen[W];
      for (std::size_t k = 0; k < W; ++k) {
        chosen[k] = if0[k] ^ ((if1[k] ^ if0[k]) & -s);
      }
      std::memcpy(to, chosen, sizeof chosen);
    } else {
      copy(to, s != 0 ? if1 : if0, 1);
    }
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

// `if1` when s is 1, `if0` when s is 0, by arithmetic on s rather than a
// branch.
inline int32_t select(int32_t s, int32_t if1, int32_t if0) {
  return if0 ^ ((if1 ^ if0) & -s);
}

// Whether the sides taken by 64 steps of a merge, bit k for step k, repeat
// with a period of at most 8 steps but for one step in eight: then the
// processor predicts a branch on the keys.
bool sides_repeat(std::uint64_t sides) {
  for (int lag = 1; lag <= 8; ++lag) {
    const std::uint64_t compared = ~std::uint64_t{0} >> lag;
    const int differ = std::popcount((sides ^ (sides >> lag)) & compared);
    if (8 * differ <= 64 - lag) return true;
  }
  return false;
}

// Drives a merge step by step until a side is used up. `by_select(side)`
// takes a record without a branch on the keys and sets side to 1 or 0 for
// the side it took; `by_branch()` takes one with a branch. Both return
// whether both sides still hold records. On keys in random order a branch
// is mispredicted half the time and selecting costs less; where the sides
// follow a pattern (the interleaved type groups of an element table), a
// predicted branch costs less. So each block of steps starts with 64 by
// select whose sides tell which way the rest of the block goes.
template <class BySelect, class ByBranch>
void drive_merge(BySelect by_select, ByBranch by_branch) {
  constexpr int kSample = 64;
  constexpr int kBlock = 8192;
  for (;;) {
    std::uint64_t sides = 0;
    for (int k = 0; k < kSample; ++k) {
      int32_t side = 0;
      if (!by_select(side)) return;
      sides |= static_cast<std::uint64_t>(side) << k;
    }
    if (sides_repeat(sides)) {
      for (int k = 0; k < kBlock; ++k) {
        if (!by_branch()) return;
      }
    } else {
      for (int k = 0; k < kBlock; ++k) {
        int32_t side = 0;
        if (!by_select(side)) return;
      }
    }
  }
}

// Merges records [a0, a1) and [a1, b1), each in order, on equal keys the
// later records first, through drive_merge. The steps by select move both
// cursors by the comparison's value and read the keys after both cursors
// ahead (the last of a stretch again at its end), so that the next
// comparison waits only for the selects, not for the reads. Both kinds of
// step keep ka and kb the keys at the cursors. Both stretches hold a
// record at least: A's last key is not below B's first.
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
    int32_t ka = r.key_of(pa);
    int32_t kb = r.key_of(pb);
    auto by_select = [&](int32_t& take_b) {
      const int32_t next_ka = r.key_of(pa + w != pa_end ? pa + w : pa);
      const int32_t next_kb = r.key_of(pb + w != pb_end ? pb + w : pb);
      take_b = kb <= ka;
      const std::size_t step_b = w * static_cast<std::size_t>(take_b);
      r.copy_chosen(out, pb, pa, take_b);
      out += w;
      pb += step_b;
      pa += w - step_b;
      if (pa == pa_end || pb == pb_end) return false;
      ka = select(take_b, ka, next_ka);
      kb = select(take_b, next_kb, kb);
      return true;
    };
    auto by_branch = [&] {
      if (kb <= ka) {
        r.copy(out, pb, 1);
        out += w;
        pb += w;
        if (pb == pb_end) return false;
        kb = r.key_of(pb);
      } else {
        r.copy(out, pa, 1);
        out += w;
        pa += w;
        if (pa == pa_end) return false;
        ka = r.key_of(pa);
      }
      return true;
    };
    drive_merge(by_select, by_branch);
    r.copy(out, pa, static_cast<std::size_t>(pa_end - pa) / w);
  } else {
    // B's stretch aside; fill downwards from hi, A's record taking the
    // higher position on equal keys.
    r.copy(buffer, r.at(a1), hi - a1);
    const int32_t* pa = r.at(a1);
    const int32_t* const pa_begin = r.at(lo);
    const int32_t* pb = buffer + (hi - a1) * w;
    int32_t* out = r.at(hi);
    int32_t ka = r.key_of(pa - w);
    int32_t kb = r.key_of(pb - w);
    auto by_select = [&](int32_t& take_a) {
      const int32_t next_ka =
          r.key_of(pa - w != pa_begin ? pa - 2 * w : pa - w);
      const int32_t next_kb = r.key_of(pb - w != buffer ? pb - 2 * w : pb - w);
      take_a = ka >= kb;
      const std::size_t step_a = w * static_cast<std::size_t>(take_a);
      out -= w;
      r.copy_chosen(out, pa - w, pb - w, take_a);
      pa -= step_a;
      pb -= w - step_a;
      if (pa == pa_begin || pb == buffer) return false;
      ka = select(take_a, next_ka, ka);
      kb = select(take_a, kb, next_kb);
      return true;
    };
    auto by_branch = [&] {
      out -= w;
      if (ka >= kb) {
        r.copy(out, pa - w, 1);
        pa -= w;
        if (pa == pa_begin) return false;
        ka = r.key_of(pa - w);
      } else {
        r.copy(out, pb - w, 1);
        pb -= w;
        if (pb == buffer) return false;
        kb = r.key_of(pb - w);
      }
      return true;
    };
    drive_merge(by_select, by_branch);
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
