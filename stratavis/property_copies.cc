// The copies of one property card per new identifier, with their name and
// colour comment cards.
#include <cstring>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/first_pass.h"
#include "stratavis/trailer.h"

namespace stratavis {

namespace {

// colors: the colour numbers of the comment cards. Position 1 serves the
// properties of elements without density and the top level, position 2 the
// lowest level.
constexpr int32_t kColors[8] = {1, 3, 2, 4, 5, 6, 7, 8};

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
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void stvsnp(plat::OutputFile& deck, std::span<char> card, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels) {
  plat::Text<10> field1 = ctvsgf(card, 1);
  plat::Text<8> pname;
  std::memcpy(pname.data(), field1.data(), 8);
  int32_t jpid = 0;
  if (read_card_int(card, 2, jpid) != plat::kOk) return;

  // Every entry made from jpid has a new identifier in jpid*10 .. jpid*10+9,
  // and the table is ordered by new identifier: the matching entries form
  // one stretch, found by bisection, in table order. The same entries, in
  // the same order, as a scan of the whole table would give.
  const int32_t low = jpid * 10;
  const int32_t high = low + 9;
  std::size_t first = 0;
  std::size_t last = static_cast<std::size_t>(psize);
  while (first < last) {
    std::size_t mid = first + (last - first) / 2;
    if (idprop[mid * 3 + 1] < low) {
      first = mid + 1;
    } else {
      last = mid;
    }
  }
  for (std::size_t i = first; i < static_cast<std::size_t>(psize); ++i) {
    const int32_t old_id = idprop[i * 3];
    const int32_t n = idprop[i * 3 + 1];
    const int32_t k = idprop[i * 3 + 2];
    if (n > high) break;
    if (old_id != jpid || n == 0) continue;

    plat::Text<8> ntext;
    plat::write_int(ntext, n);
    std::string_view nview = plat::as_view(ntext);

    // Name line: columns 1-27 of the buffer, then the label in quotes.
    char name[80 + 8 + 8 + 2];
    std::memset(name, ' ', 27);
    std::memcpy(name, "$HMNAME COMP", 12);
    std::memcpy(name + 16, ntext.data(), 8);
    name[26] = '"';
    std::size_t len = 27;
    std::string_view label = strip(plat::as_view(pname));
    std::memcpy(name + len, label.data(), label.size());
    len += label.size();
    name[len++] = '_';
    std::string_view digits = strip(nview);
    std::memcpy(name + len, digits.data(), digits.size());
    len += digits.size();
    name[len++] = '"';
    deck.write_line(std::string_view(name, len));

    // Colour line, at its full 80 columns.
    plat::Text<80> color = plat::blank_text<80>();
    std::memcpy(color.data(), "$HMCOLOR COMP", 13);
    std::memcpy(color.data() + 16, ntext.data(), 8);
    plat::write_int(std::span<char>(color.data() + 24, 8),
                    pick_color(k, nlevels));
    deck.write_line(plat::as_view(color));

    // The card's first line with the new identifier in field 2.
    stvspf(card, ntext, 2);
    stvswl(deck, card);
  }
}

}  // namespace stratavis
