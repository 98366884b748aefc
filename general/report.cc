// The general routines' programming-error report and stop.
#include "general/report.h"

#include <array>
#include <string>

#include "platform/field.h"
#include "platform/stop.h"

namespace general {

namespace {

// The only error code with a message of its own: a failed self-test of the
// index merge sort.
constexpr int32_t kMergeSortSelfTest = 49203;

// `value` right-justified in W columns, asterisks when it does not fit.
template <std::size_t W>
std::string_view field(std::array<char, W>& out, int32_t value) {
  plat::write_int(out, value);
  return std::string_view(out.data(), out.size());
}

}  // namespace

void qv0499(std::string_view routine, int32_t code, int32_t iarg) {
  plat::Console& con = plat::process_console();
  std::string line;

  con.output_line("");

  line = "     ERROR MESSAGE FROM SUBROUTINE \"QV";
  line += routine;
  line += '"';
  con.output_line(line);

  std::array<char, 7> code_field;
  line = "     ERROR CODE =";
  line += field(code_field, code);
  con.output_line(line);

  con.output_line("     ***PROGRAMMING ERROR - CALL RQB***");

  if (code == kMergeSortSelfTest) {
    std::array<char, 8> arg_field;
    line = "     THIS IS A PROGRAMMING ERROR IN QV04SO AT LOCATION";
    line += field(arg_field, iarg);
    line += '.';
    con.output_line(line);
  } else {
    con.output_line("     UNDEFINED ERROR MESSAGE");
  }

  con.output_line("");
}

void qv0098() { plat::orderly_stop(plat::kExitMessage); }

}  // namespace general
