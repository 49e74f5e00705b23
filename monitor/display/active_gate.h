// The active gate: the one spectrum pane the controls act on, chosen by a
// click on its pane or cycled by the focus key (through the M-mode depth
// control of its probe when M-mode is shown), highlighted, with the M-mode
// depth cursor and the sign and base-line buttons following it.
#pragma once
#include "platform/gui/photon.h"

extern int mode_focus;  // 1: the key focus is on the M-mode depth control

constexpr long kPaneColour = 0xD9D9D9;
constexpr long kActivePaneColour = 0xFFDEBD;
// The M-mode depth scale's labels and ticks: light on the dark M-mode pane,
// dark while the scale is highlighted in the active colour.
constexpr long kModeMScaleInk = 0xE8E8E8;
constexpr long kActiveScaleInk = 0x000000;

// Raw callback of a spectrum pane: a select press activates its gate.
int selectActiveSpectre(PtWidget_t* widget, void* data, PtCallbackInfo_t* cbinfo);
void showActiveSpectre(int g);
// The window's active gate as it stands (num_spectre_actif).
void showActiveGate();
// The focus key: next gate or the M-mode depth control.
void changeActiveSpectre();
void showActiveCursorModeM(int g);
// Unit u's depth scale pane highlighted, the others plain (-1: none).
void showActivePaneModeM(int u);
// Sign and base-line buttons by the probe of gate 0 and the state.
void showModeLigneBaseHS();

// Views that follow the active gate (the audiogram shows its unit's sound)
// register once; each is told after the panes show a newly active gate.
// Registering one again changes nothing.
using ActiveGateFollower = void (*)();
void addActiveGateFollower(ActiveGateFollower follower);

// Where the focus key goes from gate `active` with `focus` (mode_focus):
// the gate to activate (or `active` itself) and the new mode_focus.
struct FocusStep {
  int gate;
  int focus;
};
FocusStep nextFocus(int active, int focus, bool modeM);
