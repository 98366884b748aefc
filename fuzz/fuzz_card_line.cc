// Fuzz target: the card-line routines (stvscl, ctvsgf, stvspf, stvswl) on
// arbitrary lines of any width from 8 columns up.
//
// Each routine is checked against a plain reference written from the
// routines' rules, column by column, and these properties are asserted:
// a normalised line holds no small letter and no tab, its card name stands
// left-justified without blanks, and the form marker alone tells the form;
// normalising a normalised fixed-form line again changes nothing; a value
// put into a field reads back; a card written and read again gives the same
// fields; a rebuilt comma card holds nine commas and at most 80 characters,
// and a longer one ends the program with the card writer's message.
//
// Input: 16 bytes of header, then the line.
//   byte 0     width: 101 (0-4 mod 8), 80 (5), 8 + byte 1 % 94 (6),
//              102 + byte 1 % 30 (7)
//   byte 2     the field number, as a signed byte
//   bytes 3-6  an integer value for stvspf (byte 7 even), or
//   bytes 8-15 the 8 characters of the value as they are (byte 7 odd)
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/field.h"
#include "platform/memory_file_system.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "stratavis/card_line.h"

namespace {

using Line = std::vector<char>;
using Old = std::array<char, 101>;

plat::MemoryConsole console;

std::size_t length_of(const char* text, std::size_t size) {
  while (size > 0 && text[size - 1] == ' ') --size;
  return size;
}

void squeeze(char* text, std::size_t size) {
  std::string kept;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] != ' ') kept.push_back(text[i]);
  }
  for (std::size_t i = 0; i < size; ++i) {
    text[i] = i < kept.size() ? kept[i] : ' ';
  }
}

bool comma_form(const Line& line) {
  return line.size() >= 101 && line[100] == ',';
}

// The normalising rules, step by step.
void ref_stvscl(Line& line, Old& old) {
  const std::size_t size = line.size();
  for (std::size_t i = 0; i < old.size(); ++i) {
    old[i] = i < size ? line[i] : ' ';
  }
  const std::size_t n = length_of(line.data(), size);
  for (std::size_t i = 0; i < n; ++i) {
    if (line[i] >= 'a' && line[i] <= 'z') {
      line[i] = static_cast<char>(line[i] - 32);
    }
  }
  std::array<char, 101> cline;
  cline.fill(' ');
  std::size_t p = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p >= 80) break;
    if (line[i] == '\t') {
      p = 8 * (p / 8 + 1);
    } else {
      cline[p++] = line[i];
    }
  }
  for (std::size_t i = 0; i < size; ++i) line[i] = i < 101 ? cline[i] : ' ';
  squeeze(line.data(), 8);
  bool comma = false;
  for (std::size_t i = 0; i < std::min<std::size_t>(size, 80); ++i) {
    if (line[i] == ',') comma = true;
  }
  if (!comma) return;
  const std::size_t m = length_of(line.data(), size);
  cline.fill(' ');
  std::size_t s = 1;
  std::size_t q = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const char c = line[i];
    if (c == ',') {
      q = 10 * s;
      if (++s == 11) break;
    } else if (c != ' ' && q < 10 * s) {
      cline[q++] = c;
    }
  }
  for (std::size_t i = 0; i < size; ++i) line[i] = i < 100 ? cline[i] : ' ';
  if (size >= 101) line[100] = ',';
}

plat::Text<10> ref_ctvsgf(Line& line, int32_t n) {
  plat::Text<10> r = plat::blank_text<10>();
  if (n < 1 || n > 10) {
    for (std::size_t i = 0; i < 10 && i < line.size(); ++i) r[i] = line[i];
    return r;
  }
  const auto k = static_cast<std::size_t>(n - 1);
  if (comma_form(line)) {
    for (std::size_t i = 0; i < 10; ++i) r[i] = line[10 * k + i];
    return r;
  }
  const std::size_t begin = 8 * k;
  if (begin < line.size()) {
    const std::size_t width = std::min<std::size_t>(8, line.size() - begin);
    squeeze(line.data() + begin, width);
    for (std::size_t i = 0; i < width; ++i) r[i] = line[begin + i];
  }
  return r;
}

void ref_stvspf(Line& line, const plat::Text<8>& value, int32_t n) {
  if (n < 1 || n > 10) return;
  const auto k = static_cast<std::size_t>(n - 1);
  if (comma_form(line)) {
    char* slot = line.data() + 10 * k;
    for (std::size_t i = 0; i < 10; ++i) slot[i] = i < 8 ? value[i] : ' ';
    squeeze(slot, 10);
    return;
  }
  const std::size_t begin = 8 * k;
  for (std::size_t i = 0; i < 8 && begin + i < line.size(); ++i) {
    line[begin + i] = value[i];
  }
}

// What stvswl makes of a line: no line, one line, or the programming error.
struct Written {
  enum Kind { kNone, kLine, kError } kind = kNone;
  std::string text;
};

Written ref_stvswl(const Line& line) {
  Written w;
  if (!comma_form(line)) {
    const std::size_t len = length_of(line.data(), line.size());
    if (len > 0) {
      w.kind = Written::kLine;
      w.text.assign(line.data(), len);
    }
    return w;
  }
  for (std::size_t s = 0; s < 10; ++s) {
    for (std::size_t i = 0; i < 10 && line[10 * s + i] != ' '; ++i) {
      w.text.push_back(line[10 * s + i]);
    }
    if (s < 9) w.text.push_back(',');
  }
  w.kind = w.text.size() > 80 ? Written::kError : Written::kLine;
  if (w.kind == Written::kError) w.text.clear();
  return w;
}

Written run_stvswl(const Line& line) {
  fuzz::CaptureOutput out;
  console.output.clear();
  Written w;
  try {
    stratavis::stvswl(out, line);
  } catch (const plat::Stopped& stop) {
    FUZZ_CHECK(stop.status == plat::kExitMessage);
    FUZZ_CHECK(console.output == "  Programmer error in STVSWL\n");
    FUZZ_CHECK(out.lines.empty());
    w.kind = Written::kError;
    return w;
  }
  FUZZ_CHECK(console.output.empty());
  FUZZ_CHECK(out.lines.size() <= 1);
  if (!out.lines.empty()) {
    w.kind = Written::kLine;
    w.text = out.lines[0];
  }
  return w;
}

bool same(const Written& a, const Written& b) {
  return a.kind == b.kind && a.text == b.text;
}

// The properties of every normalised line.
void check_normalised(const Line& line) {
  for (char c : line) {
    FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
    FUZZ_CHECK(c != '\t');
  }
  // The card name: no blank before a non-blank in columns 1-8.
  bool blank_seen = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (line[i] == ' ') {
      blank_seen = true;
    } else {
      FUZZ_CHECK(!blank_seen);
    }
  }
  if (comma_form(line)) {
    for (std::size_t s = 0; s < 10; ++s) {
      bool blank = false;
      for (std::size_t i = 0; i < 10; ++i) {
        const char c = line[10 * s + i];
        FUZZ_CHECK(c != ',');
        if (c == ' ') {
          blank = true;
        } else {
          FUZZ_CHECK(!blank);
        }
      }
    }
    for (std::size_t i = 101; i < line.size(); ++i) FUZZ_CHECK(line[i] == ' ');
  } else if (line.size() >= 101) {
    // The fixed form proper: columns 81 on blank, no comma anywhere.
    for (std::size_t i = 80; i < line.size(); ++i) FUZZ_CHECK(line[i] == ' ');
    for (std::size_t i = 0; i < 80; ++i) FUZZ_CHECK(line[i] != ',');
  }
}

// A written line read again into a 101-column card line and normalised.
Line reread(const std::string& text) {
  Line card(101, ' ');
  std::copy_n(text.data(), std::min<std::size_t>(text.size(), 101),
              card.data());
  stratavis::stvscl(card);
  return card;
}

bool same_columns(const Line& a, const Line& b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char ca = i < a.size() ? a[i] : ' ';
    const char cb = i < b.size() ? b[i] : ' ';
    if (ca != cb) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // For the fuzzer's whole life.
  static plat::ProcessConsole process(console, "stratavis",
                                      plat::throw_stopped);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t head[16] = {};
  std::memcpy(head, data, std::min<std::size_t>(size, sizeof head));
  const char* text = reinterpret_cast<const char*>(data) + sizeof head;
  const std::size_t text_size = size > sizeof head ? size - sizeof head : 0;

  std::size_t width = 101;
  switch (head[0] % 8) {
    case 5:
      width = 80;
      break;
    case 6:
      width = 8 + head[1] % 94;
      break;
    case 7:
      width = 102 + head[1] % 30;
      break;
    default:
      break;
  }
  const int32_t n = static_cast<int8_t>(head[2]);
  int32_t number = 0;
  std::memcpy(&number, head + 3, sizeof number);
  const bool integer_value = (head[7] & 1) == 0;
  plat::Text<8> value;
  if (integer_value) {
    plat::write_int(value, number);
  } else {
    std::memcpy(value.data(), head + 8, 8);
  }

  // The line exactly as wide as chosen, on the heap, so that the sanitizer
  // sees any access past its end.
  Line line(width, ' ');
  std::copy_n(text, std::min(text_size, width), line.data());

  // stvscl against the reference.
  Line expected = line;
  Old expected_old;
  ref_stvscl(expected, expected_old);
  stratavis::stvscl(line);
  FUZZ_CHECK(line == expected);
  FUZZ_CHECK(std::equal(expected_old.begin(), expected_old.end(),
                        stratavis::svoldcv.begin()));
  check_normalised(line);
  const bool comma = comma_form(line);
  // A text of 81 to 100 columns holds the slots of a comma line past column
  // 80 without the form marker: no caller passes one, and neither
  // normalising it again nor writing and reading it back can keep those
  // columns. The properties of the two widths the program uses (80 and
  // 101) and of all others hold for it apart from that.
  const bool regular = line.size() <= 80 || line.size() >= 101;

  // Normalising again: a fixed-form line stays as it is; a comma-form line
  // keeps its columns 1-80 and loses the rest (its marker included).
  if (regular) {
    Line again = line;
    stratavis::stvscl(again);
    if (!comma) {
      FUZZ_CHECK(again == line);
    } else {
      FUZZ_CHECK(same_columns(again, line, 80));
      for (std::size_t i = 80; i < again.size(); ++i) {
        FUZZ_CHECK(again[i] == ' ');
      }
    }
  }

  // The card as normalised, written: nine commas, at most 80 characters;
  // read again, the same card.
  {
    const Written w = run_stvswl(line);
    FUZZ_CHECK(same(w, ref_stvswl(line)));
    if (w.kind == Written::kLine) {
      FUZZ_CHECK(w.text.size() <= (regular ? 80u : 100u));
      if (comma) {
        FUZZ_CHECK(std::count(w.text.begin(), w.text.end(), ',') == 9);
      }
      if (regular) FUZZ_CHECK(same_columns(reread(w.text), line, 101));
    } else if (w.kind == Written::kNone) {
      FUZZ_CHECK(!comma);
      FUZZ_CHECK(length_of(line.data(), line.size()) == 0);
    } else {
      FUZZ_CHECK(comma);
    }
  }

  // ctvsgf against the reference; outside 1..10 the line does not change.
  Line field_line = line;
  Line expected_field_line = line;
  const plat::Text<10> field = stratavis::ctvsgf(field_line, n);
  FUZZ_CHECK(field == ref_ctvsgf(expected_field_line, n));
  FUZZ_CHECK(field_line == expected_field_line);
  if (n < 1 || n > 10 || comma) FUZZ_CHECK(field_line == line);

  // stvspf against the reference, then the value read back.
  Line put = field_line;
  Line expected_put = field_line;
  stratavis::stvspf(put, value, n);
  ref_stvspf(expected_put, value, n);
  FUZZ_CHECK(put == expected_put);
  if (n < 1 || n > 10) FUZZ_CHECK(put == field_line);
  const bool whole_field =
      n >= 1 && n <= 10 &&
      (comma || static_cast<std::size_t>(8 * n) <= put.size());
  const bool fits = value[0] != '*';
  if (integer_value && whole_field && fits) {
    Line probe = put;
    const plat::Text<10> got = stratavis::ctvsgf(probe, n);
    int32_t back = 0;
    FUZZ_CHECK(plat::read_int(std::string_view(got.data(), 8), back) ==
               plat::kOk);
    FUZZ_CHECK(back == number);
  }

  // The changed card written and read again: the same card. (A value with
  // leading blanks in field 1 of a fixed-form card is squeezed on reading,
  // so that case is left out.)
  {
    const Written w = run_stvswl(put);
    FUZZ_CHECK(same(w, ref_stvswl(put)));
    if (w.kind == Written::kLine && integer_value && (comma || n != 1) &&
        regular) {
      FUZZ_CHECK(w.text.size() <= (regular ? 80u : 100u));
      if (comma) {
        FUZZ_CHECK(std::count(w.text.begin(), w.text.end(), ',') == 9);
      }
      const Line back = reread(w.text);
      FUZZ_CHECK(same_columns(back, put, 101));
    }
  }
  return 0;
}
