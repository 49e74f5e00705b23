/*
 * Builds the index recap table on the last report page and handles edits of the global comment
 * under it. showTabIndexRecap creates the pane, the header and one cell group per occupied slot of
 * listVinOrder, then places the comment and fills the labels. The widget pointers are shared by
 * the whole file, null standing for a widget that is not there, so they must be cleared whenever
 * the pane goes. Comment edits pass a height check in one callback and are copied to
 * str_global_comment by another.
 */
#include "diag/review/recap_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "common/archive/letter_widget.h"
#include "common/archive/text_height.h"
#include "common/dialogs/widget_text.h"
#include "common/display/palette.h"
#include "diag/exam/vessel_order.h"
#include "diag/files/exam_file.h"
#include "diag/pages/recap_cells.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_text.h"

namespace {

// A row holds two vessels, so at most 100 slots are drawn, or NB_SLOTS_PREVIEW if that is less.
constexpr int kRecapRows = 50;
constexpr int kRowPitch = 36;

PtWidget_t* paneTabIndex = nullptr;
PtWidget_t* ptMultiTextCommentPreview = nullptr;
PtWidget_t* pTabPaneVesselRecap[NB_SLOTS_PREVIEW];
PtWidget_t* pTabVesselValue[NB_SLOTS_PREVIEW];
PtWidget_t* pTabDepthValue[NB_SLOTS_PREVIEW];
// Indexed by slot, as listVinOrder is, then by index column; an empty slot keeps null entries.
PtWidget_t* ptLabelIndexTabValue[NB_SLOTS_PREVIEW][6];
// The header stands twice, set 0 over the left half and set 1 over the right.
PtWidget_t* ptLabelIndexTab[2][6];
PtWidget_t* ptLabelIndexUnitTab[2][6];

void setNullWidgetTabindex() {
  paneTabIndex = nullptr;
  ptMultiTextCommentPreview = nullptr;
  std::fill(pTabPaneVesselRecap, pTabPaneVesselRecap + NB_SLOTS_PREVIEW, nullptr);
  std::fill(pTabVesselValue, pTabVesselValue + NB_SLOTS_PREVIEW, nullptr);
  std::fill(pTabDepthValue, pTabDepthValue + NB_SLOTS_PREVIEW, nullptr);
  for (auto& row : ptLabelIndexTabValue) std::fill(row, row + 6, nullptr);
  for (int set = 0; set < 2; ++set) {
    std::fill(ptLabelIndexTab[set], ptLabelIndexTab[set] + 6, nullptr);
    std::fill(ptLabelIndexUnitTab[set], ptLabelIndexUnitTab[set] + 6, nullptr);
  }
}

// A null parent gives null, so when a row's pane fails its cells fail too, each with its own
// message. `table` and `slot` serve only that message.
PtWidget_t* create(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos, const char* table,
                   int slot = -1) {
  PtWidget_t* w = parent ? ApCreateDBWidget(db, name, parent, pos, 0, nullptr) : nullptr;
  if (!w) {
    if (slot >= 0) std::printf("erreur ApCreateDBWidget %s[%d]\n", table, slot);
    else std::printf("erreur ApCreateDBWidget %s\n", table);
    return nullptr;
  }
  PtRealizeWidget(w);
  return w;
}

// The comment follows the last row of the table rather than the foot of a
// 50-row table, and the table ends under it: a short examination shows its
// comment on the recap page's first screen.
void placeCommentUnderRows(PtWidget_t* label) {
  int rows = 0;
  for (int s = 0; s < std::min(NB_SLOTS_PREVIEW, 2 * kRecapRows); ++s)
    if (listVinOrder[s]) rows = s / 2 + 1;
  // The added row is the header: 3 rows give 36 * 4 + 8 = 152, and an empty table 44.
  int bottom = kRowPitch * (rows + 1) + 8;
  PhArea_t a{};
  if (label) {
    PtWidgetArea(label, &a);
    const PhPoint_t pos{a.pos.x, static_cast<short>(bottom)};
    PtSetResource(label, Pt_ARG_POS, &pos, 0);
    bottom += a.size.h + 2;
  }
  if (ptMultiTextCommentPreview) {
    PtWidgetArea(ptMultiTextCommentPreview, &a);
    const PhPoint_t pos{a.pos.x, static_cast<short>(bottom)};
    PtSetResource(ptMultiTextCommentPreview, Pt_ARG_POS, &pos, 0);
    bottom += a.size.h;
  }
  // The pane keeps its width and ends 8 below the last item placed; recapBottom reads this height.
  PtWidgetArea(paneTabIndex, &a);
  const PhDim_t dim{a.size.w, static_cast<unsigned short>(bottom + 8)};
  PtSetResource(paneTabIndex, Pt_ARG_DIM, &dim, 0);
}

void fillLabelsWidgetTabRecap() {
  fillRecapLabels(
      [](int k, const RecapTitle& title) {
        // Both halves show the same six titles, so each one is written twice.
        for (int set = 0; set < 2; ++set) {
          setText(ptLabelIndexTab[set][k], title.name);
          setText(ptLabelIndexUnitTab[set][k], title.unit);
        }
      },
      pTabVesselValue, pTabDepthValue, ptLabelIndexTabValue);
}

// Refuses a change that would make the comment too high, and tells the user why.
int showEndComment(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* change = cbinfo ? static_cast<PtTextCallback_t*>(cbinfo->cbdata) : nullptr;
  if (!widget || !change) return Pt_CONTINUE;
  std::printf("text comment modified...\n");
  std::printf("calculateTextHeight...\n");
  const int ret = calculateTextHeight(widget);
  std::printf("text_height_comment = %d\n", text_height);
  int line = 0;
  const bool lf = change->text && change->length > 0 && change->text[0] == '\n';
  if (lf) {
    // Only a leading line feed adds a line. Its height is taken from the first line's extent, both
    // ends included: 0 to 13 gives 14. If the query fails, line stays 0 and the present height
    // alone decides.
    PtMultiTextLine_t info{};
    if (PtMultiTextInfo(widget, Pt_MT_QUERY_LINE, 0, 1, &info) == 0) line = info.extent.lr.y - info.extent.ul.y + 1;
  }
  std::printf("height = %d\n", text_height + line);
  std::printf("ret= %d\n", ret);
  if (commentChangeFits(text_height, lf, line)) return Pt_CONTINUE;
  // A zero length leaves nothing to insert, which is how the change is refused.
  change->length = 0;
  const ApDBaseHandle handle(ApOpenDBase("TabIndexRecap"));
  ApDBase_t* db = handle.get();
  // Without the widget database the alert still appears, with the built-in English texts.
  const char* title = db ? ApGetTextRes(db, "PtLabelEndComment_title") : "Warning!!";
  const char* message = db ? ApGetTextRes(db, "PtLabelEndComment") : "No more line available for this comment...";
  const char* ok = db ? ApGetTextRes(db, "PtLabelOKComment") : "OK";
  const char* buttons[] = {ok};
  PtWidget_t* review = ApWidget("presentation");
  // Pt_MODAL holds the call until the alert is answered; only then are the window raised and the
  // focus given back, so typing can go on.
  PtAlert(review, nullptr, title, nullptr, message, "helv14", 1, buttons, nullptr, 1, 1, Pt_MODAL);
  if (review) PtWindowToFront(review);
  PtContainerGiveFocus(widget, nullptr);
  return Pt_CONTINUE;
}

int on_adjustCommentPreview(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* text = nullptr;
  if (widget) PtGetResource(widget, Pt_ARG_TEXT_STRING, &text, 0);
  // Emptied first, so a missing widget or text leaves an empty comment rather than the previous
  // one.
  str_global_comment[0] = '\0';
  if (text) {
    std::strncpy(str_global_comment, text, SIZE_GLOBAL_COMMENT - 1);
    // strncpy adds no terminator when the text fills the buffer; a longer text is cut to
    // SIZE_GLOBAL_COMMENT - 1 bytes.
    str_global_comment[SIZE_GLOBAL_COMMENT - 1] = '\0';
  }
  setModifiedState();
  return Pt_CONTINUE;
}

}  // namespace

// Reaching the limit exactly still fits: 10 below it, a line feed with a line height of 10 passes
// and one of 14 does not.
bool commentChangeFits(int text_height_now, bool starts_with_line_feed, int line_height) {
  return text_height_now + (starts_with_line_feed ? line_height : 0) <= kCommentMaxHeight;
}

void removeTabIndexRecap() {
  // Destroying the pane takes its child widgets with it, so every pointer is cleared afterwards.
  if (paneTabIndex) PtDestroyWidget(paneTabIndex);
  setNullWidgetTabindex();
}

// Clears the pointers without destroying anything, for widgets that went with their parent; a pane
// still alive would stay on screen out of reach of removeTabIndexRecap.
void forgetTabIndexRecap() { setNullWidgetTabindex(); }

// The first y under the table in its parent's coordinates, 0 without a table: a pane at 200 that
// is 160 high gives 360.
int recapBottom() {
  if (!paneTabIndex) return 0;
  PhArea_t a{};
  PtWidgetArea(paneTabIndex, &a);
  return a.pos.y + a.size.h;
}

// The comment widget exists only if mode_display_comment was 1 when the table was built.
// showTabIndexRecap does not set its text, so this call belongs after it.
void displayGlobalComment() {
  if (ptMultiTextCommentPreview) PtSetResource(ptMultiTextCommentPreview, Pt_ARG_TEXT_STRING, str_global_comment, 0);
}

// Any table already up must be removed or forgotten first, because the pointers are overwritten
// here.
void showTabIndexRecap(int page) {
  if (page != nb_page_rapport) return;
  const ApDBaseHandle handle(ApOpenDBase("TabIndexRecap"));
  ApDBase_t* db = handle.get();
  PtWidget_t* frame = ApWidget("PtPaneFrameP");
  if (!db || !frame) return;
  const PhPoint_t origin{5, 200};
  paneTabIndex = create(db, "PtPaneTabIndex", frame, &origin, "paneTabIndex");
  if (!paneTabIndex) return;
  PtWidget_t* commentLabel = nullptr;
  if (mode_display_comment == 1) {
    commentLabel = create(db, "PtLabelCommentPreview", paneTabIndex, nullptr, "ptLabelCommentPreview");
    ptMultiTextCommentPreview =
        create(db, "PtMultiTextCommentPreview", paneTabIndex, nullptr, "ptMultiTextCommentPreview");
  }
  for (int set = 0; set < 2; ++set) {
    // The right half's widgets carry a final "1" in their names, as in PtLabelIndex3TabIndex1.
    const std::string suffix = set == 0 ? "" : "1";
    for (const char* base : {"PtLabelSideTabIndex", "PtLabelVesselNameTabIndex", "PtLabelDepthTabIndex",
                             "PtLabelDepthUnitTabIndex"})
      create(db, (base + suffix).c_str(), paneTabIndex, nullptr, "pTabSide");
    for (int k = 0; k < 6; ++k) {
      ptLabelIndexTab[set][k] = create(db, ("PtLabelIndex" + std::to_string(k) + "TabIndex" + suffix).c_str(),
                                       paneTabIndex, nullptr, "pTabInd");
      ptLabelIndexUnitTab[set][k] = create(
          db, ("PtLabelIndexUnit" + std::to_string(k) + "TabIndex" + suffix).c_str(), paneTabIndex, nullptr,
          "pTabIndUnit");
    }
  }
  for (int s = 0; s < std::min(NB_SLOTS_PREVIEW, 2 * kRecapRows); ++s) {
    if (!listVinOrder[s]) continue;
    // Even slots go left and odd ones right: slot 5 stands at x 457, y 36 * 3 = 108, beside slot
    // 4.
    const PhPoint_t row{static_cast<short>(s % 2 == 0 ? 2 : 457), static_cast<short>(kRowPitch * (s / 2 + 1))};
    PtWidget_t* pane = create(db, "PtPaneTabIndexVessel", paneTabIndex, &row, "pTabPaneVesselRecap", s);
    pTabPaneVesselRecap[s] = pane;
    pTabVesselValue[s] = create(db, "PtLabelVesselNameTabIndexValue", pane, nullptr, "pTabVesselValue", s);
    pTabDepthValue[s] = create(db, "PtLabelDepthTabIndexValue", pane, nullptr, "pTabDepthValue", s);
    for (int k = 0; k < 6; ++k)
      ptLabelIndexTabValue[s][k] =
          create(db, ("PtLabelIndex" + std::to_string(k) + "TabIndexValue").c_str(), pane, nullptr, "pTabIndValue", s);
  }
  // Both steps need the widgets created above: the first measures and moves the comment, the
  // second writes into the labels.
  placeCommentUnderRows(commentLabel);
  fillLabelsWidgetTabRecap();
}

// The handlers are local to this file, so the interface can reach them only by these names.
void registerRecapCallbacks() {
  ApRegisterCallback("showEndComment", showEndComment);
  ApRegisterCallback("on_adjustCommentPreview", on_adjustCommentPreview);
}
