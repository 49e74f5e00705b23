/*
 * Takes a print from the user's request to a finished job. Each launch function first checks the
 * printer, then opens a session holding the print context and dialog texts, shows the selection
 * dialog and prints only if the user neither cancelled nor hit an error. The examination's pages
 * come from a print frame built for the job and destroyed afterwards, which printPages moves on
 * page by page. The snapshot and the letter instead hand an existing widget to printWidgetTree.
 */
#include "diag/print/print_jobs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/archive/letter_widget.h"
#include "common/report/print_job.h"
#include "common/report/print_texts.h"
#include "devlib/printers.h"
#include "diag/exam/proto_model.h"
#include "diag/pages/exam_header.h"
#include "diag/print/print_frame.h"
#include "diag/save/save_windows.h"
#include "platform/gui/photon.h"
#include "platform/print/pp_print.h"

namespace {

// What every print needs besides the printer: a context and the dialog's
// texts from the two print databases; released on every way out.
struct PrintSession {
  PpPrintContext_t* pc = nullptr;
  PrintDialogTexts texts;
  ~PrintSession() {
    if (pc) PpReleasePC(pc);
  }
};

// The properties dialog's texts are in their own database.
std::string printText(const char* label) {
  // Only the first 16 characters, the whole length of this prefix, are compared, so a label with
  // more text after it still picks the properties database.
  const bool property = std::strncmp(label, "PtLabelPropPrint", 16) == 0;
  ApDBase_t* db = ApOpenDBase(property ? "print_prop_dbase" : "printdbase");
  const char* text = db ? ApGetTextRes(db, label) : nullptr;
  // The text is copied before the database is closed, so the result never depends on a pointer
  // into it. A database that does not open and a label that is not found both give an empty
  // string.
  std::string out = text ? text : "";
  if (db) ApCloseDBase(db);
  return out;
}

// Context and texts; false (console line said) when either fails. `suffix`
// marks the letter's console lines.
bool openSession(PrintSession& s, const char* suffix) {
  // The context goes straight into the session, so if the texts fail afterwards the session's
  // destructor still releases it.
  s.pc = PpCreatePC();
  if (!s.pc) {
    std::printf("there is not enough memory to allocate the print context%s\n", *suffix ? " - LETTER" : "");
    return false;
  }
  std::printf("start of getInfoParameters%s\n", suffix);
  if (getInfoParameters(s.texts, printText) != 0) {
    std::printf("error in getParameters%s\n", suffix);
    return false;
  }
  std::printf("info Parameters%s OK\n", suffix);
  return true;
}

// Callers tell three results apart: -1 is an error, Pt_PRINTSEL_CANCEL a cancel, and anything else
// means print. The argument array belongs to the session, which must outlive the call.
int selectPrinter(PtWidget_t* parent, PrintSession& s) {
  return PtPrintSelect(parent, nullptr, s.texts.title.c_str(), s.pc, nullptr, nullptr, nullptr, nullptr, 0,
                       static_cast<int>(s.texts.args.size()), s.texts.args.data());
}

// The pages of the frame laid out; the frame window has its page's size.
// False when the job printed nothing whole.
bool printPages(PpPrintContext_t* pc, PtWidget_t* window) {
  // The constants serve only when the pane is missing; otherwise its real size replaces them.
  // Window and canvas then get the same size.
  PtWidget_t* pane = ApWidget("PtPaneFramePrint");
  PhDim_t size{kPrintFrameWidth, kPrintPageHeight};
  if (pane) PtWidgetDim(pane, &size);
  PtSetResource(window, Pt_ARG_DIM, &size, 0);
  const PhPoint_t origin{0, 0};
  if (pane) PtSetResource(pane, Pt_ARG_POS, &origin, 0);
  PpSetCanvas(pc, &size, 0);
  bool ok = PpStartJob(pc) >= 0;
  if (!ok) std::perror("error start print job\n");
  PpContinueJob(pc);
  PtFlush();
  // The print call stands left of && so that it runs even after an earlier failure, while ok, once
  // false, stays false to the end.
  ok = PpPrintWidget(pc, window, nullptr, nullptr, 0) == 0 && ok;
  const int pages = printFramePages().total();
  // Page 1 is already printed, so a total of 3 runs this for pages 2 and 3, and a total of 1 skips
  // it. The widgets must be moved and flushed before the window is printed again, or the sheet
  // would show the previous page.
  for (int p = 2; p <= pages; ++p) {
    PpPrintNewPage(pc);
    setWidgetPrintNextPage(p);
    PtFlush();
    ok = PpPrintWidget(pc, window, nullptr, nullptr, 0) == 0 && ok;
  }
  PpSuspendJob(pc);
  if (PpEndJob(pc) < 0) {
    std::perror("error end print job\n");
    ok = false;
  }
  return ok;
}

// `jobFailed`: the pages were asked for and did not all print.
int vesselListJob(PtWidget_t* review, PtWidget_t* frame, bool& jobFailed) {
  PrintSession s;
  // A missing frame or failed session returns -1 but leaves jobFailed false, so the caller shows
  // no printer alert for it.
  if (!frame || !openSession(s, "")) return -1;
  const int action = selectPrinter(review, s);
  std::printf("action=%d\n", action);
  if (action == -1) {
    std::printf("error in custom_args\n");
    return -1;
  }
  if (action == Pt_PRINTSEL_CANCEL) {
    std::printf("printsel=cancel\n");
    return 0;
  }
  affStatusNetPrinter(s.pc);
  jobFailed = !printPages(s.pc, frame);
  return jobFailed ? -1 : 0;
}

}  // namespace

void AlertPrintAbort() { alertPrinterProblem(ApWidget("presentation")); }

int launchMsgPrintVesselList() {
  PtWidget_t* review = ApWidget("presentation");
  if (init_printer() != 0) {
    AlertPrintAbort();
    return -1;
  }
  // The frame exists before the dialog opens, so it is also built for a print that is then
  // cancelled. It is destroyed after every outcome, and only once the job's session has been
  // released.
  PtWidget_t* frame = createPrintFrame(PrintPageRule::Acquired);
  bool jobFailed = false;
  const int result = vesselListJob(review, frame, jobFailed);
  destroyPrintFrame();
  if (jobFailed) alertPrinterProblem(review);
  if (review) PtWindowFocus(review);
  return result;
}

int launchMsgPrintPane() {
  return flag_snapshot == 1 ? launchMsgPrintSnapshot() : launchMsgPrintVesselList();
}

int on_printPane(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  launchMsgPrintPane();
  return Pt_CONTINUE;
}

int launchMsgPrintSnapshot() {
  PtWidget_t* review = ApWidget("presentation");
  if (init_printer() != 0) {
    AlertPrintAbort();
    return -1;
  }
  PrintSession s;
  if (!openSession(s, "")) return -1;
  const int action = selectPrinter(review, s);
  std::printf("action=%d\n", action);
  if (action == -1) std::printf("error in custom_args\n");
  if (action == Pt_PRINTSEL_CANCEL) std::printf("printsel=cancel\n");
  // A cancel counts as success with 0; only a failed selection gives -1 here, and a print that
  // runs replaces the value with its own result.
  int result = action == -1 ? -1 : 0;
  if (action != -1 && action != Pt_PRINTSEL_CANCEL) {
    affStatusNetPrinter(s.pc);
    PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
    if (scroll) {
      // The container is scrolled back to its top before printing, so the output does not start
      // from wherever the user had scrolled.
      const PhPoint_t top{0, 0};
      PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &top, 0);
    }
    PtWidget_t* page = ApWidget("PtPaneFrameP");
    // The page's current position goes along with the print; it stays 0,0 when the page does not
    // exist.
    PhPoint_t home{0, 0};
    if (page) PtWidgetPos(page, &home);
    result = printWidgetTree(s.pc, page, scroll, home);
  }
  if (review && action != -1) PtWindowFocus(review);
  return result;
}

int launchMsgPrintLetter() {
  Exam* exam = reviewedExam();
  if (init_printer() != 0) {
    AlertPrintAbort();
    return -1;
  }
  PrintSession s;
  if (!openSession(s, " LETTER")) return -1;
  PtWidget_t* dialog = ApWidget("dialog_letter");
  const int action = selectPrinter(dialog, s);
  std::printf("action LETTER =%d\n", action);
  if (action == -1) {
    std::printf("error in custom_args LETTER\n");
    return -1;
  }
  if (action == Pt_PRINTSEL_CANCEL) {
    std::printf("printsel LETTER =cancel\n");
    return 0;
  }
  std::printf("printsel LETTER !=cancel\n");
  affStatusNetPrinter(s.pc);
  // The letter as edited becomes the examination's letter before the job
  // starts: a job that fails later keeps it.
  saveLetter(ApWidget("PtMultiTextLetter"));
  // The print widget is loaded after the save above, so it receives the text just edited; in the
  // opposite order it would get the earlier letter.
  loadLetter(ApWidget("PtMultiTextLetterPrint"));
  setInfoPres(exam, ApWidget("PtLabelExamByLetter_Print1"), ApWidget("PtLabelReferedByLetter_Print1"),
              ApWidget("PtLabelNamePatientLetter_Print1"), ApWidget("PtLabelAdressUserLetter_Print"),
              ApWidget("PtLabelDateLetter_Print"), ApWidget("PtLabelProtocolNameLetter_Print1"));
  setReviewClock(ApWidget("PtClockCurrentTimeMonitLetter_Print"), ApWidget("PtLabelHideClockLetter_Print"),
                 timeOfReview());
  // Unlike the snapshot, which passes its page's own position, the letter passes a point far to
  // the left of and above the origin.
  const PhPoint_t away{-2000, -2000};
  printWidgetTree(s.pc, ApWidget("PtScrollContainerLetterPrint"), dialog, away);
  if (dialog) PtRealizeWidget(dialog);
  return 0;
}

void registerPrintCallbacks() {
  registerPrintFrameCallbacks();
  ApRegisterCallback("on_printPane", on_printPane);
}
