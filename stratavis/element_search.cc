#include "stratavis/element_search.h"

#include <algorithm>
#include <new>

#include "general/general.h"

namespace stratavis {

ElementSearch::ElementSearch(std::span<const int32_t> idelem, int32_t numel)
    : idelem_(idelem), table_(idelem), numel_(numel) {
  usable_ = numel >= 1 && table_.records() >= static_cast<std::size_t>(numel);
  if (!usable_) return;
  const auto count = static_cast<std::size_t>((numel - 1) / kSpacing + 1);
  // Without the memory the search still works, only more slowly.
  samples_.reset(new (std::nothrow) int32_t[count]);
  if (!samples_) return;
  sample_count_ = count;
  for (std::size_t j = 0; j < count; ++j) {
    samples_[j] = key(static_cast<int32_t>(j) * kSpacing + 1);
  }
}

int32_t ElementSearch::find(int32_t jel) {
  if (!usable_) return 0;  // qv0431 finds nothing in such a table either
  // The table being in order, the lowest record with jel, if there is one,
  // is the first record whose key is not below jel. Elements mostly come in
  // the order of their identifiers: that record is then one of the few
  // after the finger, a record whose key is below jel.
  if (finger_ >= 1 && key(finger_) < jel) {
    // The records after the finger, a block of 8 at a time up to kReach:
    // the keys of a block below jel come first, so their count is the
    // place of that record when it is less than the block. Counting takes
    // no branch that depends on the keys, as a search step would. After
    // the first block one look at the last record of the reach tells
    // whether the record is within it, so that an identifier out of order
    // costs little more than before.
    const int32_t last = numel_ - finger_ > kReach ? finger_ + kReach : numel_;
    int32_t r = finger_ + 1;
    while (r <= last) {
      if (r == finger_ + 1 + kBlock && key(last) < jel) break;
      int32_t below = 0;
      int32_t n = last - r + 1;
      if (n >= kBlock) {
        n = kBlock;
        for (int32_t k = 0; k < kBlock; ++k) below += key(r + k) < jel ? 1 : 0;
      } else {
        for (int32_t k = 0; k < n; ++k) below += key(r + k) < jel ? 1 : 0;
      }
      if (below < n) {
        r += below;  // key(r - 1) < jel <= key(r)
        if (key(r) != jel) {
          finger_ = r - 1;
          return 0;
        }
        finger_ = r;
        return r;
      }
      r += n;
    }
    finger_ = last;                // key(last) < jel
    if (last == numel_) return 0;  // every key is below jel
  }
  // Otherwise narrow the table to the stretch that holds that record: the
  // samples below jel end just before it. qv0431 searches the stretch.
  int32_t first = 1;
  int32_t count = numel_;
  if (sample_count_ > 0) {
    const int32_t* samples = samples_.get();
    const auto below = static_cast<int32_t>(
        std::lower_bound(samples, samples + sample_count_, jel) - samples);
    if (below == 0) {
      count = 1;  // key(1) is not below jel
    } else {
      first = (below - 1) * kSpacing + 2;  // after the last sample below jel
      count = std::min(kSpacing, numel_ - first + 1);
      if (count < 1) {  // every key is below jel
        finger_ = numel_;
        return 0;
      }
    }
  }
  int32_t ic = 0;
  constexpr int32_t kWidth = ElementTable<>::kWidth;
  general::qv0431(
      idelem_.subspan(static_cast<std::size_t>(first - 1) * std::size_t{kWidth},
                      static_cast<std::size_t>(count) * std::size_t{kWidth}),
      kWidth, count, ElementTable<>::kIdRow, jel, ic);
  if (ic == 0) {
    if (first > 1) finger_ = first - 1;  // a key below jel
    return 0;
  }
  finger_ = first - 1 + ic;
  return finger_;
}

}  // namespace stratavis
