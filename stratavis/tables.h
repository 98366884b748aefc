// The converter's two record tables seen through named fields: the element
// table (one record per element record of the design cycle) and the
// new-property table (one entry per new property identifier).
//
// Both stay flat std::vector<int32_t> storage, so that qv0433 orders them
// and the routines' interfaces pass them as spans; a view only names the
// rows of a record. Records are numbered from 1, as the routines count them.
#ifndef STRATAVIS_TABLES_H_
#define STRATAVIS_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace stratavis {

// Rows of records of `Width` integers over flat storage. `Int` is int32_t
// for a view that fills the table, const int32_t for one that reads it.
template <typename Int, std::size_t Width>
class RecordRows {
 public:
  explicit RecordRows(std::span<Int> data) : data_(data) {}
  // Number of whole records the storage holds.
  std::size_t records() const { return data_.size() / Width; }

 protected:
  // Row `k` (from 1) of record `r` (from 1).
  Int& row(int32_t r, std::size_t k) const {
    return data_[static_cast<std::size_t>(r - 1) * Width + (k - 1)];
  }

 private:
  std::span<Int> data_;
};

// idelem: (ordinal in the cycle, element type code, density level, element
// identifier) per record; ordered on the identifier for the passes.
template <typename Int = const int32_t>
class ElementTable : public RecordRows<Int, 4> {
 public:
  static constexpr int32_t kWidth = 4;
  static constexpr int32_t kIdRow = 4;  // the key the table is ordered on
  using RecordRows<Int, 4>::RecordRows;
  Int& ordinal(int32_t r) const { return this->row(r, 1); }
  Int& type(int32_t r) const { return this->row(r, 2); }
  Int& level(int32_t r) const { return this->row(r, 3); }
  Int& id(int32_t r) const { return this->row(r, kIdRow); }
};

// idprop: (old property identifier, new property identifier, level flag)
// per entry. The level flag is level + 1, or 0 for a property of elements
// without density; an entry never filled is zero in all three rows.
template <typename Int = const int32_t>
class PropertyTable : public RecordRows<Int, 3> {
 public:
  static constexpr int32_t kWidth = 3;
  static constexpr int32_t kNewIdRow = 2;  // the key the table is ordered on
  using RecordRows<Int, 3>::RecordRows;
  Int& old_id(int32_t i) const { return this->row(i, 1); }
  Int& new_id(int32_t i) const { return this->row(i, kNewIdRow); }
  Int& flag(int32_t i) const { return this->row(i, 3); }
};

}  // namespace stratavis

#endif  // STRATAVIS_TABLES_H_
