// The comment-card groups of the density levels and of the properties of
// elements without density.
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/field.h"
#include "platform/process.h"
#include "platform/text.h"
#include "stratavis/trailer.h"

namespace stratavis {

namespace {

// Writes the identifiers of one group as "$HMASSEM_IDS" lines of up to
// eight 8-column identifiers; a group without identifiers gets one line.
void write_identifier_lines(plat::OutputFile& deck,
                            std::span<const int32_t> ids) {
  plat::Text<80> line = plat::blank_text<80>();
  std::memcpy(line.data(), "$HMASSEM_IDS", 12);
  std::size_t p = 0;
  for (std::size_t l = 1; l <= ids.size(); ++l) {
    plat::write_int(std::span<char>(line.data() + 16 + 8 * p, 8), ids[l - 1]);
    if (l % 8 == 0 && l < ids.size()) {
      deck.write_line(plat::as_view(line));
      line = plat::blank_text<80>();
      std::memcpy(line.data(), "$HMASSEM_IDS", 12);
      p = 0;
    } else {
      ++p;
    }
  }
  deck.write_line(std::string_view(line.data(), 16 + 8 * p));
}

}  // namespace

void stvsap(plat::OutputFile& deck, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels,
            int32_t work_size) {
  std::vector<int32_t> work;
  if (plat::obtain_table(work, static_cast<std::size_t>(work_size)) != 0) {
    plat::fail_no_memory("the work list of the level groups");
  }
  const std::size_t entries = static_cast<std::size_t>(psize);
  for (int32_t n = 1; n <= nlevels; ++n) {
    char level[42];
    std::memset(level, ' ', sizeof(level));
    std::memcpy(level, "$HMASSEM", 8);
    plat::write_int(std::span<char>(level + 8, 8), n);
    level[22] = '1';
    level[24] = '"';
    std::memcpy(level + 25, "DENSITY_LEVEL_", 14);
    std::size_t len = 39;
    char two[2];
    plat::write_int(two, n);
    if (two[0] != ' ') level[len++] = two[0];
    level[len++] = two[1];
    level[len++] = '"';
    deck.write_line(std::string_view(level, len));

    std::size_t k = 0;
    for (std::size_t i = 0; i < entries; ++i) {
      if (idprop[i * 3 + 2] == n) work[k++] = idprop[i * 3 + 1];
    }
    write_identifier_lines(deck, std::span<const int32_t>(work.data(), k));
  }

  bool any = false;
  for (std::size_t i = 0; i < entries && !any; ++i) {
    any = idprop[i * 3 + 2] == 0 && idprop[i * 3 + 1] != 0;
  }
  if (any) {
    plat::Text<80> line = plat::blank_text<80>();
    std::memcpy(line.data(), "$HMASSEM", 8);
    std::memcpy(line.data() + 24, "NON_DESIGNED_PROPERTY", 21);
    deck.write_line(plat::as_view(line));
    std::size_t k = 0;
    for (std::size_t i = 0; i < entries; ++i) {
      if (idprop[i * 3 + 2] == 0 && idprop[i * 3 + 1] != 0) {
        work[k++] = idprop[i * 3 + 1];
      }
    }
    write_identifier_lines(deck, std::span<const int32_t>(work.data(), k));
  }
  plat::release_table(work);
}

}  // namespace stratavis
