#include "respstat/qvuser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/field.h"
#include "platform/file.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "respstat/statistics.h"

namespace respstat {
namespace {

// Number of places for response codes.
constexpr std::size_t kMaxCodes = 2;

constexpr std::string_view kErrorHeadline =
    "AN ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:";
constexpr std::string_view kIoHeadline =
    "AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:";

// What one run works with: its file system and console, and the names of
// its files as the command line gives them (the ICUSER file's name is empty
// unless a positive count makes it an input).
struct Run {
  plat::FileSystem& files;
  plat::Console& con;
  std::string_view DVFILE;
  std::string_view RSFILE;
  std::string_view ICFILE;

  // Writes a message: the headline and the detail line, each after five
  // blanks, then an empty line, on standard error.
  void message(std::string_view headline, std::string_view detail) {
    con.error_line(std::string("     ").append(headline));
    con.error_line(std::string("     ").append(detail));
    con.error_line("");
  }
  void error_message(std::string_view detail) {
    message(kErrorHeadline, detail);
  }
  // The I/O message, with the status of the failed existence test, open,
  // read or removal.
  void io_message(int status) {
    message(kIoHeadline, plat::iostat_text(status));
  }

  bool open_existing(std::string_view name, std::string_view not_found_detail,
                     std::unique_ptr<plat::InputFile>& file);
  bool read_codes(std::span<int32_t> codes);
  bool read_values(std::vector<double>& values);
  bool clear_response();
};

// A file name as the command line gives it, used up to its last non-blank
// character, however long.
std::string_view file_name(std::string_view argument) {
  const std::size_t last = argument.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view()
                                        : argument.substr(0, last + 1);
}

// Tests that the named file exists and opens it for reading. Writes the
// I/O message or the not-found message and returns false when it cannot be
// used.
bool Run::open_existing(std::string_view name,
                        std::string_view not_found_detail,
                        std::unique_ptr<plat::InputFile>& file) {
  bool found = false;
  int status = files.exists(name, found);
  if (status == plat::kOk && !found) {
    error_message(not_found_detail);
    return false;
  }
  if (status == plat::kOk) status = files.open_input(name, file);
  if (status != plat::kOk) {
    io_message(status);
    return false;
  }
  return true;
}

// Reads one response code for each place of `codes` from the ICUSER file,
// one a line from columns 1-8; the lines after the last code are never
// read. Returns false after its message when the file cannot be used or
// ends before the last code.
bool Run::read_codes(std::span<int32_t> codes) {
  std::unique_ptr<plat::InputFile> file;
  if (!open_existing(ICFILE, "ICUSER FILE NOT FOUND", file)) return false;
  for (int32_t& code : codes) {
    plat::Text<8> line;
    int status = file->read_line(line);
    if (status == plat::kEndOfFile) {
      error_message("TOO FEW RESPONSE CODES IN ICUSER FILE");
      return false;
    }
    if (status == plat::kOk) status = plat::read_int(plat::as_view(line), code);
    if (status != plat::kOk) {
      io_message(status);
      return false;
    }
  }
  file->close();
  return true;
}

// Reads every design-variable value, one a line from columns 1-20, into
// `values`. Returns false after its message when the file cannot be used.
bool Run::read_values(std::vector<double>& values) {
  std::unique_ptr<plat::InputFile> file;
  if (!open_existing(DVFILE, "DESIGN VARIABLE FILE NOT FOUND", file)) {
    return false;
  }
  for (;;) {
    plat::Text<20> line;
    int status = file->read_line(line);
    if (status == plat::kEndOfFile) break;
    double value = 0.0;
    if (status == plat::kOk) {
      status = plat::read_double(plat::as_view(line), value);
    }
    if (status != plat::kOk) {
      io_message(status);
      return false;
    }
    // The statistics count the values in a signed 32-bit integer.
    if (values.size() == std::numeric_limits<int32_t>::max()) {
      error_message("TOO MANY DESIGN VARIABLE VALUES");
      return false;
    }
    values.push_back(value);
  }
  file->close();
  return true;
}

// Removes an earlier response file of the name, so that whatever ends the
// run before its response is complete (a message, a failure report, a
// signal), no response of an earlier run is left to be taken for this
// run's answer. A response file that is also an input of the run (through
// any link) stays; it is replaced only by a complete response. Returns
// false after the I/O message when the test or the removal fails.
bool Run::clear_response() {
  for (std::string_view input : {DVFILE, ICFILE}) {
    if (input.empty()) continue;
    bool same = false;
    const int status = files.same_file(RSFILE, input, same);
    if (status != plat::kOk) {
      io_message(status);
      return false;
    }
    if (same) return true;
  }
  const int status = files.remove(RSFILE);
  if (status != plat::kOk) {
    io_message(status);
    return false;
  }
  return true;
}

// Writes one value as a 20-column line of the response file.
void write_value(plat::OutputFile& out, double value) {
  const std::array<char, 20> text = plat::format_real20(value);
  out.write_line(std::string_view(text.data(), text.size()));
}

}  // namespace

int qvuser(plat::FileSystem& files, plat::Console& con,
           std::span<const std::string_view> arguments) {
  Run run{files, con, {}, {}, {}};
  if (arguments.size() < 2) {
    run.error_message("TWO COMMAND LINE ARGUMENTS EXPECTED");
    return plat::kExitMessage;
  }
  run.DVFILE = file_name(arguments[0]);
  run.RSFILE = file_name(arguments[1]);

  // The count is taken only when the ICUSER file's name follows it, and
  // that file is an input only with a positive count.
  int32_t count = 0;
  bool count_read = true;
  if (arguments.size() >= 4) {
    count_read = plat::read_int(arguments[2], count) == plat::kOk;
    if (count_read && count > 0) run.ICFILE = file_name(arguments[3]);
  }
  if (!run.clear_response()) return plat::kExitMessage;
  if (!count_read) {
    plat::fail(
        "argument 3, the count of response codes, is not an integer: \"" +
        std::string(file_name(arguments[2])) + "\"");
  }
  // Only two response codes can be held; a larger count cannot be honoured,
  // and writing zeros for the codes beyond two would hand the optimisation
  // wrong derivatives without a word, so it is refused. A negative count
  // asks for no response at all.
  if (count > static_cast<int32_t>(kMaxCodes)) {
    run.error_message("AT MOST TWO RESPONSE CODES EXPECTED");
    return plat::kExitMessage;
  }
  if (count < 0) {
    run.error_message("COUNT OF RESPONSE CODES IS NEGATIVE");
    return plat::kExitMessage;
  }

  // Every check and read of the inputs comes before the response file is
  // written, one file at a time: the ICUSER file, then the design-variable
  // file, so a response file that is also an input is read before it is
  // replaced.
  std::array<int32_t, kMaxCodes> ICUSER = {0, 0};
  const std::span<int32_t> codes =
      std::span(ICUSER).first(static_cast<std::size_t>(count));
  if (count > 0 && !run.read_codes(codes)) return plat::kExitMessage;

  std::vector<double> DVARS;
  if (!run.read_values(DVARS)) return plat::kExitMessage;
  if (count > 0 && DVARS.empty()) {
    run.error_message("NO VALUES IN DESIGN VARIABLE FILE");
    return plat::kExitMessage;
  }
  const auto n = static_cast<int32_t>(DVARS.size());

  std::unique_ptr<plat::OutputFile> out;
  const int status = files.open_output(run.RSFILE, out);
  if (status != plat::kOk) {
    run.io_message(status);
    return plat::kExitMessage;
  }
  if (count == 0) {
    std::array<double, 2> RESPU{};
    avesta(DVARS, n, RESPU[0], RESPU[1]);
    write_value(*out, RESPU[0]);
    write_value(*out, RESPU[1]);
  } else {
    std::vector<double> dave(DVARS.size());
    std::vector<double> dsdev(DVARS.size());
    davesta(DVARS, n, dave, dsdev);
    for (const int32_t code : codes) {
      for (std::size_t j = 0; j < DVARS.size(); ++j) {
        const double value = code == 1 ? dave[j] : code == 2 ? dsdev[j] : 0.0;
        write_value(*out, value);
      }
    }
  }
  out->commit();
  return plat::kExitSuccess;
}

}  // namespace respstat
