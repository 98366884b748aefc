// The key row of a flat integer record table. A table of records of ndim
// integers stores record r (numbered from 1) at integers (r - 1) * ndim + 1
// to r * ndim, so the key of record r in row irow is integer
// (r - 1) * ndim + irow, counted from 1. The routines that order and search
// tables, and the passes that read them, reach keys through this one helper.
#ifndef GENERAL_RECORD_TABLE_H_
#define GENERAL_RECORD_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace general {

// Reads the key of a record: key(r) for records r from 1. The table must
// outlive the view and hold every record asked for; nothing is checked.
class KeyRow {
 public:
  //   table  in  the flat storage, record after record
  //   ndim   in  record width, at least 1
  //   irow   in  key row, 1..ndim
  KeyRow(const int32_t* table, std::size_t ndim, std::size_t irow)
      : table_(table), stride_(ndim), row_(irow - 1) {}
  KeyRow(std::span<const int32_t> table, int32_t ndim, int32_t irow)
      : KeyRow(table.data(), static_cast<std::size_t>(ndim),
               static_cast<std::size_t>(irow)) {}

  int32_t operator()(std::int64_t r) const {
    return table_[static_cast<std::size_t>(r - 1) * stride_ + row_];
  }

 private:
  const int32_t* table_;
  std::size_t stride_;
  std::size_t row_;
};

}  // namespace general

#endif  // GENERAL_RECORD_TABLE_H_
