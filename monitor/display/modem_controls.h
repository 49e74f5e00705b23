// M-mode on the monitoring window: the switch between trend zone and M-mode
// pane, the depth controls (slider, rectangle drag, click in the image),
// the marks, scales and labels that follow the gate records, and the M-mode
// parameter dialog "dialogParamModeM".
#pragma once
#include "platform/gui/ap_runtime.h"

struct DoppGate;
struct DepthChange;

// 1: builds the pane when the active gate is depth-gated and none exists;
// 0: removes it. While acquiring the board is set up again for the mode.
void setModuleTrendModeM(int on);
// The switch as a configuration is shown: the pane when `show`, else none.
void showModuleTrendModeM(int show);
// The M-mode switch button: blocked and ghosted (1) or available (0).
void blockButtonModeM(int block);

// Pixel position of depth d on the depth scale of unit u; false when the
// probe's depth range is empty.
bool depthPixelModeM(int d, int unit, float& pixel);
void affDepthModeM(int g, int depth, int window, int offset, int moveSlider);
void moveRectDepthModeM(int depth, int window, int halfOffset, int unit, int gateInUnit);
void showScaleDepthModeM(int unit);
void affParamModeM(int M);
void affSeuilAffineModeM();
void affSpeedLimitations(DoppGate* record);
// Shows what a depth change of channel g moved: its depth label and, in
// M-mode, its marks and the speed limits; nothing when it was refused.
void showDepthChange(int g, const DepthChange& change);
// The M-mode parameters stored with the displayed column, back into the gates.
void adjustParamModeM(int column);
void affParamDoppPlayback(int g, int M);
void activateSliderDepthModeM();
void setBlackBackground();

// Dialog operations.
int saveSetNbPulse(PtWidget_t* normal, PtWidget_t* modeM);
void saveSetGainModeM(PtWidget_t* gauge, int unit);
void saveSetSeuilPaletteModeM(PtWidget_t* widget);
void saveSetZoomModeM(PtWidget_t* toggle);

// Callbacks (registered by registerModeMCallbacks).
int on_setModuleModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_moveSliderDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_dragRectDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_endDraggingRectDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_pointing(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_activateSliderDepthModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_paneModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_dialogParamModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_validParamModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
void registerModeMCallbacks();
