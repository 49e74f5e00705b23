// The page preview window "presentation": its set-up, header labels, key
// handler and scrolling, and its opening from the monitoring window (with the
// print dialog at once).
#pragma once
#include "platform/gui/photon.h"

// The new vertical position of the page container after a scroll key, within
// 0 and `limit` (how far the page scrolls), or -1 for any other key.
int previewScroll(int position, uint32_t keySym, int limit);

// What the print key of the monitoring window leads to.
enum class PreviewStep { Nothing, Open, StopThenOpen };
// replay: fftTimerStarted; recording: flag_monitoring; live: fftStarted.
PreviewStep previewPageStep(int replay, int recording, int live);

// The header labels of a page (any of them may be null).
void setInfoPres(PtWidget_t* examBy, PtWidget_t* referredBy, PtWidget_t* patient, PtWidget_t* userAddress,
                 PtWidget_t* date);
// The configuration label and the examination clock of a header.
void setConfigAndClock(PtWidget_t* config, PtWidget_t* clock, PtWidget_t* clockCover);
// Window set-up: background mode, snapshot, buttons by file mode, header.
void initWinPresentation();
// Captures the monitoring window and opens the preview over it.
void gotoPreview();
// The monitoring window's print key: the preview, then the print dialog.
void activateButtonPrintPage();

int displayModulesInPreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyPreview4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_previewPage(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerPreviewCallbacks();
