// Texts and records tcddiag prepares at start: the probe, side and vessel
// labels from the message database, the default patient card and the
// spectrum drawing rectangle.
#pragma once
#include "common/records/fiche_patient.h"
#include "platform/gui/pt_types.h"

// Probe kinds in label order: 1.6, 2, 4, 8, 16 MHz, TO.
constexpr int NB_PROBE_KINDS = 6;
constexpr int SIZE_LABEL = 200;
extern char nameInstru[NB_PROBE_KINDS][SIZE_LABEL];
// Right, left, none.
extern char side[3][SIZE_LABEL];
extern char label_vessel[SIZE_LABEL];

// The labels in the language of the message database; a probe kind the
// device options leave out shows "---".
void setLabels();

// Last and first names "xxx", operator "BRIX medical", born 15 June 1960.
extern FichePatient DefaultPatient;
void initDefaultPatient();

// Where the live spectrum is drawn, widened once at start.
extern PhRect_t rect_raw_dopp;
void initRectRawDopp();
