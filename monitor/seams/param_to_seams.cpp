/*
 * Provides a dialog set-up callback that touches no widget and returns 0.
 */
#include "monitor/seams/param_to_seams.h"

int fillParamTO(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return 0; }
