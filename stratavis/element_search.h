// The search of element identifiers in the element table.
#ifndef STRATAVIS_ELEMENT_SEARCH_H_
#define STRATAVIS_ELEMENT_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "stratavis/tables.h"

namespace stratavis {

// The search of the element cards' identifiers in the element table ordered
// by identifier (row 4), with the result of qv0431: the lowest record with
// the identifier, 0 when there is none. Element cards mostly follow the
// order of their identifiers, so a search looks first at the 64 records
// after the last one found or passed over, 8 at a time; any other identifier
// is searched by qv0431 in a stretch of 16 records, found among samples of
// every 16th key (a list of 1/64 of the table's size, obtained once per
// pass), so that a search in a large table touches few places of it.
class ElementSearch {
 public:
  //   idelem  in  the element table, numel records of 4, ordered on row 4;
  //               it must outlive the search and stay unchanged
  //   numel   in  number of records
  ElementSearch(std::span<const int32_t> idelem, int32_t numel);

  // The record of element `jel` (from 1), 0 when the table lacks it.
  int32_t find(int32_t jel);

  // The table searched.
  const ElementTable<>& table() const { return table_; }

 private:
  static constexpr int32_t kSpacing = 16;  // records per sample
  static constexpr int32_t kReach = 64;    // records looked at after finger_
  static constexpr int32_t kBlock = 8;     // of them, looked at together
  int32_t key(int32_t r) const { return table_.id(r); }

  std::span<const int32_t> idelem_;
  ElementTable<> table_;
  int32_t numel_;
  bool usable_ = false;
  // A record whose key is below the identifiers that follow, if they
  // ascend: the record found last or the last one passed over; 0 for none.
  int32_t finger_ = 0;
  std::unique_ptr<int32_t[]> samples_;  // key(1), key(17), key(33), ...
  std::size_t sample_count_ = 0;
};

}  // namespace stratavis

#endif  // STRATAVIS_ELEMENT_SEARCH_H_
