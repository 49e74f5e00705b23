// Stand-in for the device's set-up programs that the export dialog's Config
// menu starts, chosen by the name it is started under:
//   init_network    may rewrite "/home/config/netarchive.cfg"
//   init_hardware   may rewrite "/home/config/device_current.cfg"
// When "/tmp/<name>.cfg" exists in the device root (the settings the user
// would enter), it becomes the set-up file and the program ends with 1 (set-up
// changed); otherwise nothing changes and it ends with 0. Each run appends
// its name to "/tmp/setup.log" of the device root.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/devroot.h"

namespace fs = std::filesystem;

int main(int, char* argv[]) {
  const std::string name = fs::path(argv[0]).filename().string();
  std::ofstream(platform::devicePath("/tmp/setup.log"), std::ios::app) << name << "\n";
  const char* target = name == "init_network"    ? "/home/config/netarchive.cfg"
                       : name == "init_hardware" ? "/home/config/device_current.cfg"
                                                 : nullptr;
  if (!target) {
    std::fprintf(stderr, "setup_standin: unknown set-up program %s\n", name.c_str());
    return 2;
  }
  const std::string entered = platform::devicePath("/tmp/" + name + ".cfg");
  std::error_code ec;
  if (!fs::exists(entered, ec)) return 0;
  fs::copy_file(entered, platform::devicePath(target), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "setup_standin: %s\n", ec.message().c_str());
    return 2;
  }
  return 1;
}
