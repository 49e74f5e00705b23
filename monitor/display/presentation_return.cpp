/*
 * Takes the presentation window down before the picture it showed, then damages the panes of gates
 * in use so that they draw again.
 */
#include "monitor/display/presentation_return.h"

#include <cstdlib>

#include "common/records/gate_records.h"
#include "monitor/state/archive_state.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/save_state.h"
#include "platform/gui/photon.h"

int flag_preview = 0;

void freeBufferImage() {
  if (!ImgSnapshot) return;
  PhReleaseImage(ImgSnapshot);
  std::free(ImgSnapshot);
  // Clearing the pointer makes a second call return at once instead of freeing the picture twice.
  ImgSnapshot = nullptr;
  size_ImgSnapshot = 0;
}

void goBackToWinMonitoring() {
  flag_preview = 0;
  flag_preview_saved = 0;
  showMonitoringSaveState();
  if (PtWidget_t* pres = ApWidget("presentation")) {
    PtUnrealizeWidget(pres);
    PtDestroyWidget(pres);
  }
  freeBufferImage();
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0 && paneSpectre[g]) PtDamageWidget(paneSpectre[g]);
}

void returnToExam() { goBackToWinMonitoring(); }
