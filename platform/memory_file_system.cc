/*
 * An in-memory file system and console that tests use in place of the disk and standard streams,
 * with failures injected from the public maps. Opening an input copies the resolved file's content
 * into a MemorySource, which hands it out one line per read through a StringSource while counting
 * reads and rewinds against the failure maps. An output file collects its lines under a temporary
 * name and, on commit, moves them to the target resolved at opening. Every lookup follows links
 * through resolved().
 */
#include "platform/memory_file_system.h"

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/status.h"

namespace plat {

namespace {

// The bytes of a file in memory as they were at the opening, a line at a
// time, with the reads counted and the failures of the file system injected.
class MemorySource final : public ByteSource {
 public:
  MemorySource(MemoryFileSystem& fs, std::string_view name, std::string data)
      : fs_(fs), name_(name), data_(std::move(data)) {}

  int read(std::span<char> buffer, std::size_t& got) override {
    // Reads are counted under the name as opened, across every opening and rewind of it. A failed
    // read consumes nothing, so the next read returns the same line.
    const int n = ++fs_.reads[name_];
    auto f = fs_.read_failure.find(name_);
    if (f != fs_.read_failure.end() && f->second.at == n) {
      return f->second.status;
    }
    return data_.read(buffer, got);
  }
  int rewind() override {
    fs_.rewound.push_back(name_);
    // The name is recorded before the check, so a rewind that fails still appears in `rewound`.
    if (static_cast<int>(fs_.rewound.size()) == fs_.rewind_failure_at) {
      return EIO;
    }
    auto f = fs_.rewind_failure.find(name_);
    if (f != fs_.rewind_failure.end()) return f->second;
    return data_.rewind();
  }
  int close() override {
    auto f = fs_.close_failure.find(name_);
    return f != fs_.close_failure.end() ? f->second : data_.close();
  }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  StringSource data_;
};

}  // namespace

class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(MemoryFileSystem& fs, std::string_view name, std::string target,
               std::string new_file)
      : fs_(fs),
        name_(name),
        target_(std::move(target)),
        new_file_(std::move(new_file)) {
    // Clearing the content means a reused new-file name starts empty, and open_new_files_ lets
    // written() see the lines before the commit.
    fs_.contents[new_file_].clear();
    fs_.open_new_files_[name_] = new_file_;
    register_output(this);
  }
  ~MemoryOutput() override { discard(); }

  void write_line(std::string_view text) override {
    ++writes_;
    auto f = fs_.write_failure.find(name_);
    if (f != fs_.write_failure.end() && f->second.at == writes_) {
      fail_io("write", name_, f->second.error);
    }
    std::string& content = fs_.contents[new_file_];
    content.append(text);
    content.push_back('\n');
  }
  void commit() override {
    auto f = fs_.close_failure.find(name_);
    if (f != fs_.close_failure.end()) {
      // On an injected close failure the new file is dropped and the target keeps its old content.
      // fail_io does not return.
      discard();
      fail_io("close", name_, f->second);
    }
    // Extracting and reassigning moves the lines under the target and replaces whatever it held.
    // Because the target was resolved at opening, writing through a link fills the linked file.
    auto node = fs_.contents.extract(new_file_);
    fs_.contents[target_] = std::move(node.mapped());
    fs_.open_new_files_.erase(name_);
    done_ = true;
    unregister_output(this);
  }
  void discard() override {
    // After a commit, done_ keeps the destructor's discard from erasing anything.
    if (!done_) {
      fs_.contents.erase(new_file_);
      fs_.open_new_files_.erase(name_);
    }
    done_ = true;
    unregister_output(this);
  }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  std::string target_;
  std::string new_file_;
  int writes_ = 0;
  bool done_ = false;
};

int MemoryFileSystem::open_input(std::string_view name,
                                 std::unique_ptr<InputFile>& file) {
  log += "r:" + std::string(name) + "\n";
  auto f = open_failure.find(name);
  if (f != open_failure.end()) return f->second;
  const std::string target = resolved(name);
  // A link to a missing file counts as missing.
  if (contents.find(target) == contents.end()) return ENOENT;
  file = std::make_unique<InputFile>(
      std::make_unique<MemorySource>(*this, name,
                                     contents.find(target)->second),
      name);
  return kOk;
}

int MemoryFileSystem::open_output(std::string_view name,
                                  std::unique_ptr<OutputFile>& file) {
  log += "w:" + std::string(name) + "\n";
  auto f = open_failure.find(name);
  if (f != open_failure.end()) return f->second;
  std::string target = resolved(name);
  file = std::make_unique<MemoryOutput>(
      *this, name, target, new_file_name(target, ++outputs_opened_));
  return kOk;
}

int MemoryFileSystem::exists(std::string_view name, bool& found) {
  auto f = exists_failure.find(name);
  if (f != exists_failure.end()) return f->second;
  found = contents.find(resolved(name)) != contents.end();
  return kOk;
}

int MemoryFileSystem::remove(std::string_view name) {
  auto f = remove_failure.find(name);
  if (f != remove_failure.end()) return f->second;
  // The file a link points to goes; the link stays.
  contents.erase(resolved(name));
  return kOk;
}

int MemoryFileSystem::same_file(std::string_view a, std::string_view b,
                                bool& same) {
  const std::string ra = resolved(a);
  // Two names that resolve to the same missing file are not the same file.
  same = ra == resolved(b) && contents.find(ra) != contents.end();
  return kOk;
}

std::string& MemoryFileSystem::written(std::string_view name) {
  auto open = open_new_files_.find(name);
  if (open != open_new_files_.end()) return contents[open->second];
  return contents[resolved(name)];
}

std::string MemoryFileSystem::resolved(std::string_view name) const {
  std::string r(name);
  // A link cycle stops after 40 hops and yields the name reached at that point, so it cannot loop
  // forever.
  for (int hops = 0; hops < 40; ++hops) {
    auto l = links.find(r);
    if (l == links.end()) break;
    r = l->second;
  }
  return r;
}

std::string MemoryFileSystem::new_file_name(std::string_view name, int n) {
  // For example, "out" opened as the third output gives ".out.new-3", so two outputs to one target
  // never share a new file.
  return "." + std::string(name) + ".new-" + std::to_string(n);
}

int MemoryConsole::read_answer(std::span<char> line) {
  ++answers_read;
  // The check comes before the reader exists, and the line is blanked just as read_line blanks it
  // on a failure.
  if (read_failure_at == answers_read) {
    std::memset(line.data(), ' ', line.size());
    return EIO;
  }
  if (!answers_) {
    // The reader copies `input` at the first answer, so `input` must be set before then. Later
    // changes to it are not seen.
    answers_ =
        std::make_unique<LineReader>(std::make_unique<StringSource>(input));
  }
  return answers_->read_line(line);
}

void MemoryConsole::error_line(std::string_view text) {
  errors.append(text);
  errors.push_back('\n');
}

void MemoryConsole::output_line(std::string_view text) {
  output.append(text);
  output.push_back('\n');
}

}  // namespace plat
