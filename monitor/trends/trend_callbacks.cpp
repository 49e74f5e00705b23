/*
 * Ties callback names to the functions behind them, so that widgets built from resource files can
 * reach the trend zone, index pane and scale dialog code by name.
 */
#include "monitor/trends/trend_callbacks.h"

#include "monitor/controls/alarm_controls.h"

#include "common/display/palette_strip.h"
#include "monitor/display/index_combos.h"
#include "monitor/trends/trend_rebuild.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/trends/trend_zone.h"
#include "platform/gui/ap_runtime.h"

// The test fixture runs this once, before it loads any resource, so the names are known when the
// windows are built.
void registerTrendCallbacks() {
  ApRegisterCallback("on_pointingCursorZoom", on_pointingCursorZoom);
  ApRegisterCallback("on_redrawTrendZone", on_redrawTrendZone);
  ApRegisterCallback("on_confirmTrendRedraw", on_confirmTrendRedraw);
  ApRegisterCallback("on_cancelTrendRedraw", on_cancelTrendRedraw);
  ApRegisterCallback("on_paneIndice", on_paneIndice);
  ApRegisterCallback("on_paneInputIndice", on_paneInputIndice);
  ApRegisterCallback("on_dialogScaleIndex", on_dialogScaleIndex);
  ApRegisterCallback("on_changeTrendScaleTop", on_changeTrendScaleTop);
  ApRegisterCallback("fillScaleIndex", fillScaleIndex);
  ApRegisterCallback("on_changeScaleIndex", on_changeScaleIndex);
  ApRegisterCallback("on_ScaleIndexOK", on_ScaleIndexOK);
  ApRegisterCallback("hotkeyScaleIndex", hotkeyScaleIndex);
  ApRegisterCallback("on_activateAlarm", on_activateAlarm);
  ApRegisterCallback("stopEventPropagation", stopEventPropagation);
  ApRegisterCallback("displayIndiceInCombo", displayIndiceInCombo);
  // A drawing function goes into the name table through its own registration call, apart from the
  // callbacks above.
  ApRegisterRawDraw("drawPalette", drawPalette);
}
