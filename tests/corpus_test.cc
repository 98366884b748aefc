// The converter on real decks: every deck of tests/corpus gets a made-up
// results file and is converted in process, and the deck that comes out is
// checked against a model of the conversion written here from the card
// rules alone (it calls none of the converter's routines), and against what
// must hold for any deck: every element card with old identifier x 10 +
// level, every new identifier in exactly one group, every property card
// copied once per new identifier made from it, every other line unchanged
// and in its place, and "ENDDATA" at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // mkdtemp
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/stop.h"
#include "stratavis/converter.h"
#include "tests/results_generator.h"

namespace {

// ---------------------------------------------------------------------------
// Files and lines.

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

std::string corpus_path(const std::string& name) {
  return std::string(SVRS_CORPUS_DIR) + "/" + name;
}

// The lines of a file as a reader sees them: a line ends at LF; one CR just
// before the line end (or before the end of the file) belongs to the line
// end; a file that ends with a line end has no empty line after it.
std::vector<std::string_view> split_lines(std::string_view data) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? data.size() : nl;
    std::string_view line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = nl == std::string_view::npos ? data.size() : nl + 1;
  }
  return lines;
}

// Only the space is a blank.
std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// A line as it is copied into the deck: its first 101 columns, without
// trailing blanks.
std::string as_read(std::string_view raw) {
  return std::string(
      trim_right(raw.substr(0, std::min<std::size_t>(raw.size(), 101))));
}

// ---------------------------------------------------------------------------
// The card rules, modelled from scratch.

struct Card {
  std::array<char, 101> col;  // col[i] is column i + 1
  bool comma = false;         // comma form: ten 10-column slots
};

void squeeze(char* s, std::size_t n) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != ' ') s[k++] = s[i];
  }
  for (; k < n; ++k) s[k] = ' ';
}

// Capitals, tabs to the next multiple of 8, nothing past column 80, blanks
// out of columns 1-8; a line with a comma becomes ten slots of its
// comma-separated values without blanks, each cut to 10 characters.
Card normalise(std::string_view raw) {
  std::array<char, 101> in;
  in.fill(' ');
  std::memcpy(in.data(), raw.data(), std::min<std::size_t>(raw.size(), 101));
  std::size_t n = 101;
  while (n > 0 && in[n - 1] == ' ') --n;
  Card card;
  card.col.fill(' ');
  std::size_t p = 0;
  for (std::size_t i = 0; i < n && p < 80; ++i) {
    char c = in[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\t') {
      p = 8 * (p / 8 + 1);
    } else {
      card.col[p++] = c;
    }
  }
  squeeze(card.col.data(), 8);
  if (std::memchr(card.col.data(), ',', 80) == nullptr) return card;
  std::size_t m = 80;
  while (m > 0 && card.col[m - 1] == ' ') --m;
  std::array<char, 101> slots;
  slots.fill(' ');
  std::size_t s = 1, q = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const char c = card.col[i];
    if (c == ',') {
      q = 10 * s;
      if (++s == 11) break;
    } else if (c != ' ' && q < 10 * s) {
      slots[q++] = c;
    }
  }
  slots[100] = ',';
  card.col = slots;
  card.comma = true;
  return card;
}

std::string_view name_of(const Card& card) {
  return std::string_view(card.col.data(), 8);
}

// The first 8 characters of field n (squeezed in place in the fixed form).
std::string field8(Card& card, int n) {
  const auto k = static_cast<std::size_t>(n - 1);
  if (card.comma) return std::string(card.col.data() + 10 * k, 8);
  squeeze(card.col.data() + 8 * k, 8);
  return std::string(card.col.data() + 8 * k, 8);
}

// An integer field: blanks ignored, all blank is 0, one leading sign, digits.
bool read_int(std::string_view field, int32_t& value) {
  std::string t;
  for (char c : field) {
    if (c != ' ') t += c;
  }
  std::size_t i = 0;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    i = 1;
    if (t.size() == 1) return false;
  }
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  value = static_cast<int32_t>(negative ? -v : v);
  return true;
}

// An integer right-justified in 8 columns, eight asterisks when too wide.
std::string int8(int64_t v) {
  if (v > 99999999 || v < -9999999) return "********";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%8lld", static_cast<long long>(v));
  return buf;
}

std::string no_blanks(std::string_view s) {
  std::string t;
  for (char c : s) {
    if (c != ' ') t += c;
  }
  return t;
}

void put_field(Card& card, int n, const std::string& eight) {
  const auto k = static_cast<std::size_t>(n - 1);
  if (card.comma) {
    std::string v = no_blanks(eight);
    v.resize(10, ' ');
    std::memcpy(card.col.data() + 10 * k, v.data(), 10);
  } else {
    std::memcpy(card.col.data() + 8 * k, eight.data(), 8);
  }
}

// The card as written: the fixed form up to its last non-blank column, the
// comma form as its ten values with nine commas. `too_long` when the comma
// form passes 80 characters.
std::string write_card(const Card& card, bool& too_long) {
  if (!card.comma) {
    return std::string(trim_right(std::string_view(card.col.data(), 101)));
  }
  std::string out;
  for (std::size_t s = 0; s < 10; ++s) {
    std::string_view slot(card.col.data() + 10 * s, 10);
    out += slot.substr(0, std::min(slot.find(' '), slot.size()));
    if (s < 9) out += ',';
  }
  if (out.size() > 80) too_long = true;
  return out;
}

bool is_begin(const Card& c) {
  return std::memcmp(c.col.data(), "BEGIN", 5) == 0;
}
bool is_enddata(const Card& c) { return name_of(c) == "ENDDATA "; }

bool is_keyword(const Card& c, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    std::string padded(w);
    padded.resize(8, ' ');
    if (name_of(c) == padded) return true;
  }
  return false;
}
bool is_element(const Card& c) {
  return is_keyword(
      c, {"CROD", "CBAR", "CBEAM", "CQUAD4", "CQUADR", "CTRIA3", "CTRIAR",
          "CHEXA", "CPENTA", "CTETRA", "CHEX20", "CTRIAX6"});
}
bool is_property(const Card& c) {
  return is_keyword(
      c, {"PROD", "PBAR", "PBEAM", "PSHELL", "PCOMP", "PSOLID", "PAXIS"});
}

// The level of a density: nlevels x density in single precision, truncated,
// within 0..nlevels-1.
int32_t level_of(const plat::Text<12>& text, int32_t nlevels) {
  const std::string t(trim_right(std::string_view(text.data(), text.size())));
  const float density = std::strtof(t.c_str(), nullptr);
  const float product = static_cast<float>(nlevels) * density;
  if (!(product < static_cast<float>(nlevels))) return nlevels - 1;
  if (product < 0.0f) return 0;
  return static_cast<int32_t>(product);
}

// ---------------------------------------------------------------------------
// The model of one conversion.

struct NewProperty {
  int32_t old_id;
  int32_t flag;  // level + 1; 0 for elements without density
};

struct Model {
  std::vector<std::string> deck;  // the visualisation deck, line by line
  std::size_t trailer_at = 0;     // index of the trailer's first line
  bool has_begin = false;
  bool too_long = false;       // a comma card would pass 80 characters
  int32_t element_cards = 0;   // bulk-section element cards
  int32_t unreadable = 0;      // of them, with fields that do not read
  int32_t property_cards = 0;  // bulk-section property cards
  int32_t dropped = 0;         // new identifiers past the table's capacity
  std::vector<int32_t> npids;  // of the element cards written, in order
  std::map<int32_t, NewProperty> table;       // registered, by new identifier
  std::map<int32_t, int32_t> property_count;  // cards per identifier
};

int32_t colour_of(int32_t k, int32_t nlevels) {
  static constexpr int32_t colors[] = {1, 3, 2, 4, 5, 6, 7, 8};
  if (k == 0) return 1;
  if (k == 1) return 3;
  if (k == nlevels) return 1;
  if (nlevels <= 8 || k <= 7) return colors[k];
  return colors[k - 6];
}

void id_lines(std::vector<std::string>& out, const std::vector<int32_t>& ids) {
  std::string line = "$HMASSEM_IDS    ";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    line += int8(ids[i]);
    if ((i + 1) % 8 == 0 && i + 1 < ids.size()) {
      out.push_back(line);
      line = "$HMASSEM_IDS    ";
    }
  }
  out.push_back(line);
}

Model model(std::string_view deck,
            const std::unordered_map<int32_t, int32_t>& levels,
            int32_t nlevels) {
  Model m;
  m.deck.push_back("$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  m.deck.push_back("$--------------DO NOT USE AS KORVIST INPUT--------------");
  const std::vector<std::string_view> lines = split_lines(deck);
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {  // the head, up to its BEGIN line
    if (!as_read(lines[i]).empty()) m.deck.push_back(as_read(lines[i]));
    if (is_begin(normalise(lines[i]))) {
      m.has_begin = true;
      ++i;
      break;
    }
  }
  if (!m.has_begin) {
    m.trailer_at = m.deck.size();
    return m;
  }
  std::vector<Card> property_lines;
  std::vector<std::pair<int32_t, NewProperty>> registrations;
  for (; i < lines.size(); ++i) {  // the bulk section
    Card card = normalise(lines[i]);
    if (is_enddata(card)) break;
    if (is_property(card)) {
      ++m.property_cards;
      property_lines.push_back(card);
    } else if (is_element(card)) {
      ++m.element_cards;
      int32_t jel = 0, jpid = 0;
      if (!read_int(field8(card, 2), jel) || !read_int(field8(card, 3), jpid)) {
        ++m.unreadable;
        continue;
      }
      auto found = levels.find(jel);
      const int32_t lev = found != levels.end() ? found->second : nlevels - 1;
      const int32_t npid = jpid * 10 + lev;
      put_field(card, 3, int8(npid));
      m.deck.push_back(write_card(card, m.too_long));
      m.npids.push_back(npid);
      registrations.push_back(
          {npid, {jpid, found != levels.end() ? lev + 1 : 0}});
    } else if (!as_read(lines[i]).empty()) {
      m.deck.push_back(as_read(lines[i]));
    }
  }
  // The new-property table: ten places per property card; the first card
  // that gives a new identifier decides its level; 0 is never entered.
  const std::size_t capacity = static_cast<std::size_t>(m.property_cards) * 10;
  for (const auto& [npid, entry] : registrations) {
    if (npid == 0 || m.table.count(npid) != 0) continue;
    if (m.table.size() >= capacity) {
      ++m.dropped;
      continue;
    }
    m.table[npid] = entry;
  }
  m.trailer_at = m.deck.size();
  // A copy of each property card's first line per new identifier made from
  // its identifier, named and coloured.
  for (Card& card : property_lines) {
    const std::string pname = no_blanks(field8(card, 1));
    int32_t jpid = 0;
    if (!read_int(field8(card, 2), jpid)) continue;
    ++m.property_count[jpid];
    for (const auto& [npid, entry] : m.table) {
      if (entry.old_id != jpid) continue;
      const std::string n = int8(npid);
      m.deck.push_back("$HMNAME COMP    " + n + "  \"" + pname + "_" +
                       no_blanks(n) + "\"");
      m.deck.push_back("$HMCOLOR COMP   " + n +
                       int8(colour_of(entry.flag, nlevels)) +
                       std::string(48, ' '));
      put_field(card, 2, n);
      m.deck.push_back(write_card(card, m.too_long));
    }
  }
  // The level groups, then the group of properties without density.
  for (int32_t level = 1; level <= nlevels; ++level) {
    m.deck.push_back("$HMASSEM" + int8(level) + "      1 \"DENSITY_LEVEL_" +
                     std::to_string(level) + "\"");
    std::vector<int32_t> ids;
    for (const auto& [npid, entry] : m.table) {
      if (entry.flag == level) ids.push_back(npid);
    }
    id_lines(m.deck, ids);
  }
  std::vector<int32_t> non_designed;
  for (const auto& [npid, entry] : m.table) {
    if (entry.flag == 0) non_designed.push_back(npid);
  }
  if (!non_designed.empty()) {
    m.deck.push_back("$HMASSEM" + std::string(16, ' ') +
                     "NON_DESIGNED_PROPERTY" + std::string(35, ' '));
    id_lines(m.deck, non_designed);
  }
  m.deck.push_back("ENDDATA");
  return m;
}

// ---------------------------------------------------------------------------
// Running the converter in process.

struct InProcess {
  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  bool stopped = false;
  bool on_disk = false;  // the real files of the working folder, not `fs`
  int status = -1;       // MAIN's exit status
  void go() {
    plat::ProcessConsole process(con, "stratavis", plat::throw_stopped);
    try {
      status = stratavis::MAIN(on_disk ? plat::disk() : fs, con);
    } catch (const plat::Stopped&) {
      stopped = true;
    }
  }
};

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

std::string base_name(const std::string& file) {
  return file.substr(0, file.rfind('.'));
}

std::string two_digits(int32_t cycle) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", cycle);
  return buf;
}

// Compares the deck written with the model's, line by line.
::testing::AssertionResult same_deck(const std::vector<std::string>& want,
                                     std::string_view got_text) {
  const std::vector<std::string_view> got = split_lines(got_text);
  std::string report;
  int shown = 0;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const bool have_w = i < want.size(), have_g = i < got.size();
    if (have_w && have_g && want[i] == got[i]) continue;
    report += "line " + std::to_string(i + 1) + ":\n  want [" +
              (have_w ? want[i] : std::string("<none>")) + "]\n  got  [" +
              (have_g ? std::string(got[i]) : std::string("<none>")) + "]\n";
    if (++shown == 5) break;
  }
  if (!got_text.empty() && got_text.back() != '\n') {
    report += "the deck does not end with a line end\n";
  }
  if (report.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << want.size() << " lines wanted, " << got.size() << " written\n"
         << report;
}

// What must hold for any deck, read back from the deck written: every new
// identifier of an element card stands in exactly one group, the group of
// its level; every property card is copied once per new identifier made
// from its identifier; the deck ends with "ENDDATA".
void check_trailer(const Model& m, std::string_view got_text, int32_t nlevels) {
  const std::vector<std::string_view> got = split_lines(got_text);
  ASSERT_GE(got.size(), m.trailer_at);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "ENDDATA");
  std::map<int32_t, std::vector<std::string>> groups_of;  // id -> groups
  std::map<int32_t, int32_t> copies;                      // id -> copies
  std::vector<std::string> group_names;
  std::string group;
  for (std::size_t i = m.trailer_at; i < got.size(); ++i) {
    const std::string_view line = got[i];
    if (line.starts_with("$HMNAME COMP")) {
      int32_t n = 0;
      ASSERT_TRUE(read_int(line.substr(16, 8), n)) << line;
      ++copies[n];
    } else if (line.starts_with("$HMASSEM_IDS")) {
      ASSERT_FALSE(group.empty()) << "identifiers before a group line";
      ASSERT_EQ((line.size() - 16) % 8, 0u) << line;
      for (std::size_t at = 16; at < line.size(); at += 8) {
        int32_t n = 0;
        ASSERT_TRUE(read_int(line.substr(at, 8), n)) << line;
        groups_of[n].push_back(group);
      }
    } else if (line.starts_with("$HMASSEM")) {
      group = std::string(trim_right(line.substr(24)));
      group_names.push_back(group);
    }
  }
  std::vector<std::string> want_names;
  bool non_designed = false;
  for (int32_t level = 1; level <= nlevels; ++level) {
    want_names.push_back("\"DENSITY_LEVEL_" + std::to_string(level) + "\"");
  }
  for (const auto& [npid, entry] : m.table) non_designed |= entry.flag == 0;
  if (non_designed) want_names.push_back("NON_DESIGNED_PROPERTY");
  EXPECT_EQ(group_names, want_names);

  const std::set<int32_t> npids(m.npids.begin(), m.npids.end());
  for (int32_t npid : npids) {
    if (npid == 0) continue;
    const auto entry = m.table.find(npid);
    ASSERT_NE(entry, m.table.end()) << npid << " missing from the table";
    const std::string want =
        entry->second.flag == 0
            ? "NON_DESIGNED_PROPERTY"
            : "\"DENSITY_LEVEL_" + std::to_string(entry->second.flag) + "\"";
    EXPECT_EQ(groups_of[npid], std::vector<std::string>{want}) << npid;
    auto count = m.property_count.find(entry->second.old_id);
    EXPECT_EQ(copies[npid], count == m.property_count.end() ? 0 : count->second)
        << "copies of " << npid;
  }
  for (const auto& [npid, g] : groups_of) {
    EXPECT_EQ(npids.count(npid), 1u)
        << npid << " in a group but on no element card";
  }
  for (const auto& [npid, n] : copies) {
    EXPECT_EQ(npids.count(npid), 1u)
        << npid << " copied but on no element card";
  }
}

// ---------------------------------------------------------------------------
// The decks.

struct DeckCase {
  const char* file;
  int32_t element_cards;   // of the twelve types, in the bulk section
  int32_t property_cards;  // of the seven types, in the bulk section
};

// The deck's file name in test listings.
void PrintTo(const DeckCase& d, std::ostream* os) { *os << d.file; }

const DeckCase kDecks[] = {
    {"cqra00366.bdf", 56, 28},
    {"d173.bdf", 465, 58},
    {"swelpt26.bdf", 18, 1},
    {"tb5pfstt.bdf", 8, 2},
    {"cqrsee101b2.bdf", 9, 3},
    {"wingbox_stitched_together-000.bdf", 2464, 3},
    {"static_elements.bdf", 0, 0},
    {"ranco07a.bdf", 1206, 28},
    {"cquad4_pcomp.bdf", 1, 1},
    {"coarse_beam.bdf", 160, 1},
    {"Box.bdf", 15010, 2},
};

// One way of answering the dialogue.
struct Dialogue {
  int32_t nlevels;
  int32_t cycle;  // -1: the last one
  bool typed_results;
  uint64_t seed;
};
constexpr Dialogue kDialogues[] = {
    {10, -1, false, 1},
    {3, 0, true, 7},
    {1, 1, false, 11},
};
constexpr int32_t kCycles = 3;

const char* const kPrompt1 = " Enter the input data file name ";
const char* const kLevels = " Enter number of levels [10]";
const char* const kCycle = " Enter design cycle number [last]";

struct Conversion {
  std::string results_name, deck_name, answers;
  std::vector<std::string> prompts;
  testgen::ResultsFile results;
  int32_t cycle;
};

// The results file, the answers and the names for one setup. `cards_from`
// is the text whose bulk section gives the element cards.
Conversion prepare(const std::string& file, std::string_view cards_from,
                   const Dialogue& setup) {
  Conversion c;
  const std::string base = base_name(file);
  const std::string default_results = base + ".DNS";
  c.results_name = setup.typed_results ? base + ".res" : default_results;
  c.cycle = setup.cycle < 0 ? kCycles - 1 : setup.cycle;
  c.deck_name = base + two_digits(c.cycle) + ".dat";
  c.answers = file + "\n" + (setup.typed_results ? c.results_name : "") + "\n" +
              (setup.nlevels == 10 ? "" : std::to_string(setup.nlevels)) +
              "\n" + (setup.cycle < 0 ? "" : std::to_string(setup.cycle)) +
              "\n";
  c.prompts = {
      kPrompt1,
      " Enter the topology results file name [" + default_results + "]",
      kLevels, kCycle};
  testgen::ResultsOptions options;
  options.cycles = kCycles;
  options.seed = setup.seed;
  c.results =
      testgen::make_results(testgen::find_element_cards(cards_from), options);
  return c;
}

std::unordered_map<int32_t, int32_t> levels_of(const Conversion& c,
                                               int32_t nlevels) {
  std::unordered_map<int32_t, int32_t> levels;
  for (const auto& r : c.results.records[static_cast<std::size_t>(c.cycle)]) {
    levels[r.id] = level_of(r.density, nlevels);
  }
  return levels;
}

class CorpusDeck : public ::testing::TestWithParam<DeckCase> {};

TEST_P(CorpusDeck, ConvertsAsTheCardRulesSay) {
  const DeckCase& dc = GetParam();
  const std::string deck = read_file(corpus_path(dc.file));
  ASSERT_FALSE(deck.empty());
  for (const Dialogue& setup : kDialogues) {
    SCOPED_TRACE(std::to_string(setup.nlevels) + " levels, cycle " +
                 (setup.cycle < 0 ? "last" : std::to_string(setup.cycle)));
    Conversion c = prepare(dc.file, deck, setup);
    const Model m = model(deck, levels_of(c, setup.nlevels), setup.nlevels);
    // The model itself reads the deck as its description says.
    ASSERT_TRUE(m.has_begin);
    EXPECT_EQ(m.element_cards, dc.element_cards);
    EXPECT_EQ(m.property_cards, dc.property_cards);
    EXPECT_EQ(m.unreadable, 0);
    ASSERT_FALSE(m.too_long) << "no corpus card rebuilds past 80 characters";
    EXPECT_EQ(m.dropped, 0) << "the new-property table never fills here";

    InProcess run;
    run.fs.contents[dc.file] = deck;
    run.fs.contents[c.results_name] = c.results.text;
    run.con.input = c.answers;
    run.go();
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.con.output, "");
    std::vector<std::string> errors = c.prompts;
    if (dc.element_cards == 0) {
      // No element card, so no element record: the cycle is refused and no
      // deck is made.
      errors.push_back(" Error: Desired design cycle not found");
      errors.push_back("        or invalid topology result data");
      EXPECT_EQ(run.con.errors, joined(errors));
      EXPECT_EQ(run.fs.contents.count(c.deck_name), 0u);
      EXPECT_EQ(run.status, plat::kExitMessage);
      continue;
    }
    errors.push_back(" Successfully created file: " + c.deck_name);
    EXPECT_EQ(run.con.errors, joined(errors));
    EXPECT_EQ(run.status, plat::kExitSuccess);
    ASSERT_EQ(run.fs.contents.count(c.deck_name), 1u);
    const std::string& got = run.fs.contents[c.deck_name];
    EXPECT_TRUE(same_deck(m.deck, got));
    check_trailer(m, got, setup.nlevels);
    EXPECT_FALSE(c.results.left_out.empty() && dc.element_cards > 1);
  }
}

// The same conversion through the real files in a folder of its own, so that
// the line reader meets the CR LF ends, the lines of up to 1,898 columns and
// the blank-padded lines as they stand on disk.
TEST_P(CorpusDeck, ConvertsOnDiskAsInMemory) {
  const DeckCase& dc = GetParam();
  const std::string deck = read_file(corpus_path(dc.file));
  const Dialogue& dialogue = kDialogues[0];
  Conversion c = prepare(dc.file, deck, dialogue);
  const Model m = model(deck, levels_of(c, dialogue.nlevels), dialogue.nlevels);

  namespace fs = std::filesystem;
  std::string name =
      (fs::temp_directory_path() / "corpus_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const fs::path dir = name;
  std::ofstream(dir / dc.file, std::ios::binary) << deck;
  std::ofstream(dir / c.results_name, std::ios::binary) << c.results.text;
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  InProcess run;
  run.on_disk = true;
  run.con.input = c.answers;
  run.go();
  fs::current_path(was);
  std::vector<std::string> errors = c.prompts;
  if (dc.element_cards == 0) {
    errors.push_back(" Error: Desired design cycle not found");
    errors.push_back("        or invalid topology result data");
    EXPECT_FALSE(fs::exists(dir / c.deck_name));
    EXPECT_EQ(run.status, plat::kExitMessage);
  } else {
    errors.push_back(" Successfully created file: " + c.deck_name);
    EXPECT_TRUE(same_deck(m.deck, read_file((dir / c.deck_name).string())));
    EXPECT_EQ(run.status, plat::kExitSuccess);
  }
  EXPECT_EQ(run.con.errors, joined(errors));
  // Nothing but the two inputs and the deck: no new file is left.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
      dc.element_cards == 0 ? 2 : 3);
  fs::remove_all(dir);
}

std::string case_name(const ::testing::TestParamInfo<DeckCase>& info) {
  std::string name;
  for (const char* p = info.param.file; *p != '\0' && *p != '.'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDeck, ::testing::ValuesIn(kDecks),
                         case_name);

// The include file alone has no BEGIN line: all of it is head, and the run
// ends with the message that says so instead of reporting a deck without a
// bulk section. Its element cards are given densities (read as a bulk
// section) so that the run gets that far.
TEST(CorpusInclude, FileWithoutBeginEndsTheRun) {
  const std::string file = "geom.inc";
  const std::string text = read_file(corpus_path(file));
  const Dialogue setup = kDialogues[0];
  Conversion c = prepare(file, "BEGIN BULK\n" + text, setup);
  ASSERT_FALSE(c.results.records[0].empty());
  const Model m = model(text, levels_of(c, setup.nlevels), setup.nlevels);
  ASSERT_FALSE(m.has_begin);
  // Read as a bulk section, it holds 24 element and 7 property cards.
  const Model as_bulk =
      model("BEGIN BULK\n" + text, levels_of(c, setup.nlevels), setup.nlevels);
  EXPECT_EQ(as_bulk.element_cards, 24);
  EXPECT_EQ(as_bulk.property_cards, 7);

  InProcess run;
  run.fs.contents[file] = text;
  run.fs.contents[c.results_name] = c.results.text;
  run.con.input = c.answers;
  run.go();
  std::vector<std::string> errors = c.prompts;
  errors.push_back(" Error: No BEGIN line found in " + file);
  EXPECT_EQ(run.con.errors, joined(errors));
  EXPECT_EQ(run.status, plat::kExitMessage);
}

// The results files of the corpus fixture cases are the generator's own, so
// that they can be made again.
TEST(CorpusFixtures, ResultsFilesAreTheGeneratorsOwn) {
  for (const char* name : {"cquad4_pcomp", "tb5pfstt"}) {
    const std::string dir =
        std::string(SVRS_TESTS_DIR) + "/stratavis/corpus_" + name + "/input/";
    const std::string deck = read_file(dir + name + ".bdf");
    EXPECT_EQ(deck, read_file(corpus_path(std::string(name) + ".bdf")));
    const testgen::ResultsFile r = testgen::make_results(
        testgen::find_element_cards(deck), testgen::ResultsOptions{});
    EXPECT_EQ(read_file(dir + name + ".DNS"), r.text) << name;
  }
}

}  // namespace
