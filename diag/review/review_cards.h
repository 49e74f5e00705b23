// The patient and user cards of the reviewed examination, both external
// programs, and the choice of the examining user from the review's list.
// The windows stay blocked while a card runs and are unblocked on every path.
#pragma once
#include "platform/gui/ap_runtime.h"

int on_fiche_patient_pres(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_fiche_user_pres(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Item n of the list is section n of "/home/config/user.cfg".
int on_changeUser(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
