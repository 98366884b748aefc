// The first pass over the input data file: the deck's banner, its head and
// its bulk section with the element cards rewritten.
#ifndef STRATAVIS_FIRST_PASS_H_
#define STRATAVIS_FIRST_PASS_H_

#include <cstdint>
#include <span>

#include "platform/file.h"

namespace stratavis {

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
//   numel, idelem, nlevels  in  as for stvstd
void stvsne(plat::OutputFile& deck, std::span<char> card, int32_t numel,
            std::span<const int32_t> idelem, int32_t nlevels);

// The new property identifier of an element card: old identifier x 10 plus
// the level of element `jel` in the element table, or plus nlevels - 1 when
// the table lacks it. `level_flag` is set to level + 1, or 0 when lacking.
int32_t new_property_id(int32_t jel, int32_t jpid, int32_t numel,
                        std::span<const int32_t> idelem, int32_t nlevels,
                        int32_t& level_flag);

// Reads the first 8 characters of field n of a normalised card line as an
// 8-column integer field. Returns 0 or a positive status.
int read_card_int(std::span<char> card, int32_t n, int32_t& value);

// Reads the identifiers of an element card: the element (field 2) and its
// old property (field 3). False when either does not read as an integer.
bool read_element_card(std::span<char> card, int32_t& jel, int32_t& jpid);

// Reads and normalises the lines of the deck head, up to and including its
// "BEGIN" line, for the passes that write nothing for the head. False when
// the end of the file or a failed read comes first (`status` holds the
// read's status).
bool skip_head(plat::InputFile& input, std::span<char> card, int32_t& status);

}  // namespace stratavis

#endif  // STRATAVIS_FIRST_PASS_H_
