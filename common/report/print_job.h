// One print job of a widget tree, as the preview page and the letter are
// printed: the tree moves into a temporary top-level window of its size, is
// printed alone, and goes back where it was.
#pragma once
#include "platform/gui/pt_widget.h"

struct PpPrintContext_t;

// Prints `tree` through `pc` and puts it back into `home` at `home_pos`
// (realized again). 0, or -1 when the job failed, which the printer alert
// over `home`'s window tells. A tree that cannot be moved out
// ("PtReparentWidget error") is not printed and stays in place.
int printWidgetTree(PpPrintContext_t* pc, PtWidget_t* tree, PtWidget_t* home, PhPoint_t home_pos);

// The printer alert of both programs, modal over `parent`: "Problem with
// printer" and its one button, worded by the program's message database.
void alertPrinterProblem(PtWidget_t* parent);
