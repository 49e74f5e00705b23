// The settings labels of the Doppler window: current vessel, its scale and
// time scale, and the stored contralateral vessel of the lower pane. Every
// label is looked up by name; a label the window lacks is skipped.
#pragma once
#include <string>

#include "diag/exam/proto_model.h"
#include "platform/gui/pt_types.h"

// Doppler frequency (Hz) to cm/s for the record's probe and angle, through
// the one velocity conversion of the system (cosine of the angle, no
// correction at 90 degrees); 0 when the probe frequency is not positive.
float FtS_Aff(float frequencyHz, const ParamDop* param);

// Hz-per-bin step of a resolution index in the record's unit (cm/s through
// FtS_Aff, else kHz), with the format and unit text that go with it.
float scaleStep(const ParamDop* param, int index, const char** format, const char** unit);
// Highest resolution index the record's gate allows (at most 9).
int getResolMax(const ParamDop* param);
// Filter for the 1.6 and 2 MHz probes when the index changed, then the
// board's filter, high-speed mode and resolution.
void setParamResolution(int previous, int resolution, int modeHS);

// All labels of the current vessel (examination's index_exam_current whose
// record is `param`); contralateral labels too when `withContralateral` is 1,
// or, with the M-mode module on, the module's labels in their place.
void affParamDopp(ParamDop* param, int withContralateral);
// What paints the M-mode module's labels (depth field, scale, gate and
// thumb), registered by the module at start-up.
void setModeMLabelsPainter(void (*painter)(ParamDop* param));

// The depth in millimetres as every screen and page shows it: whole
// millimetres, tenths for the 16 MHz probe; `unit` follows after a space.
std::string depthText(const ParamDop& param, const char* unit);
void affDepth(const ParamDop* param, PtWidget_t* label, const char* unit);
void affWindow(const ParamDop* param, PtWidget_t* label);
// `color` 1 paints the power label by its value.
void affPower(ParamDop* param, PtWidget_t* power, PtWidget_t* thermal, int color);
void affGain(int value, PtWidget_t* gauge, PtWidget_t* label);
void affFiltre(int filter);
void affSound();
void affSigne(int sign, PtWidget_t* label);
void affSonde(const ParamDop* param, PtWidget_t* label);
void affVesselName(const char* name, PtWidget_t* label);
void affVesselSide(int sideCode, PtWidget_t* label);
void affVesselPos(int count, int index);
void affAngle(int angle, PtWidget_t* label);
void affModePrintVessel(int excluded);
void showModeHS(int flag);
void affResolDopp2(ParamDop* param);
void affResolDoppVaV2(ParamDop* param);
void affSpeedLimitations(const ParamDop* param);
void affSpeedDopp();
void affSpeedDoppVisaVis();
void affParamVisavisDopp(ParamDop* param);
void enable_tcd_dopp(int depthGated, int probe);
void enable_tcd_visavis(int depthGated);
void disableParamVisavis();
void enableParamVisavis();

// Index of the probe name in nameInstru, of a side in side.
int probeNameIndex(const ParamDop* param);
int sideNameIndex(int sideCode);
