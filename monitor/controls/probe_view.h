// The window's side of a probe change: the probe names offered by the
// probe dialog, and the rebuild of the panes once a gate took a new probe.
#pragma once

struct DoppGate;

constexpr int kNbProbeNames = 7;
constexpr int kProbeNameSize = 64;
// The probe names in slot order (1 MHz, 2 MHz, 4 MHz, 8 MHz, 16 MHz, TO,
// SS); "---" for a probe this device does not have.
extern char nameInstru[kNbProbeNames][kProbeNameSize];
// Fills nameInstru from the message database and the fitted probes.
void fillLabelSonde();

// The window, above the controls, rebuilds its panes, labels and trend
// indices for the gate's new probe (`record`) through the one rebuild it
// sets at start-up; nothing happens before it is set.
void showNewProbeConfig(DoppGate* record);
using NewProbeView = void (*)(DoppGate* record);
void setNewProbeView(NewProbeView view);
// After a probe change every gate in use asks the board for its sound;
// a gate's sound becomes 1 only when the board answers 1, else it stays
// as it was. Each gate's sound label shows the state kept.
void soundOnAfterProbeChange();
