#include "monitor/archive/preview_page.h"

#include <cstdio>

#include "monitor/display/presentation_return.h"
#include "monitor/preview/preview_window.h"
#include "platform/gui/photon.h"

namespace {

constexpr const char* kPresentation = "presentation";
constexpr const char* kPage = "PtPaneFrameP";

// Set-up of the off-screen page: its contents only (the window's own set-up
// opens it only for a snapshot archive).
int setupOffscreenPage(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason == ABR_PRE_REALIZE) {
    // The page is filled as the preview fills it, but no preview is open.
    const int shown = flag_preview;
    initWinPresentation();
    flag_preview = shown;
  }
  return Pt_CONTINUE;
}

}  // namespace

PtWidget_t* previewPageWidget() { return ApWidget(kPresentation) ? ApWidget(kPage) : nullptr; }

PtWidget_t* openPreviewPageOffscreen() {
  ApModuleLocation(kPresentation, AB_LOC_ABSOLUTE, -1200, -1200);
  PtWidget_t* win = ApCreateModule(kPresentation, nullptr, nullptr, setupOffscreenPage);
  // The preview proper opens where its resource places it.
  ApModuleLocation(kPresentation, AB_LOC_DEFAULT, 0, 0);
  if (!win) printf("preview page could not be made: the archive has no preview\n");
  return win;
}
