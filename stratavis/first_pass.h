// The first pass over the input data file: the deck's banner, its head and
// its bulk section with the element cards rewritten.
#ifndef STRATAVIS_FIRST_PASS_H_
#define STRATAVIS_FIRST_PASS_H_

#include <cstdint>
#include <span>

#include "platform/file.h"
#include "stratavis/bulk_section.h"
#include "stratavis/element_search.h"
#include "stratavis/property_table.h"

namespace stratavis {

// stvstd: writes the banner, copies the head up to its "BEGIN" line, then the
// bulk section up to "ENDDATA": element cards rewritten with their new
// property identifiers, property cards counted and held back, every other
// non-blank line as read. The new identifier of every element card written
// is registered for the new-property table (stvsfp), so that the file need
// not be read again for it. The pass ends early, without a message, when
// the file ends in the head (no "BEGIN" line) and at the first element card
// whose new identifier does not fit its 8 columns (nothing is written for
// that card): the run must not go on with such a deck.
//   input    in   the input data file, at its start
//   deck     in   the visualisation deck, open for writing
//   nlevels  in   number of density levels, 1..10
//   numel    in   number of records of idelem
//   idelem   in   the element table, ordered by element identifier (row 4)
//   pcount   out  number of property cards of the bulk section
//   registered  in/out  empty at the start; then the distinct new
//                 property identifiers other than 0 written on the bulk
//                 section's element cards (property_table.h)
//   returns       how the pass ended: at "ENDDATA", at the end of the file,
//                 on a failed read, without a "BEGIN" line, or at an
//                 identifier too wide (with the card's identifiers)
PassStatus stvstd(plat::InputFile& input, plat::OutputFile& deck,
                  int32_t nlevels, int32_t numel,
                  std::span<const int32_t> idelem, int32_t& pcount,
                  Registrations& registered);

// stvsne: rewrites one element card with its new property identifier
// (old identifier x 10 + the element's level) and writes it; a card whose
// element or property field does not read is left out.
//   deck     in      the visualisation deck
//   card     in/out  the normalised card line (fields 2 and 3 change)
//   nlevels  in      number of density levels
//   search   in/out  the search of the pass in idelem (element_search.h)
//   returns          the card's identifiers, nothing for a card left out;
//                    a new identifier that does not fit its 8 columns
//                    (fits_8_columns) is not written
std::optional<ElementCard> stvsne(plat::OutputFile& deck, std::span<char> card,
                                  int32_t nlevels, ElementSearch& search);

}  // namespace stratavis

#endif  // STRATAVIS_FIRST_PASS_H_
