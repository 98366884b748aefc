#include "platform/memory_file_system.h"

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/status.h"

namespace plat {

int take_line(std::string_view data, std::size_t& pos, std::span<char> line) {
  std::memset(line.data(), ' ', line.size());
  if (pos >= data.size()) return kEndOfFile;
  std::size_t nl = data.find('\n', pos);
  std::size_t end = nl == std::string_view::npos ? data.size() : nl;
  std::size_t length = end - pos;
  if (length > 0 && data[end - 1] == '\r') --length;
  std::size_t take = length < line.size() ? length : line.size();
  std::memcpy(line.data(), data.data() + pos, take);
  pos = nl == std::string_view::npos ? data.size() : nl + 1;
  return kOk;
}

class MemoryInput : public InputFile {
 public:
  MemoryInput(MemoryFileSystem& fs, std::string_view name,
              std::string_view target)
      : fs_(fs), name_(name), data_(fs.contents.find(target)->second) {}

  int read_line(std::span<char> line) override {
    int n = ++fs_.reads[name_];
    auto f = fs_.read_failure.find(name_);
    if (f != fs_.read_failure.end() && f->second.at == n) {
      std::memset(line.data(), ' ', line.size());
      return f->second.status;
    }
    return take_line(data_, pos_, line);
  }
  void rewind() override {
    auto f = fs_.rewind_failure.find(name_);
    if (f != fs_.rewind_failure.end()) fail_io("rewind", name_, f->second);
    pos_ = 0;
  }
  void close() override {
    auto f = fs_.close_failure.find(name_);
    if (f != fs_.close_failure.end()) fail_io("close", name_, f->second);
  }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  std::string data_;  // the content as it was at the opening
  std::size_t pos_ = 0;
};

class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(MemoryFileSystem& fs, std::string_view name, std::string target,
               std::string new_file)
      : fs_(fs),
        name_(name),
        target_(std::move(target)),
        new_file_(std::move(new_file)) {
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
      discard();
      fail_io("close", name_, f->second);
    }
    auto node = fs_.contents.extract(new_file_);
    fs_.contents[target_] = std::move(node.mapped());
    fs_.open_new_files_.erase(name_);
    done_ = true;
    unregister_output(this);
  }
  void discard() override {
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
  if (contents.find(target) == contents.end()) return ENOENT;
  file = std::make_unique<MemoryInput>(*this, name, target);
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
  // The link goes, not the file it points to.
  if (links.erase(std::string(name)) == 0) contents.erase(std::string(name));
  return kOk;
}

int MemoryFileSystem::same_file(std::string_view a, std::string_view b,
                                bool& same) {
  const std::string ra = resolved(a);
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
  for (int hops = 0; hops < 40; ++hops) {
    auto l = links.find(r);
    if (l == links.end()) break;
    r = l->second;
  }
  return r;
}

std::string MemoryFileSystem::new_file_name(std::string_view name, int n) {
  return "." + std::string(name) + ".new-" + std::to_string(n);
}

int MemoryConsole::read_answer(std::span<char> line) {
  ++answers_read;
  if (read_failure_at == answers_read) {
    std::memset(line.data(), ' ', line.size());
    return EIO;
  }
  return take_line(input, pos_, line);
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
