/*
 * Turns a vessel's stored settings into label texts and writes them to widgets. paneParamTexts and
 * paneScaleTexts build strings without touching a widget, affParamLabels and affResolLabels put
 * them into whichever widgets they are given, and affParamPres and affResolPrev pick those widgets
 * from the review's slot tables. Some of these steps also correct the vessel's record, so the
 * vessel is passed non-const.
 */
#include "diag/pages/pane_labels.h"

#include <cstdio>
#include <cstring>

#include "common/dialogs/widget_text.h"
#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/index_labels.h"
#include "diag/labels/param_labels.h"
#include "diag/labels/start_texts.h"
#include "diag/pages/pane_widgets.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

// The probe's entry in nameInstru as the panes name it.
int paneProbeIndex(int type) {
  // The types are single-bit codes, 1 to 16 for entries 0 to 4. The default serves type 4 and also
  // unknown values, so type 3 reads entry 2 as well.
  switch (type) {
    case 1: return 0;
    case 2: return 1;
    case 8: return 3;
    case 16: return 4;
    default: return 2;
  }
}

std::string format(const char* fmt, double value) {
  char text[48];
  std::snprintf(text, sizeof text, fmt, value);
  return text;
}

}  // namespace

PaneParamTexts paneParamTexts(Vessel& v) {
  ParamDop& p = v.param;
  PaneParamTexts t;
  t.probe = nameInstru[paneProbeIndex(p.probefrequency)];
  // strnlen stops at the end of the field, so a name that fills it without a closing zero is not
  // read past its end.
  t.name = std::string(v.v.name, strnlen(v.v.name, sizeof v.v.name));
  // Sides 1 to 3 are entries 0 to 2; another value shows the first name and leaves the record as
  // it is.
  t.side = side[v.v.side >= 1 && v.v.side <= 3 ? v.v.side - 1 : 0];
  t.settings_shown = p.pulse == 1;
  if (t.settings_shown) {
    // The reset is stored in the record before the lookup below, which therefore gets a code from
    // 0 to 7.
    if (p.powerconsigne > 7) p.powerconsigne = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d mW", getPowerValue(p.powerconsigne, p.probefrequency, mode_boost));
    t.power = text;
    const double coef = getCoefPtMM(p.probefrequency);
    t.gate = format("%2.1f mm", p.gate * coef);
    t.depth = depthText(p, "mm");
  }
  char angle[16];
  // The bytes C2 B0 are the degree sign in UTF-8.
  std::snprintf(angle, sizeof angle, "%d\xC2\xB0", p.angle);
  t.angle = angle;
  return t;
}

PaneScaleTexts paneScaleTexts(const ParamDop& p) {
  const char* fmt;
  const char* unit;
  const float step = scaleStep(&p, p.resolcode, &fmt, &unit);
  PaneScaleTexts t;
  t.unit = unit;
  // Label k stands 32 * k pixels up and the baseline shift is taken off: with decalage 32, label 0
  // is -32 steps and label 1 is zero.
  for (int k = 0; k < 5; ++k) t.value[k] = format(fmt, (32 * k - p.decalage) * step);
  return t;
}

void affParamLabels(Vessel& v, const PaneLabelWidgets& w) {
  const PaneParamTexts t = paneParamTexts(v);
  setText(w.probe, t.probe);
  setText(w.name, t.name);
  setText(w.side, t.side);
  setText(w.power, t.power);
  setText(w.gate, t.gate);
  setText(w.depth, t.depth);
  // The captions keep their design texts unless the settings are hidden.
  if (!t.settings_shown)
    for (PtWidget_t* caption : {w.power_caption, w.gate_caption, w.depth_caption}) setText(caption, "");
  setText(w.angle, t.angle);
  // Without an acquisition the index labels are left untouched.
  if (v.v.acquired != 1) return;
  ParamDop& p = v.param;
  for (int k = 0; k < 6; ++k) {
    // Both calls read the same index slot; 1 asks for the forward value and -1 for the reverse
    // one.
    if (w.index[k]) displayIndiceImage(w.index[k], &p.indice[k], &p, 1, p.mode_curseur);
    if (w.indexN[k]) displayIndiceImage(w.indexN[k], &p.indice[k], &p, -1, p.mode_curseur);
  }
}

void affResolLabels(const ParamDop& p, PtWidget_t* unit, PtWidget_t* const value[5]) {
  const PaneScaleTexts t = paneScaleTexts(p);
  setText(unit, t.unit);
  for (int k = 0; k < 5; ++k) setText(value[k], t.value[k]);
}

void affParamPres(Vessel& v, int s) {
  if (s < 0 || s >= NB_SLOTS_PREVIEW) return;
  // Mended before the labels are written, so the side shown and the side stored agree.
  if (v.v.side < 1 || v.v.side > 3) v.v.side = 1;
  PaneLabelWidgets w;
  w.probe = ptLabelSondeP[s];
  w.name = ptLabelNameVP[s];
  w.side = ptLabelSideP[s];
  w.power_caption = ptLabelPower_P[s];
  w.power = ptLabelPowerP[s];
  w.gate_caption = ptLabelWindow_P[s];
  w.gate = ptLabelWindowP[s];
  w.depth_caption = ptLabelDeep_P[s];
  w.depth = ptLabelDeepP[s];
  w.angle = ptLabelAngleP[s];
  for (int k = 0; k < 6; ++k) {
    // Index 2 of slot 5 is entry 205. The tables hold 6 * NB_SLOTS_PREVIEW entries, so the fixed
    // stride of 100 is tied to that constant.
    w.index[k] = ptLabelIndexPres[100 * k + s];
    w.indexN[k] = ptLabelIndexPresN[100 * k + s];
  }
  affParamLabels(v, w);
}

void affResolPrev(Vessel& v, int s) {
  if (s < 0 || s >= NB_SLOTS_PREVIEW) return;
  PtWidget_t* const values[5] = {ptLabelResolP0[s], ptLabelResolP1[s], ptLabelResolP2[s], ptLabelResolP3[s],
                                 ptLabelResolP4[s]};
  affResolLabels(v.param, ptLabelUnitResolP[s], values);
}
