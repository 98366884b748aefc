/*
 * Registrations keeps each distinct non-zero new identifier once, in first-seen order, checking a
 * small recent-identifier array before the IdSet. stvspt zeroes the table and copies the
 * registrations into its first entries. order_property_table then sorts only those filled entries
 * and moves the zero entries between the negative and the positive identifiers.
 */
#include "stratavis/property_table.h"

#include <algorithm>
#include <climits>

#include "general/general.h"
#include "stratavis/tables.h"

namespace stratavis {

void Registrations::add(const ElementCard& card) {
  const int32_t npid = card.npid;
  if (npid == 0) return;
  // The unsigned cast keeps the slot in range: 13 goes to slot 13, -1 to slot 63. A slot holds
  // only the last identifier that landed there, and seen_ makes the final decision, so overwriting
  // a slot never lets a duplicate through.
  int32_t& recent = recent_[static_cast<uint32_t>(npid) % kRecent];
  if (recent == npid) return;  // registered already
  recent = npid;
  if (seen_.insert(npid)) entries_.push_back({card.jpid, npid, card.flag});
}

int32_t Registrations::count() const {
  return static_cast<int32_t>(
      std::min<std::size_t>(entries_.size(), INT32_MAX));
}

void Registrations::release() { *this = Registrations(); }

int32_t property_table_size(int32_t pcount, int32_t new_ids) {
  // INT32_MAX / 10 is 214748364, and ten times that, 2147483640, still fits; one more card would
  // overflow.
  if (pcount > INT32_MAX / 10) return -1;
  return std::max(pcount * 10, new_ids);
}

void stvsfp(const ElementCard& card, Registrations& registered) {
  registered.add(card);
}

void stvspt(const Registrations& registered, int32_t psize,
            std::span<int32_t> idprop) {
  const std::size_t size = static_cast<std::size_t>(std::max(psize, 0));
  std::fill_n(idprop.begin(), size * PropertyTable<>::kWidth, 0);
  // A full table drops the identifiers registered after it filled.
  const std::vector<PropertyEntry>& entries = registered.entries();
  const std::size_t filled = std::min(entries.size(), size);
  const PropertyTable<int32_t> table(idprop);
  for (std::size_t k = 0; k < filled; ++k) {
    const auto entry = static_cast<int32_t>(k + 1);
    table.old_id(entry) = entries[k].old_id;
    table.new_id(entry) = entries[k].new_id;
    table.flag(entry) = entries[k].flag;
  }
}

void order_property_table(std::span<int32_t> idprop, int32_t psize,
                          int32_t filled) {
  constexpr int32_t kWidth = PropertyTable<>::kWidth;
  filled = std::clamp(filled, 0, std::max(psize, 0));
  general::qv0433(idprop, kWidth, filled, PropertyTable<>::kNewIdRow);
  // The first filled entry of a positive identifier, by bisection.
  const PropertyTable<> table(idprop);
  int32_t first = 1;
  int32_t last = filled + 1;
  while (first < last) {
    const int32_t mid = first + (last - first) / 2;
    // Filled entries never hold new identifier 0, so this finds the first positive one.
    if (table.new_id(mid) < 0) {
      first = mid + 1;
    } else {
      last = mid;
    }
  }
  const auto at = [&](int32_t entry) {
    return idprop.begin() + static_cast<std::ptrdiff_t>(entry - 1) * kWidth;
  };
  // This moves the zero entries filled+1..psize in front of the positive ones: filled identifiers
  // -5, 3, 8 in a table of 5 become -5, 0, 0, 3, 8.
  std::rotate(at(first), at(filled + 1), at(psize + 1));
}

}  // namespace stratavis
