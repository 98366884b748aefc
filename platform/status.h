// Status codes of the platform's calls.
//
// One convention for every call that can fail in a way the program tests:
// it returns an int status and hands its results back through its
// out-parameters. 0 is success, -1 the end of a file (reads only), and a
// positive number a failure: the operating system's error number (errno)
// for a failed open, read, rewind, close or test of a file, or, for a field
// whose text is not a number of its kind, one of the numbers below, which
// lie above every errno. Outcomes of the programs' own (a cycle not found,
// a count that differs) are never statuses: the programs keep them as
// enums beside the status. Failures that a program does not test end the
// process (failure.h).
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
