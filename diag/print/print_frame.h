// The off-screen print frame `framePrint`: every printed page's header, one
// pane a vessel stacked page under page, the recap pages after them. A page
// is shown by moving the panes up one page step; the print job and the page
// images of the examination file both lay the pages out here.
#pragma once
#include "diag/exam/vessel_order.h"
#include "diag/print/print_layout.h"
#include "platform/gui/ap_runtime.h"

// Per-slot widgets of the frame (stale once the frame is gone; rewritten by
// the next frame).
extern PtWidget_t* paneVPrint[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptRawAffVPrint[NB_SLOTS_PREVIEW];
// Row k: the index at position k of every slot, forward and reverse.
extern PtWidget_t* ptLabelIndexPrint[6][NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelIndexPrintN[6][NB_SLOTS_PREVIEW];

// Which slot ends the vessel pages: the highest acquired one (printing) or
// the highest filled one (the page images, as the review counts its pages).
enum class PrintPageRule { Acquired, Filled };

// Creates the frame (set-up `on_print`) off the screen, realized. nullptr
// when it cannot be made.
PtWidget_t* createPrintFrame(PrintPageRule rule);
// Removes the recap and the frame; nothing without a frame.
void destroyPrintFrame();
// Pages of the frame as laid out.
PrintPages printFramePages();

int on_print(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void setWidgetPrintFirstPage(int slot);
// Shows page p (from 1) at the top of the frame.
void setWidgetPrintNextPage(int page);
// Pages the print job prints.
int getNbPagePrint();

// The printed spectrum's draw function.
void drawBufferPrint(PtWidget_t* widget, PhTile_t* damage);
void affParamPrint(Vessel& vessel, int slot);
void affResolPrint2(Vessel& vessel, int slot);
void affSpeedPrint(Vessel& vessel, int slot);
void affSignePrint(Vessel& vessel, int slot);

// Printed cursors: speed cursor c at bin b, time line c at a column.
void moveSliderSpeedValuePrint(int cursor, const ParamDop* param, int bin, int slot);
void moveSliderRCValuePrint(int cursor, int column, int slot);
void moveSliderSpeedValuePrintAll(const ParamDop* param, int slot);
void moveSliderDefaultSpeedValuePrintAll(const ParamDop* param, int slot);

void registerPrintFrameCallbacks();
