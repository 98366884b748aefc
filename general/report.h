// The general routines' programming-error report and stop.
#ifndef GENERAL_REPORT_H_
#define GENERAL_REPORT_H_

#include <cstdint>
#include <string_view>

namespace general {

// qv0499: writes the framed programming-error report on standard output and
// returns: an empty line, the routine name ("QV" + routine), the error code
// in 7 columns, the programming-error line, the code's message (49203: a
// failed self-test of qv04so at location `iarg`, in 8 columns; any other
// code: undefined), and an empty line.
//   routine  in  routine name after the library prefix "QV" (e.g. "04SO")
//   code     in  error code
//   iarg     in  integer shown by the message of code 49203
void qv0499(std::string_view routine, int32_t code, int32_t iarg);

// qv0098: ends the program after a programming error: removes the new file
// of every output file still open (a file the user keeps is not replaced by
// a broken one), writes out the console, and exits with status 1 (the
// status of a run that ended with a message). Never returns.
[[noreturn]] void qv0098();

}  // namespace general

#endif  // GENERAL_REPORT_H_
