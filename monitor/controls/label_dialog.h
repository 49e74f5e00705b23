// The marker key while recording and the label dialog `Label_Evt`: the
// marker is stocked at once with the label "---", and the label the
// operator then chooses (or "---" on Cancel) waits in recup_label until the
// GUI thread applies it to the marker. The dialog also edits the label list.
#pragma once
#include "common/records/event_record.h"
#include "platform/gui/photon.h"

// The marker handed to the stock queue.
extern MarkerEvent save_marker;
// 1 while the add button may add the combo box's text.
extern int flag_add_event_OK;

// The save key while a monitoring is recorded live (no label pending, no archive).
void saveMarkerEvent();

int fillLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_LabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The combo box's text, cut to 24 bytes on a character boundary, as the pending label.
void getLabelEvent();
int on_addLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_deleteLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_changeLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The add button: 1 available, 0 ghosted and blocked.
void showModeLabelAddEvent(int on);
