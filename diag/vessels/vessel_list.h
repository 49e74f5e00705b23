// Changes of the examination's vessel list: a repeated measurement of the
// current vessel, a vessel outside the protocol, a vessel deleted from the
// examination or left out of the review. Every change that renames vessel
// files or vessel names rewrites the restore copy at once, so a crash never
// restores a vessel with another vessel's spectrum.
#pragma once
#include "diag/exam/proto_model.h"
#include "platform/gui/ap_runtime.h"

// Inserts after vessel k a vessel of its name with "+" and its side, with a
// copy of its settings whose indices are not valid; the same-name vessels are
// named again and re-paired. 0, or -1 when the review cannot place it (the
// list is then as it was).
int addVaisseauIP(Exam* exam, int k);
// Appends a vessel named label_no_name_vessel, side none, with a copy of
// vessel k's settings whose indices are not valid. 0, or -1 as above.
int addVaisseauHP(Exam* exam, int k);

// Deletes vessel k (its vessel file goes, the following ones are
// renumbered): the index of the next shown vessel, or -1 when it is the only
// shown vessel (message shown; nothing changes).
int deleteVessel(Exam* exam, int k);
// Leaves vessel k out of the review (its files stay) and unpairs it: the
// index of the next shown vessel, or -1 when it is the last shown one.
int leaveVesselOut(Exam* exam, int k);
// The Doppler window's print toggle: the current vessel left out of the
// review or taken back; the last shown vessel cannot be left out.
int on_selectVesselPrint(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
