// The main routine of respstat, the user-response program: reads the
// design-variable values (and, in derivative mode, the response codes of the
// ICUSER file) named on the command line and writes the responses or their
// derivatives to the response file.
#ifndef RESPSTAT_QVUSER_H_
#define RESPSTAT_QVUSER_H_

#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/file.h"

namespace respstat {

// qvuser: one run of the user-response program. Files go through `files`,
// messages through `console` on standard error. Every failure it detects
// writes its three-line message and returns; it returns the exit status (at
// present 0 on every path). A count that is not an integer ends the process
// through plat::fail, so the caller holds a plat::ProcessConsole (stop.h).
//   arguments  in  the command-line arguments after the program name:
//                  design-variable file, response file, and optionally the
//                  count of response codes and the ICUSER file
int qvuser(plat::FileSystem& files, plat::Console& console,
           std::span<const std::string_view> arguments);

}  // namespace respstat

#endif  // RESPSTAT_QVUSER_H_
