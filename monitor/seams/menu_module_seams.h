// What the pop-up menu calls of later work: the emboli module's switch and
// the sound-track module (see README.md in this folder).
#pragma once

// Shows the emboli-detection module in place of the analog inputs.
void displayModuleEmboliDetection();
// Shows or hides the sound-track replay module.
void setModuleSoundTrackON();
void setModuleSoundTrackOFF();
