// The parameters of every gate in use on its spectrum pane, and the patient
// strip of the TO gates.
#pragma once

// Parameter labels of every gate in use.
void affParamDopp();
void affParamTO();
// After the gate length of gates g and l (l -1: none) changed: their gate
// labels and, in M-mode, the M-mode parameters.
void showGateLengths(int g, int l);
// After the depths of gate g and its linked gate changed: their depth labels
// and, in M-mode, the M-mode parameters.
void showPairDepths(int g);
