/*
 * Reads the set flag of the print-white toggle; a missing widget counts as 0.
 */
#include "diag/pages/page_background.h"

#include "platform/gui/photon.h"

int reviewWhiteBackground() {
  PtWidget_t* t = ApWidget("PtToggleButtonPrintWhite");
  return t && (PtGetLong(t, Pt_ARG_FLAGS) & Pt_SET) ? 1 : 0;
}
