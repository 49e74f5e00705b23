/*
 * Sends a widget tree to a print job in two variants that share the same steps: check the printer,
 * create the context, fetch the dialog texts, ask for a printer, then call printWidgetTree with
 * the parent and position the tree belongs to. The page is printed from the pane shown on screen,
 * while the letter passes through the letter store into a separate copy kept off screen. Every
 * refusal or cancel returns before a tree is handed over.
 */
#include "monitor/preview/print_page.h"

#include <cstdio>

#include "common/archive/letter_widget.h"
#include "common/report/print_job.h"
#include "common/report/print_texts.h"
#include "devlib/printers.h"
#include "monitor/state/gate_globals.h"
#include "monitor/preview/preview_window.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/labels/message_texts.h"
#include "platform/gui/photon.h"
#include "platform/print/pp_print.h"

namespace {

// Print context released on every way out.
struct PrintContext {
  PpPrintContext_t* pc = PpCreatePC();
  ~PrintContext() { PpReleasePC(pc); }
};

// The print dialog over `parent`: its result (-1 error, 3 cancel, else print).
int selectPrinter(PtWidget_t* parent, PpPrintContext_t* pc, const PrintDialogTexts& texts) {
  return PtPrintSelect(parent, nullptr, texts.title.c_str(), pc, nullptr, nullptr, nullptr, nullptr, 0,
                       int(texts.args.size()), texts.args.data());
}

void scrollToOrigin(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) {
    const PhPoint_t origin{0, 0};
    PtSetResource(w, Pt_ARG_SCROLL_AREA_POS, &origin, 0);
  }
}

}  // namespace

// The letter's printing calls this too, so its alert also has the preview window as parent, not
// the letter dialog.
void AlertPrintAbort() { alertPrinterProblem(ApWidget("presentation")); }

void launchMsgPrintPage() {
  // Tested before the printer, so while both flags are 1 the request ends silently, without even
  // the printer alert.
  if (flag_monitoring == 1 && fftStarted == 1) return;
  if (init_printer() != 0) {
    AlertPrintAbort();
    return;
  }
  PrintContext ctx;
  if (!ctx.pc) {
    std::printf("there is not enough memory to allocate the print context\n");
    return;
  }
  PrintDialogTexts texts;
  if (getInfoParameters(texts, msgText) != 0) {
    std::printf("error in getParameters\n");
    return;
  }
  PtWidget_t* pres = ApWidget("presentation");
  const int choice = selectPrinter(pres, ctx.pc, texts);
  if (choice == -1) {
    std::printf("error in custom_args\n");
    return;
  }
  if (choice == Pt_PRINTSEL_CANCEL) {
    std::printf("printsel=cancel\n");
    return;
  }
  affStatusNetPrinter(ctx.pc);
  // Done only once a printer is chosen: a cancelled dialog leaves the page scrolled where the user
  // had it.
  scrollToOrigin("PtScrollContainerPres");
  PtWidget_t* page = ApWidget("PtPaneFrameP");
  // Read after the scroll to the origin, so it holds the pane's place in the unscrolled container.
  PhPoint_t home{0, 0};
  if (page) PtWidgetPos(page, &home);
  // A result other than 0 empties the label below, so the message of an earlier successful print
  // does not linger.
  const int printed = printWidgetTree(ctx.pc, page, ApWidget("PtScrollContainerPres"), home);
  // The page went out: said beside the Print button (a failure has its alert).
  if (PtWidget_t* sent = ApWidget("PtLabelPageSentPres"))
    PtSetResource(sent, Pt_ARG_TEXT_STRING, printed == 0 ? msgText("PtLabelPageSentToPrinter").c_str() : "", 0);
  if (pres) PtWindowFocus(pres);
}

int launchMsgPrintLetter() {
  if (init_printer() != 0) {
    AlertPrintAbort();
    return -1;
  }
  PrintContext ctx;
  if (!ctx.pc) {
    std::printf("there is not enough memory to allocate the print context\n");
    return -1;
  }
  PrintDialogTexts texts;
  if (getInfoParameters(texts, msgText) != 0) {
    std::printf("error in getParameters\n");
    return -1;
  }
  PtWidget_t* dialog = ApWidget("dialog_letter");
  setInfoPres(ApWidget("PtLabelExamByLetter_Print1"), ApWidget("PtLabelReferedByLetter_Print1"),
              ApWidget("PtLabelNamePatientLetter_Print1"), ApWidget("PtLabelAdressUserLetter_Print"),
              ApWidget("PtLabelDateLetter_Print"));
  setConfigAndClock(ApWidget("PtLabelProtocolNameLetter_Print1"), ApWidget("PtClockCurrentTimeMonitLetter_Print"),
                    ApWidget("PtLabelHideClockLetter_Print"));
  const int choice = selectPrinter(dialog, ctx.pc, texts);
  if (choice == -1) {
    std::printf("error in custom_args\n");
    return -1;
  }
  // Cancel counts as a normal end and returns 0; the letter store has not been touched yet.
  if (choice == Pt_PRINTSEL_CANCEL) {
    std::printf("printsel LETTER =cancel\n");
    return 0;
  }
  affStatusNetPrinter(ctx.pc);
  // What is printed is what the letter store holds; its save state stays.
  saveLetter(ApWidget("PtMultiTextLetter"));
  // Must follow saveLetter: the copy is filled from the store, so loading first would print the
  // text of the previous save.
  loadLetter(ApWidget("PtMultiTextLetterPrint"));
  const PhPoint_t away{-2000, -2000};
  printWidgetTree(ctx.pc, ApWidget("PtScrollContainerLetterPrint"), dialog, away);
  if (dialog) PtRealizeWidget(dialog);
  return 0;
}
