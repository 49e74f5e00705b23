// The sound-track pane's buttons and the Doppler window's by the replay
// state: what a replay locks, and what a live acquisition leaves out.
#pragma once

void showModeSoundTrack();
