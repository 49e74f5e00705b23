#include "home/startup.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/records/device_options.h"
#include "common/startup/language.h"
#include "devlib/archive_paths.h"
#include "devlib/keyboard_serial.h"
#include "home/board_interrupts.h"
#include "home/home_globals.h"
#include "home/mode_settings.h"
#include "home/proto_import.h"
#include "home/setup_backup.h"
#include "platform/config/pxconfig.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"
#include "platform/kernel/channel.h"
#include "platform/proc/pt_spawn.h"

namespace {

// How long tcdhome waits for an examination program to end with the
// display, handing its board back, before it asks it to end.
constexpr int kChildEndMs = 10000;

void setField(char* field, size_t width, const char* value) {
  size_t n = std::min(std::strlen(value), width);
  std::memcpy(field, value, n);
  std::memset(field + n, 0, width - n);
}

int readBoolKey(const char* section, const char* key) {
  int v = 0;
  PxConfigReadBool(section, key, 0, &v);
  return v ? 1 : 0;
}

}  // namespace

int readHomeOptionsInFile() {
  if (!PxConfigOpen("/home/configOndix.cfg", PXCONFIG_READ)) return -1;
  PxConfigReadString("Ondix", "Nom doppler", "", name_doppler, sizeof name_doppler);
  flag_2M = readBoolKey("Sondes", "Sonde 2M");
  flag_4M = readBoolKey("Sondes", "Sonde 4M");
  flag_8M = readBoolKey("Sondes", "Sonde 8M");
  flag_1M = readBoolKey("Sondes", "Sonde 1M");
  flag_16M = readBoolKey("Sondes", "Sonde 16M");
  flag_TO = readBoolKey("Sondes", "Sonde TO");
  PxConfigClose();
  return 1;
}

void initDefaultPatient() {
  std::memset(&DefaultPatient, 0, sizeof DefaultPatient);
  setField(DefaultPatient.Name, sizeof DefaultPatient.Name, "xxx");
  setField(DefaultPatient.FirstName, sizeof DefaultPatient.FirstName, "xxx");
  setField(DefaultPatient.userName, sizeof DefaultPatient.userName, "BRIX medical");
  DefaultPatient.BirthDay = 15;
  DefaultPatient.BirthMonth = 6;
  DefaultPatient.BirthYear = 1960;
}

void signalHandler(int signo) {
  if (modeReadOnly == 0) {
    std::printf("sortie erreur %d\n", signo);
    releaseBoardForGood();
  }
  PtExit(-1);
}

void endWithoutDisplay() {
  std::puts("tcdhome ends: its display is lost");
  std::fflush(stdout);
  platform::endChildren(kChildEndMs);
  releaseBoardForGood();
  PtExit(-1);
}

int start(int, char*[]) {
  initLang(false);
  readWinArchiveCfg();
  // Home's built-in options: nothing fitted, no device type, until the file says.
  resetConfigOndix();
  type_ondix[0] = 0;
  flag_2M = flag_4M = flag_8M = flag_1M = flag_16M = flag_TO = flag_SS = 0;
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) {
    readConfigOndixInFile();
    readHomeOptionsInFile();
  }
  startKeyServ(type_doppler);
  initDefaultPatient();
  readParamModeExplorerInFile();
  std::remove(platform::devicePath("/home/config/patient.cfg").c_str());
  removeInterruptedSetupStages();
  removeInterruptedImports();
  std::memset(&CurrentPatient, 0, sizeof CurrentPatient);
  std::memset(&CurrentUser, 0, sizeof CurrentUser);
  for (int s : {SIGINT, SIGSEGV, SIGHUP, SIGTERM}) std::signal(s, signalHandler);
  chid = ChannelCreate(_NTO_CHF_UNBLOCK);
  PhChannelAttach(chid, -1, nullptr);
  chid_command = ChannelCreate(_NTO_CHF_UNBLOCK);
  int pulse = PtAppCreatePulse(nullptr, -1);
  if (pulse == 0) {
    std::fprintf(stderr, "Initialization failed\n");
    std::exit(1);
  }
  struct sigevent event;
  PtPulseArm(nullptr, pulse, &event);
  startInterruptThread();
  return 0;
}
