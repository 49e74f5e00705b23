// Printing: a print context renders widget trees into a PDF, one file per
// job, in the printer's spool folder of the device root
// ("/var/spool/print/<printer>/") or into the print file the context names.
#pragma once
#include "platform/gui/pt_widget.h"

struct PpPrintContext_t;

// Members of a print context.
constexpr int Pp_PC_NAME = 1;        // printer name (string)
constexpr int Pp_PC_FILENAME = 2;    // print to this file instead ("" = printer)
constexpr int Pp_PC_PAPER_SIZE = 3;  // PhDim_t, 1/1000 inch (default A4)
constexpr int Pp_PC_ORIENTATION = 4; // int: 0 portrait, 1 landscape
constexpr int Pp_PC_MARGINS = 5;     // PhRect_t, 1/1000 inch

PpPrintContext_t* PpCreatePC();
void PpReleasePC(PpPrintContext_t* pc);
int PpSetPC(PpPrintContext_t* pc, int member, const void* data, unsigned flags);
const char* PpGetPrinterName(PpPrintContext_t* pc);
// The size of what is printed, in pixels; it is scaled to the page.
int PpSetCanvas(PpPrintContext_t* pc, const PhDim_t* dim, unsigned flags);
int PpStartJob(PpPrintContext_t* pc);
int PpContinueJob(PpPrintContext_t* pc);
int PpSuspendJob(PpPrintContext_t* pc);
// Closes the PDF; 0 on success.
int PpEndJob(PpPrintContext_t* pc);
int PpPrintNewPage(PpPrintContext_t* pc);
// Renders the widget tree (as shown) onto the current page.
int PpPrintWidget(PpPrintContext_t* pc, PtWidget_t* widget, const PhPoint_t* trans, const PhRect_t* clip,
                  unsigned flags);
// The file the last job of this context wrote (host path).
const char* PpLastOutput(PpPrintContext_t* pc);
