// respstat: the user-response program. Its command line names the
// design-variable file and the response file, optionally followed by the
// count of response codes and the ICUSER file.
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file.h"
#include "platform/stop.h"
#include "respstat/qvuser.h"

int main(int argc, char** argv) {
  plat::guard_standard_streams();
  plat::install_signal_cleanup();
  plat::Console& console = plat::standard_console();
  plat::ProcessConsole process(console, "respstat");
  plat::run_entry([&] {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return respstat::qvuser(plat::disk(), console, arguments);
  });
}
