// The second pass over the input data file: the new-property table.
#ifndef STRATAVIS_PROPERTY_TABLE_H_
#define STRATAVIS_PROPERTY_TABLE_H_

#include <cstdint>
#include <span>

#include "platform/file.h"
#include "stratavis/bulk_section.h"
#include "stratavis/element_search.h"
#include "stratavis/id_set.h"

namespace stratavis {

// The new identifiers registered so far, so that a repeat is found without
// scanning the table: it answers exactly what a scan of rows 2 of the
// registered entries would.
using RegisteredIds = IdSet;

// The number of entries of the new-property table: ten per property card
// counted by the first pass, or the number of distinct new identifiers that
// the first pass wrote on element cards when there are more of them, so
// that the table holds every one. -1 when ten per card passes the 32-bit
// range.
//   pcount   in  number of property cards of the bulk section
//   new_ids  in  number of distinct new identifiers other than 0
int32_t property_table_size(int32_t pcount, int32_t new_ids);

// stvspt: the second pass. Registers the new property identifier of every
// element card of the bulk section in idprop; writes nothing.
//   input    in   the input data file, at its start
//   psize    in   number of entries of idprop (10 per counted property card)
//   idprop   out  3 * psize integers: (old id, new id, level flag) per entry,
//                 the entries not filled all zero
//   numel    in   number of records of idelem
//   idelem   in   the element table, ordered by element identifier
//   nlevels  in   number of density levels, 1..10
//   returns       how the pass ended: at "ENDDATA", at the end of the file,
//                 or on a failed read
PassStatus stvspt(plat::InputFile& input, int32_t psize,
                  std::span<int32_t> idprop, int32_t numel,
                  std::span<const int32_t> idelem, int32_t nlevels);

// stvsfp: registers the new identifier of one element card, unless it is 0,
// already registered, or the table is full.
//   card        in      the normalised card line
//   psize       in      number of entries of idprop
//   eoprop      in/out  the next free entry, from 1
//   idprop      in/out  the new-property table
//   nlevels     in      number of density levels
//   registered  in/out  the new identifiers of entries 1..eoprop-1
//   search      in/out  the search of the pass in idelem (element_search.h)
void stvsfp(std::span<char> card, int32_t psize, int32_t& eoprop,
            std::span<int32_t> idprop, int32_t nlevels,
            RegisteredIds& registered, ElementSearch& search);

}  // namespace stratavis

#endif  // STRATAVIS_PROPERTY_TABLE_H_
