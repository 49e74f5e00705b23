/*
 * Runs the programs behind the three mode lists as child processes while the home windows stand
 * blocked. A list callback checks that a start is allowed, stores the chosen index and lets
 * launchEntry pick the launcher for the current mode; the launcher builds a ChildCommand, hands
 * the board over and spawns the child. on_terminateSpawn later undoes the hand-over. Between these
 * two points list_blocked holds the blocked windows, so each handOver needs one unblocking. Launch
 * mode 2, which restoreLastExam uses for monitoring and tests, first unpacks a missing buffer
 * folder.
 */
#include "home/launch.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/records/plain_name.h"
#include "home/base1.h"
#include "home/board_interrupts.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "home/mode_settings.h"
#include "platform/devroot.h"
#include "platform/proc/pt_spawn.h"
#include "platform/files/regular_file.h"

namespace {

constexpr size_t kMaxArgument = 49;
constexpr size_t kMaxItemName = 50;
constexpr size_t kProgramNameSize = 50;
constexpr uint8_t kKindTestPhysio = 10;

// The length is searched within n bytes only, so a field that fills its buffer without a
// terminating zero can be passed too.
std::string cut(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

ChildCommand command(const std::string& path, const std::string& argv0, int mode, const char* name) {
  return {path, {cut(argv0.c_str(), kMaxArgument), std::to_string(mode), cut(name, kMaxArgument)}};
}

// What unpacking a monitoring archive's buffer folder did.
struct Unpack {
  bool tarRan = false;
  int status = 0;
};

std::string bufferFolder(const char* name) { return std::string(pathname_exam) + "/rep_" + name; }

// tar_extract adds ".tar.gz" to the folder's path and unpacks into its parent, so the archive has
// to contain the rep_ folder itself. A folder already there is left as it is.
Unpack unpackIfMissing(const char* name) {
  Unpack u;
  std::string folder = bufferFolder(name);
  if (!platform::deviceFileExists(folder)) {
    u.tarRan = true;
    u.status = tar_extract(folder.c_str(), pathname_exam);
  }
  return u;
}

// The packed file goes once its folder stands, unless tar failed on it:
// a partial folder must not cost the only complete copy.
void removePackedArchive(const char* name, const Unpack& u) {
  if (u.tarRan && u.status != 0) return;
  std::string folder = bufferFolder(name);
  std::string packed = folder + ".tar.gz";
  if (platform::deviceFileExists(packed) && platform::deviceFileExists(folder))
    std::remove(platform::devicePath(packed).c_str());
}

// The pointers borrow the strings of c, which must outlive the result; the closing null marks the
// end of the vector.
std::vector<const char*> pointers(const ChildCommand& c) {
  std::vector<const char*> p;
  for (auto& a : c.argv) p.push_back(a.c_str());
  p.push_back(nullptr);
  return p;
}

// Hands the board over and blocks the windows until the child ends.
void handOver() {
  releaseBoard();
  list_blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, Pg_BLACK);
}

// Starts the child; on a failed start the idle state comes back at once.
bool spawnChild(const ChildCommand& c) {
  auto argv = pointers(c);
  // A failed start leaves no child whose end could call on_terminateSpawn, so the hand-over has to
  // be undone right here.
  if (PtSpawn(c.path.c_str(), argv.data(), nullptr, nullptr, on_terminateSpawn, nullptr, nullptr) != -1) return true;
  std::printf("error disabling interruption\n");
  reclaimBoard();
  PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
  return false;
}

// Starts the entry `name` of the current mode.
void launchEntry(const char* name) {
  char item[kMaxItemName + 1] = {};
  std::strncpy(item, name, kMaxItemName);
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC:
      if (launchWinDiagnostic(item, 1) < 0) std::printf("error launching diagnostic\n");
      break;
    case MODE_MONITORING:
      if (launchWinMonitoring(item, 1) < 0) std::printf("error launching tcdmonitor\n");
      break;
    case MODE_TESTS_PHYSIO: launchTestPhysio(item, 1); break;
    default: break;
  }
}

bool mayLaunch() {
  if (modeReadOnly != 0) {
    launchMsgModeReadOnly();
    return false;
  }
  if (CurrentUser.Name[0] == 0) {
    launchMsgValidUser();
    return false;
  }
  return true;
}

}  // namespace

ChildCommand diagnosticCommand(const char* name, int mode) { return command("/home/tcddiag", "tcddiag", mode, name); }

ChildCommand monitoringCommand(const char* name, int mode) {
  return command("/home/tcdmonitor", "tcdmonitor", mode, name);
}

ChildCommand testCommand(const char* program, const char* name, int mode) {
  return command(std::string("/home/") + program, program, mode, name);
}

// program counts only when the result is true: a file under four bytes leaves "test_compression"
// in it and still returns false.
bool readTestProgramName(const char* configPath, std::string& program) {
  FILE* f = platform::fopenRegularFile(platform::devicePath(configPath));
  if (!f) return false;
  uint8_t version[4];
  char raw[kProgramNameSize] = {};
  bool ok = std::fread(version, 1, 4, f) == 4;
  if (ok && version[0] == kKindTestPhysio) {
    ok = std::fread(raw, 1, kProgramNameSize, f) == kProgramNameSize;
    program = cut(raw, kProgramNameSize - 1);
  } else {
    program = "test_compression";
  }
  std::fclose(f);
  // Replaced before the check below, so the name that is tested is the one that will run.
  if (program == "test_hyperventilation") program = "test_CO2";
  // The name becomes a path under /home: nothing outside it.
  return ok && isPlainName(program);
}

// Blocks until tar ends, which also keeps the local strings behind argv alive long enough. No
// shell is involved, so blanks in a path reach tar unchanged.
int tar_extract(const char* path, const char* directory) {
  std::string packed = platform::devicePath(std::string(path) + ".tar.gz");
  std::string dir = platform::devicePath(directory);
  std::printf("tar xzf %s \n", packed.c_str());
  char* argv[] = {const_cast<char*>("tar"), const_cast<char*>("xzf"), packed.data(), const_cast<char*>("-C"),
                  dir.data(), nullptr};
  return spawnv(P_WAIT, "/usr/bin/tar", argv);
}

int launchWinDiagnostic(const char* name, int mode) {
  handOver();
  return spawnChild(diagnosticCommand(name, mode)) ? 1 : -1;
}

int launchWinMonitoring(const char* name, int mode) {
  Unpack unpack;
  ChildCommand c = monitoringCommand(name, mode);
  // The windows are blocked before tar runs, and the packed file goes only after the child has
  // started; a failed start keeps it.
  handOver();
  if (mode == 2) unpack = unpackIfMissing(name);
  bool started = spawnChild(c);
  if (started && mode == 2) removePackedArchive(name, unpack);
  return started ? 1 : -1;
}

int launchTestPhysio(const char* name, int mode) {
  std::string config;
  Unpack unpack;
  if (mode == 1) {
    config = std::string("/home/listTestsPhysio/") + name;
  } else {
    config = std::string(pathname_exam) + "/" + name;
    unpack = unpackIfMissing(name);
  }
  std::string program;
  // Read before handOver, so that a bad configuration can return 0 with the board and windows
  // untouched.
  if (!readTestProgramName(config.c_str(), program)) {
    std::printf("error reading name_prog\n");
    return 0;
  }
  if (mode == 2) removePackedArchive(name, unpack);
  handOver();
  return spawnChild(testCommand(program.c_str(), name, mode)) ? 1 : -1;
}

// The child's exit status is ignored and a failed patient read is only printed, so the windows are
// unblocked however the child ended.
void on_terminateSpawn(void*, int) {
  if (readFichePatient() == -1) std::printf("error reading fiche patient\n");
  readUserInFileInit();
  setFichePatient(&CurrentPatient);
  fillComboBoxUser(&CurrentUser);
  PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
  if (modeReadOnly == 0) {
    reclaimBoard();
    // The child may have saved a new configuration or protocol.
    showModeOndix();
  }
}

int on_launchProtocol(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (!mayLaunch()) return Pt_CONSUME;
  PtWidget_t* list = ApWidget("PtList_Protocol");
  if (!list || PtWidgetFocused() != list) return Pt_CONSUME;
  int pos = PtListSelectedPos(list);
  if (pos < 1 || pos > PtListItemCount(list)) {
    sendMsgSelectExam();
    return Pt_CONSUME;
  }
  // List positions start at 1 and the stored index at 0: position 3 is saved as 2.
  num_proto_current = pos - 1;
  writeNumCurrentProtoInFile(mode_ondix, num_proto_current);
  launchEntry(PtListItemText(list, pos));
  return Pt_CONSUME;
}

// Takes the position from the callback data, not from the list's selection as on_launchProtocol
// does. The click test precedes mayLaunch, so a single click raises no alert.
int select_exam(PtWidget_t* w, ApInfo_t*, PtCallbackInfo_t* cb) {
  // Only a double click starts; keys go on to the key bindings.
  if (!cb || !cb->event || cb->event->type == Ph_EV_KEY || cb->event->data.ptr.click_count < 2)
    return Pt_CONTINUE;
  if (!mayLaunch()) return Pt_CONSUME;
  auto* item = static_cast<PtListCallback_t*>(cb->cbdata);
  if (!item || item->item_pos < 1 || int(item->item_pos) > PtListItemCount(w)) {
    sendMsgSelectExam();
    return Pt_CONSUME;
  }
  num_proto_current = item->item_pos - 1;
  writeNumCurrentProtoInFile(mode_ondix, num_proto_current);
  launchEntry(PtListItemText(w, item->item_pos));
  return Pt_CONSUME;
}

// No user is required here, unlike in mayLaunch. Diagnostic is started in mode 1 on a fixed name;
// the other two use mode 2 and so go through the unpacking.
int restoreLastExam(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (modeReadOnly != 0) return Pt_CONSUME;
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC:
      if (launchWinDiagnostic("saveExam", 1) < 0) std::printf("error launching diagnostic\n");
      break;
    case MODE_MONITORING: launchWinMonitoring("saveMonitoring", 2); break;
    case MODE_TESTS_PHYSIO: launchTestPhysio("saveTest", 2); break;
    default: break;
  }
  return Pt_CONSUME;
}

void launchMsgModeReadOnly() { homeAlert("PtLabelModeReadOnlyTitle", "PtLabelModeReadOnly", {"PtButtonOK"}); }
void launchMsgValidUser() { homeAlert("PtLabelBeCareful", "PtLabelMsg7", {"PtButtonOK"}); }
void sendMsgSelectExam() { homeAlert("PtLabelBeCareful", "PtLabelMsg8", {"PtButtonOK"}); }
