// The comment-card groups of the density levels and of the properties of
// elements without density.
#include <algorithm>
#include <cstddef>
#include <span>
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
  const PropertyTable<> table(idprop);
  // Group g (1..nlevels: level g - 1; 0: elements without density) takes
  // the entries of flag g, and group 0 only those with a new identifier.
  // One scan counts the groups, a second puts each group's identifiers
  // into its stretch of the work list, in table order.
  const auto group_of = [&](int32_t i) -> int32_t {
    const int32_t flag = table.flag(i);
    if (flag == 0) return table.new_id(i) != 0 ? 0 : -1;
    return flag >= 1 && flag <= nlevels ? flag : -1;
  };
  // Groups 0..nlevels; start[g + 1] counts group g at first.
  const auto groups = static_cast<std::size_t>(std::max(nlevels, 0)) + 1;
  std::vector<std::size_t> start(groups + 1, 0);
  for (int32_t i = 1; i <= psize; ++i) {
    const int32_t g = group_of(i);
    if (g >= 0) ++start[static_cast<std::size_t>(g) + 1];
  }
  for (std::size_t g = 1; g <= groups; ++g) start[g] += start[g - 1];
  // The work list holds every group at once: never fewer identifiers than
  // the groups take, whatever work_size says.
  std::vector<int32_t> work;
  const std::size_t work_entries =
      std::max(static_cast<std::size_t>(std::max(work_size, 0)), start[groups]);
  if (plat::obtain_table(work, work_entries) != 0) {
    plat::fail_no_memory("the work list of the level groups");
  }
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (int32_t i = 1; i <= psize; ++i) {
    const int32_t g = group_of(i);
    if (g >= 0) work[next[static_cast<std::size_t>(g)]++] = table.new_id(i);
  }
  const auto group = [&](std::size_t g) {
    return std::span<const int32_t>(work.data() + start[g],
                                    start[g + 1] - start[g]);
  };

  for (int32_t n = 1; n <= nlevels; ++n) {
    plat::Text<2> two;
    ColumnLine<42> level;
    level.put(1, "$HMASSEM").put_int(9, 8, n).put(23, "1");
    level.put(25, "\"DENSITY_LEVEL_").append(digits_of(n, two)).append("\"");
    deck.write_line(level.line());
    write_identifier_lines(deck, group(static_cast<std::size_t>(n)));
  }
  if (!group(0).empty()) {
    ColumnLine<80> line;
    line.put(1, "$HMASSEM").put(25, "NON_DESIGNED_PROPERTY");
    deck.write_line(line.whole());
    write_identifier_lines(deck, group(0));
  }
  plat::release_table(work);
}

}  // namespace stratavis
