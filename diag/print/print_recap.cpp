/*
 * Builds, fills, moves and removes the recap tables inside the print frame. Building creates one
 * pane per recap page with its headings, then a row for each filled slot, and finally writes the
 * labels. The widget pointers live in file-level arrays indexed by table or slot, and the count of
 * tables tells the other functions how many entries are valid. Removal must come before a second
 * build, which otherwise returns at once.
 */
#include "diag/print/print_recap.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/dialogs/widget_area.h"
#include "common/dialogs/widget_text.h"
#include "diag/files/exam_file.h"
#include "diag/pages/recap_cells.h"
#include "diag/print/print_layout.h"
#include "diag/state/diag_globals.h"
#include "diag/state/review_state.h"
#include "platform/gui/photon.h"

namespace {

// At most 50 rows: two tables.
constexpr int kMaxTables = (NB_SLOTS_PREVIEW / 2 + kRecapRowsPerPage - 1) / kRecapRowsPerPage;
// The comment under the 25th row, its box ending above the page's bottom.
constexpr PhPoint_t kCommentLabelPos{2, kRecapRowPitch * (kRecapRowsPerPage + 1) + 2};
constexpr PhPoint_t kCommentTextPos{2, kCommentLabelPos.y + 20};
// With a pitch of 36 the label stands at y 938 and the text at 958, leaving a height of 1072 - 958
// - 4 = 110, so the box ends 4 pixels above the table's edge.
constexpr PhDim_t kCommentTextSize{900, kPrintRecapSize.h - kCommentTextPos.y - 4};

PtWidget_t* paneTabIndex_print[kMaxTables];
// The frame page, from 0, on which each table was built; moving needs it to work out the table's
// place for any printed page.
int table_frame_page[kMaxTables];
int tables = 0;
PtWidget_t* ptLabelCommentPreview_print = nullptr;
PtWidget_t* ptMultiTextCommentPreview_print = nullptr;
PtWidget_t* ptLabelIndexTab_print[kMaxTables][2][6];
PtWidget_t* ptLabelIndexUnitTab_print[kMaxTables][2][6];
PtWidget_t* pTabPaneVesselRecap_print[NB_SLOTS_PREVIEW];
PtWidget_t* pTabVesselValue_print[NB_SLOTS_PREVIEW];
PtWidget_t* pTabDepthValue_print[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelIndexTabValue_print[NB_SLOTS_PREVIEW][6];

// Only forgets the pointers and destroys nothing, so the panes must already be gone when it runs.
void setNullWidgetTabIndexPrint() {
  std::fill(paneTabIndex_print, paneTabIndex_print + kMaxTables, nullptr);
  tables = 0;
  ptLabelCommentPreview_print = ptMultiTextCommentPreview_print = nullptr;
  for (auto& table : ptLabelIndexTab_print)
    for (auto& set : table) std::fill(set, set + 6, nullptr);
  for (auto& table : ptLabelIndexUnitTab_print)
    for (auto& set : table) std::fill(set, set + 6, nullptr);
  std::fill(pTabPaneVesselRecap_print, pTabPaneVesselRecap_print + NB_SLOTS_PREVIEW, nullptr);
  std::fill(pTabVesselValue_print, pTabVesselValue_print + NB_SLOTS_PREVIEW, nullptr);
  std::fill(pTabDepthValue_print, pTabDepthValue_print + NB_SLOTS_PREVIEW, nullptr);
  for (auto& row : ptLabelIndexTabValue_print) std::fill(row, row + 6, nullptr);
}

// Returns null, with a console line, when the database, the parent or the creation itself fails.
// Children of a pane that failed therefore fail too instead of being created elsewhere. Without an
// index the message leaves the brackets out.
PtWidget_t* create(ApDBase_t* db, const std::string& name, PtWidget_t* parent, const PhPoint_t* pos,
                   const char* table, int index = -1) {
  PtWidget_t* w = db && parent ? ApCreateDBWidget(db, name.c_str(), parent, pos, 0, nullptr) : nullptr;
  if (!w) {
    if (index >= 0) std::printf("erreur ApCreateDBWidget %s[%d]\n", table, index);
    else std::printf("erreur ApCreateDBWidget %s\n", table);
  }
  return w;
}

// Frame pages count from 0 and printed pages from 1. A table on frame page 3 stands at y 200 + 3 *
// 1275 = 4025 while page 1 prints, and at y 200 when page 4 does.
PhPoint_t tablePos(int frame_page, int page) {
  return {kPrintRecapOrigin.x,
          static_cast<short>(kPrintRecapOrigin.y + kPrintPageStep * (frame_page - (page - 1)))};
}

void createHeaderSets(ApDBase_t* db, int t) {
  PtWidget_t* pane = paneTabIndex_print[t];
  // Each table carries its headings twice, the second set under the same names with "1" added.
  // Only the index names and units are kept in arrays, because their texts are written later.
  for (int set = 0; set < 2; ++set) {
    const std::string suffix = set == 0 ? "" : "1";
    create(db, "PtLabelSideTabIndex" + suffix, pane, nullptr, "pTabSide_print", set);
    create(db, "PtLabelVesselNameTabIndex" + suffix, pane, nullptr, "pTabVesselName_print", set);
    create(db, "PtLabelDepthTabIndex" + suffix, pane, nullptr, "pTabDepth_print", set);
    create(db, "PtLabelDepthUnitTabIndex" + suffix, pane, nullptr, "pTabDepthUnit_print", set);
    for (int k = 0; k < 6; ++k) {
      const std::string n = std::to_string(k);
      ptLabelIndexTab_print[t][set][k] =
          create(db, "PtLabelIndex" + n + "TabIndex" + suffix, pane, nullptr, ("pTabInd" + n + "_print").c_str(), set);
      ptLabelIndexUnitTab_print[t][set][k] = create(db, "PtLabelIndexUnit" + n + "TabIndex" + suffix, pane, nullptr,
                                                    ("pTabIndUnit" + n + "_print").c_str(), set);
    }
  }
}

}  // namespace

int printedRecapTables() { return tables; }

void showTabIndexRecapPrint(int first_page) {
  if (tables > 0) return;
  const ApDBaseHandle handle(ApOpenDBase("TabIndexRecap"));
  ApDBase_t* db = handle.get();
  PtWidget_t* frame = ApWidget("PtPaneFramePrint");
  if (!db || !frame) return;
  // Thirty rows need two tables; the upper limit keeps t inside the arrays.
  const int needed = std::min(kMaxTables, recapPagesFor(recapRowsFor(listVinOrder)));
  for (int t = 0; t < needed; ++t) {
    const PhPoint_t pos = tablePos(first_page + t, 1);
    PtWidget_t* pane = create(db, "PtPaneTabIndex", frame, &pos, "paneTabIndex_print", t);
    // Stopping at the first failure keeps the created tables contiguous from 0, as the loops up to
    // the table count require.
    if (!pane) break;
    PtSetResource(pane, Pt_ARG_DIM, &kPrintRecapSize, 0);
    paneTabIndex_print[t] = pane;
    table_frame_page[t] = first_page + t;
    tables = t + 1;
    // The comment goes on the first table only, however many follow.
    if (t == 0 && mode_display_comment == 1) {
      ptLabelCommentPreview_print =
          create(db, "PtLabelCommentPreview", pane, &kCommentLabelPos, "ptLabelCommentPreview_print");
      ptMultiTextCommentPreview_print =
          create(db, "PtMultiTextCommentPreview", pane, &kCommentTextPos, "ptMultiTextCommentPreview_print");
      if (ptMultiTextCommentPreview_print) {
        PtSetResource(ptMultiTextCommentPreview_print, Pt_ARG_DIM, &kCommentTextSize, 0);
        PtSetResource(ptMultiTextCommentPreview_print, Pt_ARG_TEXT_STRING, str_global_comment, 0);
      }
    }
    createHeaderSets(db, t);
  }
  if (tables == 0) return;
  // Rows wait until all tables exist, since a slot from 50 on belongs to the second one. The
  // labels are filled last because they are written through the pointers stored here.
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (listVinOrder[s]) setWidgetTabIndexPrint(s);
  fillLabelsWidgetTabRecapPrint();
}

void setWidgetTabIndexPrint(int s) {
  const int t = recapPageOfSlot(s);
  // A slot whose table was not created is skipped; this also keeps the pane lookup below within
  // the valid entries.
  if (t >= tables) return;
  const ApDBaseHandle handle(ApOpenDBase("TabIndexRecap"));
  ApDBase_t* db = handle.get();
  const PhPoint_t row = recapRowPosition(s);
  // The row pane is the parent of the value labels below, so they take their place from it and
  // move along with the table.
  PtWidget_t* pane = create(db, "PtPaneTabIndexVessel", paneTabIndex_print[t], &row, "pTabPaneVesselRecap_print", s);
  pTabPaneVesselRecap_print[s] = pane;
  pTabVesselValue_print[s] = create(db, "PtLabelVesselNameTabIndexValue", pane, nullptr, "pTabVesselValue_print", s);
  pTabDepthValue_print[s] = create(db, "PtLabelDepthTabIndexValue", pane, nullptr, "pTabDepthValue_print", s);
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    ptLabelIndexTabValue_print[s][k] =
        create(db, "PtLabelIndex" + n + "TabIndexValue", pane, nullptr, ("pTabInd" + n + "Value_print").c_str(), s);
  }
}

void fillLabelsWidgetTabRecapPrint() {
  // The callback gets one title per index column and repeats it in both heading sets of every
  // table, while the values go through the slot arrays.
  fillRecapLabels(
      [](int k, const RecapTitle& title) {
        for (int t = 0; t < tables; ++t)
          for (int set = 0; set < 2; ++set) {
            setText(ptLabelIndexTab_print[t][set][k], title.name);
            setText(ptLabelIndexUnitTab_print[t][set][k], title.unit);
          }
      },
      pTabVesselValue_print, pTabDepthValue_print, ptLabelIndexTabValue_print);
}

void moveTabIndexRecapPrint(int page) {
  for (int t = 0; t < tables; ++t) moveWidget(paneTabIndex_print[t], tablePos(table_frame_page[t], page));
}

void removeTabIndexRecapPrint() {
  // Destroying a table's pane also destroys the headings, rows and comment inside it, so only the
  // panes are named. The pointers are cleared right after, which also lets the tables be built
  // again.
  for (int t = 0; t < tables; ++t)
    if (paneTabIndex_print[t]) PtDestroyWidget(paneTabIndex_print[t]);
  setNullWidgetTabIndexPrint();
}
