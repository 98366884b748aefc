#include "respstat/qvuser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/field.h"
#include "platform/file.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "respstat/statistics.h"

namespace respstat {
namespace {

// Capacity of the design-variable table and number of places for response
// codes.
constexpr int32_t kMaxValues = 5000;
constexpr int32_t kMaxCodes = 2;

constexpr std::string_view kErrorHeadline =
    "AN ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:";
constexpr std::string_view kIoHeadline =
    "AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:";

// Writes a message: the headline and the detail line, each after five
// blanks, then an empty line, on standard error.
void message(plat::Console& con, std::string_view headline,
             std::string_view detail) {
  con.error_line(std::string("     ").append(headline));
  con.error_line(std::string("     ").append(detail));
  con.error_line("");
}

// The I/O message, with the status of the failed existence test, open or
// read.
void io_message(plat::Console& con, int status) {
  message(con, kIoHeadline, plat::iostat_text(status));
}

// Tests that the named file exists and opens it for reading. Writes the
// I/O message or the not-found message and returns false when it cannot be
// used.
bool open_existing(plat::FileSystem& files, plat::Console& con,
                   std::string_view name, std::string_view not_found_detail,
                   std::unique_ptr<plat::InputFile>& file) {
  bool found = false;
  int status = files.exists(name, found);
  if (status == plat::kOk && !found) {
    message(con, kErrorHeadline, not_found_detail);
    return false;
  }
  if (status == plat::kOk) status = files.open_input(name, file);
  if (status != plat::kOk) {
    io_message(con, status);
    return false;
  }
  return true;
}

// Reads the first `count` response codes (1 .. kMaxCodes) of the ICUSER
// file into `codes`; a code for which the file has no line left stays 0.
// Returns false after its message when the file cannot be used.
bool read_codes(plat::FileSystem& files, plat::Console& con,
                std::string_view name, int32_t count,
                std::array<int32_t, kMaxCodes>& codes) {
  std::unique_ptr<plat::InputFile> file;
  if (!open_existing(files, con, name, "ICUSER FILE NOT FOUND", file)) {
    return false;
  }
  for (int32_t k = 0; k < count && k < kMaxCodes; ++k) {
    plat::Text<8> line;
    int status = file->read_line(line);
    if (status == plat::kEndOfFile) continue;
    int32_t code = 0;
    if (status == plat::kOk) status = plat::read_int(plat::as_view(line), code);
    if (status != plat::kOk) {
      io_message(con, status);
      return false;
    }
    codes[static_cast<std::size_t>(k)] = code;
  }
  file->close();
  return true;
}

// Reads up to kMaxValues design-variable values, one per line from columns
// 1-20, into `values` and their number into `count`; the line after the
// last value taken is never read. Returns false after its message when the
// file cannot be used.
bool read_values(plat::FileSystem& files, plat::Console& con,
                 std::string_view name, std::span<double, kMaxValues> values,
                 int32_t& count) {
  std::unique_ptr<plat::InputFile> file;
  if (!open_existing(files, con, name, "DESIGN VARIABLE FILE NOT FOUND",
                     file)) {
    return false;
  }
  count = 0;
  while (count < kMaxValues) {
    plat::Text<20> line;
    int status = file->read_line(line);
    if (status == plat::kEndOfFile) break;
    double value = 0.0;
    if (status == plat::kOk)
      status = plat::read_double(plat::as_view(line), value);
    if (status != plat::kOk) {
      io_message(con, status);
      return false;
    }
    values[static_cast<std::size_t>(count)] = value;
    ++count;
  }
  file->close();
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
  if (arguments.size() < 2) {
    message(con, kErrorHeadline, "TWO COMMAND LINE ARGUMENTS EXPECTED");
    return plat::kExitSuccess;
  }
  const plat::Text<80> DVFILE = plat::make_text<80>(arguments[0]);
  const plat::Text<80> RSFILE = plat::make_text<80>(arguments[1]);

  // The count is taken only when the ICUSER file's name follows it.
  int32_t count = 0;
  if (arguments.size() >= 4) {
    const plat::Text<8> count_text = plat::make_text<8>(arguments[2]);
    if (plat::read_int(plat::as_view(count_text), count) != plat::kOk) {
      plat::fail(
          "argument 3, the count of response codes, is not an integer: \"" +
          std::string(plat::trimmed(count_text)) + "\"");
    }
  }
  // Only two response codes can be held; a larger count cannot be honoured,
  // and writing zeros for the codes beyond two would hand the optimisation
  // wrong derivatives without a word, so it is refused.
  if (count > kMaxCodes) {
    message(con, kErrorHeadline, "AT MOST TWO RESPONSE CODES EXPECTED");
    return plat::kExitSuccess;
  }

  // Every check and read of the inputs comes before the response file is
  // touched, one file at a time: the ICUSER file, then the design-variable
  // file, so a response file that is also the design-variable file is read
  // before it is written.
  std::array<int32_t, kMaxCodes> ICUSER = {0, 0};
  if (count > 0) {
    const plat::Text<80> ICFILE = plat::make_text<80>(arguments[3]);
    if (!read_codes(files, con, plat::trimmed(ICFILE), count, ICUSER))
      return plat::kExitSuccess;
  }

  std::array<double, kMaxValues> DVARS{};
  int32_t n = 0;
  if (!read_values(files, con, plat::trimmed(DVFILE), DVARS, n))
    return plat::kExitSuccess;

  std::unique_ptr<plat::OutputFile> out;
  const int status = files.open_output(plat::trimmed(RSFILE), out);
  if (status != plat::kOk) {
    io_message(con, status);
    return plat::kExitSuccess;
  }
  if (count == 0) {
    std::array<double, 2> RESPU{};
    avesta(DVARS, n, RESPU[0], RESPU[1]);
    write_value(*out, RESPU[0]);
    write_value(*out, RESPU[1]);
  } else if (count > 0) {
    std::array<double, kMaxValues> dave{};
    std::array<double, kMaxValues> dsdev{};
    davesta(DVARS, n, dave, dsdev);
    for (int32_t k = 0; k < count && k < kMaxCodes; ++k) {
      const int32_t code = ICUSER[static_cast<std::size_t>(k)];
      for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        const double value = code == 1 ? dave[j] : code == 2 ? dsdev[j] : 0.0;
        write_value(*out, value);
      }
    }
  }
  out->commit();
  return plat::kExitSuccess;
}

}  // namespace respstat
