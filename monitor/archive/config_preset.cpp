/*
 * Carries the monitor's settings between the globals, a ConfigurationBlock and a file. A save runs
 * from the dialog's name field through getSaveNameConfig and saveConfigurationPreset to
 * gatherConfigurationBlock. A load reads the whole block first and calls applyConfigurationBlock
 * only when that succeeded. The mode word decides which optional parts are taken from a block, so
 * a block must be applied with the word it was read under. The dialog callbacks share flag_window,
 * which keeps a second dialog from opening.
 */
#include "monitor/archive/config_preset.h"

#include <cstring>
#include <string>

#include "common/archive/atomic_file.h"
#include "common/records/plain_name.h"
#include "common/display/spectre_image.h"
#include "common/emboli/param_emb.h"
#include "common/processing/param_to.h"
#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "common/records/probe_physics.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/trend_slots.h"
#include "monitor/state/window_block.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"

int powerconsigne_init[4] = {};
AnalogInputIndices analogInputIndices;

namespace {

// Characters a preset name may not hold in its first 49 characters.
constexpr const char* kRefusedNameChars = "/[]:*|+=;,?";
constexpr size_t kCheckedNameLength = 49;
// Characters a preset name may have.

bool presetNameRefused(const char* name) {
  // The first 49 characters, not bytes: a name of accented letters keeps its
  // check. A '/' anywhere would leave the preset folder.
  size_t chars = 0;
  for (const char* p = name; *p; ++p) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: the letter stored as C3
    // A9 adds one at C3 and nothing at A9.
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++chars;
    // The current character is already in the count, so the 49th is still checked against the list
    // and the 50th is not.
    if (*p == '/' || (chars <= kCheckedNameLength && std::strchr(kRefusedNameChars, *p))) return true;
  }
  return false;
}

}  // namespace

ConfigurationBlock gatherConfigurationBlock() {
  ConfigurationBlock b;
  b.mode_widget = mode_widget;
  b.num_config = num_config;
  for (int g = 0; g < 4; ++g) {
    fillStructSondeArchive(&b.gates[g], pCurrentDopp[g]);
    // A preset keeps the power it started with unless the user asked to save the current one.
    if (file_mode == 1 && flag_monitoring == 0 && flag_save_power_config == 0) {
      // Overwrites the live power that fillStructSondeArchive has just copied, so it must come
      // after that call. The value is the one applyConfigurationBlock kept for this gate.
      b.gates[g].power = uint8_t(powerconsigne_init[g]);
      printf(">>>>>> SAVE INITIAL POWER VALUE!!!! flag_save_power_config = %d\n", flag_save_power_config);
    }
    // TO records are added in gate order, only for gates with a TO probe, and carry no gate number
    // here. applyConfigurationBlock relies on the same order to pair them again.
    if (isTOProbe(b.gates[g].probeType)) {
      StructParamArchiveTO to;
      fillStructParamArchiveTO(to);
      b.to.push_back(to);
    }
  }
  b.num_filter = num_filter;
  for (int k = 0; k < kNbTrendSlots; ++k) {
    b.trends[k] = TrendIndexList[k];
    b.colors[k] = current_color[k];
  }
  b.trend_index = trend_index;
  b.flag_alarm = flag_alarm;
  b.flag_embole = flag_embole;
  encodeParamEmb(CurrentParamEmb, b.paramEmb);
  b.flag_monitoring = flag_monitoring;
  b.mode_module_Q7 = mode_module_Q7;
  for (int k = 0; k < kNbInputEntries; ++k) b.inputs[k] = analogInputIndices.InputIndexList[k];
  b.paramSpectre = CurrentParamSpectre;
  return b;
}

// There is no failure path here, so callers pass only a block that was read successfully. Parts
// the mode word does not announce leave their globals as they are.
void applyConfigurationBlock(const ConfigurationBlock& b, uint32_t mode) {
  mode_widget = b.mode_widget;
  num_config = b.num_config;
  size_t to = 0;
  for (int g = 0; g < 4; ++g) {
    DoppGate* gate = pCurrentDopp[g];
    fillStructSondeProg(gate, &b.gates[g]);
    // Records below revision 2 take both sliders from the baseline: a baseline of 77 with a stored
    // slider of 5 ends as 77 and 77. Raising the revision keeps sliders changed later from being
    // overwritten when the gate is saved and loaded again.
    if (gate->recordRevision < 2) {
      gate->recordRevision = 2;
      gate->speedSlider = gate->baseline;
      gate->speedSlider2 = gate->baseline;
    }
    // Read after the gate has been filled from the block, so that gatherConfigurationBlock can
    // write this power back even if the user has changed it since.
    powerconsigne_init[g] = gate->power;
    printf("paramDopp %d: depth = %d ...\n", g, gate->depth);
    printf("paramDopp %d: power = %d\n", g, gate->power);
    // The index moves on only at gates with a TO probe: with such probes on gates 1 and 3, b.to[0]
    // is read at gate 1 and b.to[1] at gate 3. The size test covers a block with fewer records
    // than TO probes.
    if (isTOProbe(gate->probeType) && to < b.to.size()) {
      const StructParamArchiveTO& p = b.to[to++];
      // The stored field may fill all its bytes without a terminator; the extra zeroed byte ends
      // the string.
      char text[sizeof p.timePressure + 1] = {};
      std::memcpy(text, p.timePressure, sizeof p.timePressure);
      setParamTO(p.age, p.weight, p.height, p.pressure, text);
    }
  }
  num_filter = b.num_filter;
  for (int k = 0; k < kNbTrendSlots; ++k) {
    TrendIndexList[k] = b.trends[k];
    current_color[k] = b.colors[k];
    // A slot never used was stored with direction 0: it follows the forward
    // flow, as every slot does at first, not the reverse one.
    if (configCurrentTrendLayout(mode)) TrendIndexPos[k] = b.trends[k].direction == 0 ? 1 : b.trends[k].direction;
  }
  trend_index = b.trend_index;
  flag_alarm = b.flag_alarm;
  flag_embole = b.flag_embole;
  decodeParamEmb(b.paramEmb, sizeof b.paramEmb, CurrentParamEmb);
  flag_monitoring = b.flag_monitoring;
  if (configHasInputSlots(mode)) {
    mode_module_Q7 = b.mode_module_Q7;
    for (int k = 0; k < kNbInputEntries; ++k) {
      analogInputIndices.InputIndexList[k] = b.inputs[k];
      fillStructTabInput(analogInputIndices, k);
    }
  }
  if (configHasParamSpectre(mode)) CurrentParamSpectre = b.paramSpectre;
}

int saveConfigurationInFile(FILE* file, uint32_t mode) {
  return writeConfigurationBlock(file, mode, gatherConfigurationBlock()) == 0 ? 1 : -1;
}

int loadConfigurationInFile(FILE* file, uint32_t mode) {
  // Read whole before anything changes, so a bad file leaves the
  // configuration as it was.
  ConfigurationBlock b;
  // The mode word comes from the caller here, whereas loadConfigurationPreset takes it from the
  // file itself.
  if (readConfigurationBlock(file, mode, &b) != 0) return -1;
  applyConfigurationBlock(b, mode);
  return 1;
}

int loadConfigurationPreset(FILE* file, const char* path, std::string* why) {
  uint32_t mode = 0;
  ConfigurationBlock b;
  if (readConfigurationPreset(file, path, &mode, &b, why) != 0) return -1;
  applyConfigurationBlock(b, mode);
  return 1;
}

uint32_t presetModeWord() {
  // The module's bit is in neither base value, so adding it equals setting it: 0x1000002 becomes
  // 0x1000012, and 2 becomes 0x12.
  uint32_t mode = flag_resol_monit_OK == 1 ? CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING
                                           : CONFIG_MODE_MONITORING;
  if (mode_module_Q7 == 1) mode += CONFIG_MODE_ANALOG_MODULE;
  return mode;
}

int saveConfigurationPreset(const char* name) {
  if (!name || presetNameRefused(name) || !isPlainName(name)) return -1;
  const std::string path = platform::devicePath(std::string(CONFIG_PRESET_DIR) + "/" + name);
  // Computed once and used both for the leading word and for the block, so that the two agree when
  // the file is read back.
  const uint32_t mode = presetModeWord();
  printf("pathname=%s, size=%d \n", path.c_str(), int(std::strlen(name)));
  AtomicFile out(path);
  if (name[0] == '\0' || !out.open()) {
    perror("error creating file to save configuration\n");
    return -1;
  }
  // The tests short-circuit: commit is reached only after the word and the block were both
  // written, so a failed write does not replace an earlier preset of the same name.
  if (fwrite(&mode, 4, 1, out.stream()) != 1 || saveConfigurationInFile(out.stream(), mode) != 1 || !out.commit()) {
    perror("error writing configuration");
    return -1;
  }
  return 0;
}

int getSaveNameConfig() {
  PtWidget_t* field = ApWidget("PtTextNameConfig");
  const char* name = field ? PtGetString(field, Pt_ARG_TEXT_STRING) : nullptr;
  if (!name) name = "";
  // The dialog stays open with the name; the operator is told why.
  PtWidget_t* dialog = field ? PtFindDisjoint(field) : ApWidget("monitoring");
  // These are the checks saveConfigurationPreset makes again; doing them first lets a refused name
  // and a failed write show different alerts.
  if (!*name || presetNameRefused(name) || !isPlainName(name)) {
    showAlert(dialog, "PtLabelMsgBeCareful", "PtLabelConfigNameRefused", "PtLabelOk", Pt_MODAL);
    return -1;
  }
  if (saveConfigurationPreset(name) != 0) {
    showAlert(dialog, "PtLabelMsgBeCareful", "PtLabelConfigNotSaved", "PtLabelOk", Pt_MODAL);
    return -1;
  }
  return 0;
}

int on_SaveConfigOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* pressed = widget ? ApName(widget) : nullptr;
  // The buttons share this callback and are told apart by "OK" in the widget's name. Any other
  // widget closes the dialog without saving.
  const bool ok = pressed && std::strstr(pressed, "OK");
  if (ok && getSaveNameConfig() != 0) return Pt_END;
  PtWidget_t* dialog = widget ? PtFindDisjoint(widget) : nullptr;
  closeMonitorDialog(dialog != widget ? dialog : nullptr);
  return 0;
}

int on_changeLabelConfig(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* cb = cbinfo ? static_cast<PtTextCallback_t*>(cbinfo->cbdata) : nullptr;
  // An edit that inserts nothing passes unchecked, since it cannot lengthen the name. A refused
  // insertion is dropped by setting the callback's length to 0, not through the return value.
  if (!cb || cb->length <= 0 || !cb->text) return Pt_CONTINUE;
  const char* current = widget ? PtGetString(widget, Pt_ARG_TEXT_STRING) : nullptr;
  const std::string_view now = current ? current : "";
  // The limit counts bytes: accented names must fit the record's field too.
  if (!nameEditFits(now, cb->start_pos, cb->end_pos, std::string_view(cb->text, strnlen(cb->text, size_t(cb->length)))))
    cb->length = 0;
  return Pt_CONTINUE;
}

int displayNameConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Called for more than one phase: before the window is realized it goes on to fill the dialog,
  // and for other reasons it only moves the focus. A null apinfo counts as the first case.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) {
    // The dialog asks for a name: the field takes the keys, its name
    // selected, so that a typed name replaces it.
    if (PtWidget_t* field = ApWidget("PtTextNameConfig")) PtContainerGiveFocus(field, nullptr);
    return Pt_CONTINUE;
  }
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  flag_window = 1;
  if (PtWidget_t* field = ApWidget("PtTextNameConfig")) PtSetResource(field, Pt_ARG_TEXT_STRING, name_config, 0);
  readSavePowerConfigInFile();
  if (PtWidget_t* toggle = ApWidget("PtToggleButtonSavePower"))
    PtSetResource(toggle, Pt_ARG_FLAGS, flag_save_power_config == 1 ? Pt_SET : 0, Pt_SET);
  return Pt_CONTINUE;
}

int hotkeySaveConfig(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* key = cbinfo && cbinfo->event ? static_cast<PhKeyEvent_t*>(PhGetData(cbinfo->event)) : nullptr;
  // Acts on the first press only, so holding Enter down does not save again on each key repeat.
  if (!key || !PkIsFirstDown(key->key_flags)) return Pt_CONTINUE;
  PtWidget_t* dialog = widget ? PtFindDisjoint(widget) : ApWidget("Save_config");
  if (key->key_sym == Pk_Escape) {
    closeMonitorDialog(dialog);
    return Pt_CONSUME;
  }
  if (key->key_sym != Pk_Return) return Pt_CONTINUE;
  // Enter is consumed whether or not the save worked; on failure the return comes before the
  // close, which keeps the typed name on screen.
  if (getSaveNameConfig() != 0) return Pt_CONSUME;
  closeMonitorDialog(dialog);
  return Pt_CONSUME;
}

void openDialogSaveConfig() {
  // displayNameConfig sets flag_window to 1, so a second request while it is still set does
  // nothing. A stopped recording does not block the dialog: flag_monitoring may be 1 as long as
  // fftStarted is not.
  if (flag_window == 1 || (flag_monitoring == 1 && fftStarted == 1)) return;
  ApCreateModule("Save_config", ApWidget("monitoring"), nullptr);
}
