// Merge of the ordered runs of an integer record table, the order that
// qv0433 gives a table it orders by chunks.
#ifndef GENERAL_RUN_MERGE_H_
#define GENERAL_RUN_MERGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace general {

// The runs of a table are given by their first records, counted from 0:
// ascending, the first 0; a run ends where the next starts, the last at the
// end of the table. Each run is in order on the key row.

// Drops the starts of runs that follow the run before them in order already:
// its last key below their first key, or equal keys across the bound only
// in records identical in all their integers, whose order cannot show (as
// the never-filled, all-zero records of a table filled from its start).
// Such runs merge into one by standing where they are. Returns how many
// starts are kept, at the front of `starts`.
//   table   in      records of ndim integers
//   ndim    in      record width, at least 1
//   irow    in      key row, 1..ndim
//   starts  in/out  the runs' first records
std::size_t coalesce_runs(std::span<const int32_t> table, std::size_t ndim,
                          std::size_t irow, std::span<std::size_t> starts);

// The integers of buffer that merge_runs needs for these runs of a table of
// n records of ndim integers: ndim times the shorter side of its largest
// merge, at most half the table.
std::size_t merge_buffer_size(std::size_t n, std::size_t ndim,
                              std::span<const std::size_t> starts);

// Merges the runs into one order: ascending keys, and records with equal
// keys in groups by run, the last run first, each group in its run's order.
// That is the order given by merging run after run into the records before
// it with qv04s2 (on equal keys the earlier records take the higher
// positions), reached here by merging neighbouring runs level by level, so
// that each record moves about log2(number of runs) times rather than once
// for every later run.
//   table   in/out  records of ndim integers, ordered afterwards
//   ndim    in      record width, at least 1
//   irow    in      key row, 1..ndim
//   starts  work    the runs' first records; overwritten
//   buffer  work    at least merge_buffer_size(...) integers, outside the
//                   table
void merge_runs(std::span<int32_t> table, std::size_t ndim, std::size_t irow,
                std::span<std::size_t> starts, std::span<int32_t> buffer);

// Obtains an uninitialised buffer of `count` integers for merge_runs, or
// nullptr when the memory cannot be had. Pages that the merges never reach
// are never touched, so they cost no memory.
std::unique_ptr<int32_t[]> obtain_merge_buffer(std::size_t count);

// Fault injection for tests: the n-th call of obtain_merge_buffer from now
// on (1 for the next) gives nullptr; 0 switches it off.
void fail_merge_buffer_at(int n);

}  // namespace general

#endif  // GENERAL_RUN_MERGE_H_
