// The end of a click on the trend zone and the index panes.
#pragma once
#include "platform/gui/pt_types.h"

// The widget layer ends a click with a real release; a release marked as
// the end of a click means the same.
inline bool isEndOfClick(const PhEvent_t* ev) {
  return ev && ev->type == Ph_EV_BUT_RELEASE &&
         (ev->subtype == Ph_EV_RELEASE_REAL || ev->subtype == Ph_EV_RELEASE_ENDCLICK);
}
