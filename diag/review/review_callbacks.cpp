// The review window's own callbacks: pane clicks, the tool-bar toggles and
// the buttons, and their names for the resource files.
#include <cstdio>

#include "common/dialogs/widget_flags.h"
#include "common/display/print_background.h"
#include "diag/exam/proto_model.h"
#include "diag/files/review_settings.h"
#include "diag/files/settings.h"
#include "diag/letter/letter_binding.h"
#include "diag/print/print_jobs.h"
#include "diag/review/recap_page.h"
#include "diag/review/review_cards.h"
#include "diag/review/review_keys.h"
#include "diag/review/review_quit.h"
#include "diag/review/review_snapshot.h"
#include "diag/review/review_window.h"
#include "diag/review/snapshot_button.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/click_events.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_types.h"

namespace {

// Returns the first slot that draws in this widget, or -1. The test on the entry itself keeps a
// null widget from matching a slot that has no pane.
int slotOfRaw(PtWidget_t* widget) {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s)
    if (ptRawAffV[s] && ptRawAffV[s] == widget) return s;
  return -1;
}

// Handles a click on a spectrum pane in a fixed order: leave the text field, find the slot, then
// play back, select or open the menu. The field is left even when the pane turns out to hold no
// vessel.
int on_selectSpectrumPrev(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!isEndOfClick(ev)) return Pt_CONTINUE;
  // A click on a spectrum ends the typing of a remark or of the comment:
  // the review's keys act again.
  leaveReviewTextField();
  const int s = slotOfRaw(widget);
  if (s < 0 || !listVinOrder[s]) return Pt_CONTINUE;
  const PhPointerEvent_t& ptr = ev->data.ptr;
  // This branch returns before the selection below and passes no slot, so playback works from the
  // vessel that is already current.
  if (ptr.click_count >= 2) {
    launchPlaybackFromPreview();
    return Pt_CONTINUE;
  }
  if (ptr.buttons != Ph_BUTTON_SELECT && ptr.buttons != Ph_BUTTON_MENU) return Pt_CONTINUE;
  const int position = listVinOrder[s]->v.position;
  std::printf("num_case_aff = %d, num_vessel_acq = %d\n", s, position);
  // index_exam_current holds the vessel's position in the examination, while s is its slot on the
  // page. Both are compared, so a click on the pane already selected redraws nothing.
  if (index_exam_current != position || getPosCurrentSpectrumPrev(index_exam_current) != s) {
    index_exam_current = position;
    showCurrentSpectrumPrev(s);
  }
  // The menu comes after the selection, so it opens over the vessel just made current. It is
  // withheld only when flag_archive is 1; an archive opened with 2 still gets it.
  if (ptr.buttons == Ph_BUTTON_MENU && flag_archive != 1) popupMenuPreview(widget);
  return Pt_CONTINUE;
}

int select_white_background(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const int white = reviewWhiteBackground();
  // The choice is written first, so it is kept whichever view is repainted below.
  writePrintFlagInFile(white);
  // With a snapshot on screen only that view is redrawn; the panes keep their colours.
  if (flag_snapshot == 1) {
    showSnapshotView(white);
    return Pt_CONTINUE;
  }
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    if (!listVinOrder[s]) continue;
    // Only acquired vessels change their fill and text colours; a filled slot not yet acquired is
    // merely redrawn.
    if (listVinOrder[s]->v.acquired == 1) {
      if (ptRawAffV[s]) PtSetResource(ptRawAffV[s], Pt_ARG_FILL_COLOR, white ? 0xFFFFFFu : 0x00003Cu, 0);
      // Each slot owns two neighbouring entries in the label arrays: slot 3 uses 6 and 7.
      for (int c = 0; c < 2; ++c)
        for (PtWidget_t* line : {ptLineSpeedValuePres[2 * s + c], ptLineRCValuePres[2 * s + c]})
          if (line) PtSetResource(line, Pt_ARG_COLOR, white ? 0x000000u : 0xFFFFFFu, 0);
    }
    if (ptRawAffV[s]) PtDamageWidget(ptRawAffV[s]);
  }
  return Pt_CONTINUE;
}

// A rebuild in place keeps the page and brings the current vessel into view.
void rebuildReview() {
  // Read before the teardown, so the same page can be asked for once the window is built again.
  const int page = current_page_preview;
  unsetAllWidgetPresentation();
  initWinPresentation();
  upgradePagePreview(page);
  adjustPageSetting(getPosCurrentSpectrumPrev(index_exam_current));
}

int on_optimizePreview(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // A call without a widget falls back on the named toggle.
  PtWidget_t* toggle = widget ? widget : ApWidget("PtToggleButtonOptimizePreview");
  if (!toggle) return Pt_CONTINUE;
  const int set = (PtGetLong(toggle, Pt_ARG_FLAGS) & Pt_SET) ? 1 : 0;
  if (flag_snapshot == 1) {
    // The click has already flipped the toggle, so it is flipped back: set becomes clear and clear
    // becomes set. The last argument is a mask, which leaves the widget's other flags alone.
    PtSetResource(toggle, Pt_ARG_FLAGS, set ? 0L : Pt_SET, Pt_SET);
    return Pt_CONTINUE;
  }
  // The new mode must be stored before rebuildReview lays the panes out again.
  flag_optimize_preview = set;
  writeModeOptimizationPreviewInFile();
  rebuildReview();
  return Pt_CONTINUE;
}

int on_selectModeSwitchVessel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* acq = ApWidget("PtToggleButtonDisplayOrderAcq");
  // 0 makes the Tab key follow the examination's own order, 1 the order of the slots. A missing
  // toggle counts as not set and gives 1.
  flag_switch_vessel = acq && (PtGetLong(acq, Pt_ARG_FLAGS) & Pt_SET) ? 0 : 1;
  writeModeSwitchVesselInFile();
  return Pt_CONTINUE;
}

// Blocks or frees the review window while the configuration dialog is up: fillDialogConfigPreview
// sets it and on_validConfigPreview clears it.
void blockReview(bool on) {
  if (PtWidget_t* review = ApWidget("presentation")) PtSetResource(review, Pt_ARG_FLAGS, on ? Pt_BLOCKED : 0L, Pt_BLOCKED);
}

int fillDialogConfigPreview(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // The toggles are set before the dialog is realized, so it appears with the current choice.
  // Other reasons are ignored, which keeps the block from being applied twice.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  static const char* const kModes[] = {"PtToggleButtonDISPrevSpectrum", "PtToggleButtonDISPrevSpectrumTable",
                                       "PtToggleButtonDISPrevTable"};
  // A mode outside 0 to 2 leaves the three toggles as they are.
  if (mode_config_print >= 0 && mode_config_print <= 2)
    for (int m = 0; m < 3; ++m) setWidgetFlags(kModes[m], Pt_SET, m == mode_config_print);
  setWidgetFlags("PtToggleButtonDisplayComment", Pt_SET, mode_display_comment == 1);
  blockReview(true);
  return Pt_CONTINUE;
}

int on_configPreview(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  ApCreateModule("DialogConfigPreview", ApWidget("presentation"), nullptr);
  return Pt_CONTINUE;
}

int on_validConfigPreview(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any widget other than the OK button closes the dialog as a cancel.
  const bool ok = widget && widget == ApWidget("PtButtonOKConfigPreview");
  if (ok) {
    // The toggles have to be read before the dialog is destroyed below. When neither of the first
    // two is set, the mode is 2.
    mode_config_print = widgetSet("PtToggleButtonDISPrevSpectrum") ? 0 : widgetSet("PtToggleButtonDISPrevSpectrumTable") ? 1 : 2;
    mode_display_comment = widgetSet("PtToggleButtonDisplayComment") ? 1 : 0;
    writeConfigPrintInFile();
  }
  if (PtWidget_t* dialog = ApWidget("DialogConfigPreview")) PtDestroyWidget(dialog);
  // Done for OK and cancel alike, otherwise the review would stay blocked.
  blockReview(false);
  if (ok) {
    unsetAllWidgetPresentation();
    initWinPresentation();
  }
  return Pt_CONTINUE;
}

int on_letterPres(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openReportLetter();
  return Pt_CONTINUE;
}

}  // namespace

// Ties each callback to the name by which the resource files call it; a name changed here must
// change there too. The print, key and recap callbacks are registered by their own modules from
// here.
void registerReviewCallbacks() {
  ApRegisterCallback("on_ChangePage", on_ChangePage);
  ApRegisterCallback("on_quit_pres", on_quit_pres);
  ApRegisterCallback("on_Pres_returnDopp", on_Pres_returnDopp);
  ApRegisterCallback("on_selectSpectrumPrev", on_selectSpectrumPrev);
  ApRegisterCallback("select_white_background", select_white_background);
  ApRegisterCallback("on_optimizePreview", on_optimizePreview);
  ApRegisterCallback("on_selectModeSwitchVessel", on_selectModeSwitchVessel);
  ApRegisterCallback("on_letterPres", on_letterPres);
  ApRegisterCallback("on_fiche_patient_pres", on_fiche_patient_pres);
  ApRegisterCallback("on_fiche_user_pres", on_fiche_user_pres);
  registerPrintCallbacks();
  ApRegisterCallback("on_changeUser", on_changeUser);
  ApRegisterCallback("on_previewSnapshot", on_previewSnapshot);
  ApRegisterCallback("fillDialogConfigPreview", fillDialogConfigPreview);
  ApRegisterCallback("on_configPreview", on_configPreview);
  ApRegisterCallback("on_validConfigPreview", on_validConfigPreview);
  registerReviewKeyCallbacks();
  registerRecapCallbacks();
}
