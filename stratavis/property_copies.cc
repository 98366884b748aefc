// The copies of one property card per new identifier, with their name and
// colour comment cards.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/bulk_section.h"
#include "stratavis/card_line.h"
#include "stratavis/columns.h"
#include "stratavis/tables.h"
#include "stratavis/trailer.h"

namespace stratavis {

namespace {

// colors: the colour numbers of the comment cards. Position 1 serves the
// properties of elements without density and the top level, position 2 the
// lowest level.
constexpr int32_t kColors[8] = {1, 3, 2, 4, 5, 6, 7, 8};

// The longest name line: the quote in column 27, a card name of up to 8
// characters, "_", an identifier of up to 8 and the closing quote.
constexpr std::size_t kNameColumns = 27 + 8 + 1 + 8 + 1;

// The colour of a copy from its level flag k (0: no density, else level + 1).
int32_t pick_color(int32_t k, int32_t nlevels) {
  if (k == 0) return kColors[0];
  if (k == 1) return kColors[1];
  if (k == nlevels) return kColors[0];
  if (nlevels <= 8 || k <= 7) return kColors[k];
  return kColors[k - 6];
}

// Text without its leading and trailing blanks.
std::string_view strip(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

void stvsnp(plat::OutputFile& deck, std::span<char> card, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels) {
  const plat::Text<10> field1 = ctvsgf(card, 1);
  const std::string_view pname = strip(std::string_view(field1.data(), 8));
  int32_t jpid = 0;
  if (read_card_int(card, 2, jpid) != plat::kOk) return;

  // Every entry made from jpid has a new identifier in jpid*10 .. jpid*10+9,
  // and the table is ordered by new identifier: the matching entries form
  // one stretch, found by bisection, in table order. The same entries, in
  // the same order, as a scan of the whole table would give. New identifier
  // 0 marks the entries never filled, which may be most of the table: for
  // jpid 0 the stretch starts above them.
  const PropertyTable<> table(idprop);
  const int32_t low = jpid == 0 ? 1 : jpid * 10;
  const int32_t high = jpid * 10 + 9;
  // A bisection by hand: Clang 14, which builds the fuzz targets, cannot
  // compile std::ranges::partition_point over an iota view of GCC 12's
  // library.
  int32_t first = 1;  // the first entry whose new identifier is not below low
  int32_t last = psize + 1;
  while (first < last) {
    const int32_t mid = first + (last - first) / 2;
    if (table.new_id(mid) < low) {
      first = mid + 1;
    } else {
      last = mid;
    }
  }
  // The columns that all copies of the card share are put once: the name
  // line up to the quote in column 27 and the card name with its "_", the
  // colour line's label and its blanks up to column 80. Each copy puts its
  // identifier (and the label's digits, and the colour) over them.
  ColumnLine<kNameColumns> name_start;
  name_start.put(1, "$HMNAME COMP").put(27, "\"").append(pname).append("_");
  char name[kNameColumns];
  const std::string_view shared_name = name_start.line();
  std::copy(shared_name.begin(), shared_name.end(), name);
  const std::size_t label = shared_name.size();  // where the digits go
  ColumnLine<80> color_start;
  color_start.put(1, "$HMCOLOR COMP");
  char color[80];
  const std::string_view shared_color = color_start.whole();
  std::copy(shared_color.begin(), shared_color.end(), color);

  for (int32_t i = first; i <= psize; ++i) {
    const int32_t n = table.new_id(i);
    if (n > high) break;
    if (table.old_id(i) != jpid || n == 0) continue;

    plat::Text<8> ntext;
    plat::write_int(ntext, n);

    // Name line: the identifier in columns 17-24, the label's digits after
    // the "_", and the closing quote.
    std::copy(ntext.begin(), ntext.end(), name + 16);
    const std::string_view digits = strip(plat::as_view(ntext));
    std::copy(digits.begin(), digits.end(), name + label);
    name[label + digits.size()] = '"';
    deck.write_line(std::string_view(name, label + digits.size() + 1));

    // Colour line, at its full 80 columns.
    std::copy(ntext.begin(), ntext.end(), color + 16);
    plat::write_int(std::span<char>(color + 24, 8),
                    pick_color(table.flag(i), nlevels));
    deck.write_line(std::string_view(color, sizeof color));

    // The card's first line with the new identifier in field 2.
    stvspf(card, ntext, 2);
    stvswl(deck, card);
  }
}

}  // namespace stratavis
