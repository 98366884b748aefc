// Test support for the general routines: captures standard output and turns
// the program's stop into an exception, so that reports and stops are
// checked in the test's own process.
#ifndef GENERAL_TEST_SUPPORT_H_
#define GENERAL_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"
#include "platform/process.h"

namespace general {

class CapturedStop : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::set_console(&console_);
    plat::set_stop_handler(plat::throw_stopped);
  }
  void TearDown() override {
    plat::set_stop_handler(nullptr);
    plat::set_console(nullptr);
  }

  // Runs `f`, which must stop the program with status 0, and returns what it
  // wrote on standard output.
  template <class F>
  std::string stop_output(F f) {
    console_.output.clear();
    try {
      f();
      ADD_FAILURE() << "the program did not stop";
    } catch (const plat::Stopped& s) {
      EXPECT_EQ(s.status, 0);
    }
    return console_.output;
  }

  plat::MemoryConsole console_;
};

}  // namespace general

#endif  // GENERAL_TEST_SUPPORT_H_
