/*
 * Runs the calibration dialog of the analog envelope output around one shared value,
 * code_scale_resol. Opening reads it from the settings file, raises it to gate 0's resolution if
 * it is lower, and keeps a copy for Cancel. A choice in either box changes the value at once and
 * refreshes both boxes and the text, but the file is written only by OK, by Cancel or by that
 * raise at opening.
 */
#include "monitor/controls/scale_env_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/display/envelope_trace.h"
#include "common/emboli/multigate.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

int code_scale_resol_keep = 5;

namespace {

constexpr const char* kBoxKHz = "PtComboBoxScaleEnv_kHz";
constexpr const char* kBoxCms = "PtComboBoxScaleEnv_cms";

int gate0Resolution() { return pCurrentDopp[0] ? pCurrentDopp[0]->resolution : 0; }

void selectBoxes(int code) {
  // List items count from 1 and codes from 0, so code 5 selects item 6 in both boxes.
  for (const char* name : {kBoxKHz, kBoxCms})
    if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_CBOX_SEL_ITEM, code + 1, 0);
}

void fillBoxes() {
  PtWidget_t* khz = ApWidget(kBoxKHz);
  PtWidget_t* cms = ApWidget(kBoxCms);
  if (khz) PtListDeleteAllItems(khz);
  if (cms) PtListDeleteAllItems(cms);
  // Items are added in code order, which lets a position be turned back into a code by subtracting
  // 1. A table value of 100 would show as 25.6 in the kHz box.
  for (int r = 0; r < 10; ++r) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%1.1f", 2.0 * tab_resol[r] * 128 / 1000);
    std::snprintf(b, sizeof b, "%1.0f", double(pCurrentDopp[0] ? FtS_Aff(2 * tab_resol[r], *pCurrentDopp[0]) * 128 : 0));
    const char* ia[] = {a};
    const char* ib[] = {b};
    if (khz) PtListAddItems(khz, ia, 1, 0);
    if (cms) PtListAddItems(cms, ib, 1, 0);
  }
}

void closeDialog(PtWidget_t* widget) {
  // When the widget is itself the window, or is null, the dialog is looked up by name instead.
  PtWidget_t* dialog = widget ? PtFindDisjoint(widget) : ApWidget("Dialog_scale_env");
  closeMonitorDialog(dialog != widget ? dialog : ApWidget("Dialog_scale_env"));
}

}  // namespace

int scaleEnvRangeCms(int code) {
  if (code < 0 || code > 9 || !pCurrentDopp[0]) return 0;
  // The frequency is converted once, by the gate's own velocity conversion.
  return int(FtS_Aff(2 * tab_resol[code], *pCurrentDopp[0]) * 128);
}

std::string scaleEnvCalibrationText(int code) {
  // Bit 4 of courbeAff picks the divisor: a range of 100 cm/s reads 40.0 with it set and 20.0
  // without.
  const double divisor = (courbeAff & 4) ? 2.5 : 5.0;
  char text[64];
  std::snprintf(text, sizeof text, "1V <-> %1.1f cm/s", scaleEnvRangeCms(code) / divisor);
  return text;
}

void updateCurrentScaleEnv(int code) {
  selectBoxes(code);
  if (PtWidget_t* label = ApWidget("PtLabelScaleEnv_calibration"))
    PtSetResource(label, Pt_ARG_TEXT_STRING, scaleEnvCalibrationText(code).c_str(), 0);
}

int fillScaleEnvCalibration(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // A null apinfo, as in a direct call, goes on to fill the dialog.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  flag_window = 1;
  readConfigScaleEnvInFile();
  if (gate0Resolution() > code_scale_resol) {
    code_scale_resol = gate0Resolution();
    writeConfigScaleEnvInFile(code_scale_resol);
    std::printf("code_scale_resol < ResolCode -->  code_scale_resol = %d\n", code_scale_resol);
  }
  // Taken after the raise: with 5 in the file and gate 0 at 7, Cancel goes back to 7, not 5.
  code_scale_resol_keep = code_scale_resol;
  fillBoxes();
  updateCurrentScaleEnv(code_scale_resol);
  if (fftStarted == 0)
    if (PtWidget_t* khz = ApWidget(kBoxKHz)) PtSetResource(khz, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
  return Pt_CONTINUE;
}

int on_selectScaleEnv(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const auto* cb = cbinfo ? static_cast<const PtListCallback_t*>(cbinfo->cbdata) : nullptr;
  // This check keeps the code within 0..9, the range scaleEnvRangeCms accepts.
  if (!cb || cb->item_pos < 1 || cb->item_pos > 10) return Pt_CONTINUE;
  code_scale_resol = cb->item_pos - 1;
  updateCurrentScaleEnv(code_scale_resol);
  return Pt_CONTINUE;
}

void launchMsgErrorCoefNormo() {
  showAlert(ApWidget("Dialog_scale_env"), "PtLabelMsgAnalogOutput_title", "PtLabelMsgAnalogOutput", "PtLabelOk", 0);
}

int on_validateScaleEnvCalibration(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  const bool ok = name && std::strcmp(name, "PtButtonOKCalibration") == 0;
  if (ok) {
    // A refusal returns before the write and the close, so the dialog stays open showing the
    // lowest code allowed.
    if (gate0Resolution() > code_scale_resol) {
      launchMsgErrorCoefNormo();
      code_scale_resol = gate0Resolution();
      updateCurrentScaleEnv(code_scale_resol);
      return Pt_CONSUME;
    }
    writeConfigScaleEnvInFile(code_scale_resol);
    std::printf("code_scale_resol in use = %d\n", code_scale_resol);
  } else {
    // Any widget other than the OK button, or none, counts as Cancel.
    code_scale_resol = code_scale_resol_keep;
    writeConfigScaleEnvInFile(code_scale_resol);
  }
  closeDialog(widget);
  return Pt_CONSUME;
}
