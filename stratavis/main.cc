// The entry of stratavis: runs MAIN on the disk and the standard streams,
// then ends the program through the orderly stop with MAIN's exit status.
#include "platform/console.h"
#include "platform/file.h"
#include "platform/stop.h"
#include "stratavis/converter.h"

int main() {
  plat::guard_standard_streams();
  plat::install_signal_cleanup();
  plat::Console& console = plat::standard_console();
  plat::ProcessConsole process(console, "stratavis");
  plat::run_entry(
      [&console] { return stratavis::MAIN(plat::disk(), console); });
}
