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
// messages through `console` on standard error. The response file is this
// run's answer or absent: it is written whole under its name once complete,
// and any earlier response file of that name is removed first, unless it is
// one of the run's input files. Every failure it detects writes its
// three-line message and returns. Returns the exit status: 0 after a
// complete response file, 1 after a message. A count that is not an
// integer ends the process through plat::fail, so the caller holds a
// plat::ProcessConsole (stop.h).
//   arguments  in  the command-line arguments after the program name:
//                  design-variable file, response file, and optionally the
//                  count of response codes and the ICUSER file
int qvuser(plat::FileSystem& files, plat::Console& console,
           std::span<const std::string_view> arguments);

}  // namespace respstat

#endif  // RESPSTAT_QVUSER_H_
