/*
 * Paints the M-mode images from tables of stored columns. rawDrawModeM is the entry: with
 * acquisition and replay both stopped it draws a whole page or event window, otherwise it adds one
 * column at the sweep position. That position, pos_col_aff_modeM, is shared by both units and
 * advanced by unit 0, so unit 0 has to be drawn first for the two images to stay in step.
 */
#include "monitor/display/modem_draw.h"
#include "monitor/state/replay_state.h"

#include <algorithm>

#include "common/display/modem_image.h"
#include "common/display/palette.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/modem_scale.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/display/page_math.h"
#include "monitor/state/pane_layout.h"
#include "common/records/device_options.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "platform/gui/pg_draw.h"


namespace {

// Finds the unit by comparing widgets, among at most two units in use; -1 means the widget is not
// one of their images.
int unitOfWidget(PtWidget_t* w) {
  const int units = std::min(getNbMaxKavirex(mode_bilateral), 2);
  for (int u = 0; u < units; ++u)
    if (ptRawModeM[u] == w) return u;
  return -1;
}

// Replay reads the event window or the ordered ring, acquisition the ring being filled. The length
// returned goes with the table chosen and bounds the column index.
ColonneModeM* const* liveSource(int unit, int& length) {
  length = kRingLength;
  if (fftTimerStarted == 1) {
    if (flag_event == 1) {
      length = kEventWindowLength;
      return pTab_event_modeM + unit * kEventWindowLength;
    }
    return bufferOrderModeM + unit * kRingLength;
  }
  return tab_modeM + unit * kRingLength;
}

}  // namespace

int minDepthOfUnitModeM(int unit) {
  const DoppGate* d = unit >= 0 && unit < 2 ? pCurrentDopp[2 * unit] : nullptr;
  return getDepthMinProbe(d ? d->freqCode : 2);
}

int getRawWideModeM(int bilateral) { return bilateral ? 334 : 800; }

void drawSpectreModeM(int c, int unit) {
  if (unit < 0 || unit > 1 || ptRawModeM[unit] == nullptr) return;
  // With speedDopp 2, columns 0, 2, 4 and so on are drawn. The max avoids a remainder by zero.
  if (c % std::max(speedDopp, 1) != 0) return;
  // The position moves before the column is looked up, so a missing column still takes its place
  // in the sweep.
  if (unit == 0 && ++pos_col_aff_modeM > getRawWideModeM(mode_bilateral)) pos_col_aff_modeM = 0;
  setPaletteMMode();
  int length;
  ColonneModeM* const* table = liveSource(unit, length);
  if (c < 0 || c >= length || table[c] == nullptr) return;
  const ColonneModeM& col = *table[c];
  PhRect_t canvas;
  PtCalcCanvas(ptRawModeM[unit], &canvas);
  // The offset comes from the parameters stored with the column, not from the gate's present
  // settings.
  const int o = getOffsetModeM(flag_visu_modeM, col.paramModeM[1], minDepthOfUnitModeM(unit));
  traceSpectreModeM(col.data, {canvas.ul.x + pos_col_aff_modeM, canvas.ul.y}, col.paramModeM[0], o, unit, 1,
                    kModeMScaleRows);
}

int displayDataModeM(int c, int unit, display::DrawPoint origin) {
  setPaletteMMode();
  c = getNumColBeginPage(c);
  if (unit < 0 || unit > 1) return c;
  const int w = getRawWideModeM(mode_bilateral);
  // In configuration 3 the start is shifted so that both pages end together: with raw_w 800 and w
  // 334 the image starts at c + 466.
  const int first = num_config == 3 ? c + raw_w - w : c;
  traceSpectreModeMImg(bufferOrderModeM + unit * kRingLength, origin, std::max(speedDopp, 1), kRingLength, unit, 1, first,
                       w, minDepthOfUnitModeM(unit), kModeMScaleRows);
  return c;
}

// The whole event window is the source, so the column argument is not used. The start of 233 is
// (800 - 334) / 2, half the difference between the two image widths.
void displayDataEventModeM(int, int unit, display::DrawPoint origin) {
  setPaletteMMode();
  if (unit < 0 || unit > 1) return;
  // In configuration 3 the narrower image shows the middle of the window.
  const int first = num_config == 3 ? 233 : 0;
  traceSpectreModeMImg(pTab_event_modeM + unit * kEventWindowLength, origin, 1, kEventWindowLength, unit, 1, first,
                       getRawWideModeM(mode_bilateral), minDepthOfUnitModeM(unit), kModeMScaleRows);
}

void rawDrawModeM(PtWidget_t* w, PhTile_t* damage) {
  const int unit = unitOfWidget(w);
  if (unit < 0) return;
  PhRect_t canvas;
  PtCalcCanvas(w, &canvas);
  const display::DrawPoint origin{canvas.ul.x, canvas.ul.y};
  // The clip keeps drawing inside the image and is removed at the end, on both paths.
  PtClipAdd(w, &canvas);
  if (fftStarted != 1 && fftTimerStarted != 1) {
    if (flag_event == 1)
      displayDataEventModeM(num_col_aff, unit, origin);
    else
      displayDataModeM(num_col_aff, unit, origin);
  } else {
    // The background is painted once after the flag is cleared. Doing it on each call would wipe
    // out the columns already drawn.
    if (damage_modeM_ok[unit] == 0) {
      PtSuperClassDraw(PtBasic, w, damage);
      PgDefaultGC(nullptr);
      damage_modeM_ok[unit] = 1;
    }
    drawSpectreModeM(num_col_aff_acq, unit);
  }
  PtClipRemove();
}

void damageModeMWidget(int unit) {
  if (unit >= 0 && unit < 2 && ptRawModeM[unit] != nullptr) PtDamageWidget(ptRawModeM[unit]);
}

// Without a pane, the y of the trend zone's place is returned.
int getOffsetPaneModeM() {
  PhPoint_t p{0, 432};
  if (ptPaneModeM) PtWidgetPos(ptPaneModeM, &p);
  return p.y;
}

int getOffsetRawModeM(int unit) {
  PhPoint_t p{0, 15};
  if (unit >= 0 && unit < 2 && ptRawModeM[unit]) PtWidgetPos(ptRawModeM[unit], &p);
  return p.y;
}

int getInitRawWideModeM(int unit) {
  if (unit < 0 || unit > 1 || ptRawModeM[unit] == nullptr) return 45;
  short x = 0, y = 0;
  PtGetAbsPosition(ptRawModeM[unit], &x, &y);
  return x - 1;
}
