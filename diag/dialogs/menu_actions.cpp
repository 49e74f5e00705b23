/*
 * Runs two set-up actions that act directly on the Doppler window's state. One blocks the window,
 * waits for an external viewer and repaints; the other overwrites the current vessel's probe
 * record with factory values, saves it and restarts the acquisition. The second does nothing
 * unless an acquisition is running on a valid vessel index.
 */
#include "diag/dialogs/menu_actions.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "diag/acquisition/vessel_acquisition.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/files/probe_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "platform/proc/pt_spawn.h"


namespace {

// A frequency without a case of its own, such as 3, gets the 2 MHz record.
const ParamDop& factoryRecordOf(int probefrequency) {
  switch (probefrequency) {
    case 1: return DefaultPen1M;
    case 4: return DefaultPen4M;
    case 8: return DefaultPen8M;
    case 16: return DefaultPen16M;
    default: return DefaultPen2M;
  }
}

}  // namespace

int openDialogKeyboardShortcuts() {
  const std::string pid = std::to_string(getpid());
  std::printf("arg = %s\n", pid.c_str());
  const char* argv[] = {"keyboard_shortcut", pid.c_str(), nullptr};
  PtWidget_t* window = ApWidget("doppler");
  PtBlockedList_t* blocked = window ? PtBlockWindow(window, 0, 0) : nullptr;
  flag_window = 1;
  // The call returns only when the viewer has ended. Only -1 counts as a failure; any other status
  // leads to a repaint.
  const int status = PtSpawnWait("/home/keyboard_shortcut", argv, nullptr, nullptr, nullptr);
  if (status == -1)
    std::printf("Error open keyboard_shortcut!!!\n");
  else
    repaintDopplerPanes();
  if (blocked) PtUnblockWindows(blocked);
  flag_window = 0;
  return status == -1 ? -1 : 0;
}

void loadDefaultProbeParameters() {
  if (fftStarted.load() != 1 || !proto_current) return;
  if (index_exam_current < 0 || index_exam_current >= static_cast<int>(proto_current->vessels.size())) return;
  ParamDop* p = &proto_current->vessels[static_cast<size_t>(index_exam_current)]->param;
  // Read before the whole record is overwritten, because the pulse rule below depends on the
  // vessel's own frequency.
  const int probe = p->probefrequency;
  *p = factoryRecordOf(probe);
  // The digital board gates the 4 and 8 MHz probes too.
  if (probe == 4 || probe == 8) p->pulse = 1;
  initCurrentPowerHP(p);
  p->gain = 7;
  p->decalage = 32;
  // Gain and baseline are also held in globals, which must match the record's 7 and 32 before the
  // acquisition restarts.
  gainValue = 7;
  current_decalage = 32;
  CurrentParamSpectre.threshold = 20;
  writeParamProbeInFile(p);
  startAcquisition(proto_current, index_exam_current);
}
