// Calls from the start-up, acquisition and file code into work that other
// parts of the program provide; each does nothing visible until that part
// is built.
#pragma once
#include <cstddef>

#include "diag/proto_model.h"

// Stored vessels.
// Processes every stored raw column again for display.
void upgradeBufferSpectre();
// Spectrum and M-mode gain tables from a stored vessel's settings.
void setGainTablesForVessel(const ParamDop* param);
// The explorer protocol's first vessel takes the current probe's record.
void initCurrentProbe(Exam* exam);

// Acquisition thread.
// Correlation and envelope states of the active channel, at thread start.
void initColumnProcessing();
// The start watchdog, after every wait for the board.
void watchdogStartAcquisition(bool timed_out);
// A status byte of the board: front-panel keys, playback requests.
void handleStatusByte(int c);
// One DMA block into column c of the rings, processed, with its envelope
// output value.
void acquireColumn(int c);
// The GUI thread's input procedure: a column index, or -10 (end of playback).
int input_proc(void* data, int rcvid, void* message, size_t size);

// Examination flow and Doppler window.
// Launches vessel k: shows it stored, or starts its acquisition. 0, 1 past
// the last vessel, 2 before the first, negative when acquisition did not start.
int lancerVaisseau(Exam* exam, int k);
extern int val_retour_lancerVaisseau;
// Probe parameter file "/home/config/paramSonde.cfg" into the probe records.
int readParamProbeInFile();
// Labels and states of the Doppler window's command buttons.
void setTextButtonDopp();
// Lower module of the Doppler window: 1 M-mode, 0 contralateral vessel.
void setModuleVaVModeM(int on);
// The envelope output's display.
void showModeEnvOutput();
// M-mode drawing buffer of `width` columns.
void createBuffImageDrawModeM(int width);

// Review window contents.
void initWinPresentation();

// Local, removable and network archive paths ("/home/config/winarchive.cfg").
int readWinArchiveCfg();
