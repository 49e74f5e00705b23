// The display dialog "Affichage" of a vessel: its six indices, the
// envelopes they are computed on, the scale unit and the spectrum settings;
// and the index smoothing dialog "dialog_indice".
#pragma once
#include <vector>

// Catalogue rows offered in the index lists for a scale unit type (1 kHz,
// 2 cm/s), the envelope curve bits and the probe (kind-2 probe or not).
std::vector<int> offeredIndices(int unitType, int curveBits, bool toProbe);

// The envelope toggles and what the rule leaves usable.
struct EnvelopeToggles {
  bool upper, lower, mean, dir, noSpectrum;
  bool meanUsable, noSpectrumUsable;
};
enum class EnvelopeToggle { Upper, Lower, Dir, Other };
// The toggle just changed applied to the others.
void affEnvelopValide(EnvelopeToggle changed, EnvelopeToggles& t);
// Curve bits: 1 upper or lower, 2 mean, 4 directional.
int curveBitsOf(const EnvelopeToggles& t);

void registerDisplayDialogCallbacks();
