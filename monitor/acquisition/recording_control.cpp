#include "monitor/acquisition/recording_control.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/records/gate_records.h"
#include "common/report/message_alert.h"
#include "devlib/board_commands.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/display/page_display.h"
#include "monitor/input/input_proc.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/recording/event_stepping.h"
#include "monitor/recording/fft_control.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/crash_restore.h"
#include "monitor/recording/recording_alerts.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/archive/config_preset.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/preview/preview_window.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/state/draw_state.h"
#include "monitor/window/window_setup.h"
#include "platform/devroot.h"
#include "platform/gui/contrast.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"
#include "monitor/state/save_state.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/controls/filter_controls.h"
#include "monitor/labels/time_axis.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/acquisition/sign_redo.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/acquisition/program_end.h"
#include "monitor/controls/board_handback.h"
#include "platform/gui/pt_loop.h"

namespace {

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

// ---- controls ----

// A text of the message database, or null. The database is opened for each
// look-up: the resources may have been loaded again since a kept handle
// was taken, and it would then point at the old ones.
const char* msgText(const char* label) {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  if (!db) return nullptr;
  const char* text = ApGetTextRes(db, label);
  ApCloseDBase(db);
  return text;
}

// The message `label` as the widget's text; a missing message is reported.
void setMessageText(const char* widget, const char* label) {
  PtWidget_t* w = ApWidget(widget);
  if (!w) return;
  const char* text = msgText(label);
  if (!text || !*text) {
    std::printf("Error ApGetTextRes %s\n", label);
    return;
  }
  PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

void enable(const char* widget, bool on) {
  if (PtWidget_t* w = ApWidget(widget)) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : (Pt_BLOCKED | Pt_GHOST), Pt_BLOCKED | Pt_GHOST);
}

void fill(const char* widget, long colour) {
  if (PtWidget_t* w = ApWidget(widget)) PtSetResource(w, Pt_ARG_FILL_COLOR, colour, 0);
}

void toFront(const char* widget) {
  if (PtWidget_t* w = ApWidget(widget)) PtWidgetToFront(w);
}

const char* const kShiftButtons[] = {"PtButtonShiftLeft", "PtButtonShiftRight", "PtButtonShiftHome",
                                     "PtButtonShiftEnd"};
const char* const kModuleButtons[] = {"PtButtonSelectModule", "PtMenuButtonSelectModule"};

// Without the restore marker a recording cut short (a crash, a power
// failure) could never be taken up again: the program ends, saying why.
// Nothing is recorded while the user reads it; the board is handed back
// while the interrupt thread still takes its answers, and that thread is
// stopped before the process ends under it.
[[noreturn]] void endWithoutRestoreMarker(int error) {
  std::printf("error creating file restoreMonit.safe\n");
  std::printf("%s: %s\n", kRestoreMarker, std::strerror(error));
  flag_monitoring = 0;
  std::printf("%s\n", messageText("PtLabelMsgNoRestoreMarker").c_str());
  std::fflush(stdout);
  messageAlert(ApWidget("monitoring"), "PtLabelMsgNoRestoreMarkerTitle", "PtLabelMsgNoRestoreMarker", "PtButtonOK",
               Pt_MODAL);
  endHandingTheBoardBack();
}

constexpr long kRed = 0xFF0000;
constexpr long kRecordingColour = 19378312;
constexpr long kTrendRecording = 0xFFDEBD;

}  // namespace

int getMaxPowerMonit() {
  int power = 0;
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->power > power) power = pCurrentDopp[g]->power;
  return power;
}

int startRecording() {
  // Files of an earlier recording must never be read as this one's: the
  // writer is done with them before the recording begins.
  waitWriterIdle();
  dropWriterRequests();
  clearLiveBufferFiles();
  // A candidate the detector still followed when the recording before
  // stopped opened in that recording: judged in this one, it would enter
  // with the other's time. The detector does not run until this one begins.
  resetEmboliRecords(monitorEmboli);
  {
    // The ring, the recording's counters and its trend restart at once: a
    // column taken in between would count in the new recording at the old
    // ring position, and its second would double the trend's step.
    std::lock_guard<std::mutex> lock(mutex);
    flag_monitoring = 1;
    num_colonne = 0;
    bufferFill = 0;
    initParamTrend();
    // The pulses still queued were sent for the set-up's columns: handled
    // now, their seconds would be drawn into the new recording's trend.
    dropQueuedPulses();
  }
  if (getMaxPowerMonit() > 4) launchMsgReducePower();
  const std::string marker = platform::devicePath(kRestoreMarker);
  FILE* f = std::fopen(marker.c_str(), "wb");
  if (!f) endWithoutRestoreMarker(errno);
  real_time_start = getTimeExam();
  std::printf("+++ realTimeStart monit = %ld +++\n", long(real_time_start));
  const int32_t value = real_time_start;  // little-endian host
  const bool written = std::fwrite(&value, sizeof value, 1, f) == 1;
  if (std::fclose(f) != 0 || !written) {
    std::perror("Error writing realTimeStart ");
    return -1;
  }
  return 0;
}

void stopAcquisition() {
  if (fftStarted != 1) return;
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    setSound(g, 0);
    pCurrentDopp[g]->sound = 0;
    affSound(g);
    if (g == 0 || g == 2) setPowerFFT(g / 2, 0, pCurrentDopp[g]->freqCode, mode_boost);
  }
  if (buzzer_alarm == 1) setBuzzerAlarm(0);
  stopFFT();
  affSpeed();
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    blockFilterControl(g);
    pCurrentDopp[g]->speedSlider2 = pCurrentDopp[g]->speedSlider;
    moveHorizontalCursorInOut(0);
    moveSliderSpeedValue(g, pCurrentDopp[g]->speedSlider2);
  }
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) {
      upgradeBufferSpectre(g);
      affSpectre(-1, g);
    }
  showModeMonitoring();
  stopClockTimeMonit();
  current_time_monit = getTimeExam();
  if (mode_module_Q7 == 1) clearInputGauges();
  if (flag_monitoring != 1) return;

  // Column pulses end with the stop: a label chosen just before it names
  // its marker now, before the restore archive takes the list.
  setLabelMarkerEvent();
  current_time_monit = getRealTimeClock(real_time_start, nb_col_env);
  bool written = saveCurrentMonitoringInFile() == 0;
  written = saveBufferOrderInFile() == 1 && written;
  removeRestoreMarker();
  written = writeRemainingHalvesNow() == 1 && written;
  // A file the disk refused (full) is written again by the save once space
  // is freed, while the rings still hold its columns: the operator must
  // know now, and the recording stays as it is.
  if (!written || checkLiveBufferFiles() < 0) launchMsgErrorSave();
  val_time_current = getLimitValTimeMax();
  scrollTrend();
}

int startMonitoring() {
  if (flag_monitoring != 1 && fftStarted == 1)
    startRecording();
  else if (flag_monitoring == 1 && fftStarted == 1)
    stopAcquisition();
  else if (flag_monitoring != 1)
    return 0;
  showModeMonitoring();
  return 0;
}

int startPedale1() {
  if (fftStarted == 1) {
    if (flag_monitoring != 1) stopAcquisition();
  } else {
    gotoPreview();
  }
  return 0;
}

void activateButtonPedale() { startPedale1(); }

void showModeMonitoring() {
  enable("PtButtonStartMonitoring", true);
  enable("PtButtonPedale1", true);
  enable("PtButtonMarqueurEvt", true);
  enable("PtButtonExitMonitoring", false);
  enable("PtButtonStartDetection", false);
  for (const char* b : kModuleButtons) enable(b, false);
  for (const char* b : kShiftButtons) enable(b, false);
  fill("PtLabelInfoMonitoring", kRed);
  fill("PtPolygonMonitoringState", kRed);

  const bool recording = flag_monitoring == 1;
  const bool live = fftStarted == 1;
  const long stateColour = recording ? kRecordingColour : kRed;
  fill("PtLabelInfoMonitoring", stateColour);
  // The state's words read on its colour: black on the red, white on the teal.
  if (PtWidget_t* w = ApWidget("PtLabelInfoMonitoring"))
    PtSetResource(w, Pt_ARG_COLOR, long(readableInkOn(uint32_t(stateColour))), 0);
  fill("PtPolygonMonitoringState", stateColour);
  fill("PtPaneTrend", recording ? kTrendRecording : -1);
  if (!recording && live) {  // set-up
    setMessageText("PtLabelInfoMonitoring", "PtLabelSpectrumSetUp");
    setMessageText("PtButtonStartMonitoring", "PtLabelStartMonitoring");
    toFront("PtButtonStartMonitoring");
    setMessageText("PtButtonPedale1", "PtButtonFreeze");
    enable("PtButtonExitMonitoring", true);
    setMessageText("PtButtonMarqueurEvt", "PtLabelConfig");
    setMessageText("PtButtonSigne", "PtButtonPlusMoins");
    enable("PtButtonSigne", true);
    enable("PtButtonModeM", true);
    enable("PtButtonStartDetection", true);
    setMessageText("PtButtonPrevious", "PtLabelStart");
    setMessageText("PtButtonNext", "PtLabelStop");
    enable("PtButtonPrevious", true);
    enable("PtButtonNext", false);
    enable("PtButtonPrintPage", true);
    for (const char* b : kModuleButtons) enable(b, true);
    enable("PtButtonWaveRecorder", false);
    enable("PtButtonAudiogramme", false);
  } else if (!recording) {  // spectrum playback
    setMessageText("PtLabelInfoMonitoring", "PtLabelSpectrumPlayback");
    enable("PtButtonStartMonitoring", false);
    setMessageText("PtButtonPedale1", "PtButtonPreview");
    enable("PtButtonExitMonitoring", true);
    setMessageText("PtButtonMarqueurEvt", "PtLabelSave");
    setMessageText("PtButtonSigne", "PtButtonRedo");
    enable("PtButtonSigne", true);
    enable("PtButtonPrevious", false);
    enable("PtButtonNext", false);
    enable("PtButtonPrintPage", true);
    for (const char* b : kShiftButtons) enable(b, true);
    enable("PtButtonWaveRecorder", false);
    enable("PtButtonAudiogramme", false);
  } else if (live) {  // recording
    setMessageText("PtLabelInfoMonitoring", "PtLabelRecording");
    toFront("PtButtonStopMonitoring");
    enable("PtButtonStopMonitoring", true);
    setMessageText("PtButtonPedale1", "PtButtonFreeze");
    enable("PtButtonPedale1", false);
    setMessageText("PtButtonMarqueurEvt", "PtLabelMarker");
    setMessageText("PtButtonSigne", "PtButtonPlusMoins");
    enable("PtButtonSigne", false);
    setMessageText("PtButtonPrevious", "PtLabelStart");
    setMessageText("PtButtonNext", "PtLabelStop");
    enable("PtButtonPrevious", false);
    enable("PtButtonNext", true);
    enable("PtButtonPrintPage", false);
    enable("PtButtonWaveRecorder", false);
    enable("PtButtonAudiogramme", false);
  } else {  // monitoring playback
    setMessageText("PtLabelInfoMonitoring", "PtLabelMonitoringPlayback");
    enable("PtButtonStartMonitoring", false);
    enable("PtButtonStopMonitoring", false);
    setMessageText("PtButtonPedale1", "PtButtonPreview");
    enable("PtButtonExitMonitoring", true);
    setMessageText("PtButtonMarqueurEvt", "PtLabelSave");
    setMessageText("PtButtonSigne", "PtButtonRedo");
    enable("PtButtonSigne", true);
    setMessageText("PtButtonPrevious", "PtLabelPrevious");
    setMessageText("PtButtonNext", "PtLabelNext");
    enable("PtButtonPrevious", true);
    enable("PtButtonNext", true);
    enable("PtButtonPrintPage", true);
    for (const char* b : kShiftButtons) enable(b, true);
    enable("PtButtonWaveRecorder", true);
    enable("PtButtonAudiogramme", flag_embole == 1);
  }
  showMonitoringSaveState();
  showModeLigneBaseHS();
}

void launchMsgEndMonitoring(int limit) {
  const char* label = limit == kEventLimit ? "PtLabelMsgNbEventMax"
                      : limit == kColumnLimit ? "PtLabelMsgNbColEnvMax"
                                               : nullptr;
  const char* text = "You've reached limits of monitoring";
  if (label) {
    const char* t = msgText(label);
    if (t && *t) text = t;
    else if (limit == kEventLimit) text = "You have reached the maximum number of events recordable !!";
    else text = "You have reached the maximum length for monitoring !!";
  }
  recordingAlert("End monitoring", text);
  setBuzzerAlarm(0);
}

namespace {

int onStartMonitoring(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  startMonitoring();
  return Pt_CONSUME;
}

int onStartPedale1(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  startPedale1();
  return Pt_CONSUME;
}

}  // namespace

void registerRecordingCallbacks() {
  ApRegisterCallback("startMonitoring", onStartMonitoring);
  ApRegisterCallback("startPedale1", onStartPedale1);
  ApRegisterCallback("on_changeSigne", on_changeSigne);
  setRecordingKeys({[] {
                      startRecording();
                      showModeMonitoring();
                    },
                    stopAcquisition});
}
