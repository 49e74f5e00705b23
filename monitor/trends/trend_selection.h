// The index panes as the selector of the trends: clicking a pane puts its
// index (or analog input) into a trend slot, shown by the slot's colour;
// the slots are rebuilt from the colours of the panes after every change.
#pragma once
#include <cstdint>

#include "common/processing/index_catalogue.h"
#include "platform/gui/ap_runtime.h"

// Slot colours (blue, red, green, purple); white is a pane not in a trend.
constexpr uint32_t Pg_blue = 0x827FFE, Pg_red = 0xFE7F7F, Pg_green = 0x2B7E80, Pg_purple = 0xD655FE;
constexpr uint32_t Pg_yellow = 0xFEFFBD;
constexpr uint32_t kPaneFree = 0xFFFFFF;

// The slot of a trend colour, or -1.
int trendSlotOfColor(uint32_t color);

int on_paneIndice(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// A click on an analog-input pane toggles it as an index pane's does.
int on_paneInputIndice(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void showValidIndice(PtWidget_t* pane);
void setTrendIndices();
void affTrendIndices();
// The pane colours from the slots (a new layout or module shows them again).
void showTrendIndices();
void setColorTrendIndices();
void setTextColorIndice(PtWidget_t* pane, uint32_t color);
void fillTrendList(int slot, const StructIndice* table, int entry, int gate);
void getTrendIndexName(const StructIndice* table, uint32_t color, int entry, int gate);
void fillInputTrendList(int slot, int input);
void getInputIndexName(uint32_t color, int input);
void openDialogSpectrum();
// The short name of the index (or input slot) of the last index alarm.
const char* alarmIndexShortName();
