// The disk behind FileSystem: buffered line reading and writing over file
// descriptors, so a pass over a file costs one system call per buffer, not
// per line.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>

#include "platform/failure.h"
#include "platform/line_reader.h"
#include "platform/status.h"

namespace plat {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// Bytes of a new file after which the system is asked to start putting
// them on the disk, so that the sync before the rename finds little left to
// write: the disk works while the passes go on.
constexpr off_t kWriteBackStep = 8 * 1024 * 1024;

// A name with a NUL byte inside cannot be handed to the operating system
// without naming a different file; such a name is refused.
bool usable_name(std::string_view name) {
  return name.find('\0') == std::string_view::npos;
}

// Opens `path`, retrying when a signal interrupts the call, and refuses a
// directory. Returns 0 with `fd` set, or the error number.
int robust_open(const std::string& path, int flags, int& fd) {
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    fd = -1;
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return EISDIR;
  }
  return kOk;
}

// The folder part of a path, with its last "/" ("" for a name without one).
std::string_view folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view()
                                         : path.substr(0, slash + 1);
}

// The file that `name` stands for once every symbolic link is followed:
// the file whose content is replaced and beside which the new file goes.
// A link to a file that does not exist yet stands for that file. Returns
// 0 or the error number (ELOOP for a ring of links).
int follow_links(std::string_view name, std::string& target) {
  target.assign(name);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return kOk;  // the open reports a path that cannot be used
    }
    std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
      if (n < 0) return errno;
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    if (!link.empty() && link[0] == '/') {
      target = link;
    } else {
      target = std::string(folder_of(target)) + link;
    }
  }
  return ELOOP;
}

// Creates a new file beside `target` under a name of its own: hidden,
// after the target's name, with a random suffix, created exclusively, so
// that two runs at once never share one. Returns 0 with `fd` and `path`
// set, or the error number.
int create_new_file(const std::string& target, int& fd, std::string& path) {
  const std::string_view folder = folder_of(target);
  // The target's own name, shortened so that the new name stays within
  // the length a folder entry allows.
  const std::string_view own =
      std::string_view(target).substr(folder.size()).substr(0, 100);
  static std::mt19937_64 random(std::random_device{}() ^
                                (static_cast<uint64_t>(::getpid()) << 32));
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    path.assign(folder);
    path.append(".").append(own).append(".new-");
    uint64_t r = random();
    for (int k = 0; k < 10; ++k, r /= 36) path.push_back(kDigits[r % 36]);
    const int status = robust_open(path, O_WRONLY | O_CREAT | O_EXCL, fd);
    if (status != EEXIST) return status;
  }
  return EEXIST;
}

class DiskOutput final : public OutputFile {
 public:
  // `new_file` is empty when the lines go straight into `target` (a name
  // that is not a regular file).
  DiskOutput(int fd, std::string_view name, std::string target,
             std::string new_file)
      : fd_(fd),
        name_(name),
        target_(std::move(target)),
        new_file_(std::move(new_file)),
        buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    register_output(this, new_file_.empty() ? nullptr : new_file_.c_str());
  }
  ~DiskOutput() override { discard(); }

  void write_line(std::string_view text) override {
    if (used_ + text.size() + 1 > kBufferSize) {
      write_buffer();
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

  void commit() override {
    write_buffer();
    // A file system that cannot sync a file (EINVAL) has nothing to wait
    // for.
    if (!new_file_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) {
      fail("write", errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("close", errno);
    if (!new_file_.empty() &&
        ::rename(new_file_.c_str(), target_.c_str()) != 0) {
      fail("replace", errno);
    }
    // Out of the signal handlers' reach before the path goes.
    unregister_output(this);
    new_file_.clear();
  }

  void discard() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (!new_file_.empty()) ::unlink(new_file_.c_str());
    unregister_output(this);
    new_file_.clear();
  }

 private:
  // Removes the new file, then reports the failure and ends the process.
  [[noreturn]] void fail(std::string_view action, int error) {
    discard();
    fail_io(action, name_, error);
  }

  void write_buffer() {
    const std::size_t n = used_;
    used_ = 0;
    write_all(buffer_.get(), n);
  }

  // Starts the write-back of each whole step of the new file written, and
  // waits for nothing. Its failures need no report here: the sync before
  // the rename checks every byte.
  void start_write_back() {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    if (new_file_.empty()) return;
    while (written_ - started_ >= kWriteBackStep) {
      ::sync_file_range(fd_, started_, kWriteBackStep, SYNC_FILE_RANGE_WRITE);
      started_ += kWriteBackStep;
    }
#endif
  }

  void write_all(const char* data, std::size_t n) {
    while (n > 0) {
      ssize_t w = ::write(fd_, data, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        fail("write", errno);
      }
      if (w == 0) fail("write", ENOSPC);
      data += w;
      n -= static_cast<std::size_t>(w);
      written_ += w;
    }
    start_write_back();
  }

  int fd_;
  std::string name_;      // as the program names it, for the reports
  std::string target_;    // the file replaced, links followed
  std::string new_file_;  // the new file while it is there
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  off_t written_ = 0;  // bytes written into the file
  off_t started_ = 0;  // bytes whose write-back has been started
};

class Disk : public FileSystem {
 public:
  int open_input(std::string_view name,
                 std::unique_ptr<InputFile>& file) override {
    if (!usable_name(name)) return EINVAL;
    int fd;
    const int status = robust_open(std::string(name), O_RDONLY, fd);
    if (status != kOk) return status;
    file = std::make_unique<InputFile>(std::make_unique<DescriptorSource>(fd),
                                       name);
    return kOk;
  }

  int open_output(std::string_view name,
                  std::unique_ptr<OutputFile>& file) override {
    if (!usable_name(name)) return EINVAL;
    const std::string path(name);
    struct stat st;
    const bool existing = ::stat(path.c_str(), &st) == 0;
    if (existing && S_ISDIR(st.st_mode)) return EISDIR;
    int fd;
    if (existing && !S_ISREG(st.st_mode)) {
      // A device or a FIFO cannot be replaced; the lines go straight in.
      const int status = robust_open(path, O_WRONLY, fd);
      if (status != kOk) return status;
      try {
        file = std::make_unique<DiskOutput>(fd, name, path, std::string());
      } catch (const std::bad_alloc&) {
        ::close(fd);
        throw;
      }
      return kOk;
    }
    std::string target;
    int status = follow_links(name, target);
    if (status != kOk) return status;
    std::string new_file;
    status = create_new_file(target, fd, new_file);
    if (status != kOk) return status;
    if (existing && ::fchmod(fd, st.st_mode & 07777) != 0) {
      status = errno;
      ::close(fd);
      ::unlink(new_file.c_str());
      return status;
    }
    try {
      file = std::make_unique<DiskOutput>(fd, name, target, new_file);
    } catch (const std::bad_alloc&) {
      // No memory for the file's buffer: the new file must not stay behind
      // unregistered, where no end of the run would remove it.
      ::close(fd);
      ::unlink(new_file.c_str());
      throw;
    }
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

  int remove(std::string_view name) override {
    if (!usable_name(name)) return EINVAL;
    std::string target;
    const int status = follow_links(name, target);
    if (status != kOk) return status;
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
      return errno == ENOENT ? kOk : errno;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A device or a FIFO is no file of the user's content: unlinking it
    // (/dev/null, for one) would break what else uses it.
    if (!S_ISREG(st.st_mode)) return kOk;
    if (::unlink(target.c_str()) == 0 || errno == ENOENT) return kOk;
    return errno;
  }

  int same_file(std::string_view a, std::string_view b, bool& same) override {
    same = false;
    if (!usable_name(a) || !usable_name(b)) return EINVAL;
    struct stat sa;
    struct stat sb;
    if (::stat(std::string(a).c_str(), &sa) != 0) {
      return errno == ENOENT || errno == ENOTDIR ? kOk : errno;
    }
    if (::stat(std::string(b).c_str(), &sb) != 0) {
      return errno == ENOENT || errno == ENOTDIR ? kOk : errno;
    }
    same = sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return kOk;
  }
};

}  // namespace

void InputFile::rewind() {
  const int status = reader_.rewind();
  if (status != kOk) fail_io("rewind", name_, status);
}

void InputFile::close() {
  const int status = reader_.close();
  if (status != kOk) fail_io("close", name_, status);
}

FileSystem& disk() {
  static Disk d;
  return d;
}

}  // namespace plat
