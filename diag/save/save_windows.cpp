/*
 * Finds the window that save dialogs open over, fetches their texts and shows their alerts. Texts
 * come from the message database, with a fallback supplied by the caller. The alert goes to the
 * console first, then on screen over the parent window.
 */
#include "diag/save/save_windows.h"

#include <cstdio>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"

PtWidget_t* reviewWindow() {
  PtWidget_t* review = ApWidget("presentation");
  return review && PtWidgetIsRealized(review) ? review : nullptr;
}

PtWidget_t* saveParentWindow() {
  if (PtWidget_t* review = reviewWindow()) return review;
  return ApWidget("doppler");
}

std::string msgText(const char* name, const char* fallback) {
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* text = db ? ApGetTextRes(db, name) : nullptr;
  // An empty text counts as missing. The string is copied before the database is closed.
  std::string out = text && text[0] ? text : fallback;
  if (db) ApCloseDBase(db);
  return out;
}

void saveAlert(const char* title_name, const char* title, const char* text_name, const char* text) {
  const std::string t = msgText(title_name, title), m = msgText(text_name, text);
  std::printf("%s: %s\n", t.c_str(), m.c_str());
  std::fflush(stdout);
  const char* buttons[] = {"OK"};
  PtAlert(saveParentWindow(), nullptr, t.c_str(), nullptr, m.c_str(), "helv14", 1, buttons, nullptr, 1, 1, Pt_MODAL);
}

void setWidgetBlocked(PtWidget_t* widget, bool blocked) {
  if (!widget) return;
  PtSetResource(widget, Pt_ARG_FLAGS, blocked ? Pt_BLOCKED | Pt_GHOST : 0, Pt_BLOCKED | Pt_GHOST);
}
