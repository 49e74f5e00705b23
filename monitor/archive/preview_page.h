// The preview page of a monitoring archive: the page pane of the presentation
// window, made off-screen when the window is not open.
#pragma once

struct PtWidget_t;

// The page widget of the presentation window; null when no such window exists.
PtWidget_t* previewPageWidget();

// Creates the presentation window at (-1200, -1200), out of sight, with its
// page as it stands; the window or null when it could not be made.
PtWidget_t* openPreviewPageOffscreen();
