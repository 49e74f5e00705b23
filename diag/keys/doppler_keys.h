// What a key does in the Doppler window, decided without the window: from
// the key, the acquisition state and the current vessel's settings, the new
// settings, the board commands (sent through `send`, whose answers count
// where a failed command must leave a setting as it was), and what the
// window then has to repaint or redo. The window's key handler applies it.
#pragma once
#include <cstdint>
#include <vector>

#include "devlib/key_symbols.h"
#include "diag/board/board_calls.h"
#include "common/records/proto_records.h"

// The settings a key may change: the current vessel's record and the
// window's globals of the same names.
struct DopplerKeyState {
  ParamDop param{};
  int modeM = 0;       // M-mode word of CurrentParamSpectre
  int depthModeM = 0;  // M-mode depth of the acquisition unit
  int gainModeM = 0;   // M-mode gain of the acquisition unit
  int soundState = 0;
  int soundValue = 6;
  int gainValue = 0;
  int modeBoost = 0;
  int cmptModeBoost = 0;
  int currentDecalage = 0;
  int activeCursorH = 0;  // num_active_curseur_H
  int focus = 0;          // mode_focus_doppler: 0 spectrum, 1 M-mode
  int zoomModeM = 0;      // flag_visu_modeM
  int speedDopp = 1;
};

struct DopplerKeyFlags {
  bool live = true;     // fftStarted 1
  bool replay = false;  // fftTimerStarted 1
  bool digital = true;  // mode_doppler 1
  bool externalInput = false;
  // Fitted probes beside the 4 and 8 MHz ones.
  bool has1M = false, has2M = false, has16M = false;
};

struct DopplerKey {
  uint32_t sym = 0;
  uint32_t mods = 0;
  bool repeat = false;
};

// What the window does after the decision, in this order.
enum DopplerKeyEffect : uint32_t {
  kFxActiveCursor = 1u << 0,     // move the active cursor's slider, colour it
  kFxFocus = 1u << 1,            // showFocusWindow(focus)
  kFxShowModeM = 1u << 2,        // showAffModeM
  kFxSound = 1u << 3,            // affSound
  kFxSaveVolume = 1u << 4,       // writeSoundValueInFile
  kFxScroll = 1u << 5,           // scroll (scroll, scrollBy)
  kFxCursorMoved = 1u << 6,      // moveSliderSpeedValue; indices from the cursors
  kFxSpeed = 1u << 7,            // speed: frozen page redrawn, time scale
  kFxSwitchModule = 1u << 8,     // lower module to `module` (off: spectrum focus); live: board set up again
  kFxBaseline = 1u << 9,         // labels; frozen: spectrum processed again, redrawn, sliders
  kFxProbe = 1u << 10,           // acquisition restarted with `probe`
  kFxGainTable = 1u << 11,       // spectrum gain table, gain into the probe's record
  kFxModeMGainTable = 1u << 12,  // M-mode gain table and its threshold labels
  kFxFilter = 1u << 13,          // affFiltre
  kFxResolution = 1u << 14,      // affResolDopp2 and affFiltre
  kFxParams = 1u << 15,          // affParamDopp(..., 0)
  kFxParamsAll = 1u << 16,       // affParamDopp(..., 1)
  kFxModified = 1u << 17,        // setModifiedState
};

enum class ScrollKind { None, Left, Right, Home, End };

struct DopplerKeyOutcome {
  int result = 0;  // 2 consumed, 0 passed on
  DopplerKeyState state;
  std::vector<BoardCall> commands;  // in the order sent
  uint32_t effects = 0;
  ScrollKind scroll = ScrollKind::None;
  int scrollBy = 0;
  int probe = 0;    // kFxProbe: the new probe code
  int module = 0;   // kFxSwitchModule: 1 M-mode, 0 contralateral
  bool sendsCommands() const { return !commands.empty() || (effects & (kFxProbe | kFxSwitchModule)); }
};

// The probe after `code` (next) or before it, over the fitted probes.
int nextProbeCode(int code, const DopplerKeyFlags& fitted);
int previousProbeCode(int code, const DopplerKeyFlags& fitted);

// True when the key may send board commands (the front keys are then held
// off for the whole of its handling).
bool dopplerKeySendsCommands(const DopplerKey& key);

DopplerKeyOutcome dopplerKey(const DopplerKey& key, const DopplerKeyFlags& flags, const DopplerKeyState& state,
                             const BoardSend& send);
