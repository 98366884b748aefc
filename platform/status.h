// Status codes of reads, opens and existence tests.
//
// 0 is success, -1 the end of a file, and a positive number a failure: the
// operating system's error number (errno) for a failed open, read or
// existence test, or one of the numbers below for a field whose text is not
// a number of its kind.
#ifndef PLATFORM_STATUS_H_
#define PLATFORM_STATUS_H_

namespace plat {

inline constexpr int kOk = 0;
inline constexpr int kEndOfFile = -1;

// A numeric field holds a character that its kind of number does not allow.
inline constexpr int kBadNumber = 5010;
// An integer field holds a value beyond the signed 32-bit range.
inline constexpr int kIntegerOverflow = 5011;
// A double-precision real field holds a value beyond the double range.
inline constexpr int kRealOverflow = 5012;

}  // namespace plat

#endif  // PLATFORM_STATUS_H_
