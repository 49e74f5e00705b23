// The stored spectrum of a vessel in a review pane: the last 512 stored
// columns at half size (one pixel per two columns), the envelopes of the
// shown directions, the resolution changes and the stored markers.
#pragma once
#include "common/display/draw_sink.h"
#include "diag/exam/proto_model.h"
#include "platform/gui/pt_widget.h"

// Draws `vessel` from the raw area's upper-left corner `origin`; nothing for
// a vessel that is not acquired. `white` 1: colours of the white background.
void drawStoredVesselPane(const Vessel& vessel, display::DrawPoint origin, int white);
// Draw function of the panes' raw areas.
void drawBufferP(PtWidget_t* widget, PhTile_t* damage);
// Time-scale labels at divisions 10 and 20 by the vessel's sweep-speed code
// (other codes leave the design texts), and of slot s.
void affSpeedLabels(const Vessel& vessel, PtWidget_t* div10, PtWidget_t* div20);
void affSpeedP(const Vessel& vessel, int slot);
void affSigneP(const Vessel& vessel, int slot);
// Text of a speed cursor at b pixels above the bottom of the raw area, in
// the record's unit (cm/s, or kHz).
void speedCursorText(const ParamDop& param, int b, char* out, int size);
