// The page preview window "presentation": its set-up, header labels,
// scrolling, and its opening over the monitoring window.
#pragma once
#include "platform/gui/photon.h"

// The new vertical position of the page container after a scroll key, within
// 0 and `limit` (how far the page scrolls), or -1 for any other key.
int previewScroll(int position, uint32_t keySym, int limit);
// The open preview's page container after a scroll key.
void scrollPreviewPage(uint32_t keySym);

// The header labels of a page (any of them may be null).
void setInfoPres(PtWidget_t* examBy, PtWidget_t* referredBy, PtWidget_t* patient, PtWidget_t* userAddress,
                 PtWidget_t* date);
// The configuration label and the examination clock of a header.
void setConfigAndClock(PtWidget_t* config, PtWidget_t* clock, PtWidget_t* clockCover);
// Window set-up: background mode, snapshot, buttons by file mode, header.
void initWinPresentation();
// Captures the monitoring window and opens the preview over it.
void gotoPreview();

int displayModulesInPreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerPreviewCallbacks();
