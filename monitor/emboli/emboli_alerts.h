// The two alerts of the detection button on a reviewed archive: the
// question before a detection is redone, and the refusal when the archive
// kept no spectra.
#pragma once

// 1 OK, 2 No, 3 Cancel (also Escape).
int launchMsgRedoEmboliDetection();
void launchMsgUnableToRedoEmboliDetection();
