/*
 * Builds the M-mode pane from the widget database "dialog_modeM" and stores its widgets in the
 * shared pointers that the drawing and control code reads. The pane is made first, since the
 * others are placed inside it: palette and threshold labels, one or two images, message labels,
 * then a depth scale per unit. A widget that cannot be made is reported and its pointer is null,
 * and the build carries on, except when the pane itself fails. The mode_bilateral, mode_multiporte
 * and num_config settings choose which widgets are made and where.
 */
#include "monitor/display/modem_pane.h"

#include <cstdio>
#include <string>

#include "common/display/palette_strip.h"
#include "common/records/gate_records.h"
#include "monitor/display/modem_draw.h"
#include "monitor/state/modem_widgets.h"
#include "platform/gui/ap_runtime.h"

namespace {

// Holds the open database and the resize argument shared by the widgets. A null parent is reported
// in the same way as a failed creation.
struct Builder {
  ApDBase_t* db;
  PtArg_t noResize;

  // One widget into `parent`, at its database position unless `at`; reported
  // under `global` when it cannot be made.
  PtWidget_t* make(const char* name, PtWidget_t* parent, const std::string& global, const PhPoint_t* at = nullptr) {
    PtWidget_t* w = parent ? ApCreateDBWidget(db, name, parent, at, 1, &noResize) : nullptr;
    if (w == nullptr) {
      std::printf("erreur ApCreateDBWidget %s\n", global.c_str());
      return nullptr;
    }
    // A widget added to a window already on screen does not appear until it is realized.
    PtRealizeWidget(w);
    return w;
  }
};

struct ImagePlace {
  const char* name;
  PhPoint_t at;
};

// The depth scale of scale pane u (0 or 1) and its gate marks.
void buildScale(Builder& b, PtWidget_t* pane, int u) {
  // This suffix is used only in error messages.
  const std::string s = "[" + std::to_string(u) + "]";
  ptGridDepthM[u] = b.make("PtGridDepthModeM", pane, "ptGridDepthM" + s);
  ptSliderDepthM[2 * u] = b.make("PtSliderDepthModeM", pane, "ptSliderDepthM" + s + "[0]");
  // The second gate's slider, at index 2u + 1, is made only in multigate mode.
  if (mode_multiporte == 1) ptSliderDepthM[2 * u + 1] = b.make("PtSliderDepthModeMg2", pane, "ptSliderDepthM" + s + "[1]");
  ptRawDepthModeM[u] = b.make("PtRawDepthModeM", pane, "ptRawDepthModeM" + s);
  ptLineDepthModeM[u] = b.make("PtLineDepthModeM", pane, "ptLineDepthModeM" + s);
  ptRectDepthM[2 * u] = b.make("PtRectDepthModeM", pane, "ptRectDepthM" + s + "[0]");
  if (mode_multiporte == 1) ptRectDepthM[2 * u + 1] = b.make("PtRectDepthModeMg2", pane, "ptRectDepthM" + s + "[1]");
  // The texts come later, from showScaleDepthModeM, which fills the same nine labels from top to
  // bottom.
  for (int k = 0; k < 9; ++k) {
    const std::string name = "PtLabelDepth" + std::to_string(k) + "ModeM";
    ptLabelDepthM[k][u] = b.make(name.c_str(), pane, "ptLabelDepth" + std::to_string(k) + s);
  }
}

}  // namespace

// Returns -1 when the database cannot be opened, otherwise the result of closing it, even if the
// pane was not made. ptPaneModeM is what tells whether there is a pane.
int setModeMPres() {
  Builder b{ApOpenDBase("dialog_modeM"), {}};
  if (b.db == nullptr) {
    std::printf("erreur ApOpenDBase dialog_modeM\n");
    return -1;
  }
  PtSetArg(&b.noResize, Pt_ARG_RESIZE_FLAGS, 0, 0x1000);
  const PhPoint_t panePos{kModeMPaneX, kModeMPaneY};
  ptPaneModeM = b.make("PtPaneTrendModeM", ApWidget("monitoring"), "ptPaneModeM", &panePos);
  if (ptPaneModeM == nullptr) return ApCloseDBase(b.db);
  // Behind the window's other widgets, as the trend zone it stands in for:
  // what shows over the trend zone shows over the pane.
  PtWidgetToBack(ptPaneModeM);
  // The optional module shares the place: it goes behind the pane, whose
  // image end, depth scale, sliders and gate marks lie where the module is.
  for (const char* module : {"PtPaneHisto", "PtPaneAnalog_IO"})
    if (PtWidget_t* m = ApWidget(module)) PtWidgetToBack(m);

  ptRawPaletteModeM = b.make("PtRawPaletteModeM", ptPaneModeM, "ptRawPaletteModeM");
  if (ptRawPaletteModeM) PtSetResource(ptRawPaletteModeM, Pt_ARG_RAW_DRAW_F, &rawDrawPaletteModeM, 0);
  ptLabelSeuilAffineModeMMin = b.make("PtLabelSeuilAffineModeMMin", ptPaneModeM, "ptLabelSeuilAffineModeMMin");
  ptLabelSeuilAffineModeMMax = b.make("PtLabelSeuilAffineModeMMax", ptPaneModeM, "ptLabelSeuilAffineModeMMax");

  const bool config3 = num_config == 3;
  // With two units the first image ends just before its scale pane: 55 + 334 = 389 against a scale
  // at 391 in configuration 3, and 35 + 334 = 369 against 371 otherwise.
  if (mode_bilateral == 1) {
    const ImagePlace places[2] = {{"PtRawTrendModeM1", {short(config3 ? 55 : 35), 15}},
                                  {"PtRawTrendModeM2", {short(config3 ? 520 : 545), 15}}};
    for (int u = 0; u < 2; ++u)
      ptRawModeM[u] = b.make(places[u].name, ptPaneModeM, "ptRawModeM[" + std::to_string(u) + "]", &places[u].at);
  } else {
    const PhPoint_t at{short(num_config == 4 ? 60 : 45), 15};
    ptRawModeM[0] = b.make("PtRawTrendModeM", ptPaneModeM, "ptRawModeM[0]", &at);
  }
  // Connects the images to rawDrawModeM; the null test passes over the second one when there is a
  // single unit.
  for (PtWidget_t* raw : ptRawModeM)
    if (raw) PtSetResource(raw, Pt_ARG_RAW_DRAW_F, &rawDrawModeM, 0);

  ptLabelMsgSpeedLimitations = b.make("PtLabelMsgSpeedLimitations", ptPaneModeM, "ptLabelMsgSpeedLimitations");
  ptLabelMsgFilterValue = b.make("PtLabelMsgFilterValue", ptPaneModeM, "ptLabelMsgFilterValue");

  // With two units, unit 0 has its own scale pane between the images; the right-hand scale then
  // belongs to unit 1.
  if (mode_bilateral == 1) {
    const PhPoint_t at{short(config3 ? 391 : 371), 0};
    ptPaneScaleDepthM[0] = b.make("PtPaneScaleDepthModeM1", ptPaneModeM, "ptPaneScaleDepthM[0]", &at);
    if (ptPaneScaleDepthM[0]) buildScale(b, ptPaneScaleDepthM[0], 0);
  }
  // The right-hand scale belongs to the last unit, so with a single unit it is stored at index 0.
  const int last = mode_bilateral == 1 ? 1 : 0;
  const PhPoint_t at{short(num_config == 1 ? 850 : config3 ? 858 : 878), 0};
  ptPaneScaleDepthM[last] = b.make("PtPaneScaleDepthModeM", ptPaneModeM, "ptPaneScaleDepthM[" + std::to_string(last) + "]", &at);
  if (ptPaneScaleDepthM[last]) buildScale(b, ptPaneScaleDepthM[last], last);
  return ApCloseDBase(b.db);
}
