// read_bulk_line: the kind it gives a line is the kind that normalising the
// whole line gives, for every kind the pass looks for, and the line as read
// comes back unchanged; from a disk file (lines left in the reader's
// buffer) and from memory (lines copied) alike.
#include "stratavis/bulk_section.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"

namespace stratavis {
namespace {

// Lines built from card names in both cases, blanks, tabs, commas and other
// characters, at random places, some longer than a card line.
std::vector<std::string> random_lines() {
  static const char* const kWords[] = {
      "CQUAD4",  "cquad4",  "CTRIA3",   "ctriax6", "PSHELL", "pcomp", "PROD",
      "ENDDATA", "enddata", "END DATA", "C QUAD4", "CBAR*",  "GRID",  "+",
      "$",       "BEGIN",   "1",        "-2",      "3.5",    "x",     "Q"};
  static const char kFill[] = {' ', ' ', ' ', '\t', ',', ',',
                               'e', 'P', 'c', '\r', '*'};
  std::mt19937 rng(105);
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) {
    std::string l;
    const int parts = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < parts; ++k) {
      const int lead = static_cast<int>(rng() % 4);
      for (int b = 0; b < lead; ++b) l += kFill[rng() % sizeof kFill];
      l += kWords[rng() % (sizeof kWords / sizeof kWords[0])];
    }
    if (rng() % 10 == 0) l += std::string(rng() % 90, ' ') + ",9";
    lines.push_back(l);
  }
  return lines;
}

void check_file(plat::FileSystem& fs, const std::string& name,
                const std::vector<std::string>& lines,
                std::string_view initials) {
  std::unique_ptr<plat::InputFile> f;
  ASSERT_EQ(fs.open_input(name, f), plat::kOk);
  for (const std::string& raw : lines) {
    SCOPED_TRACE("line \"" + raw + "\" initials " + std::string(initials));
    // What the passes did before: the whole line normalised.
    CardLine want = plat::make_text<kCardColumns>(raw);
    const CardLine as_read = want;
    stvscl(want);
    const CardKind want_kind = card_kind(want);

    CardLine card;
    std::string_view got_as_read;
    CardKind got = CardKind::kEndData;
    ASSERT_EQ(read_bulk_line(*f, card, initials, got, got_as_read), plat::kOk);
    ASSERT_LE(got_as_read.size(), static_cast<std::size_t>(kCardColumns));
    std::string padded(got_as_read);
    padded.resize(kCardColumns, ' ');
    EXPECT_EQ(padded, std::string(plat::as_view(as_read)));
    const bool looked_for = want_kind == CardKind::kEndData ||
                            (want_kind == CardKind::kElement &&
                             initials.find('C') != std::string_view::npos) ||
                            (want_kind == CardKind::kProperty &&
                             initials.find('P') != std::string_view::npos);
    if (looked_for) {
      EXPECT_EQ(got, want_kind);
      EXPECT_EQ(plat::as_view(card), plat::as_view(want));
    } else {
      EXPECT_EQ(got, CardKind::kOther);
    }
  }
  std::string_view rest;
  CardLine card;
  CardKind kind = CardKind::kEndData;
  EXPECT_EQ(read_bulk_line(*f, card, "CP", kind, rest), plat::kEndOfFile);
  EXPECT_EQ(kind, CardKind::kOther);
}

TEST(BulkSection, KindAsNormalisingTheWholeLineGives) {
  const std::vector<std::string> lines = random_lines();
  std::string content;
  for (const std::string& l : lines) content += l + "\n";
  // A CR before the line end belongs to it; the line itself stays as made.
  std::vector<std::string> read_back;
  for (const std::string& l : lines) {
    read_back.push_back(
        !l.empty() && l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
  }
  char tmpl[] = "/tmp/bulk_lines_XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::ofstream(tmpl, std::ios::binary) << content;
  plat::MemoryFileSystem mem;
  mem.contents["deck"] = content;
  for (std::string_view initials : {"CP", "C", "P"}) {
    check_file(plat::disk(), tmpl, read_back, initials);
    check_file(mem, "deck", read_back, initials);
  }
  std::remove(tmpl);
}

}  // namespace
}  // namespace stratavis
