/*
 * Builds the review's panes from the picture database and keeps them in step with page, scroll
 * position and settings. A build orders the vessels into slots, creates one pane for each filled
 * slot, publishes its widgets to the exported tables, then fills in labels and cursors and shows
 * the current vessel. Turning a page moves the panes rather than building them again. A slot's
 * entries are null while it has no pane, and the window's destruction clears them all, so a later
 * build starts clean.
 */
#include "diag/review/review_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/dialogs/widget_area.h"
#include "common/dialogs/widget_text.h"
#include "common/display/print_background.h"
#include "common/records/fiche_patient.h"
#include "common/records/probe_physics.h"
#include "common/report/header_texts.h"
#include "diag/files/exam_file.h"
#include "diag/files/review_settings.h"
#include "diag/files/settings.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/pages/pane_labels.h"
#include "diag/pages/review_layout.h"
#include "diag/pages/review_pane_draw.h"
#include "diag/review/recap_page.h"
#include "diag/review/review_snapshot.h"
#include "diag/state/diag_globals.h"
#include "platform/config/pxconfig.h"
#include "platform/gui/photon.h"

namespace {

// The pane's widgets in creation order; an entry's table holds one widget a
// slot, or two (cursors) at 2s and 2s + 1.
enum PaneWidget {
  // The order matters: a parent must come before its children, and the entries before kInd0 must
  // match kNames one for one, since the same number indexes both.
  kPane, kRaw, kName, kSide, kSonde, kDeep_, kDeep, kWindow_, kWindow, kPower_, kPower, kAngle_, kAngle,
  kEch00, kEch10, kEch20, kUnitResol, kResol0, kResol1, kResol2, kResol3, kResol4, kSignPlus, kSignMoins,
  kTextAjout, kLineTps, kLineTps0, kLineTps1, kLineTps2, kLineReso, kLineReso1, kLineReso2, kLineReso3,
  kLineReso4, kLineReso5, kSlider, kTextSpeed0, kLineSpeed0, kTextSpeed1, kLineSpeed1, kLineRC0, kLineRC1,
  kInd0 /* then box, forward label, reverse label for each of the six indices */,
  kPaneWidgetCount = kInd0 + 18
};

const char* const kNames[kInd0] = {
    "PtPaneVP", "PtRawAffV", "PtLabelNameVP", "PtLabelSideP", "PtLabelSondeP", "PtLabelDeep_P", "PtLabelDeepP",
    "PtLabelWindow_P", "PtLabelWindowP", "PtLabelPower_P", "PtLabelPowerP", "PtLabelAngle_P", "PtLabelAngleP",
    "PtLabelEchTpsP00Div", "PtLabelEchTpsP10Div", "PtLabelEchTpsP20Div", "PtLabelUnitResolP", "PtLabelResolP0",
    "PtLabelResolP1", "PtLabelResolP2", "PtLabelResolP3", "PtLabelResolP4", "PtLabelSignPPlus",
    "PtLabelSignPMoins", "PtTextAjoutP", "PtLineTpsP", "PtLineTpsP0", "PtLineTpsP1", "PtLineTpsP2", "PtLineResoP",
    "PtLineResoP1", "PtLineResoP2", "PtLineResoP3", "PtLineResoP4", "PtLineResoP5", "PtSliderSpeedValuePres",
    "PtTextSpeedValuePres0", "PtLineSpeedValuePres0", "PtTextSpeedValuePres1", "PtLineSpeedValuePres1",
    "PtLineRCValuePres0", "PtLineRCValuePres1"};

PtWidget_t* paneWidgets[NB_SLOTS_PREVIEW][kPaneWidgetCount];

// After kInd0 the names go in threes for each index: kInd0 + 4 gives index 1 and remainder 1, so
// "PtLabelTextInd1".
std::string widgetName(int k) {
  if (k < kInd0) return kNames[k];
  const int index = (k - kInd0) / 3;
  static const char* const kIndex[] = {"PtPaneInd%dP", "PtLabelTextInd%d", "PtLabelTextIndN%d"};
  char name[32];
  std::snprintf(name, sizeof name, kIndex[(k - kInd0) % 3], index);
  return name;
}

PtWidget_t* at(int slot, int k) { return paneWidgets[slot][k]; }

void setFlags(PtWidget_t* w, long bits, long mask) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, bits, mask);
}

// The exported per-slot tables follow the pane's widgets.
void publish(int s) {
  paneVP[s] = at(s, kPane);
  ptRawAffV[s] = at(s, kRaw);
  ptLabelNameVP[s] = at(s, kName);
  ptLabelSideP[s] = at(s, kSide);
  ptLabelSondeP[s] = at(s, kSonde);
  ptLabelDeep_P[s] = at(s, kDeep_);
  ptLabelDeepP[s] = at(s, kDeep);
  ptLabelWindow_P[s] = at(s, kWindow_);
  ptLabelWindowP[s] = at(s, kWindow);
  ptLabelPower_P[s] = at(s, kPower_);
  ptLabelPowerP[s] = at(s, kPower);
  ptLabelAngleP[s] = at(s, kAngle);
  ptLabelUnitResolP[s] = at(s, kUnitResol);
  ptLabelResolP0[s] = at(s, kResol0);
  ptLabelResolP1[s] = at(s, kResol1);
  ptLabelResolP2[s] = at(s, kResol2);
  ptLabelResolP3[s] = at(s, kResol3);
  ptLabelResolP4[s] = at(s, kResol4);
  // These tables keep 100 entries for each index: slot 5 of index 2 is entry 205, taken from kInd0
  // + 7 for the forward label and kInd0 + 8 for the reverse one.
  for (int k = 0; k < 6; ++k) {
    ptLabelIndexPres[100 * k + s] = at(s, kInd0 + 3 * k + 1);
    ptLabelIndexPresN[100 * k + s] = at(s, kInd0 + 3 * k + 2);
  }
  ptLabelEchTpsP10Div[s] = at(s, kEch10);
  ptLabelEchTpsP20Div[s] = at(s, kEch20);
  ptLabelSignPPlus[s] = at(s, kSignPlus);
  ptTextAjoutP[s] = at(s, kTextAjout);
  for (int c = 0; c < 2; ++c) {
    ptTextSpeedValuePres[2 * s + c] = at(s, c == 0 ? kTextSpeed0 : kTextSpeed1);
    ptLineSpeedValuePres[2 * s + c] = at(s, c == 0 ? kLineSpeed0 : kLineSpeed1);
    ptLineRCValuePres[2 * s + c] = at(s, c == 0 ? kLineRC0 : kLineRC1);
  }
}

// Raw-area fill and cursor-line colours of an acquired vessel's pane.
void paintPane(int s, int white) {
  if (PtWidget_t* raw = at(s, kRaw)) PtSetResource(raw, Pt_ARG_FILL_COLOR, white ? 0xFFFFFFu : 0x00003Cu, 0);
  for (int k : {kLineSpeed0, kLineSpeed1, kLineRC0, kLineRC1})
    if (PtWidget_t* line = at(s, k)) PtSetResource(line, Pt_ARG_COLOR, white ? 0x000000u : 0xFFFFFFu, 0);
}

void placeTimeCursor(int s, int c, int column) {
  PtWidget_t* line = at(s, c == 0 ? kLineRC0 : kLineRC1);
  const PhArea_t raw = widgetArea(at(s, kRaw));
  if (!line) return;
  // Column 0 is the right edge and two columns share a pixel: with the raw area at x 10 and 200
  // wide, column 40 gives 10 + 199 - 20 = 189. The cap keeps a larger column number from going
  // beyond the stored blocks.
  const int x = raw.pos.x + raw.size.w - 1 - std::min(column, NB_BLOCKS_STORED) / 2;
  moveWidget(line, PhPoint_t{static_cast<short>(x), raw.pos.y});
}

// Labels of a pane: the vessel, its settings, scales, sign, indices, cursors.
void fillPane(int s, Vessel& v) {
  ParamDop& p = v.param;
  affParamPres(v, s);
  affResolPrev(v, s);
  // One byte longer than the field and zeroed, so a remark that fills the field without a final
  // zero still ends.
  char remark[sizeof v.v.remark + 1] = {};
  std::memcpy(remark, v.v.remark, sizeof v.v.remark);
  setText(at(s, kTextAjout), remark);
  affSpeedP(v, s);
  affSigneP(v, s);
  // All four positions at zero count as no stored cursors. The speed cursors then stand at
  // p.decalage and the time cursors at the right edge.
  const bool stored = v.v.acquired == 1 && (p.pos_curseur[0] != 0 || p.pos_curseur[1] != 0 || p.pos_rc[0] != 0 ||
                                            p.pos_rc[1] != 0);
  for (int c = 0; c < 2; ++c) {
    moveSliderSpeedValuePres(c, &p, stored ? p.pos_curseur[c] : p.decalage, s);
    placeTimeCursor(s, c, stored ? p.pos_rc[c] : 0);
  }
}

void initVesselPresentation(int white) {
  Exam* exam = reviewedExam();
  // Panes are made at their page-1 origins; a caller turns the page after.
  current_page_preview = 1;
  std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  const int placed = exam ? setVessalInOrder(exam, flag_optimize_preview == 1 ? 1 : 0) : -1;
  if (PtWidget_t* t = ApWidget("PtToggleButtonOptimizePreview"))
    PtSetResource(t, Pt_ARG_FLAGS, flag_optimize_preview == 1 ? Pt_SET : 0L, Pt_SET);
  if (placed < 0) {
    std::printf("error setVesselInOrder!!\n");
    // A failed ordering may have filled some slots; clearing them leaves a review without panes
    // instead of a partial one.
    std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  }
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    if (listVinOrder[s]) {
      setWidgetPresentationTCD(s);
      if (listVinOrder[s]->v.acquired == 1) paintPane(s, white);
    } else {
      // An empty slot must read as null in the exported tables too, as other code reaches the
      // widgets through them.
      std::fill(paneWidgets[s], paneWidgets[s] + kPaneWidgetCount, nullptr);
      publish(s);
    }
  }
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s]) fillPane(s, *listVinOrder[s]);
  // Counted only now, since it depends on the highest filled slot and on the print mode; the page
  // field and the recap below use it.
  nb_page_rapport = getNbPageRapport();
  if (PtWidget_t* page = ApWidget("PtNumIntNbPagePres")) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "/%d", nb_page_rapport);
    PtSetResource(page, Pt_ARG_NUMERIC_SUFFIX, suffix, 0);
    PtSetResource(page, Pt_ARG_NUMERIC_MAX, nb_page_rapport, 0);
    PtSetResource(page, Pt_ARG_NUMERIC_VALUE, 1, 0);
    // With a single page there is nothing to turn to, so the field is blocked and greyed.
    setFlags(page, nb_page_rapport == 1 ? Pt_BLOCKED | Pt_GHOST : 0L, Pt_BLOCKED | Pt_GHOST);
  }
  if (mode_config_print == 1 || mode_config_print == 2) {
    showTabIndexRecap(1);
    displayGlobalComment();
  }
  if (exam && placed >= 0 && index_exam_current >= 0 && index_exam_current < static_cast<int>(exam->vessels.size())) {
    if (exam->vessels[static_cast<size_t>(index_exam_current)]->v.removed == 1)
      index_exam_current = getNextValidVesselInProtocol(exam, index_exam_current);
    // This is what brings a rebuild back to its page: if the current vessel now stands in slot 12,
    // the panes made for page 1 are moved to page 2.
    showCurrentSpectrumPrev(getPosCurrentSpectrumPrev(index_exam_current));
  }
  // A negative result of the read becomes 0, which sets the acquisition order button.
  flag_switch_vessel = std::max(readModeSwitchVesselInFile(), 0);
  if (PtWidget_t* t = ApWidget("PtToggleButtonDisplayOrderAcq"))
    PtSetResource(t, Pt_ARG_FLAGS, flag_switch_vessel == 0 ? Pt_SET : 0L, Pt_SET);
  if (PtWidget_t* t = ApWidget("PtToggleButtonDisplayOrderPreview"))
    PtSetResource(t, Pt_ARG_FLAGS, flag_switch_vessel == 1 ? Pt_SET : 0L, Pt_SET);
  if (exam) saveRestoreProto(exam);
}

// "%s %s" of every user section of the user file.
std::vector<std::string> userListItems() {
  std::vector<std::string> items;
  if (!PxConfigOpen("/home/config/user.cfg", PXCONFIG_READ)) return items;
  // The section names are gathered first, so the walk over them does not depend on the reads made
  // in between.
  std::vector<std::string> sections;
  for (const char* s = PxConfigFirstSection(); s; s = PxConfigNextSection()) sections.emplace_back(s);
  for (const std::string& section : sections) {
    // Reads of at most 30 characters into 31 zeroed bytes leave room for the final zero. A section
    // without a name still gives a line.
    char name[31] = {}, first[31] = {};
    PxConfigReadString(section.c_str(), "Name", "user unknow", name, 30);
    PxConfigReadString(section.c_str(), "FirstName", "", first, 30);
    items.push_back(std::string(name) + " " + first);
  }
  PxConfigClose();
  return items;
}

// The operator list of a live examination: one "%s %s" a section of the user file.
void fillUserList(Exam* exam) {
  PtWidget_t* combo = ApWidget("PtComboBoxUserPres");
  if (!combo) return;
  PtListDeleteAllItems(combo);
  const FicheUser& fu = exam && exam->user ? *exam->user : CurrentUser;
  const std::string current = examinerText(fu);
  int selected = 0, n = 0;
  for (const std::string& item : userListItems()) {
    const char* text = item.c_str();
    PtListAddItems(combo, &text, 1, 0);
    ++n;
    if (item == current) selected = n;
  }
  // List positions start at 1, so 0 means the examiner is not among the users. He is then added at
  // the end and selected: after three users he becomes item 4.
  if (selected == 0) {
    const char* text = current.c_str();
    PtListAddItems(combo, &text, 1, 0);
    selected = ++n;
  }
  PtListSelectPos(combo, selected);
}

}  // namespace

void setWidgetPresentationTCD(int s) {
  const ApDBaseHandle handle(ApOpenDBase("mypicture"));
  ApDBase_t* db = handle.get();
  PtWidget_t* frame = ApWidget("PtPaneFrameP");
  // The origin follows the page now shown, so current_page_preview must be set before a pane is
  // created.
  const PhPoint_t origin = panePreviewOriginOnPage(s, current_page_preview);
  // Children of a frame already on screen are not realized by themselves; before that, they come
  // up with the window.
  const bool live = frame && PtWidgetIsRealized(frame);
  PtWidget_t* box = nullptr;
  for (int k = 0; k < kPaneWidgetCount; ++k) {
    PtWidget_t* parent = k == kPane ? frame : at(s, kPane);
    // The two labels of an index go into the box created just before them, not into the pane
    // itself.
    if (k >= kInd0 && (k - kInd0) % 3 != 0) parent = box;
    PtWidget_t* w = nullptr;
    const std::string name = widgetName(k);
    // Without its parent a widget is not created: if the pane fails, its children are skipped too
    // and the slot's entries become null.
    if (db && (k == kPane || parent))
      w = ApCreateDBWidget(db, name.c_str(), parent, k == kPane ? &origin : nullptr, 0, nullptr);
    if (!w) std::printf("erreur ApCreateDBWidget %s[%d]\n", name.c_str(), s);
    else if (live) PtRealizeWidget(w);
    if (k >= kInd0 && (k - kInd0) % 3 == 0) box = w;
    paneWidgets[s][k] = w;
  }
  if (PtWidget_t* raw = at(s, kRaw)) PtSetResource(raw, Pt_ARG_RAW_DRAW_F, &drawBufferP, 0);
  publish(s);
}

void unsetWidgetPresentationTCD(int s) {
  // The pane owns the rest: destroying it takes its children.
  if (PtWidget_t* pane = at(s, kPane)) PtDestroyWidget(pane);
  // The children are gone with the pane, so their pointers must go at once, here and in the
  // exported tables.
  std::fill(paneWidgets[s], paneWidgets[s] + kPaneWidgetCount, nullptr);
  publish(s);
}

void unsetAllWidgetPresentation() {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s]) unsetWidgetPresentationTCD(s);
  PtFlush();
}

namespace {
// The window the panes were built in: its end takes the panes with it.
PtWidget_t* built_in = nullptr;

// Runs when the window is destroyed, and directly before the first build. It only drops pointers
// and destroys no pane, as the window takes them with it.
int forgetPanes(PtWidget_t*, void*, PtCallbackInfo_t*) {
  for (auto& slot : paneWidgets) std::fill(slot, slot + kPaneWidgetCount, nullptr);
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) publish(s);
  forgetTabIndexRecap();
  built_in = nullptr;
  flag_preview = 0;
  return Pt_CONTINUE;
}
}  // namespace

void initWinPresentation() {
  // Built only into an open review; a rebuild starts from no panes.
  if (!ApWidget("PtPaneFrameP")) return;
  // A rebuild in the same window skips this, so the destroy callback is added once for each
  // window.
  if (PtWidget_t* review = ApWidget("presentation"); review && review != built_in) {
    if (built_in == nullptr) forgetPanes(nullptr, nullptr, nullptr);
    built_in = review;
    PtAddCallback(review, Pt_CB_DESTROYED, forgetPanes, nullptr);
  }
  // Goes by the panes that exist and not by listVinOrder, so a pane is destroyed even if its
  // vessel has since left its slot.
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (at(s, kPane)) unsetWidgetPresentationTCD(s);
  flag_preview = 1;
  const int white = readPrintFlagInFile() == 1 ? 1 : 0;
  if (PtWidget_t* t = ApWidget("PtToggleButtonPrintWhite")) PtSetResource(t, Pt_ARG_FLAGS, white ? Pt_SET : 0L, Pt_SET);
  readConfigPrintInFile();
  // Removed before the views part, so that no recap stays over the snapshot and the vessel view
  // can make a new one.
  removeTabIndexRecap();
  if (flag_snapshot == 1) {
    showSnapshotView(white);
    setPresParameters(white);
    return;
  }
  hideSnapshotView();
  initVesselPresentation(white);
  setPresParameters(white);
}

int getNbPageRapport() { return pageCountFor(highestFilledSlot(listVinOrder), mode_config_print); }

int upgradePagePreview(int page) {
  nb_page_rapport = getNbPageRapport();
  // A page out of range moves nothing, but the page count has been refreshed by then.
  if (page < 1 || page > nb_page_rapport) return -1;
  if (PtWidget_t* w = ApWidget("PtNumIntNbPagePres")) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "/%d", nb_page_rapport);
    PtSetResource(w, Pt_ARG_NUMERIC_SUFFIX, suffix, 0);
    PtSetResource(w, Pt_ARG_NUMERIC_MAX, nb_page_rapport, 0);
    PtSetResource(w, Pt_ARG_NUMERIC_VALUE, page, 0);
  }
  current_page_preview = page;
  // Panes of the other pages move too: on page 2, slot 0 stands 1340 pixels above its page 1
  // place, out of the view.
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s]) moveWidget(at(s, kPane), panePreviewOriginOnPage(s, page));
  if (page > 1)
    if (PtWidget_t* scroll = ApWidget("PtScrollContainerPres")) {
      const PhPoint_t top{0, 0};
      PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &top, 0);
    }
  if (mode_config_print == 1 || mode_config_print == 2) {
    // The recap is made for a given page, so the old one goes before the new one is shown.
    removeTabIndexRecap();
    showTabIndexRecap(page);
    displayGlobalComment();
  }
  return 0;
}

int on_ChangePage(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (widget) upgradePagePreview(static_cast<int>(PtGetLong(widget, Pt_ARG_NUMERIC_VALUE)));
  return Pt_CONTINUE;
}

int getPosCurrentSpectrumPrev(int k) {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s] && at(s, kPane) && listVinOrder[s]->v.position == k) return s;
  // Slot 0 also stands for not found, so the caller cannot tell it from a vessel in the first
  // slot.
  return 0;
}

void showCurrentSpectrumPrev(int slot) {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (PtWidget_t* pane = at(s, kPane))
      PtSetResource(pane, Pt_ARG_FILL_COLOR, s == slot ? color_active_spectrum : color_default_spectrum, 0);
  adjustPageSetting(slot);
}

void adjustPageSetting(int slot) {
  const int page = pageOfSlot(slot);
  // The page is turned first because that moves the pane, and its height on the page is read just
  // below.
  if (page != current_page_preview) upgradePagePreview(page);
  PtWidget_t* pane = at(slot, kPane);
  PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
  if (!pane || !scroll) return;
  const int y = widgetArea(pane).pos.y;
  PhPoint_t* pos = nullptr;
  PtGetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &pos, 0);
  PhPoint_t t = pos ? *pos : PhPoint_t{0, 0};
  // The container's offset is the frame's row shown at its top.
  for (int step = 0; step < 5; ++step) {
    // Steps as the page keys do until the pane's top lies within 444 pixels of the view's top.
    // From 0, a pane at 881 takes three steps, 217, 434 and 651, and stops as 881 is not above
    // 1095. Going up, the offset stops at 0.
    if (y > t.y + 444) t.y = static_cast<short>(t.y + 217);
    else if (y < t.y) t.y = static_cast<short>(std::max(0, t.y - 217));
    else break;
  }
  // No further than the keys go: the last step may overshoot the page's end.
  t.y = static_cast<short>(std::min<int>(t.y, previewScrollLimit()));
  PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &t, 0);
}

void moveSliderSpeedValuePres(int c, const ParamDop* param, int b, int s) {
  PtWidget_t* line = ptLineSpeedValuePres[2 * s + c];
  PtWidget_t* text = ptTextSpeedValuePres[2 * s + c];
  const PhArea_t raw = widgetArea(ptRawAffV[s]);
  // b counts pixels up from the raw area's bottom: with the area at y 30 and 200 high, b = 50
  // gives y 180. A text 12 high is then placed at 174, centred on the line.
  const int y = raw.pos.y + raw.size.h - b;
  moveWidget(line, PhPoint_t{raw.pos.x, static_cast<short>(y)});
  if (!text || !param) return;
  char value[24];
  speedCursorText(*param, b, value, sizeof value);
  setText(text, value);
  const PhArea_t a = widgetArea(text);
  moveWidget(text, PhPoint_t{a.pos.x, static_cast<short>(y - a.size.h / 2)});
}

void setPresParameters(int white) {
  if (PtWidget_t* page = ApWidget("PtNumIntNbPagePres")) {
    const char* prefix = "Page ";
    if (PtWidget_t* l = ApWidget("PtLabelPresPage")) PtGetResource(l, Pt_ARG_TEXT_STRING, &prefix, 0);
    PtSetResource(page, Pt_ARG_NUMERIC_PREFIX, prefix, 0);
  }
  if (PtWidget_t* t = ApWidget("PtToggleButtonPrintWhite")) PtSetResource(t, Pt_ARG_FLAGS, white ? Pt_SET : 0L, Pt_SET);
  Exam* exam = reviewedExam();
  // An examination opened from a file shows its own examiner as the only choice, and the user and
  // return controls are blocked. With flag_archive 2 it is treated like a live one.
  const bool opened = proto_Archive && flag_archive != 2;
  if (opened) {
    if (PtWidget_t* combo = ApWidget("PtComboBoxUserPres")) {
      PtListDeleteAllItems(combo);
      const FicheUser& fu = exam->user ? *exam->user : CurrentUser;
      const std::string text = examinerText(fu);
      const char* item = text.c_str();
      PtListAddItems(combo, &item, 1, 0);
      PtListSelectPos(combo, 1);
    }
  } else {
    fillUserList(exam);
  }
  for (const char* name : {"PtButtonUserPrev", "PtButtonReturntoExam", "PtComboBoxUserPres"})
    setFlags(ApWidget(name), opened ? Pt_BLOCKED | Pt_GHOST : Pt_SELECTABLE,
             Pt_BLOCKED | Pt_GHOST | Pt_SELECTABLE);
  setReviewClock(ApWidget("PtClockCurrentTimeMonit_Pres"), ApWidget("PtLabelHideClockPres"), timeOfReview());
  setInfoPres(exam, ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"), ApWidget("PtLabelNamePatientPres"),
              ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"), ApWidget("PtLabelProtocolNamePres"));
}

// The scroll limit: one page, or down to the recap's bottom on the recap
// page; never past the frame's bottom, so that every step moves the page.
int previewScrollLimit() {
  const bool recap_page = (mode_config_print == 1 || mode_config_print == 2) && current_page_preview == nb_page_rapport;
  const int view = widgetArea(ApWidget("PtScrollContainerPres")).size.h;
  const int limit = recap_page ? std::max(kPreviewScrollLimit, recapBottom() - view) : kPreviewScrollLimit;
  const PhArea_t frame = widgetArea(ApWidget("PtPaneFrameP"));
  // A frame ending at 2000 under a view 704 high allows 1296, less than a vessel page's 1335. A
  // frame shorter than the view gives 0, so nothing scrolls.
  return std::clamp(frame.pos.y + frame.size.h - view, 0, limit);
}
