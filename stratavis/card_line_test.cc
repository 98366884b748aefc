/*
 * Tests stvscl against hand-built card lines, against an 80-column answer held inside a larger
 * buffer, and against reference_stvscl, a column-by-column version, on random lines; the
 * hand-built cases also check svoldcv. itvsal and stvssb are checked at every column and for every
 * placing of blanks in 7 to 10 columns, with characters whose bits lie next to those of a blank,
 * so the word-at-a-time paths of card_line.cc meet their edge cases.
 */
#include "stratavis/card_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text.h"

namespace stratavis {
namespace {

// A text of N blanks with each string placed from its column on.
template <std::size_t N>
plat::Text<N> at_columns(
    std::initializer_list<std::pair<int, std::string_view>> parts) {
  // Columns count from 1; at() makes a part running past column N throw rather than write outside
  // the text.
  plat::Text<N> t = plat::blank_text<N>();
  for (const auto& [column, s] : parts) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      t.at(static_cast<std::size_t>(column) - 1 + i) = s[i];
    }
  }
  return t;
}

// A comma-form card line: the values in their 10-column slots, "," in 101.
CardLine comma_card(std::initializer_list<std::string_view> slots) {
  // Value s starts at column 10s+1 and is not cut, so a value longer than 10 would run into the
  // next slot; index 100 is column 101, the marker.
  CardLine t = plat::blank_text<kCardColumns>();
  std::size_t s = 0;
  for (std::string_view v : slots) {
    std::copy(v.begin(), v.end(), t.begin() + static_cast<long>(10 * s));
    ++s;
  }
  t[100] = ',';
  return t;
}

std::string show(std::span<const char> t) {
  return std::string(t.begin(), t.end());
}

struct NormaliseCase {
  const char* what;
  std::string input;
  CardLine expected;
};

TEST(StvsclTest, NormalisesCardLines) {
  const std::string letters90 =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrst"
      "uvwxyzABCDEFGHIJKL";
  std::string upper90 = letters90;
  for (char& c : upper90) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  // 6 + 8·9 + 8 = 86 characters; cut at column 80, the last value keeps only "12".
  const std::string nine_values =
      "chexa,12345678,12345678,12345678,12345678,12345678,12345678,12345678,"
      "12345678,12345678";
  // After ABCDEFGH a tab moves from 8 filled columns to 16, putting X in column 17; after seven
  // columns it moves to 8, putting X in 9. Nine tabs take X's line to 72 filled, 12345678 fills
  // columns 73-80 and the comma after it is dropped, so that line stays fixed. In "   CQUAD4"
  // columns 1-8 squeeze to CQUAD and the 4 stays in column 9.
  const NormaliseCase cases[] = {
      {"lower case fixed form", "cquad4  1001    105",
       at_columns<101>({{1, "CQUAD4"}, {9, "1001"}, {17, "105"}})},
      {"tabs", "CQUAD4\t1001\t105",
       at_columns<101>({{1, "CQUAD4"}, {9, "1001"}, {17, "105"}})},
      {"tab after a full field", "ABCDEFGH\tX",
       at_columns<101>({{1, "ABCDEFGH"}, {17, "X"}})},
      {"tab after seven columns", "ABCDEFG\tX",
       at_columns<101>({{1, "ABCDEFG"}, {9, "X"}})},
      {"leading tab", "\tx", at_columns<101>({{9, "X"}})},
      {"90 letters keep 80", letters90,
       at_columns<101>({{1, std::string_view(upper90).substr(0, 80)}})},
      {"tab from column 73 ends the line", std::string(72, 'Q') + "\tYZ",
       at_columns<101>({{1, std::string(72, 'Q')}})},
      {"name after blanks", "  cbar  12",
       at_columns<101>({{1, "CBAR"}, {9, "12"}})},
      {"blank inside the name", "C BAR", at_columns<101>({{1, "CBAR"}})},
      {"name running past column 8", "   CQUAD4",
       at_columns<101>({{1, "CQUAD"}, {9, "4"}})},
      {"codes above 127 stay", "grid    \xe9z\xff",
       at_columns<101>({{1, "GRID"}, {9, "\xe9Z\xff"}})},
      {"column 101 cut off, no marker", std::string(100, ' ') + ",",
       plat::blank_text<101>()},
      {"comma form", "cquad4,1001,105,1,2,3,4",
       comma_card({"CQUAD4", "1001", "105", "1", "2", "3", "4"})},
      {"blanks vanish, values cut to 10", "GRID, 1 0 , , 0.0, 1.2345E+006, 3",
       comma_card({"GRID", "10", "", "0.0", "1.2345E+00", "3"})},
      {"nothing after the tenth comma", "CHEXA,1,2,3,4,5,6,7,8,+,9,10",
       comma_card({"CHEXA", "1", "2", "3", "4", "5", "6", "7", "8", "+"})},
      {"tab then comma", "a\tb,c", comma_card({"AB", "C"})},
      {"comment with a comma", "$ comment, with comma",
       comma_card({"$COMMENT", "WITHCOMMA"})},
      {"comma pushed past column 80 by tabs", "X\t\t\t\t\t\t\t\t\t12345678,9",
       at_columns<101>({{1, "X"}, {73, "12345678"}})},
      {"comma card cut at column 80", nine_values,
       comma_card({"CHEXA", "12345678", "12345678", "12345678", "12345678",
                   "12345678", "12345678", "12345678", "12345678", "12"})},
      {"only blanks", std::string(101, ' '), plat::blank_text<101>()},
  };
  for (const NormaliseCase& c : cases) {
    SCOPED_TRACE(c.what);
    CardLine line = plat::make_text<kCardColumns>(c.input);
    const CardLine as_read = line;
    stvscl(line);
    EXPECT_EQ(show(line), show(c.expected));
    // svoldcv must hold the line from before normalising.
    EXPECT_EQ(show(svoldcv), show(as_read));
  }
}

// The dialogue normalises its 80-column answer: nothing may be stored past
// column 80, and the "LAST" test depends on the result.
TEST(StvsclTest, EightyColumnAnswer) {
  // "\tlast" stays fixed with LAST in column 9, but "\tlast," becomes the comma form, where slot 1
  // gathers LAST without its blanks. Only slots 1-8 fit in 80 columns, so 9 and 10 fall away, and
  // no column 101 exists for the marker.
  const struct {
    std::string_view answer;
    plat::Text<80> expected;
  } cases[] = {
      {"last,", at_columns<80>({{1, "LAST"}})},
      {"la st", at_columns<80>({{1, "LAST"}})},
      {"\tlast", at_columns<80>({{9, "LAST"}})},
      {"\tlast,", at_columns<80>({{1, "LAST"}})},
      {"1,2,3,4,5,6,7,8,9,10", at_columns<80>({{1, "1"},
                                               {11, "2"},
                                               {21, "3"},
                                               {31, "4"},
                                               {41, "5"},
                                               {51, "6"},
                                               {61, "7"},
                                               {71, "8"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The answer sits inside a larger buffer so that a store past column 80
    // would show.
    std::array<char, 120> buffer;
    buffer.fill('#');
    std::span<char> answer(buffer.data(), 80);
    plat::assign_text(answer, c.answer);
    stvscl(answer);
    EXPECT_EQ(show(answer), show(c.expected));
    EXPECT_EQ(std::string(buffer.begin() + 80, buffer.end()),
              std::string(40, '#'));
    // Shorter than 101 columns, so svoldcv holds the answer padded with blanks.
    EXPECT_EQ(show(svoldcv), show(plat::make_text<kCardColumns>(c.answer)));
  }
}

// The routine as first described, column by column, to check the fast
// paths against: any line, any length.
void reference_stvscl(std::span<char> line) {
  // Trims trailing blanks, capitalises, expands tabs into a blank copy that stops once 80 columns
  // are filled, squeezes columns 1-8, then builds the comma form from the trimmed line when a
  // comma is left; it shares no code with stvscl.
  const std::size_t size = line.size();
  std::size_t n = size;
  while (n > 0 && line[n - 1] == ' ') --n;
  for (std::size_t i = 0; i < n; ++i) {
    if (line[i] >= 'a' && line[i] <= 'z')
      line[i] = static_cast<char>(line[i] - 32);
  }
  std::string cline(101, ' ');
  std::size_t p = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (line[i] == '\t') {
      if (p >= 80) break;
      p = 8 * (p / 8 + 1);
    } else {
      if (p >= 80) break;
      cline[p++] = line[i];
    }
  }
  // Columns past 80 take the blanks of cline, which is never filled beyond 80.
  for (std::size_t i = 0; i < size; ++i) line[i] = cline[i < 101 ? i : 100];
  // Squeeze columns 1-8.
  std::string name;
  for (std::size_t i = 0; i < std::min<std::size_t>(8, size); ++i) {
    if (line[i] != ' ') name += line[i];
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(8, size); ++i) {
    line[i] = i < name.size() ? name[i] : ' ';
  }
  // Commas beyond column 80 were dropped above, so only those within columns 1-80 start the comma
  // form.
  if (std::find(line.begin(), line.end(), ',') == line.end()) return;
  std::size_t m = size;
  while (m > 0 && line[m - 1] == ' ') --m;
  std::string slots(101, ' ');
  std::size_t s = 1, q = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (line[i] == ',') {
      q = 10 * s;
      // The tenth comma ends the scan; nothing after it is kept.
      if (++s == 11) break;
    } else if (line[i] != ' ' && q < 10 * s) {
      slots[q++] = line[i];
    }
  }
  for (std::size_t i = 0; i < size; ++i) line[i] = slots[i < 101 ? i : 100];
  if (size >= 101) line[100] = ',';
}

TEST(StvsclTest, AgreesWithColumnByColumnRoutine) {
  std::mt19937 random(20240611);
  // Small letters, their neighbours and their high-bit twins.
  const std::string alphabet = "azAZ`{9 ,\t$.+-\xe1\xfa\x89\xe9";
  for (int round = 0; round < 20000; ++round) {
    // 8 is the smallest text stvscl takes, 80 the answer's size and 101 the card line's.
    const std::size_t sizes[] = {8, 80, 101};
    const std::size_t size = sizes[random() % 3];
    std::string text(size, ' ');
    const std::size_t filled = random() % (size + 1);
    // Mostly ordinary characters, so that every path is taken often.
    const unsigned weight = random() % 4;
    for (std::size_t i = 0; i < filled; ++i) {
      const unsigned r = static_cast<unsigned>(random() % 64);
      // A draw below 20 + 8·weight, that is 20 to 44 of 64, gives X; the rest come from the
      // alphabet, which holds the bounds of a-z and A-Z, their neighbours, tab, comma and bytes
      // above 127.
      text[i] = r < 8 * weight + 20 ? 'X' : alphabet[r % alphabet.size()];
    }
    std::string mine = text;
    std::string theirs = text;
    stvscl(std::span<char>(mine.data(), mine.size()));
    reference_stvscl(std::span<char>(theirs.data(), theirs.size()));
    ASSERT_EQ(mine, theirs) << "input [" << text << "]";
  }
}

TEST(ItvsalTest, LengthIsLastNonBlank) {
  EXPECT_EQ(itvsal(plat::make_text<4>("AB")), 2);
  EXPECT_EQ(itvsal(plat::make_text<8>("")), 0);
  EXPECT_EQ(itvsal(std::span<const char>()), 0);
  // Only the space is a blank: a tab and a NUL both count toward the length.
  EXPECT_EQ(itvsal(plat::make_text<4>("AB\t")), 3);
  EXPECT_EQ(itvsal(plat::make_text<3>(std::string_view("\0", 1))), 1);
  // Every position of a card line, across the 8-column steps of the scan,
  // with characters that differ from a blank in one bit only or in the top
  // bit.
  for (int32_t at = 1; at <= kCardColumns; ++at) {
    for (const char c : {'x', '\0', '\t', '!', '\xa0', '\xff'}) {
      CardLine line = plat::blank_text<kCardColumns>();
      line[static_cast<std::size_t>(at - 1)] = c;
      EXPECT_EQ(itvsal(line), at) << int{c};
      // A non-blank in column 1 must not change the result; when at is 1 it replaces c and the
      // length is still 1.
      line[0] = 'y';
      EXPECT_EQ(itvsal(line), at) << int{c};
    }
  }
}

TEST(StvssbTest, SqueezesBlanksToTheFront) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {" A B C  ", "ABC     "},
      {"        ", "        "},
      {"ABCDEFGH", "ABCDEFGH"},
      {"  \t x", "\tx   "},
  };
  for (const auto& c : cases) {
    std::string text(c.in);
    stvssb(std::span<char>(text.data(), text.size()));
    EXPECT_EQ(text, c.out);
  }
}

// Every way of placing blanks in 8 columns (and in 7, 9 and 10), with
// characters next to a blank in their bits, against one sweep column by
// column.
TEST(StvssbTest, AgreesWithOneSweepForEveryPlaceOfTheBlanks) {
  // Giving the length 7 keeps the NUL inside the literal in the string.
  const std::string others = std::string(
      "A\0\t!\xa0\xff"
      "0",
      7);
  for (const std::size_t size : {7u, 8u, 9u, 10u}) {
    // Bit i of blanks set means column i+1 is blank, so the 2^size values give every placing. Only
    // size 8 can take the word path of stvssb; sizes 7, 9 and 10 check the general path.
    for (unsigned blanks = 0; blanks < (1u << size); ++blanks) {
      std::string text(size, ' ');
      for (std::size_t i = 0; i < size; ++i) {
        // (i + blanks) % 7 changes which character stands in each column from one pattern to the
        // next.
        if ((blanks >> i & 1u) == 0) text[i] = others[(i + blanks) % 7];
      }
      std::string want(size, ' ');
      std::size_t q = 0;
      for (const char c : text) {
        if (c != ' ') want[q++] = c;
      }
      std::string got = text;
      stvssb(std::span<char>(got.data(), got.size()));
      ASSERT_EQ(got, want) << "blanks " << blanks << " size " << size;
    }
  }
}

}  // namespace
}  // namespace stratavis
