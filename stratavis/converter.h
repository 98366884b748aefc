// The converter's main routine: the console dialogue and the frame of one
// conversion, in steps that can each be run alone.
#ifndef STRATAVIS_CONVERTER_H_
#define STRATAVIS_CONVERTER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file.h"

namespace stratavis {

// The input data file's name as typed, with its extension settled.
struct InputName {
  std::string opened;       // the name the input data file is opened by
  std::size_t base_length;  // its columns before the extension dot
};

// Settles the extension of a typed name (not blank, at most 80 columns): a
// name whose own name (after the last "/") has a "." after its first column
// stays as typed, its base name the columns before that last "."; any other
// name is cut to 74 columns and gets ".dat". Empty when the base name in
// front of a dot is longer than 74 columns (the deck's name would not fit).
std::optional<InputName> settle_input_name(std::string_view typed);

// The two files named in the dialogue's first two answers, opened.
struct Inputs {
  std::string input_name;    // the input data file, as opened
  std::string results_name;  // the topology results file, as opened
  std::string base_name;     // the input's base name, which the deck's takes
  std::unique_ptr<plat::InputFile> input;
  std::unique_ptr<plat::InputFile> results;
};

// Asks for the input data file and opens it, then for the topology results
// file (default: the base name with ".DNS") and opens it. Empty when the
// run has ended, its message written.
std::optional<Inputs> ask_files(plat::FileSystem& fs, plat::Console& con);

// Asks for the number of levels until it is 1 to 10 (blank: 10). Empty when
// the run has ended, its message written.
std::optional<int32_t> ask_levels(plat::Console& con);

// Asks for the design cycle until it is a number or "LAST" (blank: last). A
// negative cycle stands for the last one. Empty when the run has ended, its
// message written.
std::optional<int32_t> ask_cycle(plat::Console& con);

// The conversion after the dialogue: the counting and loading passes over
// the results file, the deck named from the base name and the cycle found,
// the two passes over the input data file. True after " Successfully
// created file: "; false when the run ended early, its message written.
bool run_conversion(plat::FileSystem& fs, plat::Console& con, Inputs& inputs,
                    int32_t nlevels, int32_t idc);

// MAIN: the dialogue, then the conversion, on the files of `fs` and the
// console `con`. Every message goes to standard error. Returns the exit
// status: 0 after " Successfully created file: ", 1 after every other
// message that ends the run. The stops and failure reports deep inside end
// the process (plat::ProcessConsole, stop.h), so the caller holds a
// ProcessConsole.
int MAIN(plat::FileSystem& fs, plat::Console& con);

}  // namespace stratavis

#endif  // STRATAVIS_CONVERTER_H_
