// Fuzz target: the disk's line reading, as the passes use it (read_line,
// read_view, read_view_from and rewind of a file opened through
// plat::disk()), on an arbitrary file.
//
// Every read is checked against the line rules applied to the whole file at
// once: the same status, and the same columns, padded with
// blanks to the width asked for. The file is placed behind filler lines so
// that the reader's 256 KiB buffer ends at a chosen point inside it, and
// lines, line ends and keys straddle the buffer's end.
//
// Input: 12 bytes of header, then the file.
//   bytes 0-1   where the buffer ends: 0 to 8191 bytes into the file
//   byte 2      odd: no filler (the file alone); bits 1-2: the length of
//               the filler lines
//   bytes 3-11  the reads, one byte each, taken in turn (see `operation`)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/file.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"

namespace {

constexpr std::size_t kBuffer = 256 * 1024;  // the reader's buffer
constexpr std::string_view kKeys[] = {"STEP", "$ELEMENT TYPE", "B", "$"};

std::string scratch_file;

// The file's lines by the line rules, without their line ends.
std::vector<std::string_view> lines_by_rule(std::string_view data) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t nl = data.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? data.size() : nl;
    std::size_t length = end - pos;
    if (length > 0 && data[end - 1] == '\r') --length;
    out.push_back(data.substr(pos, length));
    pos = nl == std::string_view::npos ? data.size() : nl + 1;
  }
  return out;
}

// Whether two texts agree in their first `width` columns, each cut there
// and padded with blanks.
bool same_padded(std::string_view a, std::string_view b, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char ca = i < a.size() ? a[i] : ' ';
    const char cb = i < b.size() ? b[i] : ' ';
    if (ca != cb) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string name = std::string(dir) + "/fuzz_line_reader.XXXXXX";
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  const int fd = mkstemp(path.data());
  if (fd < 0) fuzz::finding("no scratch file", __FILE__, __LINE__);
  close(fd);
  scratch_file = path.data();
  std::atexit([] { unlink(scratch_file.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t head[12] = {};
  std::memcpy(head, data, std::min<std::size_t>(size, sizeof head));
  const std::string_view body(
      reinterpret_cast<const char*>(data) + std::min(size, sizeof head),
      size > sizeof head ? size - sizeof head : 0);

  // Filler lines of 64 bytes, the last one shorter, up to where the
  // buffer's end is to fall inside the body.
  std::string content;
  if ((head[2] & 1) == 0) {
    const auto into = static_cast<std::size_t>((head[0] | head[1] << 8) % 8192);
    const std::size_t filler = kBuffer - std::min(into, kBuffer - 1);
    content.reserve(filler + body.size());
    // Lines of 64 bytes, of 1 KiB, or one line as long as the filler.
    const std::size_t kLengths[] = {64, 64, 1024, kBuffer};
    const std::size_t length = kLengths[(head[2] >> 1) % 4];
    while (content.size() + length <= filler) {
      content.append(length - 1, 'x').push_back('\n');
    }
    if (content.size() < filler) {
      content.append(filler - content.size() - 1, 'y').push_back('\n');
    }
  }
  content.append(body);
  {
    const int fd = open(scratch_file.c_str(), O_WRONLY | O_TRUNC);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t w = write(fd, content.data() + done, content.size() - done);
      FUZZ_CHECK(w > 0);
      done += static_cast<std::size_t>(w);
    }
    close(fd);
  }
  const std::vector<std::string_view> lines = lines_by_rule(content);

  std::unique_ptr<plat::InputFile> file;
  FUZZ_CHECK(plat::disk().open_input(scratch_file, file) == plat::kOk);
  std::size_t next = 0;  // the reference's next line
  int rewinds = 0;
  int ends = 0;
  char scratch[101];
  for (std::size_t step = 0; step < 100000 && ends < 3; ++step) {
    const uint8_t operation = head[3 + step % 9];
    std::size_t width = (operation & 0x10) != 0 ? 101 : 80;
    if ((operation & 0x20) != 0) width = 20;
    int status = 0;
    std::string_view got;       // the columns read
    std::string_view expected;  // the line by the rules, or blank
    int expected_status = plat::kOk;
    const std::span<char> buffer(scratch, width);
    switch (operation % 4) {
      case 0:  // read_line
        status = file->read_line(buffer);
        got = std::string_view(scratch, width);
        break;
      case 1:  // read_view
        status = file->read_view(buffer, got);
        FUZZ_CHECK(got.size() <= width);
        break;
      case 2: {  // read_view_from one of the keys
        const std::string_view key = kKeys[(operation >> 6) % 4];
        status = file->read_view_from(key, buffer, got);
        FUZZ_CHECK(got.size() <= width);
        expected_status = plat::kEndOfFile;
        while (next < lines.size()) {
          const std::string_view line = lines[next++];
          if (line.substr(0, std::min(width, line.size()))
                  .substr(0, key.size()) == key) {
            expected_status = plat::kOk;
            expected = line;
            break;
          }
        }
        FUZZ_CHECK(status == expected_status);
        if (status == plat::kOk) FUZZ_CHECK(same_padded(got, expected, width));
        if (status == plat::kEndOfFile) ++ends;
        continue;
      }
      default:  // rewind, once
        if (rewinds < 1) {
          ++rewinds;
          file->rewind();
          next = 0;
        }
        continue;
    }
    if (next < lines.size()) {
      expected = lines[next++];
    } else {
      expected_status = plat::kEndOfFile;
    }
    FUZZ_CHECK(status == expected_status);
    FUZZ_CHECK(same_padded(got, expected, width));
    if (status == plat::kEndOfFile) ++ends;
  }
  file->close();
  return 0;
}
