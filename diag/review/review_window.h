// The review window `presentation`: a pane per shown vessel, paired right
// and left on rows, ten a page; the examination header above them. Built by
// initWinPresentation each time the window opens or its layout changes.
#pragma once
#include "diag/exam/vessel_order.h"
#include "diag/pages/exam_header.h"
#include "diag/pages/page_background.h"
#include "diag/pages/pane_widgets.h"
#include "diag/state/review_state.h"
#include "platform/gui/ap_runtime.h"

constexpr int kPreviewScrollLimit = 1335;

void initWinPresentation();
void setWidgetPresentationTCD(int slot);
void unsetWidgetPresentationTCD(int slot);
// Destroys every filled slot's widgets, before a rebuild.
void unsetAllWidgetPresentation();
int getNbPageRapport();
// 0, or -1 for a page outside 1 .. the page count (nothing moves).
int upgradePagePreview(int page);
int on_ChangePage(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// First slot whose vessel stands at protocol index k; 0 when none.
int getPosCurrentSpectrumPrev(int k);
void showCurrentSpectrumPrev(int slot);
void adjustPageSetting(int slot);
void setPresParameters(int white);
// Speed cursor 0 or 1 of slot s at b pixels above the raw area's bottom.
void moveSliderSpeedValuePres(int cursor, const ParamDop* param, int b, int slot);
// The furthest the review's keys scroll the page shown.
int previewScrollLimit();

void registerReviewCallbacks();
