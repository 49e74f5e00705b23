// Callbacks of base1 whose work belongs to another part of the system; they
// exist under their final names and do nothing yet: the set-up menu is
// built by the shared pop-up menu builder (home/setup_menu.h lists its
// entries).
#pragma once
#include "platform/gui/photon.h"

int on_openMenuDialog(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
