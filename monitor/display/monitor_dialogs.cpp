#include "monitor/display/monitor_dialogs.h"

#include "common/records/gate_records.h"
#include "monitor/display/modem_draw.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

void redrawPaneSpectre() {
  if (fftStarted == 1) return;
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) damageSpectreWidget(g);
  if (CurrentParamSpectre.modeM == 1)
    for (int unit = 0; unit < 2; ++unit) damageModeMWidget(unit);
}

void damageWindowDoppler() {
  if (flag_preview == 1) return;
  // The panes keep their pixels under a menu or a dialog: they are shown
  // again as they were, and a live sweep goes on from where it stood.
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0) damageSpectreWidget(g);
  if (mode_doppler == 1 && CurrentParamSpectre.modeM == 1)
    for (int unit = 0; unit < 2; ++unit) damageModeMWidget(unit);
}

void closeMonitorDialog(PtWidget_t* dialog) {
  flag_window = 0;
  if (dialog) PtDestroyWidget(dialog);
  redrawPaneSpectre();
  if (PtWidget_t* main = ApWidget("monitoring")) PtDamageWidget(main);
  dialogBlock().end();
}
