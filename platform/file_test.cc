#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/table.h"
#include "platform/text.h"

namespace plat {
namespace {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/platform_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf " + path_).c_str()); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void put(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads every line of a file into texts of `width` columns, as trimmed
// strings with their statuses, the way the programs see them.
std::vector<std::string> lines_of(FileSystem& fs, const std::string& name,
                                  std::size_t width) {
  std::unique_ptr<InputFile> f;
  EXPECT_EQ(fs.open_input(name, f), kOk);
  std::vector<std::string> out;
  std::vector<char> line(width);
  for (;;) {
    int status = f->read_line(line);
    if (status == kEndOfFile) break;
    EXPECT_EQ(status, kOk);
    out.push_back(std::string(as_view(line)));
  }
  f->close();
  return out;
}

// The same lines read with read_view, blank-padded to `width` as the
// readers of a view see them.
std::vector<std::string> views_of(FileSystem& fs, const std::string& name,
                                  std::size_t width) {
  std::unique_ptr<InputFile> f;
  EXPECT_EQ(fs.open_input(name, f), kOk);
  std::vector<std::string> out;
  std::vector<char> scratch(width);
  for (;;) {
    std::string_view text;
    int status = f->read_view(scratch, text);
    if (status == kEndOfFile) break;
    EXPECT_EQ(status, kOk);
    EXPECT_LE(text.size(), width);
    std::string padded(text);
    padded.resize(width, ' ');
    out.push_back(padded);
  }
  f->close();
  return out;
}

// The lines that read_view_from(key) stops at, one search after another,
// blank-padded to `width`.
std::vector<std::string> found_of(FileSystem& fs, const std::string& name,
                                  std::size_t width, std::string_view key) {
  std::unique_ptr<InputFile> f;
  EXPECT_EQ(fs.open_input(name, f), kOk);
  std::vector<std::string> out;
  std::vector<char> scratch(width);
  for (;;) {
    std::string_view text;
    int status = f->read_view_from(key, scratch, text);
    if (status == kEndOfFile) break;
    EXPECT_EQ(status, kOk);
    std::string padded(text);
    padded.resize(width, ' ');
    out.push_back(padded);
  }
  f->close();
  return out;
}

// What read_view_from must find: the lines, read one by one, that begin
// with the key.
std::vector<std::string> starting_with(const std::vector<std::string>& lines,
                                       std::string_view key) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.compare(0, key.size(), key) == 0) out.push_back(l);
  }
  return out;
}

struct LineCase {
  const char* name;
  std::string content;
  std::size_t width;
  std::vector<std::string> lines;
};

std::vector<LineCase> line_cases() {
  return {
      {"empty file", "", 4, {}},
      {"lines padded", "ab\ncd\n", 4, {"ab  ", "cd  "}},
      {"last line without LF", "ab\ncd", 4, {"ab  ", "cd  "}},
      {"empty lines count", "\n\nx\n", 2, {"  ", "  ", "x "}},
      {"CR LF ends a line", "ab\r\ncd\r\n", 4, {"ab  ", "cd  "}},
      {"a lone CR at EOF ends it", "ab\r", 4, {"ab  "}},
      {"inner CR is a character", "a\rb\n", 4, {"a\rb "}},
      {"only one CR goes", "a\r\r\n", 4, {"a\r  "}},
      {"long line cut, rest skipped", "abcdefgh\nij\n", 3, {"abc", "ij "}},
      {"CR beyond the width", "abcd\r\n", 3, {"abc"}},
      {"CR at the width", "abc\r\n", 3, {"abc"}},
      {"NUL and high bytes kept",
       std::string("a\0\xff\n", 4),
       3,
       {std::string("a\0\xff", 3)}},
  };
}

TEST(Lines, DiskAndMemoryReadAlike) {
  TempDir dir;
  for (const LineCase& c : line_cases()) {
    put(dir.file("f"), c.content);
    EXPECT_EQ(lines_of(disk(), dir.file("f"), c.width), c.lines) << c.name;
    EXPECT_EQ(views_of(disk(), dir.file("f"), c.width), c.lines) << c.name;
    MemoryFileSystem mem;
    mem.contents["f"] = c.content;
    EXPECT_EQ(lines_of(mem, "f", c.width), c.lines) << c.name;
    EXPECT_EQ(views_of(mem, "f", c.width), c.lines) << c.name;
  }
}

// A memory file is read a line at a time: its n-th read is that of the
// n-th line (or of the end), and a failed read leaves the line unread.
TEST(Lines, AFailedReadGivesItsStatusAndLeavesTheLineUnread) {
  for (const int fail_at : {1, 2, 3}) {
    MemoryFileSystem mem;
    mem.contents["f"] = "one\ntwo\n";
    mem.read_failure["f"] = {fail_at, EIO};
    std::unique_ptr<InputFile> f;
    ASSERT_EQ(mem.open_input("f", f), kOk);
    std::vector<std::string> got;
    Text<4> line;
    for (int k = 0; k < 4; ++k) {
      const int status = f->read_line(line);
      got.push_back(std::to_string(status) + ":" + std::string(as_view(line)));
    }
    std::vector<std::string> want = {"0:one ", "0:two ", "-1:    ", "-1:    "};
    want.insert(want.begin() + fail_at - 1, std::to_string(EIO) + ":    ");
    want.pop_back();
    EXPECT_EQ(got, want) << fail_at;
    EXPECT_EQ(mem.reads["f"], 4) << fail_at;
  }
}

TEST(Lines, LinesAcrossTheBufferAndMegabyteLines) {
  TempDir dir;
  std::string big(3 * 1024 * 1024, 'x');
  std::string content =
      "a\n" + big + "\r\n" + std::string(300000, 'y') + "\nlast\r\n";
  put(dir.file("f"), content);
  auto lines = lines_of(disk(), dir.file("f"), 5);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "xxxxx");
  EXPECT_EQ(lines[2], "yyyyy");
  EXPECT_EQ(lines[3], "last ");
  // Many short lines crossing buffer boundaries at every offset.
  std::string many;
  for (int i = 0; i < 100000; ++i) many += std::to_string(i) + "\r\n";
  put(dir.file("g"), many);
  auto g = lines_of(disk(), dir.file("g"), 6);
  EXPECT_EQ(views_of(disk(), dir.file("f"), 5), lines);
  EXPECT_EQ(views_of(disk(), dir.file("g"), 6), g);
  ASSERT_EQ(g.size(), 100000u);
  for (int i = 0; i < 100000; i += 997) {
    std::string want = std::to_string(i);
    want.resize(6, ' ');
    EXPECT_EQ(g[static_cast<std::size_t>(i)], want);
  }
}

// Lines of every length up to past the 64-byte steps of the line-end
// search and its hand-over to the library search, of bytes next to LF and
// CR in their bits, read by read_view and read_line in random turns: each
// gives the line that splitting the bytes at every LF gives.
TEST(Lines, RandomLinesReadInTurnsByViewAndLine) {
  std::mt19937 rng(64);
  const std::string bytes = std::string("ab \t\r\x0b\x8a\x8d\0,\xff", 11);
  std::string content;
  std::vector<std::string> want;
  constexpr std::size_t kWidth = 101;
  while (content.size() < 700000) {
    const std::size_t length =
        rng() % 4 == 0 ? rng() % 400 : rng() % 90;  // 256: four steps
    std::string line;
    for (std::size_t i = 0; i < length; ++i)
      line += bytes[rng() % bytes.size()];
    content += line + "\n";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(kWidth, ' ');
    want.push_back(line);
  }
  content += "no line end";
  want.push_back(std::string("no line end").append(kWidth - 11, ' '));
  TempDir dir;
  put(dir.file("f"), content);
  MemoryFileSystem mem;
  mem.contents["f"] = content;
  for (const bool on_disk : {true, false}) {
    std::unique_ptr<InputFile> f;
    ASSERT_EQ(
        on_disk ? disk().open_input(dir.file("f"), f) : mem.open_input("f", f),
        kOk);
    std::vector<char> line(kWidth);
    for (std::size_t i = 0; i <= want.size(); ++i) {
      int status;
      std::string got;
      if (rng() % 3 == 0) {
        status = f->read_line(line);
        got.assign(line.begin(), line.end());
      } else {
        std::string_view text;
        status = f->read_view(line, text);
        got = std::string(text);
        got.resize(kWidth, ' ');
      }
      if (i == want.size()) {
        EXPECT_EQ(status, kEndOfFile);
        break;
      }
      ASSERT_EQ(status, kOk) << i;
      ASSERT_EQ(got, want[i]) << "line " << i << " on disk " << on_disk;
    }
    f->close();
  }
}

// read_view_from stops at exactly the lines that begin with the key, in a
// file whose lines cross the buffer at every offset, with the key's first
// letter inside lines, lines of the key alone or cut short, CR LF ends,
// long lines and a last line without a line end; on disk and in memory
// alike.
TEST(Lines, ReadViewFromFindsTheLinesThatBeginWithTheKey) {
  TempDir dir;
  std::string content;
  for (int i = 0; i < 60000; ++i) {
    switch (i % 7) {
      case 0:
        content += "STEP" + std::to_string(i) + "\n";
        break;
      case 1:
        content += "  " + std::to_string(i) + " SS 0.5\r\n";
        break;
      case 2:
        content += "STE\n";
        break;
      case 3:
        content += "S\n";
        break;
      case 4:
        content += "STEP\r\n";
        break;
      case 5:
        content += "xSTEP " +
                   std::string(static_cast<std::size_t>(i % 300), 'S') + "\n";
        break;
      default:
        content += "\n";
        break;
    }
  }
  content += std::string(700000, 'S') + "\nSTEPlast";
  put(dir.file("f"), content);
  MemoryFileSystem mem;
  mem.contents["f"] = content;
  const std::vector<std::string> want =
      starting_with(lines_of(disk(), dir.file("f"), 12), "STEP");
  ASSERT_EQ(want.size(), 17144u);  // cases 0 and 4, and the last line
  EXPECT_EQ(want.back(), "STEPlast    ");
  EXPECT_EQ(found_of(disk(), dir.file("f"), 12, "STEP"), want);
  EXPECT_EQ(found_of(mem, "f", 12, "STEP"), want);
  EXPECT_EQ(found_of(disk(), dir.file("f"), 12, "S"),
            starting_with(lines_of(disk(), dir.file("f"), 12), "S"));
}

TEST(Files, RewindReadsAgainFromTheStart) {
  TempDir dir;
  put(dir.file("f"), "one\ntwo\n");
  std::unique_ptr<InputFile> f;
  ASSERT_EQ(disk().open_input(dir.file("f"), f), kOk);
  Text<3> line;
  ASSERT_EQ(f->read_line(line), kOk);
  ASSERT_EQ(f->read_line(line), kOk);
  ASSERT_EQ(f->read_line(line), kEndOfFile);
  f->rewind();
  ASSERT_EQ(f->read_line(line), kOk);
  EXPECT_EQ(as_view(line), "one");
  f->close();
}

TEST(Files, OpenFailuresGiveTheSystemsErrorNumber) {
  TempDir dir;
  std::unique_ptr<InputFile> in;
  std::unique_ptr<OutputFile> out;
  EXPECT_EQ(disk().open_input(dir.file("missing"), in), ENOENT);
  EXPECT_EQ(disk().open_input(dir.path(), in), EISDIR);
  EXPECT_EQ(disk().open_output(dir.path(), out), EISDIR);
  EXPECT_EQ(disk().open_output(dir.file("no/such/dir"), out), ENOENT);
  EXPECT_EQ(disk().open_input(std::string("a\0b", 3), in), EINVAL);
  bool found = true;
  EXPECT_EQ(disk().exists(dir.file("missing"), found), kOk);
  EXPECT_FALSE(found);
  EXPECT_EQ(disk().exists(dir.path(), found), kOk);
  EXPECT_TRUE(found);
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    v.push_back(e.path().filename().string());
  }
  std::sort(v.begin(), v.end());
  return v;
}

mode_t permission_bits(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(Files, OutputReplacesTheFileWholeAtTheCommit) {
  TempDir dir;
  const std::string name = dir.file("deck");
  const std::string old = "old content that is longer\nand more\n";
  put(name, old);
  {
    // Given up without a commit: the name keeps its content, and the new
    // file beside it, there while it was open, is gone.
    std::unique_ptr<OutputFile> out;
    ASSERT_EQ(disk().open_output(name, out), kOk);
    out->write_line("new");
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
  }
  EXPECT_EQ(get(name), old);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck"});
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(disk().open_output(name, out), kOk);
  out->write_line("new");
  out->write_line(std::string(300000, 'z'));  // larger than the buffer
  out->write_line("end");
  EXPECT_EQ(get(name), old);
  out->commit();
  EXPECT_EQ(get(name), "new\n" + std::string(300000, 'z') + "\nend\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck"});
  // A missing file appears only at the commit, empty when no line was
  // written.
  ASSERT_EQ(disk().open_output(dir.file("fresh"), out), kOk);
  bool found = true;
  EXPECT_EQ(disk().exists(dir.file("fresh"), found), kOk);
  EXPECT_FALSE(found);
  out->commit();
  EXPECT_EQ(get(dir.file("fresh")), "");
}

TEST(Files, ReplacingFollowsLinksAndKeepsPermissionBits) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("data").c_str(), 0777), 0);
  const std::string target = dir.file("data/deck");
  put(target, "old\n");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(::symlink("data/deck", dir.file("link").c_str()), 0);
  ASSERT_EQ(::link(target.c_str(), dir.file("hard").c_str()), 0);
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(disk().open_output(dir.file("link"), out), kOk);
  out->write_line("new");
  out->commit();
  // The link still points to the file, which has the new content and the
  // old permission bits; the other hard link keeps the old file.
  struct stat st;
  ASSERT_EQ(::lstat(dir.file("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(get(target), "new\n");
  EXPECT_EQ(permission_bits(target), 0640u);
  EXPECT_EQ(get(dir.file("hard")), "old\n");
  EXPECT_EQ(names_in(dir.file("data")), std::vector<std::string>{"deck"});
  // A new file gets the usual bits: 0666 less the umask.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_EQ(disk().open_output(dir.file("fresh"), out), kOk);
  out->commit();
  EXPECT_EQ(permission_bits(dir.file("fresh")), 0666u & ~mask);
  // A link to a file not there yet makes that file.
  ASSERT_EQ(::symlink("data/later", dir.file("dangling").c_str()), 0);
  ASSERT_EQ(disk().open_output(dir.file("dangling"), out), kOk);
  out->write_line("made");
  out->commit();
  EXPECT_EQ(get(dir.file("data/later")), "made\n");
}

TEST(Files, SameFileAndRemove) {
  TempDir dir;
  put(dir.file("a"), "a\n");
  put(dir.file("b"), "a\n");
  ASSERT_EQ(::symlink("a", dir.file("soft").c_str()), 0);
  ASSERT_EQ(::link(dir.file("a").c_str(), dir.file("hard").c_str()), 0);
  const struct {
    const char* x;
    const char* y;
    bool same;
  } cases[] = {{"a", "a", true},
               {"a", "soft", true},
               {"hard", "soft", true},
               {"a", "b", false},
               {"missing", "missing", false},
               {"a", "missing", false}};
  for (const auto& c : cases) {
    bool same = !c.same;
    EXPECT_EQ(disk().same_file(dir.file(c.x), dir.file(c.y), same), kOk);
    EXPECT_EQ(same, c.same) << c.x << " " << c.y;
  }
  EXPECT_EQ(disk().remove(dir.file("b")), kOk);
  EXPECT_EQ(disk().remove(dir.file("b")), kOk);  // absent is no failure
  EXPECT_EQ(disk().remove(dir.file("no/such")), kOk);
  EXPECT_EQ(disk().remove(dir.path()), EISDIR);
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"a", "hard", "soft"}));
  // Through a link: the file it points to goes, the link stays.
  EXPECT_EQ(disk().remove(dir.file("soft")), kOk);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"hard", "soft"}));
  // A device is left alone.
  EXPECT_EQ(disk().remove("/dev/null"), kOk);
  bool found = false;
  EXPECT_EQ(disk().exists("/dev/null", found), kOk);
  EXPECT_TRUE(found);
}

TEST(Files, MemoryOutputLikeDisk) {
  MemoryFileSystem mem;
  mem.contents["deck"] = "old\nold\n";
  mem.links["link"] = "deck";
  std::unique_ptr<OutputFile> out;
  ASSERT_EQ(mem.open_output("link", out), kOk);
  out->write_line("new");
  // The lines are in a file of their own until the commit.
  EXPECT_EQ(mem.contents["deck"], "old\nold\n");
  EXPECT_EQ(mem.written("link"), "new\n");
  EXPECT_EQ(mem.contents.size(), 2u);
  out->commit();
  EXPECT_EQ(
      mem.contents,
      (std::map<std::string, std::string, std::less<>>{{"deck", "new\n"}}));
  ASSERT_EQ(mem.open_output("deck", out), kOk);
  out->write_line("dropped");
  out.reset();
  EXPECT_EQ(mem.contents.size(), 1u);
  EXPECT_EQ(mem.contents["deck"], "new\n");
  bool same = false;
  EXPECT_EQ(mem.same_file("link", "deck", same), kOk);
  EXPECT_TRUE(same);
  EXPECT_EQ(mem.same_file("link", "other", same), kOk);
  EXPECT_FALSE(same);
  EXPECT_EQ(mem.remove("deck"), kOk);
  EXPECT_EQ(mem.remove("deck"), kOk);
  EXPECT_TRUE(mem.contents.empty());
}

// An injected failure of a write or of the commit ends the run with the
// report and leaves the earlier content byte-identical, with no new file.
TEST(Stops, InjectedFailuresLeaveTheEarlierContent) {
  for (const bool at_commit : {false, true}) {
    MemoryFileSystem mem;
    MemoryConsole con;
    ProcessConsole process(con, "prog", throw_stopped);
    mem.contents["deck"] = "old\n";
    if (at_commit) {
      mem.close_failure["deck"] = EIO;
    } else {
      mem.write_failure["deck"] = {2, ENOSPC};
    }
    std::unique_ptr<OutputFile> out;
    ASSERT_EQ(mem.open_output("deck", out), kOk);
    try {
      out->write_line("one");
      out->write_line("two");
      out->commit();
      FAIL() << "no stop";
    } catch (const Stopped& s) {
      EXPECT_EQ(s.status, kFailureExitStatus);
    }
    EXPECT_EQ(con.errors, at_commit
                              ? "prog: cannot close deck: Input/output error\n"
                              : "prog: cannot write deck: No space left on "
                                "device\n");
    EXPECT_EQ(
        mem.contents,
        (std::map<std::string, std::string, std::less<>>{{"deck", "old\n"}}));
  }
}

// The ends of a process on the disk: each leaves the earlier file as it
// was and no new file beside it.
class ProcessEnds : public ::testing::Test {
 protected:
  void SetUp() override { put(name_, "old\n"); }
  void expect_untouched() {
    EXPECT_EQ(get(name_), "old\n");
    EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"deck"});
  }
  // Opens the deck and writes a few lines into its new file.
  void open_and_write() {
    if (disk().open_output(name_, out_) != kOk) std::_Exit(9);
    for (int i = 0; i < 1000; ++i) out_->write_line("new line");
  }
  TempDir dir_;
  const std::string name_ = dir_.file("deck");
  std::unique_ptr<OutputFile> out_;
};

TEST_F(ProcessEnds, OrderlyStopEndsWithTheStatusGiven) {
  EXPECT_EXIT(
      {
        open_and_write();
        orderly_stop(kExitMessage);
      },
      ::testing::ExitedWithCode(kExitMessage), "");
  expect_untouched();
}

TEST_F(ProcessEnds, SignalsRemoveTheNewFile) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          install_signal_cleanup();
          open_and_write();
          ::raise(signal_number);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(signal_number), "")
        << signal_number;
    expect_untouched();
  }
}

TEST_F(ProcessEnds, FileSizeLimitIsReportedLikeAFullDisk) {
  EXPECT_EXIT(
      {
        ProcessConsole process(standard_console(), "prog");
        install_signal_cleanup();
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        open_and_write();
        out_->commit();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(kFailureExitStatus),
      "prog: cannot write .*deck: File too large");
  expect_untouched();
}

TEST_F(ProcessEnds, MemoryThatCannotBeHadIsReported) {
  EXPECT_EXIT(
      {
        ProcessConsole process(standard_console(), "prog");
        open_and_write();
        run_entry([]() -> int { throw std::bad_alloc(); });
      },
      ::testing::ExitedWithCode(kFailureExitStatus),
      "prog: out of memory: cannot obtain working memory");
  expect_untouched();
}

TEST(Stops, FailedWriteReportsTheFileAndTheReason) {
  // /dev/full, a device written directly, fails every write with ENOSPC.
  EXPECT_EXIT(
      {
        ProcessConsole process(standard_console(), "prog");
        std::unique_ptr<OutputFile> out;
        if (disk().open_output("/dev/full", out) != kOk) std::_Exit(9);
        out->write_line("x");
        out->commit();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(kFailureExitStatus),
      "prog: cannot write /dev/full: No space left on device");
}

TEST(Memory, ObtainTableAndInjectedFailure) {
  std::vector<int32_t> t;
  EXPECT_EQ(obtain_table(t, 0), 0);
  EXPECT_EQ(obtain_table(t, 12), 0);
  EXPECT_EQ(t, std::vector<int32_t>(12, 0));
  fail_obtain_at(2);
  EXPECT_EQ(obtain_table(t, 3), 0);
  EXPECT_EQ(obtain_table(t, 3), ENOMEM);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(obtain_table(t, 3), 0);
  EXPECT_EQ(obtain_table(t, std::size_t{1} << 62), ENOMEM);
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// A program started with standard error closed: the first file it opens
// must not take descriptor 2, or messages would be written into that file.
TEST(Stops, ClosedStandardErrorIsNotTakenByAFile) {
  EXPECT_EXIT(
      {
        ::close(2);
        guard_standard_streams();
        char name[] = "/tmp/platform_guard_XXXXXX";
        int fd = mkstemp(name);
        std::_Exit(fd == 2 ? 1 : (::unlink(name), 0));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plat
