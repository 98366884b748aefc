// respstat: the user-response program. Its command line names the
// design-variable file and the response file, optionally followed by the
// count of response codes and the ICUSER file.
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "respstat/qvuser.h"

int main(int argc, char** argv) {
  plat::guard_standard_streams();
  plat::set_program_name("respstat");
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  respstat::qvuser(arguments);
  plat::orderly_stop();
}
