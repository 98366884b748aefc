// The failure reports: failures that a program does not test itself (a
// failed write, rewind or close; memory that cannot be had), and the
// "IOSTAT =" text of the messages that the programs write themselves.
//
// A report is one line on the console of the ProcessConsole (stop.h),
// "<program>: <what>"; then the new file of every open output file is
// removed, and the process ends with kFailureExitStatus.
#ifndef PLATFORM_FAILURE_H_
#define PLATFORM_FAILURE_H_

#include <string>
#include <string_view>

namespace plat {

// "<program>: cannot <action> <file>: <reason>", where the reason is the
// text of `os_error`.
[[noreturn]] void fail_io(std::string_view action, std::string_view file,
                          int os_error);

// "<program>: out of memory: cannot obtain <what>".
[[noreturn]] void fail_no_memory(std::string_view what);

// "<program>: <message>", for any other failure the program does not test.
[[noreturn]] void fail(std::string_view message);

// "IOSTAT = " and the status right-justified in 8 columns (asterisks when
// it does not fit): the status line of the programs' I/O messages, which
// put their own blanks before it.
std::string iostat_text(int status);

}  // namespace plat

#endif  // PLATFORM_FAILURE_H_
