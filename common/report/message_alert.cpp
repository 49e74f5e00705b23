/*
 * Looks up labels in the message database and words one-button alerts with them; a missing label
 * gives an empty text and a console line, and the alert is still shown.
 */
#include "common/report/message_alert.h"

#include <cstdio>

#include "platform/gui/photon.h"

std::string messageText(const char* label) {
  // Opened for each text: the database may be reloaded while the program runs.
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* text = db ? ApGetTextRes(db, label) : nullptr;
  // Copied before the database closes, because the pointer belongs to its resources.
  std::string result = text ? text : "";
  if (db) ApCloseDBase(db);
  if (result.empty()) std::printf("Error ApGetTextRes %s\n", label);
  return result;
}

int messageAlert(PtWidget_t* parent, const char* titleLabel, const char* textLabel, const char* buttonLabel,
                 int flags, const std::string& detail) {
  const std::string title = messageText(titleLabel), button = messageText(buttonLabel);
  std::string text = messageText(textLabel);
  if (!detail.empty()) {
    text += "\n" + detail;
    std::printf("%s\n", text.c_str());
  }
  const char* buttons[] = {button.c_str()};
  return PtAlert(parent, nullptr, title.c_str(), nullptr, text.c_str(), "helv14", 1, buttons, nullptr, 1, 1, flags);
}
