// The raw-audio view ("audiogram"): the real and imaginary sound samples of
// the active gate's unit over a short window of columns centred on the
// displayed page, in place of the trend zone while neither acquisition nor
// replay runs; and the bar that marks the window on every spectrum image.
// States: off (trend zone shown) and on (pane at (0, 432)); on only while
// stopped, off again at the start of acquisition.
#pragma once
#include <cstdint>

#include "common/display/draw_sink.h"
#include "platform/gui/ap_runtime.h"

extern int flag_audiogramme;     // 1 while the view is on
extern int coefH;                // columns in the window, 2 .. 200
extern int coefV;                // vertical gain, 1 .. 20
extern int flag_curve_audio_Re;  // 1: the real curve is shown
extern int flag_curve_audio_Im;  // 1: the imaginary curve is shown
extern int16_t trend_value_audio_Re[51200];
extern int16_t trend_value_audio_Im[51200];
extern PtWidget_t* ptPaneAudiogramme;

int setAudiogrammePres();
void showModuleAudiogramme(int on);
void setModuleAudiogrammeON();
void setModuleAudiogrammeOFF();
// Redraws the view for the page that begins at `first`.
void redrawTrendAudio(int first);
void affTimeAudio(long column, int n);
// The window bar over a spectrum image whose origin is given.
void traceMarkerAudiogramme(display::DrawPoint origin);

int on_activateAudiogramme(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_zoomAudioH(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_zoomAudioV(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_selectAudioCurve(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int unblockWindow(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
// Its widget callbacks, its bar over the spectrum pages and its redraw when
// another gate becomes the active one.
void registerAudiogramCallbacks();
