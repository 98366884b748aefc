// Test support for the general routines: captures standard output and turns
// the program's stop into an exception, so that reports and stops are
// checked in the test's own process.
#ifndef GENERAL_TEST_SUPPORT_H_
#define GENERAL_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"
#include "platform/stop.h"

namespace general {

class CapturedStop : public ::testing::Test {
 protected:
  // Runs `f`, which must stop the program with status 1 (a run ended with a
  // message), and returns what it wrote on standard output.
  template <class F>
  std::string stop_output(F f) {
    console_.output.clear();
    try {
      f();
      ADD_FAILURE() << "the program did not stop";
    } catch (const plat::Stopped& s) {
      EXPECT_EQ(s.status, plat::kExitMessage);
    }
    return console_.output;
  }

  plat::MemoryConsole console_;
  plat::ProcessConsole process_{console_, "program", plat::throw_stopped};
};

}  // namespace general

#endif  // GENERAL_TEST_SUPPORT_H_
