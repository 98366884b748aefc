// The disk behind FileSystem: buffered line reading and writing over file
// descriptors, so a pass over a file costs one system call per buffer, not
// per line.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/line_reader.h"
#include "platform/process.h"
#include "platform/status.h"

namespace plat {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// A name with a NUL byte inside cannot be handed to the operating system
// without naming a different file; such a name is refused.
bool usable_name(std::string_view name) {
  return name.find('\0') == std::string_view::npos;
}

class DiskInput final : public InputFile {
 public:
  DiskInput(int fd, std::string_view name) : reader_(fd), name_(name) {
    show_window();
  }
  ~DiskInput() override {
    if (reader_.fd() >= 0) ::close(reader_.fd());
  }

  int read_line(std::span<char> line) override {
    take_back_window();
    const int status = reader_.read_line(line);
    show_window();
    return status;
  }

  int read_view_from(std::string_view key, std::span<char> scratch,
                     std::string_view& text) override {
    take_back_window();
    const int status = reader_.read_view_from(key, scratch, text);
    show_window();
    return status;
  }

  void rewind() override {
    if (::lseek(reader_.fd(), 0, SEEK_SET) < 0) {
      fail_io("rewind", name_, errno);
    }
    reader_.reset();
    show_window();
  }

  void close() override {
    int fd = reader_.fd();
    reader_.release();
    reader_.reset();
    show_window();
    if (::close(fd) != 0) fail_io("close", name_, errno);
  }

 protected:
  int read_view_slow(std::span<char> scratch, std::string_view& text) override {
    take_back_window();
    const int status = reader_.read_view(scratch, text);
    show_window();
    return status;
  }

 private:
  // The reader's unread bytes are the window of read_view.
  void show_window() {
    window_begin_ = reader_.unread_begin();
    window_end_ = reader_.unread_end();
  }
  // What read_view took from the window counts as read by the reader.
  void take_back_window() { reader_.consume_to(window_begin_); }

  LineReader reader_;
  std::string name_;
};

class DiskOutput : public OutputFile {
 public:
  DiskOutput(int fd, std::string_view name, bool regular)
      : fd_(fd),
        name_(name),
        regular_(regular),
        buffer_(new char[kBufferSize]) {
    register_output(this);
  }
  // A file given up without close() still keeps every line written.
  ~DiskOutput() override {
    unregister_output(this);
    if (fd_ >= 0) {
      flush();
      ::close(fd_);
    }
  }

  void write_line(std::string_view text) override {
    if (!written_) {
      written_ = true;
      // The old content goes with the first line, not at the opening.
      if (regular_ && ::ftruncate(fd_, 0) != 0) {
        fail_io("write", name_, errno);
      }
    }
    if (used_ + text.size() + 1 > kBufferSize) {
      flush();
      if (text.size() + 1 > kBufferSize) {
        write_all(text.data(), text.size());
        write_all("\n", 1);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    buffer_[used_++] = '\n';
  }

  void flush() override {
    std::size_t n = used_;
    used_ = 0;
    write_all(buffer_.get(), n);
  }

  void close() override {
    flush();
    unregister_output(this);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail_io("close", name_, errno);
  }

 private:
  void write_all(const char* data, std::size_t n) {
    while (n > 0) {
      ssize_t w = ::write(fd_, data, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        fail_io("write", name_, errno);
      }
      if (w == 0) fail_io("write", name_, ENOSPC);
      data += w;
      n -= static_cast<std::size_t>(w);
    }
  }

  int fd_;
  std::string name_;
  bool regular_;
  bool written_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

class Disk : public FileSystem {
 public:
  int open_input(std::string_view name,
                 std::unique_ptr<InputFile>& file) override {
    if (!usable_name(name)) return EINVAL;
    std::string path(name);
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int e = errno;
      ::close(fd);
      return e;
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return EISDIR;
    }
    file = std::make_unique<DiskInput>(fd, name);
    return kOk;
  }

  int open_output(std::string_view name,
                  std::unique_ptr<OutputFile>& file) override {
    if (!usable_name(name)) return EINVAL;
    std::string path(name);
    int fd;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int e = errno;
      ::close(fd);
      return e;
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return EISDIR;
    }
    file = std::make_unique<DiskOutput>(fd, name, S_ISREG(st.st_mode));
    return kOk;
  }

  int exists(std::string_view name, bool& found) override {
    if (!usable_name(name)) return EINVAL;
    std::string path(name);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      found = true;
      return kOk;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
      found = false;
      return kOk;
    }
    return errno;
  }
};

FileSystem* current = nullptr;

}  // namespace

FileSystem& disk() {
  static Disk d;
  return d;
}

FileSystem& files() { return current ? *current : disk(); }

void set_files(FileSystem* fs) { current = fs; }

}  // namespace plat
