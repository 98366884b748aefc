// The new-property table: the new property identifiers that the element
// cards of the deck carry, each with the old identifier it was made from and
// the level it stands for.
#ifndef STRATAVIS_PROPERTY_TABLE_H_
#define STRATAVIS_PROPERTY_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "stratavis/bulk_section.h"
#include "stratavis/id_set.h"

namespace stratavis {

// One entry of the new-property table.
struct PropertyEntry {
  int32_t old_id = 0;
  int32_t new_id = 0;
  int32_t flag = 0;  // level flag: level + 1, or 0 for no level
};

// The distinct new identifiers other than 0 of the bulk section's element
// cards, in the order of the first card that gives each, with that card's
// old identifier and level flag. The first pass registers every element
// card it writes (stvsfp); the table is made from them (stvspt). Memory
// that cannot be had throws std::bad_alloc.
class Registrations {
 public:
  // Registers a new identifier; a repeat and 0 are passed over.
  void add(const ElementCard& card);
  // The entries, in order of registration.
  const std::vector<PropertyEntry>& entries() const { return entries_; }
  // The number of entries, at most INT32_MAX.
  int32_t count() const;
  // Gives back the memory of the entries and of the set.
  void release();

 private:
  // The cards of one property mostly come together, at its few levels: a
  // small table of the identifiers met lately answers most cards without a
  // look into the set.
  static constexpr std::size_t kRecent = 64;
  std::array<int32_t, kRecent> recent_{};  // 0 for none: 0 is never entered
  IdSet seen_;
  std::vector<PropertyEntry> entries_;
};

// The number of entries of the new-property table: ten per property card
// counted by the first pass, or the number of distinct new identifiers that
// the first pass wrote on element cards when there are more of them, so
// that the table holds every one. -1 when ten per card passes the 32-bit
// range.
//   pcount   in  number of property cards of the bulk section
//   new_ids  in  number of distinct new identifiers other than 0
int32_t property_table_size(int32_t pcount, int32_t new_ids);

// stvsfp: registers the new identifier of one element card, unless it is 0
// or registered already.
//   card        in      the identifiers of the element card
//   registered  in/out  the registrations of the bulk section so far
void stvsfp(const ElementCard& card, Registrations& registered);

// stvspt: fills the new-property table from the registrations: every entry
// set to 0, then entries 1, 2, ... from the registrations in their order,
// as many as the table holds.
//   registered  in   the registrations of the first pass
//   psize       in   number of entries of idprop
//   idprop      out  3 * psize integers: (old id, new id, level flag) per
//                    entry, the entries not filled all zero
void stvspt(const Registrations& registered, int32_t psize,
            std::span<int32_t> idprop);

// Orders the new-property table by new identifier (row 2) as qv0433 orders
// the whole table, moving only what must move: the entries filled from the
// registrations have distinct new identifiers other than 0, and the rest
// are (0, 0, 0), so that the ordered table is the filled entries ordered,
// with the empty ones between the negative and the positive identifiers.
//   idprop  in/out  the table as stvspt filled it
//   psize   in      number of entries
//   filled  in      number of entries filled (the first ones)
void order_property_table(std::span<int32_t> idprop, int32_t psize,
                          int32_t filled);

}  // namespace stratavis

#endif  // STRATAVIS_PROPERTY_TABLE_H_
