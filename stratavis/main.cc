// The entry of stratavis: hands control to MAIN, then ends the program
// through the orderly stop, which writes out everything still buffered.
#include "platform/process.h"
#include "stratavis/converter.h"

int main() {
  plat::guard_standard_streams();
  plat::set_program_name("stratavis");
  stratavis::MAIN();
  plat::orderly_stop();
}
