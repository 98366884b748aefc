// What the fuzz targets share: a check that ends the run with a finding,
// an output file that keeps its lines in memory, an input file over a
// string, and the splitting of one fuzz input into parts.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/line_reader.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"

namespace fuzz {

// A property that does not hold is a finding: report it and abort, so that
// libFuzzer keeps the input.
[[noreturn]] inline void finding(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz finding: %s (%s:%d)\n", what, file, line);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::fuzz::finding(#condition, __FILE__, __LINE__))

// An output file whose lines stay in memory. It does not register itself:
// the end of the program has nothing of it to write out.
class CaptureOutput : public plat::OutputFile {
 public:
  std::vector<std::string> lines;
  void write_line(std::string_view text) override { lines.emplace_back(text); }
  void commit() override {}
  void discard() override {}
};

// An input file over a string, read by the platform's line reader a line
// at a time. The `fail_at`-th read (counted over rewinds, from 1; 0 never)
// fails with EIO.
class StringInput : public plat::InputFile {
 public:
  explicit StringInput(std::string_view data, int fail_at = 0)
      : StringInput(std::make_unique<plat::FailingSource>(
            std::make_unique<plat::StringSource>(std::string(data)), fail_at,
            EIO)) {}
  // Reads of the string so far.
  int reads() const { return source_->reads(); }

 private:
  explicit StringInput(std::unique_ptr<plat::FailingSource> source)
      : StringInput(source.get(), std::move(source)) {}
  StringInput(plat::FailingSource* source,
              std::unique_ptr<plat::FailingSource> owned)
      : plat::InputFile(std::move(owned), "string"), source_(source) {}
  const plat::FailingSource* source_;
};

// The reference models' own line rules, apart from the platform's: takes
// the next line of `data` from `pos` into `line` (without its line end and
// one CR before it, cut or padded with blanks). Returns 0, or -1 when `pos`
// is at the end of `data`.
inline int take_line(std::string_view data, std::size_t& pos,
                     std::span<char> line) {
  for (char& c : line) c = ' ';
  if (pos >= data.size()) return plat::kEndOfFile;
  const std::size_t nl = data.find('\n', pos);
  const std::size_t end = nl == std::string_view::npos ? data.size() : nl;
  std::size_t length = end - pos;
  if (length > 0 && data[end - 1] == '\r') --length;
  const std::size_t take = length < line.size() ? length : line.size();
  for (std::size_t i = 0; i < take; ++i) line[i] = data[pos + i];
  pos = nl == std::string_view::npos ? data.size() : nl + 1;
  return plat::kOk;
}

// Splits `data` at the first `parts` - 1 occurrences of `separator`; the
// last part takes the rest. Missing parts are empty.
inline std::vector<std::string_view> split(std::string_view data,
                                           std::string_view separator,
                                           std::size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    std::size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    out.push_back(data.substr(0, at));
    data.remove_prefix(at + separator.size());
  }
  out.push_back(data);
  while (out.size() < parts) out.emplace_back();
  return out;
}

// The lines of a text, each without its line end (LF, or CR LF).
inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t len = end - pos;
    if (len > 0 && text[end - 1] == '\r') --len;
    out.emplace_back(text.substr(pos, len));
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  return out;
}

// Files on the disk, for the targets that run a program through plat::disk()
// too. The target works in a scratch folder of its own (enter_scratch_dir).
// The folder goes at the end of the process when it is empty again.
inline void enter_scratch_dir(const char* prefix) {
  static std::string folder;
  std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (mkdtemp(path.data()) == nullptr || chdir(path.data()) != 0) {
    finding("no scratch folder", __FILE__, __LINE__);
  }
  folder = path.data();
  std::atexit([] { ::rmdir(folder.c_str()); });
}

inline void write_file(const std::string& name, std::string_view content) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) finding("cannot write a scratch file", __FILE__, __LINE__);
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
    if (w <= 0) finding("cannot write a scratch file", __FILE__, __LINE__);
    done += static_cast<std::size_t>(w);
  }
  ::close(fd);
}

// The content of a file, or false when it cannot be read.
inline bool read_file(const std::string& name, std::string& content) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return false;
  content.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

inline bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace fuzz

#endif  // FUZZ_FUZZ_SUPPORT_H_
