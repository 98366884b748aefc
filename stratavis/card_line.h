// The card line: normalising, text routines, field access and card writing.
#ifndef STRATAVIS_CARD_LINE_H_
#define STRATAVIS_CARD_LINE_H_

#include <cstdint>
#include <span>

#include "platform/file.h"
#include "platform/text.h"

namespace stratavis {

// A card line: 101 columns. After stvscl, column 101 holds "," for the comma
// form (ten 10-column slots in columns 1-100); anything else there is the
// fixed form (ten 8-column fields in columns 1-80).
inline constexpr int kCardColumns = 101;
using CardLine = plat::Text<kCardColumns>;

// svoldcv: the line most recently given to stvscl, as it was before
// normalising, cut or blank-padded to 101 columns.
extern CardLine svoldcv;

// stvscl: normalises a line in place (capitals, tabs expanded, cut after
// column 80, blanks squeezed out of columns 1-8, comma form when the line
// holds a comma) and keeps the line as read in svoldcv.
//   line  in/out  a text of at least 8 columns
void stvscl(std::span<char> line);

// itvsal: the position of the last non-blank character, 0 when none.
int32_t itvsal(std::span<const char> text);

// stvssb: squeezes every blank out of the text in place.
void stvssb(std::span<char> text);

// ctvsgf: field n (1..10) of a normalised card line as 10 characters; in the
// fixed form the field is squeezed in the line itself. For n outside 1..10,
// columns 1-10 of the line.
plat::Text<10> ctvsgf(std::span<char> line, int32_t n);

// stvspf: puts an 8-character value into field n of a normalised card line.
void stvspf(std::span<char> line, const plat::Text<8>& value, int32_t n);

// stvswl: writes a normalised card line to `out`: the fixed form up to its
// last non-blank column, the comma form rebuilt with nine commas. A comma
// card that rebuilds to more than 80 characters ends the program.
void stvswl(plat::OutputFile& out, std::span<const char> line);

}  // namespace stratavis

#endif  // STRATAVIS_CARD_LINE_H_
