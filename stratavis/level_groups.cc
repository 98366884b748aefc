// The comment-card groups of the density levels and of the properties of
// elements without density.
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/field.h"
#include "platform/table.h"
#include "platform/text.h"
#include "stratavis/columns.h"
#include "stratavis/tables.h"
#include "stratavis/trailer.h"

namespace stratavis {

namespace {

using IdLine = ColumnLine<80>;

IdLine fresh_identifier_line() {
  IdLine line;
  line.put(1, "$HMASSEM_IDS");
  return line;
}

// Writes the identifiers of one group as "$HMASSEM_IDS" lines of up to
// eight 8-column identifiers from column 17 on; a line is written up to its
// last identifier, and a group without identifiers gets one line of 16
// columns.
void write_identifier_lines(plat::OutputFile& deck,
                            std::span<const int32_t> ids) {
  IdLine line = fresh_identifier_line();
  std::size_t p = 0;  // identifiers on the line
  for (std::size_t l = 1; l <= ids.size(); ++l) {
    line.put_int(17 + 8 * p, 8, ids[l - 1]);
    if (l % 8 == 0 && l < ids.size()) {
      deck.write_line(line.whole());
      line = fresh_identifier_line();
      p = 0;
    } else {
      ++p;
    }
  }
  deck.write_line(line.first(16 + 8 * p));
}

// The digits of a level number, 1..10, without blanks.
std::string_view digits_of(int32_t n, plat::Text<2>& two) {
  plat::write_int(two, n);
  const std::string_view v = plat::as_view(two);
  return v.front() == ' ' ? v.substr(1) : v;
}

}  // namespace

void stvsap(plat::OutputFile& deck, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels,
            int32_t work_size) {
  std::vector<int32_t> work;
  if (plat::obtain_table(work, static_cast<std::size_t>(work_size)) != 0) {
    plat::fail_no_memory("the work list of the level groups");
  }
  const PropertyTable<> table(idprop);
  // Collects into the work list, in table order, the new identifier of
  // every entry that `in_group` takes, and writes them.
  const auto write_group = [&](auto in_group) {
    std::size_t k = 0;
    for (int32_t i = 1; i <= psize; ++i) {
      if (in_group(i)) work[k++] = table.new_id(i);
    }
    write_identifier_lines(deck, std::span<const int32_t>(work.data(), k));
  };
  for (int32_t n = 1; n <= nlevels; ++n) {
    plat::Text<2> two;
    ColumnLine<42> level;
    level.put(1, "$HMASSEM").put_int(9, 8, n).put(23, "1");
    level.put(25, "\"DENSITY_LEVEL_").append(digits_of(n, two)).append("\"");
    deck.write_line(level.line());
    write_group([&](int32_t i) { return table.flag(i) == n; });
  }

  const auto non_designed = [&](int32_t i) {
    return table.flag(i) == 0 && table.new_id(i) != 0;
  };
  bool any = false;
  for (int32_t i = 1; i <= psize && !any; ++i) any = non_designed(i);
  if (any) {
    ColumnLine<80> line;
    line.put(1, "$HMASSEM").put(25, "NON_DESIGNED_PROPERTY");
    deck.write_line(line.whole());
    write_group(non_designed);
  }
  plat::release_table(work);
}

}  // namespace stratavis
