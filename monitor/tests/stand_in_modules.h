// Test helper: small stand-in modules (a window, a dialog) loaded over the
// program's own of the same names, and the program's resource files loaded
// again when the helper goes, so a later test links the real module.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gui/ap_runtime.h"

namespace monitor_test {

class StandInModules {
 public:
  StandInModules() = default;
  StandInModules(const StandInModules&) = delete;
  StandInModules& operator=(const StandInModules&) = delete;
  ~StandInModules() { putBack(); }

  // Loads the stand-ins; `programFiles` hold the modules they replace.
  void load(const char* standIns, std::initializer_list<const char*> programFiles) {
    for (const char* f : programFiles) programFiles_.emplace_back(f);
    ApLoadResources(standIns);
  }
  // The small "monitoring" window of session_test.json standing in for the
  // program's, linked; the program's windows come back when the helper goes.
  PtWidget_t* openMonitoringWindow() {
    load(TCD_SOURCE_DIR "/monitor/tests/resources/session_test.json",
         {TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json"});
    return ApLinkWindow(nullptr, "monitoring");
  }
  void putBack() {
    for (const std::string& f : programFiles_) ApLoadResources(f.c_str());
    programFiles_.clear();
  }

 private:
  std::vector<std::string> programFiles_;
};

}  // namespace monitor_test
