/*
 * Prints a widget tree by lending it to a temporary window. printWidgetTree moves the tree there,
 * realizes it, has runJob print it, then restores parent and position before destroying the
 * window, which would otherwise take the tree with it.
 */
#include "common/report/print_job.h"

#include <cstdio>

#include "common/report/message_alert.h"
#include "platform/gui/photon.h"
#include "platform/print/pp_print.h"

namespace {

int runJob(PpPrintContext_t* pc, PtWidget_t* window, PhDim_t size) {
  PpSetCanvas(pc, &size, 0);
  int ret = PpStartJob(pc);
  std::printf("start print job, ret = %d\n", ret);
  if (ret != 0) {
    std::printf("error start print job\n");
    return -1;
  }
  PpContinueJob(pc);
  // The result is only judged after PpEndJob, so a started job is ended even when drawing fails.
  const int printed = PpPrintWidget(pc, window, nullptr, nullptr, 0);
  PpSuspendJob(pc);
  ret = PpEndJob(pc);
  std::printf("end print job, ret = %d\n", ret);
  if (ret != 0) std::printf("error end print job\n");
  return ret == 0 && printed == 0 ? 0 : -1;
}

}  // namespace

int printWidgetTree(PpPrintContext_t* pc, PtWidget_t* tree, PtWidget_t* home, PhPoint_t home_pos) {
  if (!pc || !tree) return -1;
  PhDim_t size{0, 0};
  PtWidgetDim(tree, &size);
  PtWidget_t* window = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  const PhArea_t area{{0, 0}, size};
  PtSetResource(window, Pt_ARG_AREA, &area, 0);
  if (PtReparentWidget(tree, window) != 0) {
    std::printf("PtReparentWidget error\n");
    PtDestroyWidget(window);
    return -1;
  }
  // The tree keeps its old position when moved; at 0,0 it fills the window, which has exactly its
  // size.
  const PhPoint_t origin{0, 0};
  PtSetResource(tree, Pt_ARG_POS, &origin, 0);
  PtRealizeWidget(window);
  PtFlush();
  const int result = runJob(pc, window, size);
  int back = PtReparentWidget(tree, home);
  if (back != 0) std::printf("PtReparentWidget error\n");
  PtSetResource(tree, Pt_ARG_POS, &home_pos, 0);
  if (home) PtRealizeWidget(tree);
  PtDestroyWidget(window);
  PtFlush();
  // A job that printed nothing must not pass for a printed page.
  if (result != 0) alertPrinterProblem(home ? PtFindDisjoint(home) : nullptr);
  // A page that printed still gives -1 when the tree could not go back, but without the printer
  // alert.
  return result == 0 && back == 0 ? 0 : -1;
}

void alertPrinterProblem(PtWidget_t* parent) {
  messageAlert(parent, "PtLabelPrinterError", "PtLabelConnectPrinter", "PtLabelOk", Pt_MODAL);
}
