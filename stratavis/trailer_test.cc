// The property copies and the level groups on hand-made tables.
#include "stratavis/trailer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/text.h"
#include "stratavis/card_line.h"

namespace stratavis {
namespace {

// Collects what a routine writes to the deck.
struct Deck {
  plat::MemoryFileSystem fs;
  std::unique_ptr<plat::OutputFile> out;
  // The deck goes into the in-memory file system, so lines() can read back everything written
  // through out.
  Deck() { fs.open_output("deck", out); }
  std::vector<std::string> lines() {
    std::vector<std::string> v;
    std::string s = fs.written("deck");
    std::size_t pos = 0;
    while (pos < s.size()) {
      std::size_t nl = s.find('\n', pos);
      // Splits at each LF and drops the LF itself, so a deck of n terminated lines gives n
      // strings.
      v.push_back(s.substr(pos, nl - pos));
      pos = nl + 1;
    }
    return v;
  }
};

CardLine card_of(const std::string& text) {
  // stvsnp takes the normalised first line of a card, so the raw text goes through stvscl first;
  // this is also what turns "pshell" into the capitals seen in the copies.
  CardLine card = plat::make_text<kCardColumns>(text);
  stvscl(card);
  return card;
}

std::string ids_line(const std::vector<int>& ids) {
  // The expected identifier line is a 16-column prefix followed by each identifier right-justified
  // in 8 columns; {21, 41} gives the prefix, six blanks, "21", six blanks and "41".
  std::string s = "$HMASSEM_IDS    ";
  for (int id : ids) {
    std::string n = std::to_string(id);
    s += std::string(8 - n.size(), ' ') + n;
  }
  return s;
}

TEST(LevelGroups, IdentifierLinesBreakAfterEight) {
  for (int count : {0, 1, 8, 9, 16, 17}) {
    std::vector<int32_t> idprop;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
      // Entry i holds old identifier i+1, new identifier (i+1)×10 and flag 1, so every identifier
      // lands in level 1 in table order.
      idprop.insert(idprop.end(), {i + 1, (i + 1) * 10, 1});
      ids.push_back((i + 1) * 10);
    }
    Deck d;
    stvsap(*d.out, count, idprop, 1, count);
    std::vector<std::string> want = {
        "$HMASSEM       1      1 \"DENSITY_LEVEL_1\""};
    // There is one identifier line per eight identifiers, and one bare prefix line when there are
    // none: 9 identifiers give lines of 8 and 1, and 16 give two full lines with no empty third.
    for (std::size_t i = 0; i < ids.size() || i == 0; i += 8) {
      std::vector<int> part(
          ids.begin() + static_cast<long>(std::min(i, ids.size())),
          ids.begin() + static_cast<long>(std::min(i + 8, ids.size())));
      want.push_back(ids_line(part));
    }
    EXPECT_EQ(d.lines(), want) << count;
  }
}

TEST(LevelGroups, GroupsInTableOrderAndTheNonDesignedGroup) {
  // Ordered by new identifier: a negative one, two empty entries, then the
  // rest. Level 10's line is one column longer.
  std::vector<int32_t> idprop = {-3, -26, 5, 0,  0,   0, 0, 0,  0,  2, 21, 2,
                                 12, 129, 0, 12, 125, 6, 3, 39, 10, 4, 41, 2};
  // Flags 2, 5, 6, 10 and 0 put 21 and 41 in level 2, -26 in level 5, 125 in level 6, 39 in level
  // 10 and 129 in the non-designed group; the two entries with new identifier 0 appear in no
  // group.
  Deck d;
  stvsap(*d.out, 8, idprop, 10, 8);
  std::vector<std::string> l = d.lines();
  // Each of the ten levels gives a group line and an identifier line, even when empty, and the
  // non-designed group adds two more: 10 × 2 + 2 = 22.
  ASSERT_EQ(l.size(), 22u);
  EXPECT_EQ(l[2], "$HMASSEM       2      1 \"DENSITY_LEVEL_2\"");
  EXPECT_EQ(l[3], ids_line({21, 41}));
  EXPECT_EQ(l[9], ids_line({-26}));
  EXPECT_EQ(l[11], ids_line({125}));
  EXPECT_EQ(l[18], "$HMASSEM      10      1 \"DENSITY_LEVEL_10\"");
  EXPECT_EQ(l[19], ids_line({39}));
  EXPECT_EQ(l[20], "$HMASSEM                NON_DESIGNED_PROPERTY" +
                       std::string(35, ' '));
  EXPECT_EQ(l[21], ids_line({129}));
}

TEST(PropertyCopies, ColoursByLevelFlag) {
  const std::vector<std::vector<int>> colours = {
      {1, 3},
      {1, 3, 1},
      {1, 3, 2, 1},
      {1, 3, 2, 4, 1},
      {1, 3, 2, 4, 5, 1},
      {1, 3, 2, 4, 5, 6, 1},
      {1, 3, 2, 4, 5, 6, 7, 1},
      {1, 3, 2, 4, 5, 6, 7, 8, 1},
      {1, 3, 2, 4, 5, 6, 7, 8, 2, 1},
      {1, 3, 2, 4, 5, 6, 7, 8, 2, 4, 1},
  };
  for (int nlevels = 1; nlevels <= 10; ++nlevels) {
    for (int k = 0; k <= nlevels; ++k) {
      // Flag k is level k−1 plus one, and flag 0 marks an element without density; the single
      // entry's old identifier 10 matches the card, so exactly one three-line copy is written.
      int lev = k == 0 ? nlevels - 1 : k - 1;
      std::vector<int32_t> idprop = {10, 100 + lev, k};
      Deck d;
      CardLine card = card_of("PSHELL  10      1       0.1");
      stvsnp(*d.out, card, 1, idprop, nlevels);
      std::vector<std::string> l = d.lines();
      ASSERT_EQ(l.size(), 3u);
      // The colour stands right-justified in columns 25-32 of the $HMCOLOR line; for example, 10
      // levels with flag 9 gives 4, and both flag 0 and flag nlevels give 1.
      int colour = colours[static_cast<std::size_t>(nlevels - 1)]
                          [static_cast<std::size_t>(k)];
      EXPECT_EQ(l[1].substr(24, 8),
                std::string(7, ' ') + std::to_string(colour))
          << nlevels << " " << k;
    }
  }
}

TEST(PropertyCopies, WorkedExampleAndForms) {
  {
    std::vector<int32_t> idprop = {0, 0, 0, 10, 105, 6, 10, 109, 0, 11, 110, 1};
    Deck d;
    CardLine card = card_of("pshell        10       1     0.1");
    // Old identifier 10 has entries 105 (flag 6) and 109 (flag 0), which get colours 7 and 1 with
    // 10 levels; entry 11 is skipped, and field 2 is rewritten right-justified in columns 9-16.
    stvsnp(*d.out, card, 4, idprop, 10);
    EXPECT_EQ(d.lines(),
              (std::vector<std::string>{
                  "$HMNAME COMP         105  \"PSHELL_105\"",
                  "$HMCOLOR COMP        105       7" + std::string(48, ' '),
                  "PSHELL       105       1     0.1",
                  "$HMNAME COMP         109  \"PSHELL_109\"",
                  "$HMCOLOR COMP        109       1" + std::string(48, ' '),
                  "PSHELL       109       1     0.1"}));
  }
  {
    // Comma form, a negative identifier, and one too wide for 8 columns.
    std::vector<int32_t> idprop = {-3, -26, 5, 10000000, 100000001, 2};
    Deck d;
    CardLine card = card_of("PROD,-3,7,0.5");
    // The comma form comes back as ten values with nine commas; -3 maps to -26 with flag 5, giving
    // colour 6.
    stvsnp(*d.out, card, 2, idprop, 10);
    CardLine wide = card_of("PBAR    10000000");
    // New identifier 100000001 needs nine columns, so the name, the colour line and field 2 all
    // show eight asterisks instead.
    stvsnp(*d.out, wide, 2, idprop, 10);
    EXPECT_EQ(d.lines(),
              (std::vector<std::string>{
                  "$HMNAME COMP         -26  \"PROD_-26\"",
                  "$HMCOLOR COMP        -26       6" + std::string(48, ' '),
                  "PROD,-26,7,0.5,,,,,,",
                  "$HMNAME COMP    ********  \"PBAR_********\"",
                  "$HMCOLOR COMP   ********       2" + std::string(48, ' '),
                  "PBAR    ********"}));
  }
  {
    // No entry for the identifier, or an identifier that does not read.
    std::vector<int32_t> idprop = {7, 70, 1};
    Deck d;
    CardLine card = card_of("PSOLID  8");
    stvsnp(*d.out, card, 1, idprop, 10);
    CardLine bad = card_of("PSOLID  7.0");
    stvsnp(*d.out, bad, 1, idprop, 10);
    // PSOLID 8 has no entry, and 7.0 does not read as an integer identifier, so neither call
    // writes a line.
    EXPECT_TRUE(d.lines().empty());
  }
}

// Property identifier 0: its copies 3 and 7 stand just above the entries
// never filled (new identifier 0), which are most of the table, and are
// found without going through them.
TEST(PropertyCopies, IdentifierZeroAboveTheEntriesNeverFilled) {
  constexpr int32_t kNeverFilled = 200000;
  std::vector<int32_t> idprop = {-1, -8, 3};
  idprop.resize(3 + 3 * kNeverFilled, 0);
  idprop.insert(idprop.end(), {0, 3, 4, 0, 7, 0, 1, 12, 3});
  // The table holds 200,004 entries: the first one, the 200,000 never filled, and then the three
  // for identifiers 0 and 1.
  const auto psize = static_cast<int32_t>(idprop.size() / 3);
  Deck d;
  for (int i = 0; i < 1000; ++i) {  // the copies rewrite the card's field 2
    CardLine card = card_of("PSHELL         0       1     0.1");
    stvsnp(*d.out, card, psize, idprop, 10);
  }
  const std::vector<std::string> lines = d.lines();
  // Each call writes the same two copies of three lines each: 1,000 × 6 = 6,000.
  ASSERT_EQ(lines.size(), 6000u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{
                "$HMNAME COMP           3  \"PSHELL_3\"",
                "$HMCOLOR COMP          3       5" + std::string(48, ' '),
                "PSHELL         3       1     0.1",
                "$HMNAME COMP           7  \"PSHELL_7\"",
                "$HMCOLOR COMP          7       1" + std::string(48, ' '),
                "PSHELL         7       1     0.1"}));
}

TEST(Trailer, ThirdPassCopiesBulkPropertyCardsOnly) {
  plat::MemoryFileSystem fs;
  fs.contents["in"] =
      "PSHELL  1\nBEGIN BULK\nPSHELL  1\nPSHELL* 1\nCQUAD4  5  1\n"
      "PSHELL  1\nENDDATA\nPSHELL  1\n";
  std::unique_ptr<plat::InputFile> in;
  ASSERT_EQ(fs.open_input("in", in), 0);
  Deck d;
  std::vector<int32_t> idprop = {1, 13, 4};
  // Only the two PSHELL cards inside the bulk section are copied; the one before BEGIN, the one
  // after ENDDATA and the PSHELL* card produce nothing.
  EXPECT_EQ(stvspp(*in, *d.out, 1, idprop, 2).outcome, PassOutcome::kEndData);
  std::vector<std::string> l = d.lines();
  // The 11 lines are two three-line copies, two levels of two lines each, and ENDDATA; the level
  // groups list no identifier because flag 4 lies past level 2 and is not 0.
  ASSERT_EQ(l.size(), 6u + 4u + 1u);
  EXPECT_EQ(l[2], "PSHELL        13");
  EXPECT_EQ(l[5], "PSHELL        13");
  EXPECT_EQ(l.back(), "ENDDATA");

  // Without ENDDATA the trailer still ends with it; without BEGIN nothing.
  fs.contents["in2"] = "BEGIN\n";
  fs.contents["in3"] = "PSHELL  1\n";
  for (const char* name : {"in2", "in3"}) {
    std::unique_ptr<plat::InputFile> f;
    ASSERT_EQ(fs.open_input(name, f), 0);
    Deck e;
    EXPECT_EQ(stvspp(*f, *e.out, 0, {}, 1).outcome, PassOutcome::kEndOfFile);
    // in2 reaches its end inside the bulk section and still gets one level group (2 lines) and
    // ENDDATA; in3 has no BEGIN, so nothing is written.
    EXPECT_EQ(e.lines().size(), std::string(name) == "in2" ? 3u : 0u);
  }
}

}  // namespace
}  // namespace stratavis
