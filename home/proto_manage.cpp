/*
 * Carries out the home screen's new, edit and delete commands on the list of the mode held in
 * mode_ondix. selectedEntry turns the widget's 1-based position into the 0-based index that the
 * protocol functions and num_proto_current use. Diagnostic protocols are created and edited in a
 * separate process while base1 is blocked, and the list is redrawn once it ends. A deletion
 * changes the stored list first and the visible row second.
 */
#include "home/proto_manage.h"

#include <cstdio>
#include <string>

#include "home/base1.h"
#include "home/home_alerts.h"
#include "home/home_globals.h"
#include "home/launch.h"
#include "home/mode_lists.h"
#include "home/mode_settings.h"
#include "home/proto_list.h"
#include "platform/proc/pt_spawn.h"

namespace {

constexpr const char* kEditor = "/home/editProto2";

// Runs the protocol editor with base1 blocked; its status, -1 when it
// could not start ("spawnv error").
int runEditor(const char* path, const char* explorer) {
  PtBlockedList_t* blocked = PtBlockWindow(ApWidget("base1"), Ph_CURSOR_WAIT, Pg_BLACK);
  // A null argument ends the list early: newProto passes two, so the editor gets its own name
  // alone.
  char* argv[] = {const_cast<char*>("editProto2"), const_cast<char*>(path), const_cast<char*>(explorer), nullptr};
  // P_WAIT returns once the editor has exited, so callers can reload at once. Unblocking comes
  // before the status test, so a failed start frees base1 too.
  int status = spawnv(P_WAIT, kEditor, argv);
  PtUnblockWindows(blocked);
  if (status == -1) std::printf("spawnv error\n");
  return status;
}

// The list's name of a directory mode's entry.
std::string selectedText(int index) {
  PtWidget_t* list = ApWidget("PtList_Protocol");
  const char* text = list ? PtListItemText(list, index + 1) : nullptr;
  return text ? text : "";
}

void deleteSelected(int index) {
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC:
      if (delProtoList(index) != PROTO_LIST_OK) {
        // The list file is as it was, or shorter: show what it holds.
        showModeOndix();
        return;
      }
      break;
    // The name is read from the row's text, so the row must stay in the widget until this is done.
    case MODE_MONITORING: delConfigList(DIR_LIST_CONFIG, selectedText(index).c_str()); break;
    case MODE_TESTS_PHYSIO: delConfigList(DIR_LIST_TESTS_PHYSIO, selectedText(index).c_str()); break;
    default: return;
  }
  // Index 2 removes row 3.
  if (PtWidget_t* list = ApWidget("PtList_Protocol")) PtListDeleteItemPos(list, 1, index + 1);
}

}  // namespace

int selectedEntry() {
  PtWidget_t* list = ApWidget("PtList_Protocol");
  if (!list) return -1;
  int pos = PtListSelectedPos(list);
  // With 5 rows, position 5 gives 4, while 0 or 6 gives -1.
  return pos >= 1 && pos <= PtListItemCount(list) ? pos - 1 : -1;
}

int newProto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  switch (mode_ondix) {
    case MODE_DIAGNOSTIC:
      if (runEditor(nullptr, nullptr) != -1) {
        int count = addNameProtoInList();
        // A returned count of 4 makes entry 3 current.
        num_proto_current = count > 0 ? count - 1 : 0;
        showModeOndix();
      }
      break;
    case MODE_MONITORING: launchWinMonitoring("new config", 0); break;
    default: break;
  }
  return Pt_CONSUME;
}

int on_edit_Proto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (mode_ondix != MODE_DIAGNOSTIC) return Pt_CONSUME;
  int index = selectedEntry();
  ProtoLine entry;
  if (index < 0 || !protoEntryAt(index, entry)) {
    if (index >= 0) std::printf("erreur nom de fichier introuvable\n");
    sendMsgSelectExam();
    showModeOndix();
    return Pt_CONSUME;
  }
  // The reload below runs whatever the status, even when the editor did not start.
  runEditor(entry.path.c_str(), entry.name == name_proto_explorer ? "mode_explorer" : nullptr);
  readParamModeExplorerInFile();
  num_proto_current = index;
  showModeOndix();
  return Pt_CONSUME;
}

int onDelProto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  int index = selectedEntry();
  // After a deletion no row is selected: say so, as Edit does.
  if (index < 0) {
    sendMsgSelectExam();
    return Pt_CONSUME;
  }
  if (homeAlert("PtLabelBeCareful", "PtLabelMsgDeleteItem", {"PtButtonYes", "PtButtonNo", "PtButtonCancel"}, 1, 3) != 1)
    return Pt_CONSUME;
  ProtoLine entry;
  // The explorer protocol is kept even after a Yes.
  if (mode_ondix == MODE_DIAGNOSTIC && protoEntryAt(index, entry) && entry.name == name_proto_explorer) {
    std::printf("unable to delete exam : mode_explorer\n");
    homeAlert("PtLabelBeCareful", "PtLabelMsgDeleteProtoExplorer", {"PtButtonOK"});
    return Pt_CONSUME;
  }
  deleteSelected(index);
  return Pt_CONSUME;
}
