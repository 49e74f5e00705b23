/*
 * Turns the numbers of a vessel's record into the texts, gauges and colours of the Doppler window.
 * affParamDopp is the main path: it paints the vessel's own settings, then hands the lower pane to
 * the M-mode painter, or fills or hides the contralateral vessel's values. Widgets are found by
 * name at each use and the small helpers skip a missing one. Painting is not purely reading:
 * scaleLabels and affPower correct out-of-range codes in the record they are given.
 */
#include "diag/labels/param_labels.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "common/dialogs/widget_text.h"
#include "common/display/envelope_trace.h"
#include "common/display/palette.h"
#include "common/processing/velocity.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "diag/board/board_calls.h"
#include "diag/files/probe_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/start_texts.h"
#include "diag/processing/column_processing.h"
#include "diag/state/acquisition_state.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

constexpr PgColor_t kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kGrey = 0xC0C0C0;

// May give null, so results go through helpers or tests that accept it.
PtWidget_t* W(const char* name) { return ApWidget(name); }

// The label's text from a printf format.
void setTextf(PtWidget_t* label, const char* fmt, ...) {
  // Text longer than 255 characters is cut by the buffer.
  if (!label) return;
  char text[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  setText(label, text);
}
void setColor(PtWidget_t* w, PgColor_t c) {
  if (w) PtSetResource(w, Pt_ARG_COLOR, c, 0);
}
void setFill(PtWidget_t* w, PgColor_t c) {
  if (w) PtSetResource(w, Pt_ARG_FILL_COLOR, c, 0);
}
void setEnabled(PtWidget_t* w, bool on) {
  // The last argument is a mask: only the blocked and ghost bits change, and the widget's other
  // flags stay as they are.
  if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
}
// A label shown black, or hidden: transparent text and fill.
void showLabel(PtWidget_t* w, bool shown) {
  // Only the text colour changes here; a label that also has a coloured fill needs that cleared
  // separately, as enable_tcd_dopp does for the power.
  setColor(w, shown ? kBlack : Pg_TRANSPARENT);
}

ParamDop* pairedRecordOf(Vessel* v) { return v ? &v->param : nullptr; }

void scaleLabels(ParamDop* p, const char* prefix, const char* unitLabel) {
  // The cap is written into the record, so the record and the labels agree afterwards.
  if (p->resolcode > 9) p->resolcode = 9;
  const char* format;
  const char* unit;
  const float step = scaleStep(p, p->resolcode, &format, &unit);
  setTextf(W(unitLabel), "%s", unit);
  char name[40];
  for (int k = 0; k <= 8; ++k) {
    std::snprintf(name, sizeof name, "%s%d", prefix, k);
    // The nine labels stand 16 bins apart over 128 bins, counted from the baseline. With decalage
    // 64, label 0 reads -64 steps, label 4 reads zero and label 8 reads +64 steps.
    setTextf(W(name), format, (16 * k - p->decalage) * step);
  }
}

// Compares addresses, not contents: a copy of the current record has no vessel here, and
// affParamDopp then leaves the name and side labels alone.
Vessel* vesselOf(const ParamDop* param) {
  Vessel* v = currentVessel();
  return v && &v->param == param ? v : nullptr;
}

}  // namespace

// The Hz-per-bin step of a resolution index, in the record's unit.
float scaleStep(const ParamDop* p, int index, const char** format, const char** unit) {
  // The index is clamped before the table is read. Both output strings are set on either path and
  // are literals, so callers may keep the pointers.
  float step = 2.0f * tab_resol[std::clamp(index, 0, NB_RESOLUTION - 1)];
  if (p->type_resol == 2) {
    *format = "%1.0f";
    *unit = "cm/s";
    return FtS_Aff(step, p);
  }
  *format = "%1.1f";
  *unit = "kHz";
  return step / 1000.0f;
}

float FtS_Aff(float frequencyHz, const ParamDop* param) {
  const float mhz = getRealProbeFrequency(param->probefrequency);
  // Written as a negation so that a frequency that is not a number is refused along with zero and
  // negative ones; the scale then reads 0.
  if (!(mhz > 0.0f)) return 0.0f;
  return dopplerVelocity(frequencyHz, 1.0f, mhz, static_cast<float>(param->angle));
}

int getResolMax(const ParamDop* p) {
  // The minimum time follows from the mode, the probe and the depth settings, and the resolution
  // limit from that time. Flags are passed as 1 only when they equal 1.
  const int32_t t = getMintimeValue(CurrentParamSpectre.modeM == 1 ? 1 : 0, getRealProbeFrequency(p->probefrequency),
                                    p->pulse == 1 ? 1 : 0, getNbPas(), CurrentParamSpectre.modeMValue[0], p->depth,
                                    p->gate);
  // Capped at 9, the highest code scaleLabels accepts.
  return std::min(getLimitResolution(t), 9);
}

void setParamResolution(int previous, int resolution, int modeHS) {
  ParamDop none{};
  ParamDop* p = currentParamDop();
  // sendResolution takes a reference, so a zeroed record stands in when there is no current
  // vessel.
  sendResolution(p ? *p : none, previous, resolution, modeHS, sendBoardCall);
}

int probeNameIndex(const ParamDop* p) {
  switch (p->probefrequency) {
    case 1: return 0;
    case 2: return 1;
    // The only code with two names: type_probe 2 selects the second. Unknown codes share the first
    // through the default.
    case 4: return p->type_probe == 2 ? 5 : 2;
    case 8: return 3;
    case 16: return 4;
    default: return 2;
  }
}

int sideNameIndex(int code) {
  // Codes 1 to 3 become 0 to 2. Of the others, 0 gives the first name and the rest, negative codes
  // included, give the last.
  if (code >= 1 && code <= 3) return code - 1;
  return code == 0 ? 0 : 2;
}

std::string depthText(const ParamDop& p, const char* unit) {
  // The record counts depth in steps: the probe's offset is added to the steps times their length
  // in millimetres.
  const double mm = getOffsetDepth(p.probefrequency) + p.depth * getCoefPtMM(p.probefrequency);
  char text[48];
  // Code 16 shows tenths of a millimetre, the other probes whole millimetres.
  std::snprintf(text, sizeof text, p.probefrequency == 16 ? "%2.1f %s" : "%2.0f %s", mm, unit);
  return text;
}

void affDepth(const ParamDop* p, PtWidget_t* label, const char* unit) {
  if (label) PtSetResource(label, Pt_ARG_TEXT_STRING, depthText(*p, unit).c_str(), 0);
}

void affWindow(const ParamDop* p, PtWidget_t* label) {
  // The gate is a length, so the offset used for the depth is not added.
  setTextf(label, "%2.1f mm", getCoefPtMM(p->probefrequency) * p->gate);
}

void affPower(ParamDop* p, PtWidget_t* power, PtWidget_t* thermal, int color) {
  // A setting above 7 falls to 0 rather than to 7, and the correction stays in the record.
  if (p->powerconsigne > 7) p->powerconsigne = 0;
  const int mw = getPowerValue(p->powerconsigne, p->probefrequency, mode_boost);
  setTextf(power, "%d mW", mw);
  // The second label is the power times 0.02, so 50 mW reads 1.00.
  setTextf(thermal, "%1.2f", mw * 0.02);
  // The contralateral labels pass 0 and so keep the colours they have.
  if (color != 1) return;
  // Up to 20 mW is green, 21 to 99 yellow, and from 100 red with white text to stay readable.
  if (mw < 21) {
    setFill(power, getColorGreen());
    setColor(power, kBlack);
  } else if (mw <= 99) {
    setFill(power, getColorYellow());
    setColor(power, kBlack);
  } else {
    setFill(power, getColorRed());
    setColor(power, kWhite);
  }
}

void affGain(int value, PtWidget_t* gauge, PtWidget_t* label) {
  if (gauge) PtSetResource(gauge, Pt_ARG_GAUGE_VALUE, value, 0);
  setTextf(label, "%d", value);
}

void affFiltre(int filter) {
  // The gauge counts from 1, so filter 0 still shows a bar.
  if (PtWidget_t* progress = W("PtProgressFilter")) PtSetResource(progress, Pt_ARG_GAUGE_VALUE, filter + 1, 0);
  static const char* const kFilters[] = {"100Hz", "200Hz", "400Hz", "600Hz"};
  // The range test protects the four-entry table; the message is written in M-mode only.
  if (CurrentParamSpectre.modeM == 1 && filter >= 0 && filter <= 3)
    setTextf(W("PtLabelMsgFilterValue"), "Filter : %s", kFilters[filter]);
}

void affSound() {
  // The two lines are drawn in black when the sound is off and made transparent when it is on.
  for (const char* name : {"PtLineSoundOff1", "PtLineSoundOff2"}) setColor(W(name), soundState ? Pg_TRANSPARENT : kBlack);
}

void affSigne(int sign, PtWidget_t* label) {
  setTextf(label, sign == 0 ? "+" : " -");
  setColor(label, sign == 0 ? getColorRed() : kBlue);
}

void affSonde(const ParamDop* p, PtWidget_t* label) { setTextf(label, "%s", nameInstru[probeNameIndex(p)]); }

// Reads at most 48 characters of the name, so a longer one is cut.
void affVesselName(const char* name, PtWidget_t* label) { setTextf(label, "%.48s", name); }

// Codes outside 1 to 3 take the nearest valid name: 0 gives the first, 9 the third.
void affVesselSide(int code, PtWidget_t* label) { setTextf(label, "%s", side[std::clamp(code, 1, 3) - 1]); }

void affVesselPos(int count, int index) {
  PtWidget_t* progress = W("PtProgressProto");
  if (!progress) return;
  PtSetResource(progress, Pt_ARG_GAUGE_MAXIMUM, count, 0);
  // The index counts from 0 and the display from 1: index 2 of 12 vessels shows 3 followed by
  // "/12".
  PtSetResource(progress, Pt_ARG_GAUGE_VALUE, index + 1, 0);
  PtSetResource(progress, Pt_ARG_NUMERIC_PREFIX, label_vessel, 0);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "/%d", count);
  PtSetResource(progress, Pt_ARG_NUMERIC_SUFFIX, suffix, 0);
}

void affAngle(int angle, PtWidget_t* label) { setTextf(label, "%d", angle); }

void affModePrintVessel(int excluded) {
  if (PtWidget_t* toggle = W("PtToggleButtonPrintVessel"))
    PtSetResource(toggle, Pt_ARG_FLAGS, excluded == 1 ? Pt_SET : 0L, Pt_SET);
  for (const char* name : {"PtLabelVaisseauDopp", "PtLabelSideDopp"}) setColor(W(name), excluded == 1 ? kGrey : kBlack);
}

void showModeHS(int flag) { setColor(W("PtLabelUnitResolDopp"), flag == 1 ? getColorRed() : kBlack); }

void affResolDopp2(ParamDop* p) {
  scaleLabels(p, "PtLabelRes", "PtLabelUnitResolDopp");
  // Colours the unit label that scaleLabels has just written: red when mode_hs is 1.
  showModeHS(p->mode_hs);
}

void affResolDoppVaV2(ParamDop* p) { scaleLabels(p, "PtLabelResVaV", "PtLabelUnitResolVaVDopp"); }

void affSpeedLimitations(const ParamDop* p) {
  affFiltre(p->filtre);
  const char* format;
  const char* unit;
  // Uses the highest resolution the current settings allow, not the one in the record, so the text
  // gives the reachable limits whatever scale is displayed.
  const float step = scaleStep(p, getResolMax(p), &format, &unit);
  // The baseline splits 128 bins: decalage 0 gives 0 to 128 steps, decalage 64 gives -64 to +64.
  const float low = (0 - p->decalage) * step, high = (128 - p->decalage) * step;
  if (p->type_resol == 2)
    setTextf(W("PtLabelMsgSpeedLimitations"), "Speed limitations : (%1.0f cm/s, %1.0f cm/s)", low, high);
  else
    setTextf(W("PtLabelMsgSpeedLimitations"), "Frequency limitations : (%1.1f kHz, %1.1f kHz)", low, high);
}

void affSpeedDopp() {
  // The order of this list decides which label gets which time; the digits in the names do not
  // count up evenly.
  static const char* const kNames[] = {"PtLabelEchTps00Div", "PtLabelEchTps01Div", "PtLabelEchTps1Div",
                                       "PtLabelEchTps12Div", "PtLabelEchTps2Div",  "PtLabelEchTps21Div",
                                       "PtLabelEchTps30Div", "PtLabelEchTps31Div", "PtLabelEchTps4Div"};
  // A replay counts from the stored page's first column as the frozen page
  // does: a stored vessel stands at the ring's end, where the ring position
  // would read tens of seconds too many.
  double t0;
  // A column lasts 0.005 s. A live page counts from the ring's start; otherwise column 11200 with
  // the first valid one at 10000 gives 6.0 s, and a column before the first valid one gives 0.
  if (fftStarted.load() == 1)
    t0 = num_col_aff * 0.005;
  else
    t0 = num_col_aff > num_last_colonne ? (num_col_aff - num_last_colonne) * 0.005 : 0.0;
  // Eight intervals of half a second match the 800 columns of a page at speed 1, which last 4 s;
  // at speed 2 the labels stand 1 s apart over 8 s.
  for (int k = 0; k < 9; ++k) setTextf(W(kNames[k]), "%2.1fs", t0 + k * 0.5 * speedDopp);
}

void affSpeedDoppVisaVis() {
  static const char* const kNames[] = {"PtLabelEchTps0DivVaV",  "PtLabelEchTps01DivVaV", "PtLabelEchTps1DivVaV",
                                       "PtLabelEchTps11DivVaV", "PtLabelEchTps2DivVaV",  "PtLabelEchTps21DivVaV",
                                       "PtLabelEchTps3DivVaV",  "PtLabelEchTps31DivVaV", "PtLabelEchTps4DivVaV"};
  // The contralateral page has no position of its own here, so its times start at 0.
  for (int k = 0; k < 9; ++k) setTextf(W(kNames[k]), "%2.1fs", k * 0.5 * speedDopp);
}

void enable_tcd_dopp(int depthGated, int probe) {
  const bool on = depthGated == 1;
  for (const char* name : {"PtLabelDepth_1", "PtLabelGate_1", "PtLabelPower_1", "PtLabelDeepValDopp",
                           "PtLabelWindowValDopp", "PtLabelPowerValDopp"})
    showLabel(W(name), on);
  // affPower gives this label a coloured fill, which would remain as an empty block once the text
  // is transparent.
  if (!on) setFill(W("PtLabelPowerValDopp"), Pg_TRANSPARENT);
  // These two need probe 1 or 2 as well as depth gating; for the other probes they stay hidden.
  for (const char* name : {"PtLabelTICDopp", "PtLabelTIC_1"}) showLabel(W(name), on && (probe == 1 || probe == 2));
  setEnabled(W("PtButtonModeM"), on);
}

void enable_tcd_visavis(int depthGated) {
  const bool on = depthGated == 1;
  for (const char* name : {"PtLabelDepth_VaV", "PtLabelGate_VaV", "PtLabelPower_VaV", "PtLabelTIC_VaV",
                           "PtLabelDeepValVaVDopp", "PtLabelWindowValVaVDopp", "PtLabelPowerValVaVDopp",
                           "PtLabelTICVaVDopp"})
    showLabel(W(name), on);
  char name[40];
  // Steps 0 to 8 are the scale labels and step 9 is their unit. They are made visible whatever
  // depthGated is, because the scale applies to both kinds of record.
  for (int k = 0; k <= 9; ++k) {
    if (k < 9)
      std::snprintf(name, sizeof name, "PtLabelResVaV%d", k);
    else
      std::snprintf(name, sizeof name, "PtLabelUnitResolVaVDopp");
    PtWidget_t* w = W(name);
    setEnabled(w, true);
    setFill(w, Pg_TRANSPARENT);
    setColor(w, kBlack);
  }
}

namespace {

// Every contralateral value label, hidden or shown together.
const char* const kVaVTexts[] = {
    "PtLabelDepth_VaV",      "PtLabelGate_VaV",       "PtLabelPower_VaV",        "PtLabelTIC_VaV",
    "PtLabelDeepValVaVDopp", "PtLabelWindowValVaVDopp", "PtLabelPowerValVaVDopp", "PtLabelTICVaVDopp",
    "PtLabelSignePlusVaVDopp", "PtLabelAngle_VaV",      "PtLabelGain_VaV"};

// Visits the widgets that are blocked as well as recoloured; those in kVaVTexts only change
// colour. The function also receives null for a widget that is not found, so it has to accept
// that.
template <typename F>
void eachVaVWidget(F f) {
  char name[40];
  for (const char* n : {"PtLabelAngleValVaVDopp", "PtLabelGainValueVaV", "PtLabelInstruVaVDopp",
                        "PtLabelUnitResolVaVDopp", "PtLabelEchTps0DivVaV", "PtLabelEchTps01DivVaV",
                        "PtLabelEchTps1DivVaV", "PtLabelEchTps11DivVaV", "PtLabelEchTps2DivVaV",
                        "PtLabelEchTps21DivVaV", "PtLabelEchTps3DivVaV", "PtLabelEchTps31DivVaV",
                        "PtLabelEchTps4DivVaV"})
    f(W(n));
  for (int k = 0; k < 9; ++k) {
    std::snprintf(name, sizeof name, "PtLabelResVaV%d", k);
    f(W(name));
  }
  for (int k = 0; k < 6; ++k) {
    std::snprintf(name, sizeof name, "PtLabelValIndiceVaV%d", k);
    f(W(name));
    std::snprintf(name, sizeof name, "PtLabelValIndiceVaVN%d", k);
    f(W(name));
  }
}

void indexPanesVaV(bool shown) {
  char name[40];
  PtWidget_t* first = W("PtPaneIndiceVaV0");
  // When shown, panes 1 to 5 take the fill that pane 0 has at this moment; when hidden, all are
  // transparent.
  const PgColor_t fill = shown && first ? static_cast<PgColor_t>(PtGetLong(first, Pt_ARG_FILL_COLOR)) : Pg_TRANSPARENT;
  for (int k = 0; k < 6; ++k) {
    std::snprintf(name, sizeof name, "PtPaneIndiceVaV%d", k);
    PtWidget_t* pane = W(name);
    if (!pane) continue;
    if (shown && k == 0) continue;  // the model colour
    setFill(pane, fill);
    setColor(pane, shown ? kBlack : Pg_TRANSPARENT);  // the title's colour
  }
}

}  // namespace

void disableParamVisavis() {
  for (const char* n : kVaVTexts) setColor(W(n), Pg_TRANSPARENT);
  indexPanesVaV(false);
  if (PtWidget_t* first = W("PtPaneIndiceVaV0")) {
    setFill(first, Pg_TRANSPARENT);
    setColor(first, Pg_TRANSPARENT);
  }
  eachVaVWidget([](PtWidget_t* w) {
    setEnabled(w, false);
    setFill(w, Pg_TRANSPARENT);
    setColor(w, Pg_TRANSPARENT);
  });
  // Nor a gain gauge for a vessel that has none.
  if (PtWidget_t* gauge = W("PtGaugeGainVaVDopp")) {
    // The flag is set before unrealizing, so the gauge does not come back when its parent is
    // realized.
    PtSetResource(gauge, Pt_ARG_FLAGS, Pt_DELAY_REALIZE, Pt_DELAY_REALIZE);
    PtUnrealizeWidget(gauge);
  }
}

void enableParamVisavis() {
  indexPanesVaV(true);
  if (PtWidget_t* first = W("PtPaneIndiceVaV0")) setColor(first, kBlack);
  for (const char* n : kVaVTexts) setColor(W(n), kBlack);
  eachVaVWidget([](PtWidget_t* w) {
    setEnabled(w, true);
    setColor(w, kBlack);
  });
  if (PtWidget_t* gauge = W("PtGaugeGainVaVDopp")) {
    // Undoes disableParamVisavis: the flag is cleared, then the gauge is realized explicitly.
    PtSetResource(gauge, Pt_ARG_FLAGS, 0L, Pt_DELAY_REALIZE);
    PtRealizeWidget(gauge);
    // The gauge only displays a stored gain, so it takes no input.
    setEnabled(gauge, false);
  }
}

void affParamVisavisDopp(ParamDop* p) {
  // Comes first because it turns every contralateral label black. enable_tcd_visavis comes last
  // and hides the depth, gate and power labels again for a record that is not depth gated.
  enableParamVisavis();
  affDepth(p, W("PtLabelDeepValVaVDopp"), "mm");
  affWindow(p, W("PtLabelWindowValVaVDopp"));
  affPower(p, W("PtLabelPowerValVaVDopp"), W("PtLabelTICVaVDopp"), 0);
  affAngle(p->angle, W("PtLabelAngleValVaVDopp"));
  affGain(p->gain, W("PtGaugeGainVaVDopp"), W("PtLabelGainValueVaV"));
  affSigne(p->signe, W("PtLabelSignePlusVaVDopp"));
  affResolDoppVaV2(p);
  affSpeedDoppVisaVis();
  enable_tcd_visavis(p->pulse);
}

namespace {

// Null until a painter is set, so affParamDopp tests it before the call.
void (*modeMLabels)(ParamDop*) = nullptr;

}  // namespace

void setModeMLabelsPainter(void (*painter)(ParamDop*)) { modeMLabels = painter; }

void affParamDopp(ParamDop* p, int withContralateral) {
  if (!p) return;
  // Saves the settings at each repaint, so callers that change the record and then repaint it need
  // no save of their own.
  saveParamCurrentProbe(p);
  courbeAff = p->courbe_aff;
  affSonde(p, W("PtLabelInstruDopp"));
  affDepth(p, W("PtLabelDeepValDopp"), "mm");
  affWindow(p, W("PtLabelWindowValDopp"));
  affPower(p, W("PtLabelPowerValDopp"), W("PtLabelTICDopp"), 1);
  Exam* exam = currentExam();
  // Null when p is not the current vessel's own record; the name, side and print labels then keep
  // their text, and the lower pane is treated as having no pair.
  Vessel* vessel = vesselOf(p);
  if (exam) affVesselPos(static_cast<int>(exam->vessels.size()), index_exam_current);
  if (vessel) {
    affVesselName(vessel->v.name, W("PtLabelVaisseauDopp"));
    affVesselSide(vessel->v.side, W("PtLabelSideDopp"));
    affModePrintVessel(vessel->v.removed);
  }
  affAngle(p->angle, W("PtLabelAngleValDopp"));
  affGain(p->gain, W("PtGaugeGainDopp"), W("PtLabelGainValue"));
  affSigne(p->signe, W("PtLabelSignePlusDopp"));
  affFiltre(p->filtre);
  affSound();
  affResolDopp2(p);
  // Has to follow affPower, which fills the power label with colour; in the other order a record
  // without depth gating would show that fill.
  enable_tcd_dopp(p->pulse, p->probefrequency);
  if (CurrentParamSpectre.modeM == 1) {
    // The lower pane shows M-mode: its depths follow what the board was just sent.
    if (modeMLabels) modeMLabels(p);
    // M-mode occupies the lower pane, so the contralateral labels are left alone even when the
    // caller asked for them.
    return;
  }
  // Changes that concern this vessel alone pass 0 and spare the repaint of the lower pane.
  if (withContralateral != 1) return;
  // The lower pane shows the vessel these labels describe.
  if (PtWidget_t* pane = W("PtRawBottomDopp")) PtDamageWidget(pane);
  Vessel* pair = vessel ? vessel->visavis : nullptr;
  if (!pair) {
    disableParamVisavis();
    // Emptied as well as hidden, since the name and side labels are not among those
    // disableParamVisavis handles.
    for (const char* n : {"PtLabelVisaVisDopp", "PtLabelSideVaVDopp", "PtLabelInstruVaVDopp"}) setTextf(W(n), "%s", "");
    return;
  }
  affSonde(&pair->param, W("PtLabelInstruVaVDopp"));
  affVesselName(pair->v.name, W("PtLabelVisaVisDopp"));
  affVesselSide(pair->v.side, W("PtLabelSideVaVDopp"));
  // A pair not yet acquired keeps its name and side on screen, but its values are hidden.
  if (pair->v.acquired != 1)
    disableParamVisavis();
  else if (!pair->blocks.empty())
    affParamVisavisDopp(pairedRecordOf(pair));
}
