// The first pass's ends and counts, and the size of the new-property table
// that follows from them.
#include "stratavis/first_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "general/general.h"
#include "platform/memory_file_system.h"
#include "stratavis/property_table.h"

namespace stratavis {
namespace {

// Elements 101 (level 3) and 102 (level 0), ordered by identifier.
const std::vector<int32_t> kElements = {1, 33, 3, 101, 2, 33, 0, 102};

struct FirstPass {
  PassStatus status;
  int32_t pcount = -1;
  int32_t new_ids = -1;
  std::vector<PropertyEntry> entries;  // the registrations
  std::string deck;                    // after the two banner lines
};

FirstPass run_first_pass(const std::string& input, int32_t nlevels = 10) {
  plat::MemoryFileSystem fs;
  fs.contents["in"] = input;
  std::unique_ptr<plat::InputFile> in;
  std::unique_ptr<plat::OutputFile> out;
  EXPECT_EQ(fs.open_input("in", in), 0);
  EXPECT_EQ(fs.open_output("deck", out), 0);
  FirstPass r;
  Registrations registered;
  r.status = stvstd(*in, *out, nlevels, 2, kElements, r.pcount, registered);
  r.new_ids = registered.count();
  r.entries = registered.entries();
  out->commit();
  const std::string& deck = fs.contents["deck"];
  const std::size_t banner = deck.find('\n', deck.find('\n') + 1);
  r.deck = banner == std::string::npos ? deck : deck.substr(banner + 1);
  return r;
}

TEST(FirstPass, EndsOfThePass) {
  const struct {
    const char* what;
    std::string input;
    PassOutcome outcome;
    std::string deck;
  } cases[] = {
      {"empty file", "", PassOutcome::kNoBeginLine, ""},
      {"bulk data without BEGIN", "CQUAD4  101     7\nENDDATA\n",
       PassOutcome::kNoBeginLine, "CQUAD4  101     7\nENDDATA\n"},
      {"lone CR line ends: one line without BEGIN",
       "SOL 200\rBEGIN BULK\rCQUAD4  101     7\rENDDATA\r",
       PassOutcome::kNoBeginLine,
       "SOL 200\rBEGIN BULK\rCQUAD4  101     7\rENDDATA\n"},
      {"ends right after BEGIN", "BEGIN BULK\n", PassOutcome::kEndOfFile,
       "BEGIN BULK\n"},
      {"ends at ENDDATA", "BEGIN BULK\nCQUAD4  101     7\nENDDATA\nX\n",
       PassOutcome::kEndData, "BEGIN BULK\nCQUAD4  101           73\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FirstPass r = run_first_pass(c.input);
    EXPECT_EQ(r.status.outcome, c.outcome);
    EXPECT_EQ(r.status.error, 0);
    EXPECT_EQ(r.deck, c.deck);
  }
}

// A new identifier that does not fit its 8 columns ends the pass at its card,
// which is not written, naming the element and its property identifier; the
// limits themselves fit.
TEST(FirstPass, NewIdentifierBeyondEightColumns) {
  const struct {
    const char* card;
    int32_t nlevels;
    bool fits;
    int32_t element;
    int32_t property;
    const char* written;
  } cases[] = {
      {"CQUAD4  101     9999999", 10, true, 0, 0, "CQUAD4  101     99999993"},
      {"CQUAD4  999     9999999", 10, true, 0, 0,  // absent: level 9
       "CQUAD4  999     99999999"},
      {"CQUAD4  999     10000000", 1, false, 999, 10000000, ""},
      {"CQUAD4  102     -999999", 10, true, 0, 0, "CQUAD4  102     -9999990"},
      {"CQUAD4  102     -1000000", 10, false, 102, -1000000, ""},
      {"CQUAD4  101     -1000000", 10, true, 0, 0, "CQUAD4  101     -9999997"},
      {"ctria3,102,12345678", 10, false, 102, 12345678, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    const FirstPass r = run_first_pass(
        std::string("BEGIN\n") + c.card + "\nCBAR    101     1\nENDDATA\n",
        c.nlevels);
    if (c.fits) {
      EXPECT_EQ(r.status.outcome, PassOutcome::kEndData);
      EXPECT_EQ(r.deck, "BEGIN\n" + std::string(c.written) +
                            "\nCBAR    101           13\n");
    } else {
      EXPECT_EQ(r.status.outcome, PassOutcome::kIdentifierTooWide);
      EXPECT_EQ(r.status.element, c.element);
      EXPECT_EQ(r.status.property, c.property);
      EXPECT_EQ(r.deck, "BEGIN\n");  // nothing of the card nor after it
    }
  }
}

// The distinct new identifiers other than 0 on the element cards, which the
// new-property table must have room for besides ten per property card, each
// registered with the old identifier and level flag of its first card.
TEST(FirstPass, RegistersDistinctNewIdentifiers) {
  const FirstPass r = run_first_pass(
      "CQUAD4  101     5\nBEGIN\n"  // head: not counted
      "CQUAD4  101     1\nCQUAD4  101     1\nCQUAD4  102     1\n"  // 13, 10
      "CQUAD4  101     1\nCQUAD4  102     0\n"  // 13 again; 0 is not counted
      "CQUAD4  999     1\nCQUAD4  101     1.0\nPSHELL  1\nPCOMP   2\n"
      "ENDDATA\nCQUAD4  102     9\n");
  EXPECT_EQ(r.status.outcome, PassOutcome::kEndData);
  EXPECT_EQ(r.new_ids, 3);  // 13, 10 and 19 (element 999 has no density)
  EXPECT_EQ(r.pcount, 2);
  ASSERT_EQ(r.entries.size(), 3u);
  const int32_t expected[3][3] = {{1, 13, 4}, {1, 10, 1}, {1, 19, 0}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(r.entries[k].old_id, expected[k][0]) << k;
    EXPECT_EQ(r.entries[k].new_id, expected[k][1]) << k;
    EXPECT_EQ(r.entries[k].flag, expected[k][2]) << k;
  }
}

// The table holds the registrations in their order, the entries after them
// zero whatever they held; a table too small drops the last ones.
TEST(PropertyTable, FilledFromTheRegistrations) {
  Registrations registered;
  for (const ElementCard& card :
       {ElementCard{1, 7, 73, 4}, {2, 7, 73, 4}, {3, 0, 0, 0}, {4, 8, 80, 1}}) {
    stvsfp(card, registered);
  }
  std::vector<int32_t> idprop(9, -1);
  stvspt(registered, 3, idprop);
  EXPECT_EQ(idprop, (std::vector<int32_t>{7, 73, 4, 8, 80, 1, 0, 0, 0}));
  std::vector<int32_t> small(3, -1);
  stvspt(registered, 1, small);
  EXPECT_EQ(small, (std::vector<int32_t>{7, 73, 4}));
}

// Ordering only the filled entries and moving the empty ones gives the table
// that qv0433 gives over the whole of it.
TEST(PropertyTable, OrderedAsTheWholeTableIs) {
  std::mt19937 random(7);
  for (int32_t round = 0; round < 200; ++round) {
    const int32_t psize = static_cast<int32_t>(random() % 400);
    const int32_t filled =
        psize == 0 ? 0 : static_cast<int32_t>(random() % (psize + 1));
    std::vector<int32_t> idprop(static_cast<std::size_t>(psize) * 3, 0);
    std::set<int32_t> used = {0};
    for (int32_t k = 0; k < filled; ++k) {
      int32_t id = 0;
      while (used.count(id) != 0) {
        id = static_cast<int32_t>(random() % 2001) -
             (round % 2 == 0 ? 1000 : 200);
      }
      used.insert(id);
      idprop[3 * k] = id / 10;
      idprop[3 * k + 1] = id;
      idprop[3 * k + 2] = static_cast<int32_t>(random() % 11);
    }
    std::vector<int32_t> whole = idprop;
    general::qv0433(whole, 3, psize, 2);
    order_property_table(idprop, psize, filled);
    ASSERT_EQ(idprop, whole) << psize << " " << filled;
  }
}

TEST(PropertyTableSize, TenPerCardOrEveryNewIdentifier) {
  const struct {
    int32_t pcount;
    int32_t new_ids;
    int32_t psize;
  } cases[] = {
      {0, 0, 0},          {0, 1, 1},   {1, 10, 10},
      {1, 12, 12},        {3, 12, 30}, {214748364, 0, 2147483640},
      {214748365, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(property_table_size(c.pcount, c.new_ids), c.psize)
        << c.pcount << " " << c.new_ids;
  }
}

}  // namespace
}  // namespace stratavis
