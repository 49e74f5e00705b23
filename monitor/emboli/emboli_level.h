// The detection settings dialogs: `Set_Embole_Level` (thresholds, class
// step, artefact ratio, emboli trend scale and the three artefact switches)
// and `ConfigRecordMonit` (full spectra kept for the whole recording, or
// only the results except for the last minute). The switches and the
// record mode are kept in "/home/configOndix.cfg"; the other settings live
// with the configuration.
#pragma once
#include "platform/gui/photon.h"

constexpr const char* kDeviceConfigFile = "/home/configOndix.cfg";

extern int val_max_scale_embole;  // emboli trend's vertical scale

// The histogram's class bounds under the bars: threshold + k x step at the
// left edge of class k; the open end of the last class is left blank.
void showEmbLevelValues();

int fillEmboleLevel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_setLevelOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyEmboleLevel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Takes the dialog's fields: 1 when the threshold (or, on a stopped
// recording, the energy threshold) changed.
int getSaveParamEmbole();
// 1 when the operator asks for the histogram to be recounted (Yes).
int launchMsgRedrawHistogram();

// The artefact switches and the record mode into the device file, the
// file's other keys kept; false (settings for this run only) when the file
// can be neither opened nor created.
bool writeEmboleSettingsInFile();
bool writeModeRecordSpectrumInFile();

int fillModeRecordMonit(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_validModeRecordSpectrum(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void getNewModeRecordSpectrum();
