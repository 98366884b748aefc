/*
 * Builds the failure messages, each prefixed by the program name. It writes them as one line on
 * the error stream of the process console and ends the run through orderly_stop with
 * kFailureExitStatus. iostat_text only formats a status for messages.
 */
#include "platform/failure.h"

#include <cstring>

#include "platform/field.h"
#include "platform/stop.h"
#include "platform/text.h"

namespace plat {

namespace {

// Each failure path comes here: the message is written first, then the stop.
[[noreturn]] void report_and_end(std::string_view message) {
  process_console().error_line(message);
  orderly_stop(kFailureExitStatus);
}

}  // namespace

void fail_io(std::string_view action, std::string_view file, int os_error) {
  report_and_end(std::string(program_name()) + ": cannot " +
                 std::string(action) + " " + std::string(file) + ": " +
                 std::strerror(os_error));
}

void fail_no_memory(std::string_view what) {
  report_and_end(std::string(program_name()) +
                 ": out of memory: cannot obtain " + std::string(what));
}

void fail(std::string_view message) {
  report_and_end(std::string(program_name()) + ": " + std::string(message));
}

std::string iostat_text(int status) {
  constexpr std::size_t kLabel = 9;  // "IOSTAT = "
  Text<kLabel + 8> text = make_text<kLabel + 8>("IOSTAT = ");
  // Status 5 gives "IOSTAT =" followed by seven blanks and 5.
  write_int(std::span<char>(text).subspan(kLabel), status);
  return std::string(as_view(text));
}

}  // namespace plat
