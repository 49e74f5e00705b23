// The operator's reclassification of a stored event (a double click on its
// caption swaps embolus and artefact) and the emboli trend rebuilt from the
// event list.
#pragma once
#include "platform/gui/photon.h"

// Raw callback of PtLabelNameEvent and PtLabelNameEventAudiogramme: 0 when
// the shown event was reclassified, 2 when ignored (acquiring, no event
// shown, index out of range).
int on_renameEmbole(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The cumulated emboli count of every whole second, from the events classed
// as emboli: entry k counts those that opened before column 200 x k, as the
// live fill does at that column.
void fillTabEmbole();
