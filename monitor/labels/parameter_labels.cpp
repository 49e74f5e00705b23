/*
 * Writes the texts, colours and gauges of the parameter labels from the gate records in
 * pCurrentDopp. The per-gate functions get their record from shownGate and return early when there
 * is none, so they can be called for an unused gate. affPower goes on to affTIC and affResolution
 * ends with showModeHS, so one call keeps the related labels in step. affVesselName also writes to
 * the record, and it shares short_name between all gates.
 */
#include "monitor/labels/parameter_labels.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/dialogs/widget_text.h"
#include "common/processing/velocity.h"
#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "common/records/probe_physics.h"
#include "common/records/vessel_list.h"
#include "devlib/board_tables.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/labels/parameter_labels.h"
#include "platform/gui/photon.h"

// Holds up to 31 bytes of initials and a closing zero; each call of keepVesselInitial replaces
// what the previous gate left.
char short_name[32];

namespace {

// The red of the "+" sign and of a high-speed resolution: deep enough to
// read on the gate panes' grey and on the active pane's peach.
constexpr long kPaneRed = 0xB00000;

// These two probe types appear in the probe label as TO and SS in place of the frequency.
constexpr int kProbeTypeTO = 11;
constexpr int kProbeTypeSS = 15;

// The record of a gate whose labels are shown; nullptr for a gate not in use.
DoppGate* shownGate(int g) {
  // The range is tested before the table is read, so callers may pass any gate number.
  if (g < 0 || g > 3 || pCurrentDopp[g] == nullptr || pCurrentDopp[g]->probeType == 0) return nullptr;
  return pCurrentDopp[g];
}

void setColors(PtWidget_t* w, PgColor_t fill, PgColor_t text) {
  if (!w) return;
  PtSetResource(w, Pt_ARG_FILL_COLOR, fill, 0);
  PtSetResource(w, Pt_ARG_COLOR, text, 0);
}

// A text of the message database; nullptr (and the console line) when missing.
const char* message(const char* name, const char* missing) {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* text = db ? ApGetTextRes(db, name) : nullptr;
  // An empty text counts as missing, so callers need to test only for nullptr; they then leave the
  // label as it was.
  if (text == nullptr || text[0] == '\0') {
    std::printf("error ApGetTextRes %s\n", missing);
    text = nullptr;
  }
  if (db) ApCloseDBase(db);
  return text;
}

// Emission power in mW of a gate record.
int powerMilliwatts(const DoppGate& d) { return getPowerValue(d.power > 7 ? 7 : d.power, d.freqCode, mode_boost); }

// Power and thermal index colours: green, yellow from 21 mW, red above 99 mW.
void setPowerColors(PtWidget_t* w, int mw) {
  if (mw < 21)
    setColors(w, 0x5CE0B3, Pg_BLACK);
  else if (mw <= 99)
    setColors(w, 0xFFFF00, Pg_BLACK);
  else
    setColors(w, 0xFE5555, Pg_WHITE);
}

// The angle is kept in one byte and read as signed: 226 means -30 degrees.
int signedAngle(const DoppGate& d) { return static_cast<int8_t>(d.angle); }

}  // namespace

// All words are looked up before the label is touched, so a missing one leaves the old text whole.
// The gate number is added only when the gate has depth: frequency code 4 and gate number 2 give
// "Probe 4MHz - g2", without depth just "Probe 4MHz".
void affSonde(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelSonde[g]) return;
  const char* probe = message("PtLabelProbe", "label_probe");
  if (!probe) return;
  char text[128];
  if (d->depthGated == 0) {
    if (d->probeType == kProbeTypeTO)
      std::snprintf(text, sizeof text, "%s TO", probe);
    else if (d->probeType == kProbeTypeSS)
      std::snprintf(text, sizeof text, "%s SS", probe);
    else
      std::snprintf(text, sizeof text, "%s %dMHz", probe, d->freqCode);
  } else {
    const char* gateWord = message("PtLabelPorte", "label_porte");
    if (!gateWord) return;
    // Tested before the probe type, so a depth-gated 1 MHz gate takes its own wording even if its
    // type is TO or SS.
    if (d->freqCode == 1) {
      const char* probe1 = message("PtLabelProbe1", "label_probe1");
      if (!probe1) return;
      std::snprintf(text, sizeof text, "%s - %s%d", probe1, gateWord, d->gateNumber);
    } else if (d->probeType == kProbeTypeTO) {
      std::snprintf(text, sizeof text, "%s TO - %s%d", probe, gateWord, d->gateNumber);
    } else if (d->probeType == kProbeTypeSS) {
      std::snprintf(text, sizeof text, "%s SS - %s%d", probe, gateWord, d->gateNumber);
    } else {
      std::snprintf(text, sizeof text, "%s %dMHz - %s%d", probe, d->freqCode, gateWord, d->gateNumber);
    }
  }
  setText(ptLabelSonde[g], text);
}

void keepVesselInitial(const char* name) {
  // Clearing the whole buffer also ends the string, since the copies below add no closing zero.
  std::memset(short_name, 0, sizeof short_name);
  // At most 50 bytes are read, so a name field without a closing zero is not overrun; a null name
  // counts as empty.
  std::string_view rest = name ? std::string_view(name, strnlen(name, 50)) : std::string_view();
  size_t used = 0;
  for (int words = 0; words < 6 && !rest.empty(); ++words) {
    const size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    // Two blanks in a row give an empty piece, which adds no initial but still uses one of the six
    // turns.
    if (word.empty()) continue;
    // The first character of the word, whole.
    size_t len = 1;
    while (len < word.size() && (static_cast<unsigned char>(word[len]) & 0xC0) == 0x80) ++len;
    // Stops while a byte is left for the closing zero, and never stores part of a multi-byte
    // character.
    if (used + len >= sizeof short_name) break;
    std::memcpy(short_name + used, word.data(), len);
    used += len;
  }
}

// The usual vessel is copied into the record itself, so later readers of vesselName see it too and
// the next call finds a name. If the list has no such entry, the name stays empty and the label is
// blanked.
void affVesselName(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelVesselName[g]) return;
  if (d->vesselName[0] == '\0') {
    // An unnamed gate takes the list's usual vessel for its probe.
    const char* entry = vesselListEntry(d->freqCode == 4 || d->freqCode == 8 ? 23 : 11);
    if (entry) copyNameField(d->vesselName, sizeof d->vesselName, entry);
  }
  keepVesselInitial(d->vesselName);
  setText(ptLabelVesselName[g], short_name);
}

void affVesselSide(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelSide[g]) return;
  // Any side other than 1 or 2 takes the "none" text.
  const char* text = d->side == 1   ? message("PtLabelRightShort", "label_right")
                     : d->side == 2 ? message("PtLabelLeftShort", "label_left")
                                    : message("PtLabelNoneShort", "label_none");
  if (text) setText(ptLabelSide[g], text);
}

void affGate(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelGateValue[g] || d->depthGated == 0) return;
  char text[32] = "XXX";
  // Only gate steps 2 to 31 have a length to show, others read XXX. Step 10 at 1.25 mm per step
  // gives "12.5 mm".
  if (d->gate >= 2 && d->gate <= 31) std::snprintf(text, sizeof text, "%2.1f mm", d->gate * d->coefPtMM);
  setText(ptLabelGateValue[g], text);
}

void affDepth(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelDepthValue[g] || d->depthGated == 0) return;
  char text[32] = "XXX";
  if (d->depth != 0) {
    // The probe's own offset is added to the scaled step: 40 steps of 1.25 mm and an offset of 10
    // mm read "60 mm". Step 0 means no depth and shows XXX, not the bare offset.
    const float mm = d->depth * d->coefPtMM + getOffsetDepth(d->freqCode);
    std::snprintf(text, sizeof text, d->freqCode == 16 ? "%2.1f mm" : "%2.0f mm", mm);
  }
  setText(ptLabelDepthValue[g], text);
}

void affPower(int g) {
  DoppGate* d = shownGate(g);
  if (!d) return;
  if (ptLabelPowerValue[g]) {
    // Power codes above 7 count as 7, and mode_boost enters the result.
    const int mw = powerMilliwatts(*d);
    char text[32];
    std::snprintf(text, sizeof text, "%d mW", mw);
    setText(ptLabelPowerValue[g], text);
    setPowerColors(ptLabelPowerValue[g], mw);
  }
  // Stands outside the widget test, so the thermal index follows the power even in a pane without
  // a power label.
  affTIC(g);
}

void affTIC(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelTICValue[g] || d->depthGated == 0) return;
  const int mw = powerMilliwatts(*d);
  char text[32];
  // 75 mW gives 1.5. The colour below follows the milliwatts, not the rounded index: 20 mW and 21
  // mW both read "0.4", yet the first is green and the second yellow.
  std::snprintf(text, sizeof text, "%2.1f", mw * 0.02);
  setText(ptLabelTICValue[g], text);
  setPowerColors(ptLabelTICValue[g], mw);
}

void affAngle(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptLabelAngleValue[g]) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d\u00B0", signedAngle(*d));
  setText(ptLabelAngleValue[g], text);
}

void affSigne(int g) {
  DoppGate* d = shownGate(g);
  if (!d) return;
  // The large blue "-" and the small red "+" swap places when the direction is inverted.
  PtWidget_t* minusSide = d->signe == 1 ? ptLabelSignPlus[g] : ptLabelSignMoins[g];
  PtWidget_t* plusSide = d->signe == 1 ? ptLabelSignMoins[g] : ptLabelSignPlus[g];
  // Text, font and colour are all set again, because this widget may have carried the other sign
  // before.
  if (minusSide) {
    setText(minusSide, "-");
    PtSetResource(minusSide, Pt_ARG_TEXT_FONT, "TextFont20b", 0);
    PtSetResource(minusSide, Pt_ARG_COLOR, PgColor_t(0x0000FF), 0);
  }
  if (plusSide) {
    setText(plusSide, "+");
    PtSetResource(plusSide, Pt_ARG_TEXT_FONT, "TextFont14b", 0);
    PtSetResource(plusSide, Pt_ARG_COLOR, PgColor_t(kPaneRed), 0);
  }
}

void affSound(int g) {
  DoppGate* d = shownGate(g);
  if (!d) return;
  // The two lines mark a muted gate; with sound on they stay in place and are only made
  // transparent.
  const PgColor_t c = d->sound == 0 ? Pg_BLACK : Pg_TRANSPARENT;
  for (PtWidget_t* line : {ptLineSoundOff1[g], ptLineSoundOff2[g]})
    if (line) PtSetResource(line, Pt_ARG_COLOR, c, 0);
}

void affGain(int g) {
  DoppGate* d = shownGate(g);
  if (!d || !ptProgressGainValue[g]) return;
  // Taken as a signed byte, so a stored 255 reaches the gauge as -1.
  PtSetResource(ptProgressGainValue[g], Pt_ARG_GAUGE_VALUE, static_cast<int8_t>(d->gain), 0);
}

void affFiltre() {
  for (int g = 0; g < 4; ++g) {
    DoppGate* d = shownGate(g);
    // The gauge stands one above the filter code, so code 0 still shows a first step.
    if (d && ptProgressFilter[g]) PtSetResource(ptProgressFilter[g], Pt_ARG_GAUGE_VALUE, d->filter + 1, 0);
  }
  // With M-mode shown the active gate's filter is also spelt out under the M-mode pane.
  PtWidget_t* label = ApWidget("PtLabelMsgFilterValue");
  const DoppGate* active = pCurrentDopp[num_spectre_actif];
  // kFilters has four entries, so a code above 3 must not reach it; the label then keeps its text.
  if (!label || CurrentParamSpectre.modeM != 1 || !active || active->filter > 3) return;
  static const char* const kFilters[] = {"100Hz", "200Hz", "400Hz", "600Hz"};
  char text[32];
  std::snprintf(text, sizeof text, "Filter : %s", kFilters[active->filter]);
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
}

// The nine labels stand 16 bins apart and count from the baseline. With a baseline of 64 they run
// from -64 to 64 bins and the fifth reads zero. k is the value of one bin, worked out per gate
// because the unit, probe frequency and angle can differ between gates.
void affResolution(int r) {
  const float base = 2.0f * calculResolution(r);
  for (int g = 0; g < 4; ++g) {
    DoppGate* d = shownGate(g);
    if (!d) continue;
    // Every other unit code gives a frequency scale, which takes no account of the angle.
    const bool velocity = d->scaleUnit == 2;
    // Velocities through the one Doppler equation, so the scale agrees with the indices.
    const float k = velocity ? dopplerVelocity(base, 1.0f, d->frequency, float(signedAngle(*d)))
                             : dopplerFrequencyKHz(base, 1.0f);
    setText(ptLabelUnitResolDopp[g], velocity ? "cm/s" : "kHz");
    PtWidget_t* const labels[9] = {ptLabelRes0[g], ptLabelRes1[g], ptLabelRes2[g], ptLabelRes3[g], ptLabelRes4[g],
                                   ptLabelRes5[g], ptLabelRes6[g], ptLabelRes7[g], ptLabelRes8[g]};
    for (int i = 0; i < 9; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, velocity ? "%1.0f" : "%1.1f", (16 * i - d->baseline) * k);
      setText(labels[i], text);
    }
  }
  showModeHS();
}

// Black is set as well as red, so a gate that leaves high-speed mode loses the red.
void showModeHS() {
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0 && ptLabelUnitResolDopp[g])
      PtSetResource(ptLabelUnitResolDopp[g], Pt_ARG_COLOR, pCurrentDopp[g]->modeHS == 1 ? kPaneRed : 0x000000L, 0);
}
