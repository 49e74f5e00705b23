// The page preview from the monitoring window: its print key and Print
// button, which stop a live acquisition, open the preview and the print
// dialog with it, and the preview's own key handler (print, save, quit,
// return, scroll).
#pragma once
#include "platform/gui/ap_runtime.h"

// What the print key of the monitoring window leads to.
enum class PreviewStep { Nothing, Open, StopThenOpen };
// replay: fftTimerStarted; recording: flag_monitoring; live: fftStarted.
PreviewStep previewPageStep(int replay, int recording, int live);

// The monitoring window's print key: the preview, then the print dialog.
void activateButtonPrintPage();

int hotkeyPreview4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_previewPage(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// Registers hotkeyPreview4 and on_previewPage.
void registerPreviewKeyCallbacks();
