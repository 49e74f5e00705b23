/*
 * Answers the menu callback with Pt_CONSUME and changes no state.
 */
#include "home/seams.h"

int on_openMenuDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONSUME; }
