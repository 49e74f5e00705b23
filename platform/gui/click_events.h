// The end of a click on a pane: the release a pointer callback acts on, with
// the click count and the button it carries.
#pragma once
#include "platform/gui/pt_types.h"

// The widget layer ends a click with a real release; a release marked as
// the end of a click means the same. A phantom release (the pointer left
// while a button was held) ends no click.
inline bool isEndOfClick(const PhEvent_t* ev) {
  return ev && ev->type == Ph_EV_BUT_RELEASE &&
         (ev->subtype == Ph_EV_RELEASE_REAL || ev->subtype == Ph_EV_RELEASE_ENDCLICK);
}
