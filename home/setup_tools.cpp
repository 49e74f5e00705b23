#include "home/setup_tools.h"

#include <cstdio>
#include <string>

#include "platform/proc/pt_spawn.h"

namespace {

// A format tool under /home: argv[0] is its bare name.
void runFormatTool(const char* name) {
  const std::string path = std::string("/home/") + name;
  const char* argv[] = {name, nullptr};
  if (runSetupTool(path.c_str(), argv) == -1)
    std::printf("error launch win %s\n", name);
  else
    std::printf("launch win %s OK\n", name);
}

}  // namespace

int runSetupTool(const char* program, const char* const* argv) {
  PtBlockedList_t* blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, Pg_BLACK);
  int status = PtSpawnWait(program, argv, nullptr, nullptr, nullptr);
  PtUnblockWindows(blocked);
  return status;
}

int on_launchDateTime(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const char* argv[] = {"phlocale", "-t", nullptr};
  runSetupTool("phlocale", argv);
  return Pt_CONSUME;
}

int on_launchLanguage(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const char* argv[] = {"phlocale", nullptr};
  runSetupTool("phlocale", argv);
  return Pt_CONSUME;
}

int on_launchNetConfig(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const char* argv[] = {"phlip", "-t", nullptr};
  runSetupTool("phlip", argv);
  return Pt_CONSUME;
}

int on_launchNetPrinter(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const char* argv[] = {"/home/configNetPrinter", nullptr};
  runSetupTool("/home/configNetPrinter", argv);
  return Pt_CONSUME;
}

int on_launchMouse(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const char* argv[] = {"input-cfg", nullptr};
  runSetupTool("input-cfg", argv);
  return Pt_CONSUME;
}

int launchFormatDvdRam(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  runFormatTool("format_dvd");
  return Pt_CONSUME;
}

int launchFormatZip(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  runFormatTool("format_zip");
  return Pt_CONSUME;
}

int launchFormatUsb(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  runFormatTool("format_usb");
  return Pt_CONSUME;
}
