/*
 * Builds the print frame once and then shows its pages by moving it. createPrintFrame sets the
 * page rule and creates the module; its set-up, on_print, reads that rule, makes a pane for each
 * acquired slot of listVinOrder, fills labels and cursors, then counts the pages and writes the
 * header. The fill functions reach the widgets through printWidgets, by slot and enum index. The
 * spectrum is drawn later from listVinOrder, so that list has to stay as it was at set-up until
 * the frame is destroyed.
 */
#include "diag/print/print_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/dialogs/widget_area.h"
#include "common/dialogs/widget_text.h"
#include "common/display/palette.h"
#include "common/display/print_background.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/pages/exam_header.h"
#include "diag/pages/page_background.h"
#include "diag/pages/pane_labels.h"
#include "diag/pages/review_layout.h"
#include "diag/pages/review_pane_draw.h"
#include "diag/print/print_recap.h"
#include "diag/state/diag_globals.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"

PtWidget_t* paneVPrint[NB_SLOTS_PREVIEW];
PtWidget_t* ptRawAffVPrint[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelIndexPrint[6][NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelIndexPrintN[6][NB_SLOTS_PREVIEW];

namespace {

// A printed pane's widgets in creation order (later ones lie on top); the
// index labels go into the index box made just before them.
enum PrintWidget {
  kPane, kGroupDepth, kGroupGate, kGroupPower, kGroupAngle, kRaw, kName, kSide, kSonde, kDeep_, kDeep, kWindow_,
  kWindow, kPower_, kPower, kAngle_, kAngle, kEch00, kEch10, kEch20, kUnitResol, kResol0, kResol1, kResol2,
  kResol3, kResol4, kSignPlus, kSignMoins, kAjout, kLineTps, kLineTps0, kLineTps1, kLineTps2, kLineReso,
  kLineReso1, kLineReso2, kLineReso3, kLineReso4, kLineReso5, kRectSpeed0, kLabelSpeed0, kLineSpeed0, kLineRC0,
  kRectSpeed1, kLabelSpeed1, kLineSpeed1, kLineRC1,
  // Index k takes three places from kInd0 + 3 * k: for k = 2 the box is kInd0 + 6 and its labels
  // are kInd0 + 7 and kInd0 + 8.
  kInd0 /* then box, forward label, reverse label for each of the six indices */,
  kPrintWidgetCount = kInd0 + 18
};

// Same order as PrintWidget: entry k names widget k, so an insertion in one has to be made at the
// same place in the other.
const char* const kNames[kInd0] = {
    "PtPaneVPrint", "PtGroupDepthPrint", "PtGroupGatePrint", "PtGroupPowerPrint", "PtGroupAnglePrint",
    "PtRawAffVPrint", "PtLabelNameVPrint", "PtLabelSidePrint", "PtLabelSondePrint", "PtLabelDeep_Print",
    "PtLabelDeepPrint", "PtLabelWindow_Print", "PtLabelWindowPrint", "PtLabelPower_Print", "PtLabelPowerPrint",
    "PtLabelAngle_Print", "PtLabelAnglePrint", "PtLabelEchTpsPrint00Div", "PtLabelEchTpsPrint10Div",
    "PtLabelEchTpsPrint20Div", "PtLabelUnitResolPrint", "PtLabelResolPrint0", "PtLabelResolPrint1",
    "PtLabelResolPrint2", "PtLabelResolPrint3", "PtLabelResolPrint4", "PtLabelSignPrintPlus",
    "PtLabelSignPrintMoins", "PtLabelAjoutPrint", "PtLineTpsPrint", "PtLineTpsPrint0", "PtLineTpsPrint1",
    "PtLineTpsPrint2", "PtLineResoPrint", "PtLineResoPrint1", "PtLineResoPrint2", "PtLineResoPrint3",
    "PtLineResoPrint4", "PtLineResoPrint5", "PtRectSpeedValuePrint0", "PtLabelSpeedValuePrint0",
    "PtLineSpeedValuePrint0", "PtLineRCValuePrint0", "PtRectSpeedValuePrint1", "PtLabelSpeedValuePrint1",
    "PtLineSpeedValuePrint1", "PtLineRCValuePrint1"};

// Null where a slot has no pane or a widget could not be made; the pointers outlive the frame
// until on_print clears them.
PtWidget_t* printWidgets[NB_SLOTS_PREVIEW][kPrintWidgetCount];

PtWidget_t* frame_window = nullptr;
// Read by on_print while the module is being created, because the set-up callback has no argument
// for it.
PrintPageRule frame_rule = PrintPageRule::Acquired;
PrintPages frame_pages;

// Past kInd0 the remainder by 3 picks the pattern and the quotient the index number: kInd0 + 5
// gives 5 % 3 = 2 and 5 / 3 = 1, so PtLabelTextInd1PrintN.
std::string widgetName(int k) {
  if (k < kInd0) return kNames[k];
  static const char* const kIndex[] = {"PtPaneInd%dPrint", "PtLabelTextInd%dPrint", "PtLabelTextInd%dPrintN"};
  char name[32];
  std::snprintf(name, sizeof name, kIndex[(k - kInd0) % 3], (k - kInd0) / 3);
  return name;
}

PtWidget_t* at(int slot, int k) { return printWidgets[slot][k]; }

bool acquired(int s) { return listVinOrder[s] && listVinOrder[s]->v.acquired == 1; }

// The printed spectrum's background: the review's toggle while the review
// is up, else the stored print mode.
int printWhite() {
  if (ApWidget("PtToggleButtonPrintWhite")) return reviewWhiteBackground();
  return readPrintFlagInFile() == 1 ? 1 : 0;
}

// The highest slot counts, not the number of vessels, so empty slots before it still take up their
// places on the pages.
PrintPages countPages(PrintPageRule rule) {
  const int highest = rule == PrintPageRule::Filled ? highestFilledSlot(listVinOrder) : highestAcquiredSlot(listVinOrder);
  return printPagesFor(highest, recapRowsFor(listVinOrder), mode_config_print);
}

void writePageLabel(int page) {
  char text[24];
  std::snprintf(text, sizeof text, "%d/%d", page, frame_pages.total());
  setText(ApWidget("PtLabelPagePrint"), text);
}

void fillHeader() {
  Exam* exam = reviewedExam();
  setInfoPres(exam, ApWidget("PtLabelExamined_byPrint"), ApWidget("PtLabelReferedby_Print"),
              ApWidget("PtLabelNamePatientPrint"), ApWidget("PtLabelUserPrint"), ApWidget("PtLabelDatePrint"),
              ApWidget("PtLabelProtocolNamePrint"));
  setReviewClock(ApWidget("PtClockCurrentTimeMonitPrint"), ApWidget("PtLabelHideClockPrint"), timeOfReview());
}

}  // namespace

PtWidget_t* createPrintFrame(PrintPageRule rule) {
  destroyPrintFrame();
  frame_rule = rule;
  ApModuleLocation("framePrint", AB_LOC_ABSOLUTE, 2000, 2000);
  frame_window = ApCreateModule("framePrint", nullptr, nullptr);
  // Back to the default, so that a framePrint module made without createPrintFrame counts its
  // pages by acquired slots.
  frame_rule = PrintPageRule::Acquired;
  if (!frame_window) return nullptr;
  PtFlush();
  return frame_window;
}

void destroyPrintFrame() {
  removeTabIndexRecapPrint();
  if (frame_window) PtDestroyWidget(frame_window);
  frame_window = nullptr;
}

PrintPages printFramePages() { return frame_pages; }

// Counts afresh from listVinOrder, so it needs no frame and leaves frame_pages alone.
int getNbPagePrint() { return countPages(PrintPageRule::Acquired).total(); }

int on_print(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  const int print_flag = readPrintFlagInFile();
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    // Every slot is cleared, also those that get no pane, so no pointer from an earlier frame is
    // left for at() or drawBufferPrint to find.
    std::fill(printWidgets[s], printWidgets[s] + kPrintWidgetCount, nullptr);
    paneVPrint[s] = ptRawAffVPrint[s] = nullptr;
    for (int k = 0; k < 6; ++k) ptLabelIndexPrint[k][s] = ptLabelIndexPrintN[k][s] = nullptr;
  }
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    if (!acquired(s)) continue;
    setWidgetPrintFirstPage(s);
    for (int k = 0; k < 6; ++k) {
      ptLabelIndexPrint[k][s] = at(s, kInd0 + 3 * k + 1);
      ptLabelIndexPrintN[k][s] = at(s, kInd0 + 3 * k + 2);
    }
    // Black lines for print mode 1, white for any other value.
    for (int k : {kLineSpeed0, kLineSpeed1, kLineRC0, kLineRC1})
      if (PtWidget_t* line = at(s, k)) PtSetResource(line, Pt_ARG_COLOR, print_flag == 1 ? 0x000000u : 0xFFFFFFu, 0);
    Vessel& v = *listVinOrder[s];
    affParamPrint(v, s);
    affResolPrint2(v, s);
    affSpeedPrint(v, s);
    affSignePrint(v, s);
    // Stored cursor positions are used only with a positive version; otherwise the cursors go to
    // the baseline and the right edge.
    if (v.param.version > 0) moveSliderSpeedValuePrintAll(&v.param, s);
    else moveSliderDefaultSpeedValuePrintAll(&v.param, s);
  }
  // Counted before the label and the recap, which both use the result.
  frame_pages = countPages(frame_rule);
  writePageLabel(1);
  if (mode_config_print == 1 || mode_config_print == 2) showTabIndexRecapPrint(frame_pages.recapFramePage(0));
  fillHeader();
  return Pt_CONTINUE;
}

void setWidgetPrintFirstPage(int s) {
  const ApDBaseHandle handle(ApOpenDBase("mypicture"));
  ApDBase_t* db = handle.get();
  PtWidget_t* frame = ApWidget("PtPaneFramePrint");
  const PhPoint_t origin = printSlotInFrame(s);
  PtWidget_t* box = nullptr;
  for (int k = 0; k < kPrintWidgetCount; ++k) {
    PtWidget_t* parent = k == kPane ? frame : at(s, kPane);
    if (k >= kInd0 && (k - kInd0) % 3 != 0) parent = box;
    PtWidget_t* w = nullptr;
    const std::string name = widgetName(k);
    // Just the pane gets a position from here; the others keep the one in the widget database.
    // Without a database or a parent nothing is created, so a failed pane leaves its whole slot
    // null.
    if (db && parent) w = ApCreateDBWidget(db, name.c_str(), parent, k == kPane ? &origin : nullptr, 0, nullptr);
    if (!w) std::printf("erreur ApCreateDBWidget %s[%d]\n", name.c_str(), s);
    if (k >= kInd0 && (k - kInd0) % 3 == 0) box = w;
    printWidgets[s][k] = w;
  }
  if (PtWidget_t* raw = at(s, kRaw)) PtSetResource(raw, Pt_ARG_RAW_DRAW_F, &drawBufferPrint, 0);
  paneVPrint[s] = at(s, kPane);
  ptRawAffVPrint[s] = at(s, kRaw);
}

void setWidgetPrintNextPage(int page) {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (acquired(s)) moveWidget(at(s, kPane), printSlotOnPage(s, page));
  writePageLabel(page);
  moveTabIndexRecapPrint(page);
}

void drawBufferPrint(PtWidget_t* widget, PhTile_t* damage) {
  PtSuperClassDraw(PtBasic, widget, damage);
  int slot = -1;
  for (int s = 0; s < NB_SLOTS_PREVIEW && slot < 0; ++s)
    if (ptRawAffVPrint[s] == widget) slot = s;
  if (slot < 0) {
    std::printf("error nb widget out of limit\n");
    return;
  }
  const Vessel* vessel = listVinOrder[slot];
  if (!vessel || vessel->v.acquired != 1) return;
  const int white = printWhite();
  setPaletteSpectre(white);
  PhRect_t canvas;
  PtCalcCanvas(widget, &canvas);
  // Clipping is added after the last early return, so each PtClipAdd meets its PtClipRemove.
  PtClipAdd(widget, &canvas);
  drawStoredVesselPane(*vessel, {canvas.ul.x, canvas.ul.y}, white);
  PtClipRemove();
}

namespace {

// A long vessel name prints whole in a smaller bold font rather than cut by
// its label.
void fitNameFont(PtWidget_t* label) {
  if (!label) return;
  const char* name = PtGetString(label, Pt_ARG_TEXT_STRING);
  PhDim_t dim{0, 0};
  PtWidgetDim(label, &dim);
  // Text room is the label width less both side margins: 100 wide with margins of 2 leaves 96.
  const int room = dim.w - 2 * int(PtGetLong(label, Pt_ARG_MARGIN_WIDTH));
  constexpr int kLargest = 12, kSmallest = 7;
  char font[16];
  // Stops at the first size that fits; when none does, font keeps the last one tried, size 7, and
  // the label may still cut the name.
  for (int size = kLargest; size >= kSmallest; --size) {
    std::snprintf(font, sizeof font, "helv%db", size);
    PhRect_t extent{};
    PfExtentText(&extent, nullptr, font, name ? name : "", 0);
    if (extent.lr.x - extent.ul.x + 1 <= room) break;
  }
  PtSetResource(label, Pt_ARG_TEXT_FONT, font, 0);
}

}  // namespace

void affParamPrint(Vessel& v, int s) {
  PaneLabelWidgets w;
  w.probe = at(s, kSonde);
  w.name = at(s, kName);
  w.side = at(s, kSide);
  w.power_caption = at(s, kPower_);
  w.power = at(s, kPower);
  w.gate_caption = at(s, kWindow_);
  w.gate = at(s, kWindow);
  w.depth_caption = at(s, kDeep_);
  w.depth = at(s, kDeep);
  w.angle = at(s, kAngle);
  for (int k = 0; k < 6; ++k) {
    w.index[k] = ptLabelIndexPrint[k][s];
    w.indexN[k] = ptLabelIndexPrintN[k][s];
  }
  affParamLabels(v, w);
  fitNameFont(w.name);
  // One byte more than the field and zeroed, so a remark that fills the field without a terminator
  // still ends.
  char remark[sizeof v.v.remark + 1] = {};
  std::copy(v.v.remark, v.v.remark + sizeof v.v.remark, remark);
  setText(at(s, kAjout), remark);
}

void affResolPrint2(Vessel& v, int s) {
  PtWidget_t* const values[5] = {at(s, kResol0), at(s, kResol1), at(s, kResol2), at(s, kResol3), at(s, kResol4)};
  affResolLabels(v.param, at(s, kUnitResol), values);
}

void affSpeedPrint(Vessel& v, int s) { affSpeedLabels(v, at(s, kEch10), at(s, kEch20)); }

void affSignePrint(Vessel& v, int s) { affSigne(v.param.signe, at(s, kSignPlus)); }

void moveSliderSpeedValuePrint(int c, const ParamDop* param, int b, int s) {
  const PhArea_t raw = widgetArea(at(s, kRaw));
  // Bins count up from the bottom edge: with the spectrum at y 23 and 129 high, bin 60 gives 23 +
  // 129 - 60 = 92.
  const int y = raw.pos.y + raw.size.h - b;
  if (PtWidget_t* line = at(s, c == 0 ? kLineSpeed0 : kLineSpeed1)) moveWidget(line, {widgetArea(line).pos.x, static_cast<short>(y)});
  for (int k : {c == 0 ? kRectSpeed0 : kRectSpeed1, c == 0 ? kLabelSpeed0 : kLabelSpeed1}) {
    PtWidget_t* w = at(s, k);
    if (!w) continue;
    const PhArea_t a = widgetArea(w);
    moveWidget(w, {a.pos.x, static_cast<short>(y - a.size.h / 2)});
  }
  if (PtWidget_t* label = at(s, c == 0 ? kLabelSpeed0 : kLabelSpeed1); label && param) {
    char value[24];
    speedCursorText(*param, b, value, sizeof value);
    setText(label, value);
  }
}

void moveSliderRCValuePrint(int c, int column, int s) {
  PtWidget_t* line = at(s, c == 0 ? kLineRC0 : kLineRC1);
  if (!line) return;
  const PhArea_t raw = widgetArea(at(s, kRaw));
  // Columns count leftwards from the right edge, two to a pixel: x 31, width 256 and column 100
  // give 31 + 255 - 50 = 236. A column beyond NB_BLOCKS_STORED is held at that limit.
  const int x = raw.pos.x + raw.size.w - 1 - std::min(column, NB_BLOCKS_STORED) / 2;
  moveWidget(line, {static_cast<short>(x), widgetArea(line).pos.y});
}

void moveSliderSpeedValuePrintAll(const ParamDop* p, int s) {
  for (int c = 0; c < 2; ++c) {
    moveSliderSpeedValuePrint(c, p, p->pos_curseur[c], s);
    moveSliderRCValuePrint(c, p->pos_rc[c], s);
  }
}

// Both speed cursors land on decalage and both time lines on column 0, the right edge, whatever
// positions the record holds.
void moveSliderDefaultSpeedValuePrintAll(const ParamDop* p, int s) {
  for (int c = 0; c < 2; ++c) {
    moveSliderSpeedValuePrint(c, p, p->decalage, s);
    moveSliderRCValuePrint(c, 0, s);
  }
}

void registerPrintFrameCallbacks() {
  ApRegisterCallback("on_print", on_print);
  ApRegisterRawDraw("drawBufferPrint", drawBufferPrint);
}
