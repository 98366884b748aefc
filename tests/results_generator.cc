#include "tests/results_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/field.h"
#include "platform/line_reader.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "stratavis/card_line.h"

namespace testgen {

namespace {

constexpr std::array<std::string_view, 12> kNames = {
    "CROD",   "CBAR",  "CBEAM",  "CQUAD4", "CQUADR", "CTRIA3",
    "CTRIAR", "CHEXA", "CPENTA", "CTETRA", "CHEX20", "CTRIAX6"};

// The element type code of a group line: any number will do for the
// converter, which carries it along and never looks at it.
int32_t type_code(int32_t type) { return 101 + type; }

// The element-card type of a normalised line, -1 for any other line.
int32_t element_type(std::span<const char> line) {
  for (std::size_t t = 0; t < kNames.size(); ++t) {
    plat::Text<8> name = plat::make_text<8>(kNames[t]);
    if (std::memcmp(line.data(), name.data(), 8) == 0) {
      return static_cast<int32_t>(t);
    }
  }
  return -1;
}

// Field n of a normalised card line read as the converter reads it: its
// first 8 characters as an 8-column integer field.
bool field_int(std::span<char> line, int32_t n, int32_t& value) {
  plat::Text<10> field = stratavis::ctvsgf(line, n);
  return plat::read_int(std::string_view(field.data(), 8), value) == plat::kOk;
}

uint64_t mix(uint64_t x) {  // a bijective scrambler of 64 bits
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The density text of an element in a cycle. Mostly four decimals, some in
// exponent form, and now and then a value at a band edge or written short
// (0.7 and 0.9 fall into the level above where a double-precision product
// would put them).
plat::Text<12> density_text(uint64_t seed, int32_t cycle, int32_t id) {
  const uint64_t r =
      mix(seed ^ mix(static_cast<uint64_t>(cycle) ^
                     mix(static_cast<uint64_t>(static_cast<uint32_t>(id)))));
  const double value = static_cast<double>((r >> 8) % 10001) / 10000.0;
  char buf[32];
  switch (r % 64) {
    case 0:
      std::snprintf(buf, sizeof buf, "0.7");
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "0.9");
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "1.");
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "1");
      break;
    case 4:
      std::snprintf(buf, sizeof buf, "0.");
      break;
    default:
      if (r % 64 < 20) {
        std::snprintf(buf, sizeof buf, "%.3E", value);
      } else {
        std::snprintf(buf, sizeof buf, "%.4f", value);
      }
  }
  return plat::make_text<12>(buf);
}

}  // namespace

std::span<const std::string_view> element_card_names() { return kNames; }

std::vector<ElementCard> find_element_cards(std::string_view deck) {
  std::vector<ElementCard> cards;
  stratavis::CardLine line;
  plat::LineReader lines(
      std::make_unique<plat::StringSource>(std::string(deck)));
  bool bulk = false;
  while (lines.read_line(line) == plat::kOk) {
    stratavis::stvscl(line);
    if (!bulk) {
      bulk = std::memcmp(line.data(), "BEGIN", 5) == 0;
      continue;
    }
    if (std::memcmp(line.data(), "ENDDATA ", 8) == 0) break;
    const int32_t type = element_type(line);
    int32_t id = 0;
    int32_t pid = 0;
    if (type >= 0 && field_int(line, 2, id) && field_int(line, 3, pid)) {
      cards.push_back({type, id});
    }
  }
  return cards;
}

ResultsFile make_results(std::span<const ElementCard> cards,
                         const ResultsOptions& options) {
  ResultsFile out;
  // Each identifier once, with the type of its first card.
  std::vector<ElementCard> elements;
  {
    std::unordered_set<int32_t> seen;
    for (const ElementCard& c : cards) {
      if (seen.insert(c.id).second) elements.push_back(c);
    }
  }
  // The elements left out: those whose scrambled identifier comes first.
  const std::size_t n = elements.size();
  const std::size_t k =
      n == 0 ? 0
             : std::min(static_cast<std::size_t>(std::max(0, options.left_out)),
                        n - 1);
  std::unordered_set<int32_t> left_out;
  if (k > 0) {
    std::vector<std::pair<uint64_t, int32_t>> keys;
    keys.reserve(n);
    for (const ElementCard& e : elements) {
      keys.emplace_back(
          mix((options.seed + 0x5EED) ^ static_cast<uint32_t>(e.id)), e.id);
    }
    std::nth_element(keys.begin(), keys.begin() + static_cast<long>(k - 1),
                     keys.end());
    std::sort(keys.begin(), keys.begin() + static_cast<long>(k));
    for (std::size_t i = 0; i < k; ++i) {
      left_out.insert(keys[i].second);
      out.left_out.push_back(keys[i].second);
    }
  }
  // The types in the order of their first card.
  std::vector<int32_t> types;
  for (const ElementCard& e : elements) {
    if (std::find(types.begin(), types.end(), e.type) == types.end()) {
      types.push_back(e.type);
    }
  }

  out.text.reserve((n + 8 * types.size()) * 23 *
                   static_cast<std::size_t>(std::max(1, options.cycles)));
  char buf[96];
  for (int32_t cycle = 0; cycle < options.cycles; ++cycle) {
    std::vector<ElementRecord>& records = out.records.emplace_back();
    records.reserve(n - k);
    std::snprintf(buf, sizeof buf, "STEP%6d\n", cycle + 1);
    out.text += buf;
    std::snprintf(buf, sizeof buf, "$DENSITIES OF DESIGN CYCLE%6d\n", cycle);
    out.text += buf;
    for (int32_t type : types) {
      std::snprintf(
          buf, sizeof buf, "$ELEMENT TYPE =%12d  %.*s\n", type_code(type),
          static_cast<int>(kNames[static_cast<std::size_t>(type)].size()),
          kNames[static_cast<std::size_t>(type)].data());
      out.text += buf;
      for (const ElementCard& e : elements) {
        if (e.type != type || left_out.count(e.id) != 0) continue;
        ElementRecord r{e.id, density_text(options.seed, cycle, e.id)};
        std::snprintf(buf, sizeof buf, "%8d %12.*s\n", e.id,
                      plat::text_length(r.density), r.density.data());
        out.text += buf;
        records.push_back(r);
      }
    }
    out.text += "$\n";
  }
  return out;
}

}  // namespace testgen
