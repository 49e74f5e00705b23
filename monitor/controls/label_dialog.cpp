/*
 * Stocks a marker in the recording the moment the key is pressed, then lets the operator name it
 * in a dialog. saveMarkerEvent notes the queued marker in recup_label; OK, Return or Cancel puts a
 * label there and raises its flag, which blocks another marker until the flag is cleared. The
 * other callbacks edit the label list, where the file is written first and the combo box is then
 * refilled from listLabel. Closing must go through closeDialog, which undoes the window block and
 * flag_window set by fillLabelEvent.
 */
#include "monitor/controls/label_dialog.h"

#include <cstdio>
#include <cstring>

#include "monitor/display/monitor_dialogs.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/event_labels.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_resources.h"
#include "platform/kernel/channel.h"

MarkerEvent save_marker{};
int flag_add_event_OK = 0;

namespace {

constexpr const char* kDialog = "Label_Evt";
constexpr int kPulseMarker = -4;

PtWidget_t* combo() { return ApWidget("PtComboBoxLabelEvent"); }

// The box is emptied and refilled whole, so its text and selection have to be set again afterwards
// by the caller.
void fillCombo() {
  PtWidget_t* c = combo();
  if (!c) return;
  PtListDeleteAllItems(c);
  const char* items[kMaxLabels];
  for (int i = 0; i < nb_label_event; ++i) items[i] = listLabel[i];
  if (nb_label_event > 0) PtListAddItems(c, items, nb_label_event, 0);
}

void setPendingLabel(const char* text) {
  copyLabel(recup_label.label, text);
  // Raised after the text is copied, so a reader that sees the flag finds the full label.
  recup_label.flag = 1;
  std::printf("label event : %s\n", recup_label.label);
  // Stopped (a recording limit reached while the dialog was open), no
  // column pulse will come to give it: given now.
  if (fftStarted != 1) setLabelMarkerEvent();
}

void comboLabel(char out[kLabelSize]) {
  const char* text = combo() ? PtGetString(combo(), Pt_ARG_TEXT_STRING) : nullptr;
  copyLabel(out, text ? text : "");
}

// Closing: the spectrum panes drawn again and the windows given back.
void closeDialog() {
  flag_window = 0;
  redrawPaneSpectre();
  if (fftStarted == 1) damageWindowDoppler();
  dialogBlock().end();
  if (PtWidget_t* d = ApWidget(kDialog)) PtDestroyWidget(d);
}

}  // namespace

void saveMarkerEvent() {
  // A pending label still belongs to the previous marker; going on would overwrite the link to it.
  if (recup_label.flag == 1 || file_mode == 2) return;
  // A dialog that fails to open is only reported: the marker is still stocked and keeps "---".
  if (!ApCreateModule(kDialog, ApWidget("monitoring"), nullptr)) std::printf("error opening %s\n", kDialog);
  save_marker = MarkerEvent{};
  save_marker.column = int32_t(val_time_current);
  std::strcpy(save_marker.label, "---");
  // The label chosen now is this marker's, or no marker's.
  recup_label.numEvent = -1;
  recup_label.marker = nullptr;
  // Outside a recording the dialog stays open but no marker is queued, and numEvent stays -1.
  if (flag_monitoring != 1) return;
  // The event travels as 32-bit words, so the size of MarkerEvent must stay a multiple of 4 or the
  // copy would overrun this array.
  uint32_t words[sizeof(MarkerEvent) / 4];
  std::memcpy(words, &save_marker, sizeof save_marker);
  TransportEvent* node = createTransportEvent(EVENT_MARKER, words);
  if (!node) return;
  // The number and payload address are noted before the node is queued, so the label chosen later
  // can find this very marker.
  recup_label.numEvent = int(node->sequence);
  recup_label.marker = node->payload;
  enfileStockEvent(node);
  // Sent last, so that whoever the pulse wakes finds the node already in the queue.
  MsgSendPulse(coid, -1, 0, kPulseMarker);
}

int fillLabelEvent(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // The set-up runs once, before the dialog is realized; a call without apinfo runs it too.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  presetListLabel(listLabel);
  if (widget) PtWidgetToFront(widget);
  dialogBlock().block(Ph_CURSOR_INHERIT);
  flag_window = 1;
  flag_add_event_OK = 1;
  std::printf(".....readListLabelEvent.....\n");
  const int read = readListLabelEvent(kLabelFile, listLabel);
  // A file that reads as 0 labels leaves the list empty; only a negative result, a failed read,
  // brings in the default labels.
  nb_label_event = read >= 0 ? read : defaultListLabel(listLabel);
  std::printf("nb_label_event = %d\n", nb_label_event);
  for (int i = 0; i < nb_label_event; ++i) std::printf("text_label: %s\n", listLabel[i]);
  fillCombo();
  // The first label is offered: OK alone never names a marker with nothing.
  if (nb_label_event > 0 && combo()) PtListSelectPos(combo(), 1);
  return Pt_CONTINUE;
}

void getLabelEvent() {
  char label[kLabelSize];
  comboLabel(label);
  setPendingLabel(label);
}

int on_LabelEvent(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any widget other than the OK button counts as Cancel, and the marker is then labelled "---".
  if (widget && widget == ApWidget("PtButtonOKLabelEvent")) getLabelEvent();
  else setPendingLabel("---");
  closeDialog();
  return Pt_CONTINUE;
}

int hotkeyLabelEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // Only Return going down is taken; other keys and its release pass on. A call without an event
  // counts as Return.
  if (ev && (ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags) || ev->data.key.key_sym != Pk_Return))
    return Pt_CONTINUE;
  getLabelEvent();
  closeDialog();
  return Pt_CONSUME;
}

int on_addLabelEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (nb_label_event >= kMaxLabels) return Pt_CONTINUE;
  char label[kLabelSize];
  // Read before fillCombo, which empties the box; the text is put back from this copy.
  comboLabel(label);
  // The list grows only once the file holds the new label.
  if (!writeNewLabelEvent(kLabelFile, label, nb_label_event + 1)) return Pt_CONTINUE;
  fillCombo();
  if (PtWidget_t* c = combo()) PtSetResource(c, Pt_ARG_TEXT_STRING, label, 0);
  // The add button stays ghosted until the text changes, which keeps a second click from adding
  // the same label twice.
  flag_add_event_OK = 0;
  showModeLabelAddEvent(0);
  return Pt_CONTINUE;
}

int on_deleteLabelEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* c = combo();
  // Box positions start at 1 and 0 means nothing is selected, while the list index starts at 0,
  // hence selected - 1 below.
  const int selected = c ? int(PtGetLong(c, Pt_ARG_CBOX_SEL_ITEM)) : 0;
  if (selected < 1) return Pt_CONTINUE;
  if (!deleteCurrentLabelEvent(kLabelFile, selected - 1)) return Pt_CONTINUE;
  fillCombo();
  // The selection stays in place, on the label that moved up. Deleting item 5 of 5 leaves 4, so
  // item 4 is selected.
  if (nb_label_event > 0)
    PtListSelectPos(c, selected <= nb_label_event ? selected : nb_label_event);
  else
    PtSetResource(c, Pt_ARG_TEXT_STRING, "", 0);
  return Pt_CONTINUE;
}

int on_changeLabelEvent(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  flag_add_event_OK = 1;
  showModeLabelAddEvent(1);
  return Pt_CONTINUE;
}

void showModeLabelAddEvent(int on) {
  if (PtWidget_t* b = ApWidget("PtButtonAddLabelEvent"))
    PtSetResource(b, Pt_ARG_FLAGS, on ? 0L : (Pt_GHOST | Pt_BLOCKED), Pt_GHOST | Pt_BLOCKED);
}
