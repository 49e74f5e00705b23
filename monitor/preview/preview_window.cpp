/*
 * Opens and fills the print preview of the monitoring window. gotoPreview takes the snapshot, then
 * creates the module, whose setup callback runs initWinPresentation to place the image, buttons
 * and header texts. The header functions take their widgets as arguments so that the letter window
 * can share them. registerPreviewCallbacks connects the callbacks and hands the shared letter and
 * export code this program's own functions, so it has to run before those windows are used.
 */
#include "monitor/preview/preview_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/dialogs/widget_text.h"
#include "common/export/exam_text.h"
#include "common/export/export_dialog.h"
#include "common/records/gate_records.h"
#include "common/report/header_texts.h"
#include "monitor/display/presentation_return.h"
#include "monitor/display/snapshot_background.h"
#include "monitor/labels/clock_label.h"
#include "monitor/preview/snapshot_capture.h"
#include "monitor/state/archive_state.h"
#include "monitor/state/gate_globals.h"
#include "common/export/export_preview.h"
#include "common/report/letter_window.h"
#include "monitor/preview/print_page.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/save_state.h"

namespace {

constexpr const char* kPresentation = "presentation";

// Archives have no user to change; a snapshot archive has no exam to return to.
void blockButton(const char* name, bool blocked) {
  PtWidget_t* w = ApWidget(name);
  if (!w) return;
  const long off = Pt_GHOST | Pt_BLOCKED;
  // The last argument is the mask of flags to change. Blocking greys the button and removes
  // Pt_SELECTABLE, unblocking does the reverse, and its other flags stay as they were.
  if (blocked)
    PtSetResource(w, Pt_ARG_FLAGS, off, off | Pt_SELECTABLE);
  else
    PtSetResource(w, Pt_ARG_FLAGS, Pt_SELECTABLE, off | Pt_SELECTABLE);
}

// How far the container scrolls: the page's bottom against the container's height.
int pageScrollLimit(PtWidget_t* scroll) {
  PtWidget_t* page = ApWidget("PtPaneFrameP");
  if (!page) return 0;
  PhArea_t view{}, frame{};
  PtWidgetArea(scroll, &view);
  PtWidgetArea(page, &frame);
  // A page at y 0 that is 1000 high in a view of 600 can scroll by 400; a page shorter than the
  // view gives 0.
  return std::max(0, frame.pos.y + frame.size.h - view.size.h);
}

int onPrintPage(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  launchMsgPrintPage();
  return Pt_CONSUME;
}

}  // namespace

// Works on plain numbers, without widgets. Scrolling keys return a position from 0 to the limit;
// -1 marks any other key.
int previewScroll(int position, uint32_t keySym, int limit) {
  int step = 0;
  switch (keySym) {
    // A step of the full limit reaches the end from any position, once clamped.
    case Pk_Home: step = -limit; break;
    case Pk_End: step = limit; break;
    case Pk_Pg_Up: step = -300; break;
    case Pk_Pg_Down: step = 300; break;
    case Pk_Up: step = -50; break;
    case Pk_Down: step = 50; break;
    default: return -1;
  }
  const int top = std::max(0, limit);
  // The position is clamped before the step too, so one left beyond the limit doesn't eat up the
  // movement. With limit 800, position 900 and Page Up: 900 becomes 800, then 500. From 100, Page
  // Up stops at 0.
  return std::clamp(std::clamp(position, 0, top) + step, 0, top);
}

void scrollPreviewPage(uint32_t keySym) {
  PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
  if (!scroll) return;
  PhPoint_t* pos = nullptr;
  PtGetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &pos, 0);
  // The resource call gives a pointer to the widget's value; the copy is changed and set back,
  // which keeps x as it was.
  PhPoint_t next = pos ? *pos : PhPoint_t{0, 0};
  next.y = short(previewScroll(next.y, keySym, pageScrollLimit(scroll)));
  PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &next, 0);
}

void setInfoPres(PtWidget_t* examBy, PtWidget_t* referredBy, PtWidget_t* patient, PtWidget_t* userAddress,
                 PtWidget_t* date) {
  setText(examBy, examinerText(CurrentUser));
  char referred[sizeof CurrentPatient.ReferedBy + 1] = {};
  // The record field may be full without a terminator, so the precision bounds the read and the
  // buffer has one byte more for the terminator.
  std::snprintf(referred, sizeof referred, "%.*s", int(sizeof CurrentPatient.ReferedBy), CurrentPatient.ReferedBy);
  setText(referredBy, referred);
  const int age = getAgePatient(CurrentPatient.BirthDay, CurrentPatient.BirthMonth, int(CurrentPatient.BirthYear));
  setText(patient, patientText(CurrentPatient, age, msgText("PtLabelAgePreview").c_str()));
  setText(userAddress, userAddressText(CurrentUser));
  // The date string is allocated for the caller and freed here after use; when there is none, the
  // label keeps its text.
  if (char* d = getStringDateExam(int(CurrentPatient.dateExam))) {
    setText(date, d);
    std::free(d);
  }
}

void setConfigAndClock(PtWidget_t* config, PtWidget_t* clock, PtWidget_t* clockCover) {
  setText(config, name_config);
  if (clock) setRealTimeClock(clock, clockCover, current_time_monit);
}

void initWinPresentation() {
  flag_preview = 1;
  const int stored = readPrintFlagInFile();
  // Any stored value other than 1, including one that reports a failed read, selects the normal
  // background.
  white_background = stored == 1 ? 1 : 0;
  // The mask limits the change to Pt_SET, so the toggle's other flags survive.
  if (PtWidget_t* toggle = ApWidget("PtToggleButtonPrintWhite"))
    PtSetResource(toggle, Pt_ARG_FLAGS, white_background ? Pt_SET : 0L, Pt_SET);
  // Recolouring comes before the image is given to the area below, so the window starts with the
  // chosen background.
  if (white_background == 1) setSnapshotBackColor(1);
  if (PtWidget_t* area = ApWidget("PtImageAreaSnapshot"); area && ImgSnapshot)
    PtSetResource(area, Pt_ARG_IMAGEAREA_IMAGE, ImgSnapshot, 0);
  blockButton("PtButtonUserPres", file_mode == 2 || file_mode == 3);
  blockButton("PtButtonReturnToExam", file_mode == 3);
  setInfoPres(ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"), ApWidget("PtLabelNamePatientPres"),
              ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"));
  setConfigAndClock(ApWidget("PtLabelProtocolNamePres"), ApWidget("PtClockCurrentTimeMonit_Pres"),
                    ApWidget("PtLabelHideClockPres"));
}

int displayModulesInPreview(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Done before the window is realized, so it first appears already filled.
  if (apinfo && apinfo->reason == ABR_PRE_REALIZE) initWinPresentation();
  return Pt_CONTINUE;
}

void gotoPreview() {
  // An open preview is left alone, and its snapshot isn't taken again.
  if (ApWidget(kPresentation)) return;
  // Must precede the module's creation: the setup callback puts ImgSnapshot in the window, and the
  // preview isn't yet on screen to be captured.
  saveImageSnapshot();
  ApModuleLocation(kPresentation, AB_LOC_DEFAULT, 0, 0);
  if (!ApCreateModule(kPresentation, ApWidget("monitoring"), nullptr, displayModulesInPreview))
    std::printf("error opening %s\n", kPresentation);
  else if (PtWidget_t* w = ApWidget(kPresentation))
    PtWindowFocus(w);
}

namespace {

// The letter window in this program's form: 2 saved, 1 changed; a saved
// letter marks the preview and the monitoring as changed since their save.
void bindLetterWindow() {
  // Starts from the defaults, so no hook from an earlier binding survives.
  letterProgram = LetterProgram{};
  letterProgram.saved = 2;
  letterProgram.changed = 1;
  // The widgets are looked up when the letter window calls this, since they don't exist at
  // registration.
  letterProgram.fillHeader = [] {
    setInfoPres(ApWidget("PtLabelExamByLetter_Pres1"), ApWidget("PtLabelReferedByLetter_Pres1"),
                ApWidget("PtLabelNamePatientLetter_Pres1"), ApWidget("PtLabelAdressUserLetter_Pres"),
                ApWidget("PtLabelDateLetter_Pres"));
    setConfigAndClock(ApWidget("PtLabelProtocolNameLetter_Pres1"), ApWidget("PtClockCurrentTimeMonitLetter_Pres"),
                      ApWidget("PtLabelHideClockLetter_Pres"));
  };
  letterProgram.afterSave = [] {
    // Only 2 is lowered; a flag at 0 or 1 stays as it is.
    if (flag_preview_saved == 2) flag_preview_saved = 1;
    if (flag_monitoring_saved == 2) flag_monitoring_saved = 1;
  };
  letterProgram.beforeClose = showMonitoringSaveState;
  letterProgram.print = launchMsgPrintLetter;
}

}  // namespace

void registerPreviewCallbacks() {
  ApRegisterCallback("displayModulesInPreview", displayModulesInPreview);
  ApRegisterCallback("on_printPage", onPrintPage);
  bindLetterWindow();
  registerLetterCallbacks();
  exportProgram.writer[EXPORT_PREVIEW] = exportPreview;
}
