// What depends only on the probe: true frequency, depth offset and mm per
// depth step, pulses per emission, the filter that goes with a resolution,
// and the conversion between a gate record and its stored form. Keyed by the
// frequency code of a gate record: 1 (1.6 MHz), 2, 4, 8, 16; any other code
// counts as 2 MHz.
#pragma once

struct DoppGate;
struct StructSondeArchive;

float getRealProbeFrequency(int freqCode);
// Offset of the probe's first depth step from the options file; 0 for a code
// other than 1, 2, 4, 8, 16.
float getOffsetDepth(int freqCode);
double getCoefPtMM(int freqCode);
int getNbPas();
int getDefaultDepthMMin();

extern int nb_pulse_1M_normal, nb_pulse_1M_modeM, nb_pulse_2M_normal, nb_pulse_2M_modeM, nb_pulse_4M_normal,
    nb_pulse_4M_modeM, nb_pulse_8M_normal, nb_pulse_8M_modeM, nb_pulse_16M_normal, nb_pulse_16M_modeM;
int saveNbPulseEmission(int freqCode, int normal, int modeM);
int getNbPulseEmission(int modeM, int freqCode);
int getDeltaEmission(int modeM, int freqCode);

// Filter index for the 1.6 and 2 MHz probes at a resolution code.
int getFiltreValue(int resolution, int modeHS);

int fillStructSondeArchive(StructSondeArchive* out, const DoppGate* in);
// Also derives freqCode, frequency, coefPtMM and buildMark from probeCode.
int fillStructSondeProg(DoppGate* out, const StructSondeArchive* in);
