// What the GUI thread does for one pulse from the interrupt thread or the
// detectors. The decision is a pure function of the pulse value and a
// snapshot of the acquisition state; input_proc runs the resulting steps.
#pragma once
#include <cstdint>

namespace input {

// Pulse codes other than column indices.
constexpr int kPulseStopped = -1;      // FFT stopped or a recording limit: store stocked events
constexpr int kPulseEmbolus = -2;
constexpr int kPulseAlarm = -3;
constexpr int kPulseMarker = -4;
constexpr int kPulseHalfRing = -5;
constexpr int kPulseStockEvent = -6;
constexpr int kPulseEndPlayback = -10;
constexpr int kPulseNextBuffer = -12;

struct InputState {
  int lastColumn = 0;           // last non-negative value received
  bool fftStarted = false;
  bool playback = false;        // fftTimerStarted
  bool recording = false;       // flag_monitoring
  bool emboli = false;          // flag_embole
  bool eventShown = false;      // flag_event
  bool drawingSuspended = false;  // flag_window
  bool markerLabelWaiting = false;  // recup_label
  bool buzzerOn = false;        // buzzer_alarm
  bool analogModule = false;    // mode_module_Q7
  bool modeM = false;           // M-mode shown on the digital board
  bool ringWrapped = false;     // bufferFill
  bool stockQueueEmpty = true;
  int page = 0;                 // speedDopp x raw_w columns
  int firstReplayColumn = 0;    // num_last_colonne
  uint8_t gatesInUse = 0;       // bit g: gate g has a probe
};

enum class Step : uint8_t {
  SaveRemainingStockEvents,  // arg: last column
  SaveCurrentMonitoring,
  RedrawHistogram,
  ShowNbEvent,
  StopPlayback,
  NextPlaybackBuffer,
  SetDrawing,
  TrendSecond,               // arg: column; trend speed, trend draw, time labels
  ShowAlarmName,
  BuzzerOn,
  StoreStockEvent,           // arg: last column
  SetLabelMarkerEvent,
  WakeWriter,
  DrawHistogram,
  DisplayIndicePane,
  DisplayInputValue,         // arg: column
  OutOfRange,                // arg: value
  FirstColumn,               // arg: first column to draw
  FirstColumnFromTime,       // first column from the replay time
  LastReceived,              // arg: column
  DamageSpectrum,            // arg: gate
  DamageModeM,               // arg: unit
  AdjustParamModeM,          // arg: column
  MoveCursors,
  ScrollEmboliZoom,
  PlaybackTime,
};

struct PlanStep {
  Step step;
  int arg;
};

struct InputPlan {
  PlanStep steps[32];
  int count = 0;
  void add(Step s, int arg = 0) {
    if (count < 32) steps[count++] = {s, arg};
  }
};

// Decides the steps for pulse value v; updates state.lastColumn.
InputPlan planInputPulse(int v, InputState& state);

}  // namespace input
