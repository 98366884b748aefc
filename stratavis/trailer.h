// The third pass over the input data file: the deck's trailer of property
// copies, level groups and "ENDDATA".
#ifndef STRATAVIS_TRAILER_H_
#define STRATAVIS_TRAILER_H_

#include <cstdint>
#include <span>

#include "platform/file.h"
#include "stratavis/bulk_section.h"

namespace stratavis {

// stvspp: the third pass. For every property card of the bulk section its
// copies (stvsnp), then the level groups (stvsap) and "ENDDATA".
//   input    in   the input data file, at its start
//   deck     in   the visualisation deck, open behind the first pass's lines
//   psize    in   number of entries of idprop
//   idprop   in   the new-property table, ordered by new identifier (row 2)
//   nlevels  in   number of density levels, 1..10
//   returns       how the pass ended: at "ENDDATA", at the end of the file,
//                 or on a failed read (no level groups and no "ENDDATA" then)
PassStatus stvspp(plat::InputFile& input, plat::OutputFile& deck, int32_t psize,
                  std::span<const int32_t> idprop, int32_t nlevels);

// stvsnp: writes one copy of a property card's first line for every new
// identifier made from its identifier, each after a "$HMNAME COMP" and a
// "$HMCOLOR COMP" comment card.
//   deck     in      the visualisation deck
//   card     in/out  the normalised first line of the card (field 2 changes)
//   psize, idprop, nlevels  in  as for stvspp
void stvsnp(plat::OutputFile& deck, std::span<char> card, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels);

// stvsap: writes the level groups "$HMASSEM" / "$HMASSEM_IDS" for levels 1 to
// nlevels, then the "NON_DESIGNED_PROPERTY" group when there are entries of
// elements without density.
//   deck       in  the visualisation deck
//   psize      in  number of entries of idprop
//   idprop     in  the new-property table, ordered by new identifier
//   nlevels    in  number of density levels
//   work_size  in  number of identifiers the work list must hold (psize)
void stvsap(plat::OutputFile& deck, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels,
            int32_t work_size);

}  // namespace stratavis

#endif  // STRATAVIS_TRAILER_H_
