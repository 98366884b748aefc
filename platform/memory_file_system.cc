#include "platform/memory_file_system.h"

#include <cerrno>
#include <cstring>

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

namespace {

class MemoryInput : public InputFile {
 public:
  MemoryInput(MemoryFileSystem& fs, std::string_view name)
      : fs_(fs), name_(name), data_(fs.contents.find(name)->second) {}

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
  MemoryOutput(MemoryFileSystem& fs, std::string_view name)
      : fs_(fs), name_(name) {
    register_output(this);
  }
  ~MemoryOutput() override { unregister_output(this); }

  void write_line(std::string_view text) override {
    ++writes_;
    auto f = fs_.write_failure.find(name_);
    if (f != fs_.write_failure.end() && f->second.at == writes_) {
      fail_io("write", name_, f->second.error);
    }
    std::string& content = fs_.contents[name_];
    if (writes_ == 1) content.clear();
    content.append(text);
    content.push_back('\n');
  }
  void flush() override {}
  void close() override {
    unregister_output(this);
    auto f = fs_.close_failure.find(name_);
    if (f != fs_.close_failure.end()) fail_io("close", name_, f->second);
  }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  int writes_ = 0;
};

}  // namespace

int MemoryFileSystem::open_input(std::string_view name,
                                 std::unique_ptr<InputFile>& file) {
  log += "r:" + std::string(name) + "\n";
  auto f = open_failure.find(name);
  if (f != open_failure.end()) return f->second;
  if (contents.find(name) == contents.end()) return ENOENT;
  file = std::make_unique<MemoryInput>(*this, name);
  return kOk;
}

int MemoryFileSystem::open_output(std::string_view name,
                                  std::unique_ptr<OutputFile>& file) {
  log += "w:" + std::string(name) + "\n";
  auto f = open_failure.find(name);
  if (f != open_failure.end()) return f->second;
  contents.try_emplace(std::string(name));
  file = std::make_unique<MemoryOutput>(*this, name);
  return kOk;
}

int MemoryFileSystem::exists(std::string_view name, bool& found) {
  auto f = exists_failure.find(name);
  if (f != exists_failure.end()) return f->second;
  found = contents.find(name) != contents.end();
  return kOk;
}

int MemoryConsole::read_answer(std::span<char> line) {
  ++answers_read;
  if (read_failure_at == answers_read) {
    std::memset(line.data(), ' ', line.size());
    return 5;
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
