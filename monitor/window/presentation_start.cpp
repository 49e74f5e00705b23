/*
 * Prepares the preview window just before it is realised, and lets that go ahead when file_mode is
 * 3; other modes get Pt_END. Calls made for another reason pass through untouched.
 */
#include "monitor/window/presentation_start.h"

#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/save_state.h"
#include "monitor/preview/preview_window.h"
#include "platform/gui/photon.h"

int initPresentation(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (file_mode != 3) return Pt_END;
  // The page's widgets take the sizes of the configuration's layout.
  getModeConfig(num_config);
  setWidgetDim(mode_widget);
  initWinPresentation();
  showMonitoringSaveState();
  return Pt_CONTINUE;
}
