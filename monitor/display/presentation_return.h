// Leaving the presentation (preview) page back to the monitoring window, and
// the release of the window snapshot it showed.
#pragma once

extern int flag_preview;  // 1 while the preview page is shown

// Both leave the page: preview flags cleared, save buttons refreshed, the
// presentation window destroyed, the snapshot released, the spectrum panes
// drawn again.
void returnToExam();
void goBackToWinMonitoring();
// Releases the snapshot picture only.
void freeBufferImage();
