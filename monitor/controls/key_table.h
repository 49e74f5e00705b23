// The monitoring window's key table: which control a key-down event selects
// from its symbol, modifiers and flags and the window's state. Rows are
// tried in order and the first that matches wins. Several function-key
// symbols act only when the front keyboard sent them (the front-panel
// modifier); their letter forms act from the PC keyboard.
#pragma once
#include <cstdint>

enum class KeyAction : uint8_t {
  Pass,  // no row takes the key: it goes on
  Pedal,
  PrintPage,
  SaveMonitoring,
  ExitMonitoring,
  Audiogram,
  SignRedo,
  Help,
  SoundTrack,
  SoundOnOff,
  VolumeUp,
  VolumeDown,
  NextGate,
  ModeMView,
  StartAcquisition,
  PageLeft,
  PageRight,
  StepLeft,
  StepRight,
  End,
  FullEnd,
  Home,
  FullHome,
  CursorUp,
  CursorDown,
  BuzzerOff,
  BaselineUp,
  BaselineDown,
  GainUp,
  GainDown,
  Speed,
  ModeMSwitch,
  F5,
  F6,
  ResolutionUp,
  ResolutionDown,
  ProbeNext,
  ProbePrevious,
  FilterCycle,
  FilterUp,
  FilterDown,
  ModeMDepthUp,
  ModeMDepthDown,
  DepthUp,
  DepthDown,
  GateUp,
  GateDown,
  PowerUp,
  PowerDown,
};

// What the rows' conditions read of the window and the active gate.
struct KeyContext {
  bool live = true;         // fftStarted
  bool replay = false;      // fftTimerStarted 1
  bool modeM = false;       // M-mode flag of CurrentParamSpectre
  bool pulsed = true;       // PW flag of the active gate
  bool fixedFilter = false; // probe type 11 or 15: no baseline, filter or sign
  int baseline = 0;         // baseline position of the active gate
  bool modeFocus = false;   // mode_focus: the M-mode depth control has the focus
};

struct KeyRow {
  int row = 0;  // 1..48, 0 when none matched
  KeyAction action = KeyAction::Pass;
  bool passOn = false;  // the row acts, then the key goes on down the table
};

// The first row from `firstRow` on that takes the key.
KeyRow matchKeyRow(uint32_t sym, uint32_t mods, uint32_t flags, const KeyContext& c, int firstRow = 1);

// Rows whose work sends board commands: the front-keyboard codes that
// arrive meanwhile are dropped.
bool isLockedAction(KeyAction a);
