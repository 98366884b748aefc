// gen_model: writes a large model for measuring stratavis: a bulk-data deck
// (<base>.bdf) and its topology results file (<base>.DNS).
//
//   gen_model <base> <elements> <property cards> <cycles> <order> [seed]
//
// The deck: a head ending in "BEGIN BULK"; one GRID card per element; the
// property cards (PSHELL, PCOMP with two to six plies on continuation lines,
// PSOLID, PBAR, PBEAM, PROD), some in comma form; materials; the element
// cards of nine types (CQUAD4, CTRIA3, CQUADR, CHEXA, CPENTA, CTETRA, CBAR,
// CBEAM, CROD) in fixed form, in comma form, with continuation lines, and
// every 97th shell card in lower case with tabs; loads, constraints, some
// comment lines and "ENDDATA".
//
// The results file: <cycles> design cycles (STEP 1 .. <cycles>), each with
// one "$ELEMENT TYPE" group per designed element type; the bar, beam and rod
// elements are not designed and have no density. The densities run from
// 1.0 in the first cycle to each element's own final value in the last.
//
// <order> decides the element order:
//   ascending  each type holds one block of identifiers, so the results file
//              lists the identifiers in ascending order;
//   groups     the types are interleaved over the whole range of identifiers
//              and each group is ascending, so the groups' ranges interleave;
//   shuffled   as groups in the deck, but each group of the results file
//              in a random order;
//   repeated   as shuffled, and every 50th element of a group is listed a
//              second time, with the density 1.001 - d, in the next
//              designed group: the
//              element table then holds equal keys, whose order after
//              qv0433 decides which density an element card takes.
//
// The same arguments always give the same bytes: the random numbers come
// from a fixed generator seeded with <seed> (default 1), and every number is
// written with integer arithmetic.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file.h"
#include "platform/stop.h"

namespace {

// splitmix64: a small generator whose sequence is fixed for a seed.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number in 0..n-1 (n at least 1).
  uint64_t below(uint64_t n) { return next() % n; }

 private:
  uint64_t state_;
};

// A number of one element, the same wherever it is asked for.
uint64_t mix(uint64_t seed, uint64_t a, uint64_t b) {
  Random r(seed * 0x100000001B3ULL ^ (a << 20) ^ b);
  return r.next();
}

enum class Kind { kShell, kSolid, kBar, kBeam, kRod };

struct ElementType {
  const char* name;   // card name
  int32_t code;       // element type code of the results file
  const char* label;  // name behind the code on the group line
  Kind kind;
  int32_t share;  // identifiers per 100
  bool designed;  // listed in the results file
};

// The mix of element types, 100 in all.
constexpr ElementType kTypes[] = {
    {"CQUAD4", 33, "QUAD4", Kind::kShell, 38, true},
    {"CTRIA3", 74, "TRIA3", Kind::kShell, 18, true},
    {"CQUADR", 82, "QUADR", Kind::kShell, 4, true},
    {"CHEXA", 67, "HEXA", Kind::kSolid, 10, true},
    {"CPENTA", 68, "PENTA", Kind::kSolid, 5, true},
    {"CTETRA", 39, "TETRA", Kind::kSolid, 14, true},
    {"CBAR", 34, "BAR", Kind::kBar, 5, false},
    {"CBEAM", 2, "BEAM", Kind::kBeam, 3, false},
    {"CROD", 1, "ROD", Kind::kRod, 3, false},
};
constexpr int kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

// A line under construction: fields appended left to right.
class Line {
 public:
  void clear() { size_ = 0; }
  void text(std::string_view s) {
    std::memcpy(buf_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  // A line longer than the buffer is a fault of the generator: it stops
  // growing instead of writing past the buffer.
  void ch(char c) {
    if (size_ < sizeof buf_) buf_[size_++] = c;
  }
  // Text left-justified in w columns.
  void left(std::string_view s, std::size_t w) {
    text(s);
    pad_to(size_ + (w - s.size()));
  }
  // A whole number, as digits only.
  void num(int64_t v) {
    auto r = std::to_chars(buf_ + size_, buf_ + sizeof buf_, v);
    size_ = static_cast<std::size_t>(r.ptr - buf_);
  }
  // A whole number right-justified in w columns.
  void right(int64_t v, std::size_t w) {
    char d[24];
    auto r = std::to_chars(d, d + sizeof d, v);
    right_text(std::string_view(d, static_cast<std::size_t>(r.ptr - d)), w);
  }
  void right_text(std::string_view s, std::size_t w) {
    pad_to(size_ + (w - s.size()));
    text(s);
  }
  // value / 10^places as a decimal with that many places ("0.0250").
  static std::string_view decimal(int64_t value, int places, char* out) {
    std::size_t n = 0;
    if (value < 0) {
      out[n++] = '-';
      value = -value;
    }
    int64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    auto r = std::to_chars(out + n, out + 24, value / scale);
    n = static_cast<std::size_t>(r.ptr - out);
    out[n++] = '.';
    int64_t frac = value % scale;
    for (int i = places - 1; i >= 0; --i) {
      out[n + static_cast<std::size_t>(i)] = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    return std::string_view(out, n + static_cast<std::size_t>(places));
  }
  void right_decimal(int64_t value, int places, std::size_t w) {
    char d[32];
    right_text(decimal(value, places, d), w);
  }
  void pad_to(std::size_t column) {
    while (size_ < column) buf_[size_++] = ' ';
  }
  std::string_view view() const { return std::string_view(buf_, size_); }

 private:
  char buf_[256];
  std::size_t size_ = 0;
};

struct Model {
  int64_t elements = 0;
  int64_t properties = 0;
  int64_t cycles = 0;
  uint64_t seed = 1;
  enum class Order {
    kAscending,
    kGroups,
    kShuffled,
    kRepeated
  } order = Order::kAscending;
  // type_of[e - 1]: index into kTypes of element e.
  std::vector<uint8_t> type_of;
  // The elements of each type, in the order the deck lists them (ascending)
  // and in the order the results file lists them.
  std::vector<std::vector<int32_t>> members;
  std::vector<std::vector<int32_t>> listed;
  // Property identifiers per kind: first and count.
  int64_t first_pid[5] = {};
  int64_t pid_count[5] = {};
};

void assign_types(Model& m) {
  m.type_of.resize(static_cast<std::size_t>(m.elements));
  m.members.assign(kTypeCount, {});
  if (m.order == Model::Order::kAscending) {
    // Type t holds one block of identifiers, in the order of kTypes.
    int64_t start = 0;
    for (int t = 0; t < kTypeCount; ++t) {
      int64_t end = t + 1 == kTypeCount
                        ? m.elements
                        : start + m.elements * kTypes[t].share / 100;
      for (int64_t e = start; e < end; ++e) {
        m.type_of[static_cast<std::size_t>(e)] = static_cast<uint8_t>(t);
      }
      start = end;
    }
  } else {
    // A fixed pattern of 100 identifiers repeats over the whole range.
    uint8_t pattern[100];
    int k = 0;
    for (int t = 0; t < kTypeCount; ++t) {
      for (int s = 0; s < kTypes[t].share; ++s) {
        pattern[k++] = static_cast<uint8_t>(t);
      }
    }
    Random r(m.seed ^ 0xC0FFEEULL);
    for (int i = 99; i > 0; --i) {
      std::swap(pattern[i], pattern[r.below(static_cast<uint64_t>(i) + 1)]);
    }
    for (int64_t e = 0; e < m.elements; ++e) {
      m.type_of[static_cast<std::size_t>(e)] = pattern[e % 100];
    }
  }
  for (int64_t e = 0; e < m.elements; ++e) {
    m.members[m.type_of[static_cast<std::size_t>(e)]].push_back(
        static_cast<int32_t>(e + 1));
  }
  m.listed = m.members;
  if (m.order == Model::Order::kShuffled ||
      m.order == Model::Order::kRepeated) {
    Random r(m.seed ^ 0x5EEDULL);
    for (auto& ids : m.listed) {
      for (std::size_t i = ids.size(); i > 1; --i) {
        std::swap(ids[i - 1], ids[r.below(i)]);
      }
    }
  }
}

// Property identifiers 1..properties, in blocks by kind: shells 60 %,
// solids 25 %, bars, beams and rods 5 % each (at least one of each).
void assign_properties(Model& m) {
  const int64_t share[5] = {60, 25, 5, 5, 5};
  int64_t next = 1;
  for (int k = 0; k < 5; ++k) {
    int64_t n =
        k == 4 ? m.properties - (next - 1) : m.properties * share[k] / 100;
    if (n < 1) n = 1;
    m.first_pid[k] = next;
    m.pid_count[k] = n;
    next += n;
  }
}

// The property of element e: neighbouring identifiers share a property.
int64_t property_of(const Model& m, int64_t e) {
  const int k =
      static_cast<int>(kTypes[m.type_of[static_cast<std::size_t>(e - 1)]].kind);
  return m.first_pid[k] + (e - 1) * m.pid_count[k] / m.elements;
}

int64_t grid_of(const Model& m, int64_t e, int64_t corner) {
  return 1 + (e - 1 + corner * 7 + corner * corner) % m.elements;
}

// Final density of element e in ten-thousandths, 0.0010 .. 1.0000.
int64_t final_density(const Model& m, int64_t e) {
  return 10 +
         static_cast<int64_t>(mix(m.seed, static_cast<uint64_t>(e), 7) % 9991);
}

bool open(std::string_view name, std::unique_ptr<plat::OutputFile>& out) {
  int status = plat::disk().open_output(name, out);
  if (status == 0) return true;
  plat::standard_console().error_line("gen_model: cannot open " +
                                      std::string(name) + " (error " +
                                      std::to_string(status) + ")");
  return false;
}

void write_head(const Model& m, plat::OutputFile& out) {
  Line l;
  l.text("$ Generated model: ");
  l.num(m.elements);
  l.text(" elements, ");
  l.num(m.properties);
  l.text(" property cards, seed ");
  l.num(static_cast<int64_t>(m.seed));
  out.write_line(l.view());
  out.write_line("SOL 200");
  out.write_line("CEND");
  out.write_line("TITLE = GENERATED TOPOLOGY MODEL");
  out.write_line("SUBCASE 1");
  out.write_line("  LOAD = 10");
  out.write_line("  SPC = 1");
  out.write_line("BEGIN BULK");
}

void write_grids(const Model& m, plat::OutputFile& out) {
  out.write_line("$ Grid points");
  Line l;
  const int64_t width = 1000;
  for (int64_t g = 1; g <= m.elements; ++g) {
    l.clear();
    l.left("GRID", 8);
    l.right(g, 8);
    l.pad_to(24);
    l.right_decimal(((g - 1) % width) * 25, 3, 8);             // x
    l.right_decimal(((g - 1) / width % width) * 25, 3, 8);     // y
    l.right_decimal(((g - 1) / (width * width)) * 100, 3, 8);  // z
    out.write_line(l.view());
  }
}

void write_properties(const Model& m, plat::OutputFile& out) {
  out.write_line("$ Properties");
  Line l;
  Random r(m.seed ^ 0x9A0DULL);
  for (int k = 0; k < 5; ++k) {
    for (int64_t i = 0; i < m.pid_count[k]; ++i) {
      const int64_t pid = m.first_pid[k] + i;
      l.clear();
      switch (static_cast<Kind>(k)) {
        case Kind::kShell:
          if (i % 2 == 1) {
            // PCOMP with 2..6 plies, two plies per continuation line.
            const int64_t plies = 2 + static_cast<int64_t>(r.below(5));
            l.left("PCOMP", 8);
            l.right(pid, 8);
            l.pad_to(72);
            l.text("+P");
            l.num(pid);
            out.write_line(l.view());
            for (int64_t p = 0; p < plies; p += 2) {
              l.clear();
              l.text("+P");
              l.num(pid);
              l.pad_to(8);
              for (int64_t q = p; q < p + 2 && q < plies; ++q) {
                l.right(2, 8);
                l.right_decimal(125 + 25 * static_cast<int64_t>(r.below(8)), 5,
                                8);
                l.right_decimal((q * 45) % 180 * 10, 1, 8);
                l.right_text("YES", 8);
              }
              out.write_line(l.view());
            }
          } else if (i % 10 == 4) {
            l.text("PSHELL,");
            l.num(pid);
            l.text(",1,0.002,1,,1");
            out.write_line(l.view());
          } else {
            l.left("PSHELL", 8);
            l.right(pid, 8);
            l.right(1, 8);
            l.right_decimal(2 + static_cast<int64_t>(r.below(9)), 3, 8);
            l.right(1, 8);
            l.pad_to(48);
            l.right(1, 8);
            out.write_line(l.view());
          }
          break;
        case Kind::kSolid:
          l.left("PSOLID", 8);
          l.right(pid, 8);
          l.right(1, 8);
          out.write_line(l.view());
          break;
        case Kind::kBar:
          l.left("PBAR", 8);
          l.right(pid, 8);
          l.right(1, 8);
          l.right_text("1.0E-4", 8);
          l.right_text("1.0E-8", 8);
          l.right_text("1.0E-8", 8);
          out.write_line(l.view());
          break;
        case Kind::kBeam:
          l.left("PBEAM", 8);
          l.right(pid, 8);
          l.right(1, 8);
          l.right_text("2.0E-4", 8);
          l.right_text("3.0E-8", 8);
          l.right_text("3.0E-8", 8);
          out.write_line(l.view());
          break;
        case Kind::kRod:
          l.text("PROD,");
          l.num(pid);
          l.text(",1,1.0E-4");
          out.write_line(l.view());
          break;
      }
    }
  }
  out.write_line("$ Materials");
  out.write_line("MAT1           1 7.0E+10            0.33  2700.0");
  out.write_line("MAT8           2 1.4E+11 1.0E+10    0.30 5.0E+09  1600.0");
}

// One element card (and its continuation line, for some types).
void write_element(const Model& m, int t, int64_t e, plat::OutputFile& out,
                   Line& l) {
  const ElementType& type = kTypes[t];
  const int64_t pid = property_of(m, e);
  auto g = [&](int64_t corner) { return grid_of(m, e, corner); };
  l.clear();
  const bool loose = type.kind == Kind::kShell && e % 97 == 0;
  if (loose) {
    // Lower case, fields separated by tabs.
    for (const char* p = type.name; *p; ++p) {
      const char c = *p;
      l.ch(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    l.ch('\t');
    l.num(e);
    l.ch('\t');
    l.num(pid);
    const int corners = std::strcmp(type.name, "CTRIA3") == 0 ? 3 : 4;
    for (int c = 0; c < corners; ++c) {
      l.ch('\t');
      l.num(g(c));
    }
    out.write_line(l.view());
    return;
  }
  if (std::strcmp(type.name, "CTRIA3") == 0 ||
      std::strcmp(type.name, "CROD") == 0) {
    // Comma form.
    l.text(type.name);
    l.ch(',');
    l.num(e);
    l.ch(',');
    l.num(pid);
    const int corners = type.kind == Kind::kRod ? 2 : 3;
    for (int c = 0; c < corners; ++c) {
      l.ch(',');
      l.num(g(c));
    }
    out.write_line(l.view());
    return;
  }
  l.left(type.name, 8);
  l.right(e, 8);
  l.right(pid, 8);
  switch (type.kind) {
    case Kind::kShell:
      for (int c = 0; c < 4; ++c) l.right(g(c), 8);
      out.write_line(l.view());
      return;
    case Kind::kSolid:
      if (std::strcmp(type.name, "CHEXA") == 0) {
        for (int c = 0; c < 6; ++c) l.right(g(c), 8);
        l.text("+");
        out.write_line(l.view());
        l.clear();
        l.left("+", 8);
        l.right(g(6), 8);
        l.right(g(7), 8);
      } else {
        const int corners = std::strcmp(type.name, "CPENTA") == 0 ? 6 : 4;
        for (int c = 0; c < corners; ++c) l.right(g(c), 8);
      }
      out.write_line(l.view());
      return;
    case Kind::kBar:
      l.right(g(0), 8);
      l.right(g(1), 8);
      l.right_text("0.0", 8);
      l.right_text("0.0", 8);
      l.right_text("1.0", 8);
      out.write_line(l.view());
      return;
    case Kind::kBeam:
      l.right(g(0), 8);
      l.right(g(1), 8);
      l.right_text("0.0", 8);
      l.right_text("1.0", 8);
      l.right_text("0.0", 8);
      l.pad_to(72);
      l.text("+");
      out.write_line(l.view());
      l.clear();
      l.left("+", 8);
      l.pad_to(24);
      l.right(1, 8);
      out.write_line(l.view());
      return;
    case Kind::kRod:
      return;  // written in comma form above
  }
}

void write_elements(const Model& m, plat::OutputFile& out) {
  Line l;
  for (int t = 0; t < kTypeCount; ++t) {
    l.clear();
    l.text("$ ");
    l.text(kTypes[t].label);
    l.text(" elements");
    out.write_line(l.view());
    int64_t n = 0;
    for (int32_t e : m.members[static_cast<std::size_t>(t)]) {
      write_element(m, t, e, out, l);
      if (++n % 100000 == 0) out.write_line("$ ----------------------------");
    }
  }
}

void write_tail(const Model& m, plat::OutputFile& out) {
  out.write_line("$ Loads and constraints");
  Line l;
  for (int64_t g = 1; g <= m.elements; g += 1000) {
    l.clear();
    l.left("FORCE", 8);
    l.right(10, 8);
    l.right(g, 8);
    l.pad_to(32);
    l.right_text("100.0", 8);
    l.right_text("0.0", 8);
    l.right_text("0.0", 8);
    l.right_text("-1.0", 8);
    out.write_line(l.view());
  }
  out.write_line("SPC1           1  123456       1    THRU    1000");
  out.write_line("ENDDATA");
}

void write_results(const Model& m, plat::OutputFile& out) {
  Line l;
  for (int64_t c = 0; c < m.cycles; ++c) {
    l.clear();
    l.text("STEP");
    l.right(c + 1, 6);
    out.write_line(l.view());
    for (int t = 0; t < kTypeCount; ++t) {
      if (!kTypes[t].designed) continue;
      l.clear();
      l.text("$ELEMENT TYPE =");
      l.right(kTypes[t].code, 12);
      l.text("  ");
      l.text(kTypes[t].label);
      out.write_line(l.view());
      // The density of element e in cycle c; its mirror 1.001 - d for the
      // second listing of a repeated element.
      auto record = [&](int32_t e, bool mirror) {
        const int64_t last = final_density(m, e);
        int64_t d = m.cycles == 1 ? last
                                  : (10000 * (m.cycles - 1 - c) + last * c) /
                                        (m.cycles - 1);
        if (mirror) d = 10010 - d;
        l.clear();
        l.right(e, 8);
        l.ch(' ');
        char digits[32];
        l.text(Line::decimal(d, 4, digits));
        out.write_line(l.view());
      };
      for (int32_t e : m.listed[static_cast<std::size_t>(t)]) {
        record(e, false);
      }
      if (m.order == Model::Order::kRepeated) {
        // Every 50th element of the previous designed group, again.
        int p = t - 1;
        while (p >= 0 && !kTypes[p].designed) --p;
        if (p >= 0) {
          const auto& ids = m.listed[static_cast<std::size_t>(p)];
          for (std::size_t i = 0; i < ids.size(); i += 50) {
            record(ids[i], true);
          }
        }
      }
    }
    out.write_line("$");
  }
}

bool number(const char* s, int64_t lo, int64_t& value) {
  std::string_view v(s);
  auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  return r.ec == std::errc() && r.ptr == v.data() + v.size() && value >= lo;
}

void usage() {
  plat::standard_console().error_line(
      "usage: gen_model <base> <elements> <property cards> <cycles> "
      "ascending|groups|shuffled|repeated [seed]");
}

}  // namespace

int main(int argc, char** argv) {
  plat::ProcessConsole process(plat::standard_console(), "gen_model");
  Model m;
  int64_t seed = 1;
  if (argc < 6 || argc > 7 || !number(argv[2], 1, m.elements) ||
      m.elements > 99999999 || !number(argv[3], 5, m.properties) ||
      m.properties > 999999 || !number(argv[4], 1, m.cycles) ||
      m.cycles > 99999 || (argc == 7 && !number(argv[6], 0, seed))) {
    usage();
    return 2;
  }
  m.seed = static_cast<uint64_t>(seed);
  std::string_view order(argv[5]);
  if (order == "ascending") {
    m.order = Model::Order::kAscending;
  } else if (order == "groups") {
    m.order = Model::Order::kGroups;
  } else if (order == "shuffled") {
    m.order = Model::Order::kShuffled;
  } else if (order == "repeated") {
    m.order = Model::Order::kRepeated;
  } else {
    usage();
    return 2;
  }
  assign_types(m);
  assign_properties(m);

  const std::string base(argv[1]);
  std::unique_ptr<plat::OutputFile> deck;
  if (!open(base + ".bdf", deck)) return 1;
  write_head(m, *deck);
  write_grids(m, *deck);
  write_properties(m, *deck);
  write_elements(m, *deck);
  write_tail(m, *deck);
  deck->commit();

  std::unique_ptr<plat::OutputFile> results;
  if (!open(base + ".DNS", results)) return 1;
  write_results(m, *results);
  results->commit();
  return 0;
}
