// The alerts of the detection button on a reviewed archive: the question
// before a detection is redone, the refusal when the archive kept no
// spectra, and a run whose event windows could not be written.
#pragma once

// 1 OK, 2 No, 3 Cancel (also Escape).
int launchMsgRedoEmboliDetection();
void launchMsgUnableToRedoEmboliDetection();
// The run's result was dropped: its event windows could not be written.
void launchMsgEventWindowsNotWritten();
