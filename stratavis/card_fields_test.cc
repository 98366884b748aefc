/*
 * Tests for reading, replacing and writing fields of card lines, each made by normalising typed
 * text with stvscl, so column 101 decides between the fixed and comma forms. Field checks look at
 * both the returned 10 characters and the line, since ctvsgf squeezes a fixed-form field in place.
 * Written lines go to a memory file named deck. The stop case uses a memory console, so the exit
 * status and message are checked inside the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/memory_file_system.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "stratavis/card_line.h"

namespace stratavis {
namespace {

std::string show(std::span<const char> t) {
  return std::string(t.begin(), t.end());
}

// A card line as the passes hold it: read into 101 columns and normalised.
CardLine normalised(std::string_view typed) {
  CardLine line = plat::make_text<kCardColumns>(typed);
  stvscl(line);
  return line;
}

TEST(CtvsgfTest, FixedFormFieldIsSqueezedInTheLine) {
  // Field 2 is columns 9-16, here "  10 01 "; squeezed it becomes "1001    ", which is both left
  // in the line and returned with two blanks after it.
  CardLine line = normalised("CQUAD4    10 01 ");
  EXPECT_EQ(show(ctvsgf(line, 2)), "1001      ");
  EXPECT_EQ(show(std::span(line).subspan(8, 8)), "1001    ");
}

TEST(CtvsgfTest, CommaFormSlotIsTakenUnchanged) {
  CardLine line = normalised("cquad4,1001,105,1,2,3,4");
  const CardLine before = line;
  // Slot 3 is columns 21-30. Slot 10 was never filled and comes back blank.
  EXPECT_EQ(show(ctvsgf(line, 3)), "105       ");
  EXPECT_EQ(show(ctvsgf(line, 10)), "          ");
  EXPECT_EQ(line, before);
}

TEST(CtvsgfTest, FieldNumberOutsideRangeGivesColumnsOneToTen) {
  CardLine fixed = normalised("CQUAD4  1001");
  CardLine comma = normalised("cquad4,1001,105,1,2,3,4");
  for (int32_t n : {0, 11, -5}) {
    CardLine f = fixed;
    CardLine c = comma;
    // The fixed line gives its own columns 1-10; the comma line gives slot 1, "CQUAD4" padded to
    // 10.
    EXPECT_EQ(show(ctvsgf(f, n)), "CQUAD4  10");
    EXPECT_EQ(show(ctvsgf(c, n)), "CQUAD4    ");
    EXPECT_EQ(f, fixed);
    EXPECT_EQ(c, comma);
  }
}

TEST(CtvsgfTest, ShortTextIsFixedFormAndReadOnlyWithinItsEnd) {
  // An exact-size heap buffer, so a read past its end would be caught.
  auto text = std::make_unique<char[]>(20);
  std::span<char> line(text.get(), 20);
  // "B" sits in column 9 and "1 2" in columns 17-19. A 20-column text is never the comma form,
  // despite its comma. Field 3 has only columns 17-20 here, "1 2 ", squeezed to "12"; field 4
  // starts past the end and gives blanks.
  plat::assign_text(line, "A,      B       1 2");
  EXPECT_EQ(show(ctvsgf(line, 3)), "12        ");
  EXPECT_EQ(show(ctvsgf(line, 2)), "B         ");
  EXPECT_EQ(show(ctvsgf(line, 4)), "          ");
  EXPECT_EQ(show(ctvsgf(line, 0)), "A,      B ");
}

TEST(StvspfTest, PutsValueIntoField) {
  const plat::Text<8> value = plat::make_text<8>("    1053");
  CardLine fixed = normalised("CQUAD4  1001    105");
  // In the fixed form the value keeps its leading blanks, so the trimmed line has eight blanks
  // between 1001 and 1053.
  stvspf(fixed, value, 3);
  EXPECT_EQ(show(std::span(fixed).subspan(16, 8)), "    1053");
  EXPECT_EQ(plat::trimmed(fixed), "CQUAD4  1001        1053");

  CardLine comma = normalised("cquad4,1001,105,1,2,3,4");
  stvspf(comma, value, 3);
  EXPECT_EQ(show(std::span(comma).subspan(20, 10)), "1053      ");
  EXPECT_EQ(comma[100], ',');
  // Blanks inside the value vanish in the comma form.
  stvspf(comma, plat::make_text<8>(" 1 2 3  "), 1);
  EXPECT_EQ(show(std::span(comma).subspan(0, 10)), "123       ");
}

TEST(StvspfTest, FieldNumberOutsideRangeChangesNothing) {
  for (const char* typed : {"CQUAD4  1001    105", "cquad4,1001,105"}) {
    CardLine line = normalised(typed);
    const CardLine before = line;
    stvspf(line, plat::make_text<8>("    1053"), 11);
    stvspf(line, plat::make_text<8>("    1053"), 0);
    EXPECT_EQ(line, before);
  }
}

TEST(StvspfTest, EightyColumnTextIsAlwaysFixedForm) {
  // Text<80> is shorter than 101 columns, so its commas never make it the comma form; field 10 is
  // its last 8 columns.
  plat::Text<80> line = plat::make_text<80>("CQUAD4,1001,105");
  stvspf(line, plat::make_text<8>("    1053"), 3);
  EXPECT_EQ(plat::trimmed(line), "CQUAD4,1001,105     1053");
  stvspf(line, plat::make_text<8>("       9"), 10);
  EXPECT_EQ(show(std::span(line).subspan(72, 8)), "       9");
}

class StvswlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fs_.open_output("deck", deck_), 0); }
  const std::string& written() { return fs_.written("deck"); }

  plat::MemoryFileSystem fs_;
  std::unique_ptr<plat::OutputFile> deck_;
};

// The 71-character case is the limit: 7 full slots and "H" plus nine commas make exactly 80, which
// is still written.
TEST_F(StvswlTest, WritesBothForms) {
  const struct {
    const char* what;
    CardLine line;
    std::string written;
  } cases[] = {
      {"comma form with nine commas",
       [] {
         // Slots 8-10 stay empty, yet the nine commas are all written, giving "4,,,".
         CardLine l = normalised("cquad4,1001,105,1,2,3,4");
         stvspf(l, plat::make_text<8>("    1053"), 3);
         return l;
       }(),
       "CQUAD4,1001,1053,1,2,3,4,,,\n"},
      {"all slots blank", normalised(","), ",,,,,,,,,\n"},
      {"a slot of 10 characters is written whole", normalised("abcdefghijk,1"),
       "ABCDEFGHIJ,1,,,,,,,,\n"},
      {"71 characters in the slots give 80",
       normalised(std::string(10, 'A') + "," + std::string(10, 'B') + "," +
                  std::string(10, 'C') + "," + std::string(10, 'D') + "," +
                  std::string(10, 'E') + "," + std::string(10, 'F') + "," +
                  std::string(10, 'G') + ",H"),
       std::string(10, 'A') + "," + std::string(10, 'B') + "," +
           std::string(10, 'C') + "," + std::string(10, 'D') + "," +
           std::string(10, 'E') + "," + std::string(10, 'F') + "," +
           std::string(10, 'G') + ",H,,\n"},
      {"all-blank fixed form writes nothing", plat::blank_text<101>(), ""},
      {"fixed form up to its last non-blank",
       plat::make_text<101>(std::string(48, 'x') + "y  "),
       std::string(48, 'x') + "y\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing before each case leaves only the last case, the 49-column fixed line, for the size
    // check after the loop.
    fs_.written("deck").clear();
    stvswl(*deck_, c.line);
    EXPECT_EQ(written(), c.written);
  }
  EXPECT_EQ(written().size(), 50u);  // the 49 columns and the line end
}

TEST_F(StvswlTest, EightyColumnTextIsWrittenInFixedForm) {
  plat::Text<80> answer = plat::make_text<80>("LAST,");
  // Normalising "LAST," puts LAST in slot 1, but an 80-column text has no column 101 for the
  // marker, so stvswl writes it as a fixed line.
  stvscl(answer);
  stvswl(*deck_, answer);
  EXPECT_EQ(written(), "LAST\n");
}

// A comma card that rebuilds to more than 80 characters ends the program:
// the message on standard output, exit status 1, nothing more in the deck.
TEST_F(StvswlTest, CardRebuiltPastEightyCharactersStopsTheProgram) {
  const std::string eight(8, '8');
  // Every case passes 80: 72 characters and 9 commas give 81; 70 plus "HI" and 9 commas give 81;
  // the full-slot line is cut at column 80, leaving 73 characters and 9 commas, 82.
  const struct {
    const char* what;
    std::string typed;
  } cases[] = {
      {"slots 1 to 9 of 8 characters: 81",
       [&] {
         std::string s;
         for (int i = 0; i < 9; ++i) s += eight + ",";
         return s;
       }()},
      {"72 characters in the slots",
       std::string(10, 'A') + "," + std::string(10, 'B') + "," +
           std::string(10, 'C') + "," + std::string(10, 'D') + "," +
           std::string(10, 'E') + "," + std::string(10, 'F') + "," +
           std::string(10, 'G') + ",HI"},
      {"full slots",
       [] {
         std::string s;
         for (int i = 0; i < 10; ++i) s += "0123456789,";
         return s;
       }()},
  };
  plat::MemoryConsole console;
  // The stop is caught below as plat::Stopped, carrying the exit status.
  plat::ProcessConsole process(console, "stratavis", plat::throw_stopped);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.output.clear();
    // The deck is opened again for each case, since the previous stop removed it.
    ASSERT_EQ(fs_.open_output("deck", deck_), 0);
    deck_->write_line("BEFORE");
    const CardLine line = normalised(c.typed);
    // -1 stays when stvswl returns without stopping, so the status check fails.
    int status = -1;
    try {
      stvswl(*deck_, line);
    } catch (const plat::Stopped& stop) {
      status = stop.status;
    }
    EXPECT_EQ(status, plat::kExitMessage);
    EXPECT_EQ(console.output, "  Programmer error in STVSWL\n");
    EXPECT_EQ(console.errors, "");
    // The stop removed the deck's new file: no deck is left.
    EXPECT_TRUE(fs_.contents.empty());
  }
}

}  // namespace
}  // namespace stratavis
