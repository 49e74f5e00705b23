// Lists, combo boxes, menus and the file selector. Item positions are
// 1-based; 0 means "none" (or "append" when adding).
#pragma once
#include "platform/gui/pt_widget.h"

int PtListAddItems(PtWidget_t* w, const char** items, int count, unsigned pos);
int PtListDeleteAllItems(PtWidget_t* w);
int PtListDeleteItemPos(PtWidget_t* w, int count, unsigned pos);
int PtListReplaceItemPos(PtWidget_t* w, const char** items, int count, unsigned pos);
int PtListSelectPos(PtWidget_t* w, int pos);
int PtListUnselectPos(PtWidget_t* w, int pos);
int PtListGotoPos(PtWidget_t* w, int pos);
int PtListShowPos(PtWidget_t* w, int pos);
unsigned PtListItemPos(PtWidget_t* w, const char* item);  // 0 when absent
// The selected position (combo box: its chosen item), 0 when none.
int PtListSelectedPos(PtWidget_t* w);
const char* PtListItemText(PtWidget_t* w, int pos);
int PtListItemCount(PtWidget_t* w);
// As if the user chose the item: selects it and runs the selection callbacks.
int PtListChooseItem(PtWidget_t* w, int pos, int click_count);

// Menus: places the menu under (or at the side of) its parent widget and shows it.
int PtPositionMenu(PtWidget_t* menu, PhEvent_t* ev);
int PtMenuClose(PtWidget_t* menu);

// File selector.
struct PtFileSelItem_t {
  char* fullpath;
  short type;  // Pt_FS_FILE (4) or Pt_FS_DIR_OP (1)
  short opened;
  short root;
};
struct PtFileSelCallback_t {
  int sel_mode;
  PtFileSelItem_t* item;
};
PtFileSelItem_t* PtFSGetCurrent(PtWidget_t* w);
int PtFSRemoveItem(PtWidget_t* w, PtFileSelItem_t* item);
int PtFSRefresh(PtWidget_t* w);
int PtFSSelectPos(PtWidget_t* w, int pos);  // 1-based, as a user click
