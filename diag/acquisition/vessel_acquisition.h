// One vessel's acquisition on the single live channel: the board programmed
// from the vessel's settings, live acquisition, freezing, the stored block
// table with its indices, the vessel file and the restore copy, and the
// launch of a vessel (stored: shown again; else acquired).
#pragma once
#include <vector>

#include "common/display/modem_image.h"  // flag_visu_modeM
#include "diag/board/board_programming.h"
#include "diag/board/depth_model.h"  // current_depth_M_*
#include "diag/board/speed_rules.h"  // setSpeedDopp
#include "diag/exam/proto_model.h"
#include "diag/state/acquisition_state.h"

// gainValue and current_decalage (state/settings_state.h): what the next acquisition takes.
extern int val_retour_lancerVaisseau;

// -2 read-only, else the board programming result (0).
int startAcquisition(Exam* exam, int k);
void stopAcquisition();
void saveAcquisition(Exam* exam, int k);
// Fills the vessel's block table (800 entries, missing ones zero) from the
// time-ordered processed ring and stores its six index values.
std::vector<SpectrumBlock>& saveImageinProto(Vessel* vessel);
// Marker back-references of processed time-ordered column c, block b.
void saveMarkerImage(std::vector<SpectrumBlock>& blocks, int c, int b);
void saveMarkerImageN(std::vector<SpectrumBlock>& blocks, int c, int b);
// 2 index below 0, 1 index past the last, -1 or -2 when acquisition did not
// start, else 0.
int lancerVaisseau(Exam* exam, int k);

void resetBufferSpectre();
int testExamEmpty(Exam* exam);
int checkVesselProtocolLimit(Exam* exam, int k);

void setParamSpectreProbe(const ParamSpectre* source, ParamSpectre* destination);
// Time of day as HHMMSS.
int getTimeExam();
