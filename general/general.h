// General routines on integer record tables: ordering by one key row,
// search of an ordered table, copying of integers, and the library's
// programming-error report and stop (report.h).
//
// An integer record table holds N records of NDIM signed 32-bit integers,
// stored record after record; records and rows are numbered from 1. Keys are
// compared as signed 32-bit integers.
//
// An inconsistency that these routines detect in themselves is a programming
// error: they write a report on standard output and stop the program with
// exit status 1 (qv0098), the status of a run that ended with a message.
#ifndef GENERAL_GENERAL_H_
#define GENERAL_GENERAL_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace general {

// qv0433: orders the table in place, ascending on key row `irow`.
//   table  in/out  at least ndim * n integers
//   ndim   in      record width
//   n      in      number of records (fewer than two: nothing changes)
//   irow   in      key row, 1..ndim
// Up to 100 records are ordered by selection (equal keys may change their
// order). Larger tables go through qv04so within a fixed work space of 4000
// integers: the whole table at once when 2 * n + ndim fits it (equal keys
// keep their order), otherwise a front part of (4000 - ndim) / 2 records and
// then chunks of min(4000 / ndim, front) records, each sorted, and all of
// them merged into the order that merging each chunk into the records before
// it with qv04s2 gives (equal keys end in groups by chunk, the last chunk
// first, each group in input order). Those merges take a buffer of at most
// half the table for the call, in O(n log n); without it the chunks are
// merged one after the other (run_merge.h). Arguments outside these
// limits (ndim < 1, irow outside 1..ndim, a table shorter than ndim * n, or
// more than 100 records with ndim above 3998) leave the table unchanged.
void qv0433(std::span<int32_t> table, int32_t ndim, int32_t n, int32_t irow);

// qv0431: finds the first record of an ordered table whose key equals
// `value`.
//   table     in   the table, ordered on row irow
//   ndim, n, irow  in  as for qv0433
//   value     in   the key sought
//   position  out  the lowest record number with that key, 0 when none
// The window is halved while it spans more than six records, then scanned.
// Arguments outside the limits of qv0433 give position 0.
void qv0431(std::span<const int32_t> table, int32_t ndim, int32_t n,
            int32_t irow, int32_t value, int32_t& position);

// qv04so: index merge sort with in-place permutation. Orders the table in
// place on row irow, keeping records with equal keys in their input order.
// Only record numbers move while sorting (bottom-up merges of the index
// list); then every record out of place is moved once, cycle by cycle.
//   table   in/out  n records of ndim integers
//   ndim    in      record width, at least 1
//   n       in      number of records (below 1: nothing is done)
//   irow    in      key row, 1..ndim
//   index   work    index list, at least n integers
//   work    work    work list, at least n integers
//   buffer  work    record buffer, at least ndim integers
// The three lists must not overlap each other or the table; lists too short,
// overlapping, or ndim/irow outside their limits leave the table unchanged.
// A failed self-test reports through qv0499 ("04SO", 49203, location 1..7)
// and stops through qv0098.
void qv04so(std::span<int32_t> table, int32_t ndim, int32_t n, int32_t irow,
            std::span<int32_t> index, std::span<int32_t> work,
            std::span<int32_t> buffer);

// The number of merge passes of qv04so over n records (n at least 1), after
// the runs of two: ceil(log2 n) - 1, so -1 (none) for n = 1, 0 for n = 2,
// 1 for 3 and 4, 2 for 5 to 8.
int32_t merge_pass_count(int32_t n);

// qv04s1: merges two runs of record numbers, each ordered by key, into one;
// on equal keys the first run's entry goes first.
//   table          in   n records of ndim integers, only read
//   ndim, n, irow  in   as for qv04so
//   first          in   first run, first_length record numbers
//   second         in   second run, second_length record numbers
//   output         out  output_length record numbers, ordered by key
//   first_length, second_length, output_length  in
// Stops with "  ????? ERROR 1 IN QV04S1 ?????" on standard output when
// output_length is not first_length + second_length or a run length is
// below 1; also when a list is shorter than its length, a record number is
// outside 1..n, or the table and its shape disagree. "ERROR 2" when the
// output fills before either run is used up.
void qv04s1(std::span<const int32_t> table, int32_t ndim, int32_t n,
            int32_t irow, std::span<const int32_t> first,
            std::span<const int32_t> second, std::span<int32_t> output,
            int32_t first_length, int32_t second_length, int32_t output_length);

// qv04s2: merges an ordered block of records into the ordered records before
// it. Positions are filled from the top down; on equal keys the front record
// takes the higher position.
//   table   in/out  records 1..front in order, records front+1..total in
//                   order; afterwards records 1..total in order
//   buffer  work    receives a copy of the block: ndim * block integers,
//                   outside the table
//   ndim    in      record width
//   total   in      front + block
//   front   in      records in the front part, at least 1
//   block   in      records in the block, at least 1
//   irow    in      key row, 1..ndim
// The front records that move together are found by search in the front,
// which is why the front must be in order.
// Stops with "  ????? ERROR 1 IN QV04S2 ?????" on standard output when the
// counts disagree or one is below 1; also when ndim or irow is outside its
// limits or the table or the buffer is too short for the counts.
void qv04s2(std::span<int32_t> table, std::span<int32_t> buffer, int32_t ndim,
            int32_t total, int32_t front, int32_t block, int32_t irow);

// qv0438: copies `count` integers from source to destination, first to last
// (count 0 or less: nothing). The count is cut to the shorter of the two
// spans.
void qv0438(std::span<const int32_t> source, std::span<int32_t> destination,
            int32_t count);

}  // namespace general

#endif  // GENERAL_GENERAL_H_
