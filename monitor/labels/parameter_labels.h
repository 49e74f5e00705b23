// The parameter labels of each gate's spectrum pane, written from the gate's
// record whenever a setting changes. A gate not in use (probe type 0) and a
// label widget that does not exist are left alone.
#pragma once

extern char short_name[32];  // the vessel initials last built

void affSonde(int g);
void affVesselName(int g);
void affVesselSide(int g);
void affGate(int g);
void affDepth(int g);
void affPower(int g);  // then affTIC
void affTIC(int g);
void affAngle(int g);
void affSigne(int g);
void affSound(int g);
void affGain(int g);
// The filter gauge of every gate in use.
void affFiltre();
// The velocity or frequency scale of every gate in use for resolution code r.
void affResolution(int r);
// short_name = the first character of each of the name's first six words.
void keepVesselInitial(const char* name);
// Resolution-unit labels red for gates in high-speed mode.
void showModeHS();
