// The lines of the input data file as the passes over it read them:
// the deck head up to its "BEGIN" line, the lines of the bulk section, and
// the identifiers of an element card.
#ifndef STRATAVIS_BULK_SECTION_H_
#define STRATAVIS_BULK_SECTION_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/element_search.h"

namespace stratavis {

// How a pass over the input data file ended.
enum class PassOutcome {
  kEndData,            // at the bulk section's "ENDDATA" line
  kEndOfFile,          // at the end of the file
  kReadFailed,         // on a failed read; PassStatus::error holds its status
  kNoBeginLine,        // first pass: the file ended in the deck head
  kIdentifierTooWide,  // first pass: a new property identifier does not fit
                       // its 8 columns; PassStatus::element and ::property
                       // name the card
};

// The end of a pass, with the operating system's error number of a failed
// read kept beside the outcome (0 for every other outcome).
struct PassStatus {
  PassOutcome outcome = PassOutcome::kEndData;
  int error = 0;
  int32_t element = 0;   // kIdentifierTooWide: the element card's element
  int32_t property = 0;  // and old property identifier
};

// The outcome of a pass that ended on the read status `status` (0 at
// "ENDDATA", -1 at the end of the file, positive on a failed read).
PassStatus pass_status(int status);

// Reads the first 8 characters of field n of a normalised card line as an
// 8-column integer field. Returns 0 or a positive status, as a field read.
int read_card_int(std::span<char> card, int32_t n, int32_t& value);

// The identifiers of one element card and the new property identifier made
// from them.
struct ElementCard {
  int32_t jel = 0;   // element identifier, field 2
  int32_t jpid = 0;  // old property identifier, field 3
  int32_t npid = 0;  // new property identifier
  int32_t flag = 0;  // level flag: level + 1, or 0 when idelem lacks jel
};

// Whether a new property identifier fits its 8 columns.
inline bool fits_8_columns(int32_t npid) {
  return npid >= -9'999'999 && npid <= 99'999'999;
}

// Reads fields 2 and 3 of a normalised element card and makes its new
// property identifier: old identifier x 10 plus the element's level in the
// element table, or plus nlevels - 1 when the table lacks it. Nothing when
// either field does not read as an integer (the card is then left out).
//   card     in/out  the normalised card line (fields 2 and 3 squeezed)
//   nlevels  in      number of density levels, 1..10
//   search   in/out  the search of the pass in the element table
std::optional<ElementCard> read_element_card(std::span<char> card,
                                             int32_t nlevels,
                                             ElementSearch& search);

// Reads the next line of the bulk section for a pass that looks only for
// "ENDDATA" and the cards whose names begin with one of the capitals in
// `initials`. The line is read into `card` and normalised (stvscl) only when
// its first character other than blank and tab, in capitals, is "E" or one
// of `initials`: a line that normalises to "ENDDATA" or to such a card name
// always begins so, since normalising only turns small letters into
// capitals, blanks and tabs into blanks, and squeezes blanks out of the
// name. Any other line is of kind kOther without further work.
//   input     in   the input data file
//   card      out  the normalised line, when the kind is not kOther (for
//                  kOther it may hold anything)
//   initials  in   the first letters of the card names the pass looks for
//   kind      out  the card kind of the normalised line (card_types.h);
//                  kOther when the read's status is not 0
//   as_read   out  the line as read, cut to 101 columns; the columns after
//                  it are blanks. Valid until the next read of `input` or
//                  the next stvscl.
//   returns        the read's status: 0, -1 at the end of the file, or
//                  positive on a failed read
int read_bulk_line(plat::InputFile& input, CardLine& card,
                   std::string_view initials, CardKind& kind,
                   std::string_view& as_read);

// Reads and normalises the lines of the deck head, up to and including its
// "BEGIN" line, for the passes that write nothing for the head. Returns 0
// once the "BEGIN" line is read, else the status of the read that ended the
// head first (-1 at the end of the file, positive on a failed read).
int skip_head(plat::InputFile& input, std::span<char> card);

}  // namespace stratavis

#endif  // STRATAVIS_BULK_SECTION_H_
