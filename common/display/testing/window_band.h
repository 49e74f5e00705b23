// A band of one colour over a window's whole width, shown at once: a mark a
// capture of the window must hold at its rows.
#pragma once
#include "platform/gui/photon.h"

namespace frametest {

inline PtWidget_t* windowBand(PtWidget_t* window, short y, unsigned short h, PgColor_t color) {
  PtWidget_t* w = PtCreateWidget(PtLabel, window, 0, nullptr);
  const PhArea_t a{{0, y}, {1024, h}};
  PtSetResource(w, Pt_ARG_AREA, &a, 0);
  PtSetResource(w, Pt_ARG_FILL_COLOR, color, 0);
  PtSetResource(w, Pt_ARG_TEXT_STRING, "", 0);
  PtRealizeWidget(w);
  return w;
}

}  // namespace frametest
