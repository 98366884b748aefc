// The first pass over the input data file: the deck's banner, its head and
// its bulk section with the element cards rewritten.
#ifndef STRATAVIS_FIRST_PASS_H_
#define STRATAVIS_FIRST_PASS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/file.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"

namespace stratavis {

// The search of the element cards' identifiers in the element table ordered
// by identifier (row 4), with the result of qv0431: the lowest record with
// the identifier, 0 when there is none. Element cards mostly follow the
// order of their identifiers, so a search looks first at the 64 records
// after the last one found or passed over, galloping; any other identifier
// is searched by qv0431 in a stretch of 16 records, found among samples of
// every 16th key (a list of 1/64 of the table's size, obtained once per
// pass), so that a search in a large table touches few places of it.
class ElementSearch {
 public:
  //   idelem  in  the element table, numel records of 4, ordered on row 4;
  //               it must outlive the search and stay unchanged
  //   numel   in  number of records
  ElementSearch(std::span<const int32_t> idelem, int32_t numel);

  // The record of element `jel` (from 1), 0 when the table lacks it.
  int32_t find(int32_t jel);

 private:
  static constexpr int32_t kSpacing = 16;  // records per sample
  static constexpr int32_t kReach = 64;    // records looked at after finger_
  int32_t key(int32_t r) const {
    return idelem_[static_cast<std::size_t>(r - 1) * 4 + 3];
  }

  std::span<const int32_t> idelem_;
  int32_t numel_;
  bool usable_ = false;
  // A record whose key is below the identifiers that follow, if they
  // ascend: the record found last or the last one passed over; 0 for none.
  int32_t finger_ = 0;
  std::unique_ptr<int32_t[]> samples_;  // key(1), key(17), key(33), ...
  std::size_t sample_count_ = 0;
};

// stvstd: writes the banner, copies the head up to its "BEGIN" line, then the
// bulk section up to "ENDDATA": element cards rewritten with their new
// property identifiers, property cards counted and held back, every other
// non-blank line as read.
//   input    in   the input data file, at its start
//   deck     in   the visualisation deck, open for writing
//   nlevels  in   number of density levels, 1..10
//   numel    in   number of records of idelem
//   idelem   in   the element table, ordered by element identifier (row 4)
//   pcount   out  number of property cards of the bulk section
//   status   out  0 at "ENDDATA", -1 at the end of the file, positive on a
//                 failed read
void stvstd(plat::InputFile& input, plat::OutputFile& deck, int32_t nlevels,
            int32_t numel, std::span<const int32_t> idelem, int32_t& pcount,
            int32_t& status);

// stvsne: rewrites one element card with its new property identifier
// (old identifier x 10 + the element's level) and writes it; a card whose
// element or property field does not read is left out.
//   deck     in      the visualisation deck
//   card     in/out  the normalised card line (fields 2 and 3 change)
//   idelem, nlevels  in  as for stvstd (the search knows numel)
//   search   in/out  the search of the pass in idelem (ElementSearch)
void stvsne(plat::OutputFile& deck, std::span<char> card,
            std::span<const int32_t> idelem, int32_t nlevels,
            ElementSearch& search);

// The new property identifier of an element card: old identifier x 10 plus
// the level of element `jel` in the element table, or plus nlevels - 1 when
// the table lacks it. `level_flag` is set to level + 1, or 0 when lacking.
// `search`: the search of the pass in the element table.
int32_t new_property_id(int32_t jel, int32_t jpid, int32_t nlevels,
                        std::span<const int32_t> idelem, ElementSearch& search,
                        int32_t& level_flag);

// Reads the first 8 characters of field n of a normalised card line as an
// 8-column integer field. Returns 0 or a positive status.
int read_card_int(std::span<char> card, int32_t n, int32_t& value);

// Reads the identifiers of an element card: the element (field 2) and its
// old property (field 3). False when either does not read as an integer.
bool read_element_card(std::span<char> card, int32_t& jel, int32_t& jpid);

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
//   as_read   out  the line as read, cut to 101 columns; the columns after
//                  it are blanks. Valid until the next read of `input` or
//                  the next stvscl.
//   status    out  the read's status; the kind is kOther when it is not 0
//   returns        the card kind of the normalised line (card_types.h)
CardKind read_bulk_line(plat::InputFile& input, CardLine& card,
                        std::string_view initials, std::string_view& as_read,
                        int32_t& status);

// Reads and normalises the lines of the deck head, up to and including its
// "BEGIN" line, for the passes that write nothing for the head. False when
// the end of the file or a failed read comes first (`status` holds the
// read's status).
bool skip_head(plat::InputFile& input, std::span<char> card, int32_t& status);

}  // namespace stratavis

#endif  // STRATAVIS_FIRST_PASS_H_
