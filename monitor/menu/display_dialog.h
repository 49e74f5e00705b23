// The display parameters dialog `indices_courbe_aff` once open: the
// envelope toggles and the rules that tie them, the unit, the curve word
// of the gates, smoothing, noise threshold and "No spectrum", the four
// index boxes, and its OK.
#pragma once
#include "platform/gui/ap_runtime.h"

// The envelope toggles of the dialog and what the rules leave usable.
struct EnvelopeChoice {
  bool upper = false, lower = false, dir = false, mean = false, noSpectrum = false;
  bool meanUsable = true, noSpectrumUsable = true;
};
enum class EnvelopeToggle { Upper, Lower, Dir, Mean, Other };

// The envelope toggle just changed applied to the others: an upper or lower
// envelope clears "+/-" and "+/-" clears them; with an envelope, Mean is
// usable and "No spectrum" too when `resolutionOk`; with none, both are
// cleared and made unusable. Another control changes nothing.
void applyEnvelopeRules(EnvelopeToggle changed, EnvelopeChoice& c, bool resolutionOk);
// The gates' curve word: 1 upper or lower, + 2 mean, + 4 "+/-".
int envelopeCurveWord(const EnvelopeChoice& c);

// The rules applied to the dialog's toggles after `toggle` changed.
void affEnvelopValide(PtWidget_t* toggle);
// Every control of the dialog and its OK button.
int on_ParamAff(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Index boxes "Index 1" to "Index 4": the final choice of item 1..25 sets
// that index slot of the active gate.
int on_combo_indice_aff(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// "-----" in the four reverse-index labels of every gate in use.
void setDefaultIndicesN();

void registerDisplayDialogCallbacks();
