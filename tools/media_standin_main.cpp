// Stand-in for the system programs of the media and the network share,
// installed under their device paths (one program, chosen by the name it
// is started under):
//   /usr/bin/ping           exit 0 when the address is listed as up, else 1,
//                           after a delay; an address listed as hanging
//                           never answers
//   fs-cifs                 after a delay, makes the mount point a link to
//                           the folder standing for the host's share (or never)
//   /bin/slay               ends the named driver and removes its link; the
//                           hangs of the network share end with it
//   /usr/sbin/spooler       creates "/dev/printers" (and "-n <name>" below
//                           it) after a delay, or never
//   /bin/kill_drivers_usb   the USB media hangs end and their mounts go
//   /bin/script_usb, /home/statusPrint   only log
// Each run appends "<ms since the epoch> <name>|<arguments...>" to
// "/tmp/media.log" of the device root. Settings come from
// "/tmp/media_standins.cfg" of the device root:
//   [ping] up = "127.0.0.1 ...", hang = "...", delay_ms
//   [fs-cifs] share = <device folder> (default /srv/share), delay_ms,
//             wait_file = <device path> (links once it exists), never
//   [spooler] delay_ms, never
// A program that waits keeps its pid in "/var/media/<name>.pid", so that
// slay and the tests can end it; it waits at most 60 s and ends early when
// the device root goes.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/config/pxconfig.h"
#include "platform/devroot.h"
#include "platform/media/media_hang.h"
#include "platform/media/media_mount.h"

namespace fs = std::filesystem;

namespace {

std::string stateFile(const std::string& name) {
  return platform::devicePath(std::string(platform::kMediaStateDir) + "/" + name);
}

// Creates the folders of a device path below the device root, one by one,
// never the root itself: a stand-in that starts late, after its test removed
// the root, must not bring the root back.
bool makeDeviceFolders(const std::string& device_path) {
  fs::path at = platform::deviceRoot();
  for (const auto& part : fs::path(device_path).relative_path()) {
    at /= part;
    if (mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

void logRun(const std::string& name, int argc, char* argv[]) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::string line = std::to_string(ms) + " " + name;
  for (int i = 1; i < argc; ++i) line += std::string("|") + argv[i];
  std::ofstream(platform::devicePath("/tmp/media.log"), std::ios::app) << line << "\n";
}

std::string setting(const char* section, const char* key, const char* dflt) {
  char value[1280] = "";
  if (PxConfigOpen("/tmp/media_standins.cfg", PXCONFIG_READ)) {
    PxConfigReadString(section, key, dflt, value, sizeof value);
    PxConfigClose();
  } else {
    std::snprintf(value, sizeof value, "%s", dflt);
  }
  return value;
}

int intSetting(const char* section, const char* key) { return std::atoi(setting(section, key, "0").c_str()); }

bool listed(const std::string& list, const std::string& word) {
  std::istringstream in(list);
  std::string w;
  while (in >> w)
    if (w == word) return true;
  return false;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until killed, for at most 60 s or until the device root is gone.
int waitForever(const std::string& name) {
  if (!makeDeviceFolders(platform::kMediaStateDir)) return 1;
  std::ofstream(stateFile(name + ".pid")) << getpid() << "\n";
  std::error_code ec;
  const std::string root = platform::deviceRoot();
  for (int i = 0; i < 6000 && fs::exists(root, ec); ++i) sleepMs(10);
  return 1;
}

int ping(int argc, char* argv[]) {
  const std::string address = argc > 1 ? argv[argc - 1] : "";
  if (listed(setting("ping", "hang", ""), address)) return waitForever("ping");
  sleepMs(intSetting("ping", "delay_ms"));
  return listed(setting("ping", "up", ""), address) ? 0 : 1;
}

// fs-cifs -a <share> <mount point> <login> <password>
int fsCifs(int argc, char* argv[]) {
  if (argc < 4) return 2;
  const std::string point = argv[3];
  if (!makeDeviceFolders(platform::kMediaStateDir)) return 1;
  std::error_code ec;
  std::ofstream(stateFile("fs-cifs.mount")) << point << "\n";
  if (intSetting("fs-cifs", "never")) return waitForever("fs-cifs");
  std::ofstream(stateFile("fs-cifs.pid")) << getpid() << "\n";
  sleepMs(intSetting("fs-cifs", "delay_ms"));
  const std::string waitFile = setting("fs-cifs", "wait_file", "");
  for (int i = 0; !waitFile.empty() && i < 6000 && !fs::exists(platform::devicePath(waitFile), ec); ++i) sleepMs(10);
  const fs::path link = platform::devicePath(point);
  if (fs::is_symlink(link, ec)) fs::remove(link, ec);
  if (!makeDeviceFolders(fs::path(point).parent_path().string())) return 1;
  fs::create_directory_symlink(platform::devicePath(setting("fs-cifs", "share", "/srv/share")), link, ec);
  std::remove(stateFile("fs-cifs.pid").c_str());
  return ec ? 1 : 0;
}

// The program started under `name` whose pid is in its pid file, if it
// still runs (a pid taken again by another program is left alone).
pid_t runningPid(const std::string& name) {
  std::ifstream in(stateFile(name + ".pid"));
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0) return 0;
  std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline");
  std::string argv0;
  std::getline(cmd, argv0, '\0');
  return fs::path(argv0).filename() == name ? pid : 0;
}

// slay [-f] [-9 | -s SIGNAL] <name>
int slay(int argc, char* argv[]) {
  if (argc < 2) return 2;
  const std::string name = argv[argc - 1];
  int sig = SIGTERM;
  for (int i = 1; i < argc - 1; ++i) {
    if (std::strcmp(argv[i], "-9") == 0) sig = SIGKILL;
    if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc - 1 && std::strcmp(argv[i + 1], "QUIT") == 0) sig = SIGQUIT;
  }
  const pid_t pid = runningPid(name);
  if (pid > 0) kill(pid, sig);
  std::remove(stateFile(name + ".pid").c_str());
  std::ifstream in(stateFile(name + ".mount"));
  std::string point;
  std::error_code ec;
  if (std::getline(in, point) && !point.empty() && fs::is_symlink(platform::devicePath(point), ec))
    fs::remove(platform::devicePath(point), ec);
  if (name == "fs-cifs") platform::endMediumHangs("net");
  return pid > 0 ? 0 : 1;
}

// spooler -d <device> ... [-n <name>]
int spooler(int argc, char* argv[]) {
  if (intSetting("spooler", "never")) return 0;
  sleepMs(intSetting("spooler", "delay_ms"));
  if (!makeDeviceFolders("/dev/printers")) return 1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-n") == 0) std::ofstream(platform::devicePath(std::string("/dev/printers/") + argv[i + 1]));
  return 0;
}

int killDriversUsb() {
  platform::endMediumHangs("usb");
  platform::unmountMedia();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Ended by slay: a plain exit, no core file.
  signal(SIGQUIT, [](int) { _exit(3); });
  const std::string name = fs::path(argc > 0 ? argv[0] : "").filename();
  logRun(name, argc, argv);
  if (name == "ping") return ping(argc, argv);
  if (name == "fs-cifs") return fsCifs(argc, argv);
  if (name == "slay") return slay(argc, argv);
  if (name == "spooler") return spooler(argc, argv);
  if (name == "kill_drivers_usb") return killDriversUsb();
  return 0;
}
