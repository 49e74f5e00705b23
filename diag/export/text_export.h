// The two text files tcddiag exports from the shown vessel's ring (time
// order, from num_last_colonne to buff_spectre_length): the envelope curves
// (kind 1) and the beat-to-beat index inputs (kind 5). Each is written whole
// or not at all.
#pragma once

// Kind 1: "Valeurs courbes enveloppe sur 1mn :", then time(s) and the curves
// the vessel's curve choice and the display's directions select, in cm/s,
// every other column. 0, or -1 when there is no vessel or the file cannot
// be written.
int exportDataBuffer(const char* path);
// Kind 5: the probe frequency, angle and diameter, then one row per
// forward beat. 0, or -1 as above.
int exportDataMonitoringBTB(const char* path);

// The velocity written for envelope value `r` of a column of resolution
// code `code` on a probe of frequency code `freqCode` at `angle` degrees:
// the Doppler equation, truncated toward zero; 0 for frequency code 0.
int envelopeVelocity(int r, int code, int freqCode, int angle);
