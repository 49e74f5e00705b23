/*
 * Builds the emboli pane widget by widget from a picture database and then redraws it from the
 * shared counters and flags. Building drops the pointers of the child widgets; a lookup by name
 * afterwards fills the globals that the drawing functions write through, so the pane has to be
 * built before it is drawn. The count scale is held in nb_embole_max, which is set first in each
 * redraw because the bar heights and the scale labels both derive from it. The module switch runs
 * the whole chain: destroy the old pane, build, colour, draw.
 */
#include "monitor/emboli/histogram_pane.h"

#include <cstdio>
#include <string>

#include "common/dialogs/widget_text.h"
#include "common/emboli/emboli_counts.h"
#include "common/records/gate_records.h"
#include "monitor/display/modem_controls.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/emboli/emboli_level.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/pt_resources.h"

PtWidget_t* ptPaneHisto = nullptr;
PtWidget_t* ptRect_R[8] = {};
PtWidget_t* ptRect_L[8] = {};
PtWidget_t* ptLineIntensity = nullptr;
PtWidget_t* ptLabelNbEmb1 = nullptr;
PtWidget_t* ptLabelNbEmb2 = nullptr;
PtWidget_t* ptLabelNbEmboleR = nullptr;
PtWidget_t* ptLabelNbEmboleL = nullptr;
PtWidget_t* ptLabelNbEmboleTot = nullptr;
PtWidget_t* ptLabelIntEmb[9] = {};

namespace {

constexpr PhPoint_t kPaneAt{732, 432};

// Creates and realizes one widget of the database; a failure is told by
// `report` (null: not told) and the build goes on.
PtWidget_t* create(ApDBase_t* db, const char* name, PtWidget_t* parent, const char* report) {
  // The null setup function and zero arguments leave the widget as the database describes it.
  PtWidget_t* w = ApCreateDBWidget(db, name, parent, nullptr, 0, nullptr);
  if (!w) {
    if (report) std::printf("erreur ApCreateDBWidget %s\n", report);
    return nullptr;
  }
  PtRealizeWidget(w);
  return w;
}

// The global of a widget is its name with a lower-case "pt".
void createNamed(ApDBase_t* db, const char* name, PtWidget_t* parent) {
  // Skipping two characters drops the "Pt", so "PtLineNbEmb" is reported as "ptLineNbEmb"; a name
  // must therefore be at least two characters long.
  char global[64];
  std::snprintf(global, sizeof global, "pt%s", name + 2);
  create(db, name, parent, global);
}

void setNumber(PtWidget_t* w, int value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", value);
  setText(w, text);
}

// Bars and limit labels are numbered in the database: stem "PtRectD" with 3 finds "PtRectD3".
PtWidget_t* numbered(const char* stem, int n) {
  char name[48];
  std::snprintf(name, sizeof name, "%s%d", stem, n);
  return ApWidget(name);
}

// A message text, or null (with the console line naming it) when missing.
const char* messageOr(const char* label, const char* what, std::string& keep) {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* text = db ? ApGetTextRes(db, label) : nullptr;
  // The text is copied before the database is closed. The pointer returned points into `keep`, so
  // it holds only while the caller's string lives unchanged. An empty text is treated like a
  // missing one.
  keep = text ? text : "";
  if (db) ApCloseDBase(db);
  if (keep.empty()) {
    std::printf("Error ApGetTextRes %s\n", what);
    return nullptr;
  }
  return keep.c_str();
}

void setBar(PtWidget_t* bar, int base, int height) {
  if (!bar) return;
  PhArea_t area{};
  PtWidgetArea(bar, &area);
  // Screen rows count downwards, so a taller bar needs a smaller y as well as a larger height.
  // With base 200, a height of 142 puts the top at row 58 and leaves the foot where it was.
  area.pos.y = short(base - height);
  area.size.h = static_cast<unsigned short>(height);
  PtSetResource(bar, Pt_ARG_AREA, &area, 0);
}

}  // namespace

void setHistogramPres() {
  ApDBase_t* db = ApOpenDBase("Histogram_embole");
  if (!db) {
    std::printf("erreur ApOpenDBase Histogram_embole\n");
    return;
  }
  // The pane pointer is needed at once as the parent of everything below, so it is set here and
  // not left to the lookup at the end.
  ptPaneHisto = ApCreateDBWidget(db, "PtPaneHisto", ApWidget("monitoring"), &kPaneAt, 0, nullptr);
  if (ptPaneHisto) PtRealizeWidget(ptPaneHisto);
  else std::printf("erreur ApCreateDBWidget ptPaneHisto\n");
  // Shown M-mode keeps the place the module shares with it.
  if (ptPaneHisto && ptPaneModeM) PtWidgetToBack(ptPaneHisto);
  for (const char* name : {"PtLabelEmbRight", "PtLabelEmbLeft", "PtLineNbEmbR", "PtLineNbEmbL", "PtLabelNbEmboleTot",
                           "PtLabelNbEmboleR", "PtLabelNbEmboleL", "PtLabelNbEmboles", "PtLabelSignalIntensity",
                           "PtGridIntensity", "PtGridNbEmb", "PtLineIntensity", "PtLineNbEmb"})
    createNamed(db, name, ptPaneHisto);
  char name[32];
  for (int k = 0; k < 3; ++k) {
    std::snprintf(name, sizeof name, "PtLabelNbEmb%d", k);
    createNamed(db, name, ptPaneHisto);
  }
  // Eight classes have nine limits: label k belongs to the lower limit of class k, label 8 to the
  // upper end of the last class.
  for (int k = 0; k < 9; ++k) {
    std::snprintf(name, sizeof name, "PtLabelIntEmb%d", k);
    createNamed(db, name, ptPaneHisto);
  }
  // Only the first bar is told: the others fail the same way.
  for (int k = 0; k < 8; ++k) {
    std::snprintf(name, sizeof name, "PtRectD%d", k);
    create(db, name, ptPaneHisto, k == 0 ? "ptRectD0" : nullptr);
    std::snprintf(name, sizeof name, "PtRectG%d", k);
    create(db, name, ptPaneHisto, nullptr);
  }
  // The two strokes of an arrow are children of its group, not of the pane, so the group has to
  // exist first.
  PtWidget_t* top = create(db, "PtGroupTopArrow", ptPaneHisto, "PtGroupTopArrow");
  create(db, "PtLineTop0", top, nullptr);
  create(db, "PtLineTop1", top, nullptr);
  PtWidget_t* right = create(db, "PtGroupRightArrow", ptPaneHisto, "PtGroupRightArrow");
  create(db, "PtLineRight0", right, nullptr);
  create(db, "PtLineRight1", right, nullptr);
  ApCloseDBase(db);
  // This comes last because the lookup by name finds just the widgets that have been created by
  // now.
  initEmboleWidgetPointers();
}

void initEmboleWidgetPointers() {
  // keepPaneWidget is used in place of a plain assignment because these pointers must be null
  // again once the window is destroyed; the drawing code relies on that null to skip a missing
  // widget.
  keepPaneWidget(ptPaneHisto, ApWidget("PtPaneHisto"));
  for (int k = 0; k < 8; ++k) {
    keepPaneWidget(ptRect_R[k], numbered("PtRectD", k));
    keepPaneWidget(ptRect_L[k], numbered("PtRectG", k));
  }
  keepPaneWidget(ptLineIntensity, ApWidget("PtLineIntensity"));
  keepPaneWidget(ptLabelNbEmb1, ApWidget("PtLabelNbEmb1"));
  keepPaneWidget(ptLabelNbEmb2, ApWidget("PtLabelNbEmb2"));
  keepPaneWidget(ptLabelNbEmboleR, ApWidget("PtLabelNbEmboleR"));
  keepPaneWidget(ptLabelNbEmboleL, ApWidget("PtLabelNbEmboleL"));
  keepPaneWidget(ptLabelNbEmboleTot, ApWidget("PtLabelNbEmboleTot"));
  for (int k = 0; k < 9; ++k) keepPaneWidget(ptLabelIntEmb[k], numbered("PtLabelIntEmb", k));
}

void drawHistogram() {
  const EmboliCounts& c = monitorEmboli.counts;
  // The scale comes before the labels and bars, which both read it. A highest class count of 21
  // gives a scale of 40, and the labels then show 40 and 20.
  nb_embole_max = getScaleEmboleMax(c);
  affScaleEmbole();
  if (ptLineIntensity) {
    PhArea_t line{};
    PtWidgetArea(ptLineIntensity, &line);
    // A bar of height h covers the rows base - h to base - 1, so its lowest row is the top row of
    // the line itself. A height of 0 leaves it empty.
    const int base = line.pos.y + 1;
    for (int k = 0; k < 8; ++k) {
      setBar(ptRect_R[k], base, histogramBarHeight(c.tab_nb_embole_R[k], nb_embole_max));
      setBar(ptRect_L[k], base, histogramBarHeight(c.tab_nb_embole_L[k], nb_embole_max));
    }
  }
  char text[48];
  std::snprintf(text, sizeof text, "Nb embole : %d\n", int(c.nb_tot_embole));
  setText(ptLabelNbEmboleTot, text);
  setNumber(ptLabelNbEmboleR, c.nb_embole_R);
  setNumber(ptLabelNbEmboleL, c.nb_embole_L);
}

void affScaleEmbole() {
  setNumber(ptLabelNbEmb2, nb_embole_max);
  setNumber(ptLabelNbEmb1, nb_embole_max / 2);
}

void showModeEmbole() {
  std::string enable, disable, offline;
  const char* on = messageOr("PtLabelEnableED", "msg_unable_ED", enable);
  const char* off = messageOr("PtLabelDisableED", "msg_disable_ED", disable);
  messageOr("PtLabelOfflineED", "msg_offline_ED", offline);
  // The pane may have been rebuilt or closed since the last call, so its pointers are taken again
  // before one is used.
  initEmboleWidgetPointers();
  PtWidget_t* button = ApWidget("PtButtonStartDetection");
  const bool detecting = flag_embole == 1;
  if (ptPaneHisto) PtSetResource(ptPaneHisto, Pt_ARG_FILL_COLOR, detecting ? kHistogramColourOn : kHistogramColourOff, 0);
  if (button) {
    // The button names what a press will do, not the present state: while detecting it carries the
    // disable text. If that text is missing, the label stays as it was.
    if (const char* text = detecting ? off : on) PtSetResource(button, Pt_ARG_TEXT_STRING, text, 0);
    PtWidgetToFront(button);
    // On a reviewed archive the button runs the detection again over the
    // stored recording: it must stay within reach there too.
    PtSetResource(button, Pt_ARG_FLAGS, 0L, file_mode == 2 ? (Pt_BLOCKED | Pt_GHOST) : Pt_BLOCKED);
  }
  // The class limits are refreshed together with the state, so a newly built pane gets its limit
  // texts through this call.
  showEmbLevelValues();
}

void setModuleEmbole() {
  // Mode 0 is the emboli module itself. Without that test a repeated call would destroy and
  // rebuild a pane that is already shown.
  if (flag_monitoring == 1 || mode_module_Q7 == 0) return;
  mode_module_Q7 = 0;
  // The pane of an earlier emboli module lies under the analog inputs: one is enough.
  if (PtWidget_t* old = ApWidget("PtPaneHisto")) PtDestroyWidget(old);
  // The build must precede the next two calls, which write through the pointers it sets.
  setHistogramPres();
  showModeEmbole();
  drawHistogram();
  // M-mode is switched off only when it is on and mode_doppler is 1; otherwise modeM keeps its
  // value.
  if (mode_doppler == 1 && CurrentParamSpectre.modeM == 1) {
    CurrentParamSpectre.modeM = 0;
    setModuleTrendModeM(0);
  }
}

void displayModuleEmboliDetection() { setModuleEmbole(); }

int on_setModuleEmbole(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setModuleEmbole();
  return Pt_CONTINUE;
}
