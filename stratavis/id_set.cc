#include "stratavis/id_set.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stratavis {

namespace {

constexpr std::size_t kFirstSlots = 64;

// Spreads every bit of the identifier over all 32: the identifiers come in
// runs (old identifier x 10 + level), which would crowd the low slots.
uint32_t mix(int32_t id) {
  uint32_t h = static_cast<uint32_t>(id);
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

std::size_t IdSet::find_slot(const std::vector<int32_t>& slots, int32_t id) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = mix(id) & mask;
  // The table is never more than half full, so an empty slot ends the probe.
  while (slots[i] != 0 && slots[i] != id) i = (i + 1) & mask;
  return i;
}

bool IdSet::insert(int32_t id) {
  if (id == 0) return false;  // 0 marks the empty slots
  if (!slots_.empty()) {
    const std::size_t i = find_slot(slots_, id);
    if (slots_[i] == id) return false;
    if (2 * (count_ + 1) <= slots_.size()) {
      slots_[i] = id;
      ++count_;
      return true;
    }
  }
  grow();
  slots_[find_slot(slots_, id)] = id;
  ++count_;
  return true;
}

void IdSet::grow() {
  // The new table is built whole before the old one goes, so a failed
  // allocation leaves the set unchanged.
  std::vector<int32_t> bigger(slots_.empty() ? kFirstSlots : 2 * slots_.size());
  for (const int32_t id : slots_) {
    if (id != 0) bigger[find_slot(bigger, id)] = id;
  }
  slots_.swap(bigger);
}

}  // namespace stratavis
