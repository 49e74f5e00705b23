/*
 * Builds modal alerts from labels, each text being looked up in the message database and copied.
 */
#include "home/home_alerts.h"

#include <vector>

#include "platform/gui/photon.h"

std::string homeText(const char* label) {
  ApDBase_t* db = ApOpenDBase("home_msg_dbase");
  // Copied into a string before the database is closed; without a database the text is empty.
  std::string text = db ? ApGetTextRes(db, label) : "";
  if (db) ApCloseDBase(db);
  return text;
}

int homeAlert(const char* titleLabel, const char* textLabel, std::initializer_list<const char*> buttonLabels,
              int defaultButton, int escapeButton, const std::string& detail) {
  std::vector<std::string> texts;
  for (const char* b : buttonLabels) texts.push_back(homeText(b));
  // Collected only after `texts` is complete, because a growing vector would move the strings
  // these pointers refer to.
  std::vector<const char*> buttons;
  for (const std::string& t : texts) buttons.push_back(t.c_str());
  const std::string title = homeText(titleLabel);
  const std::string text = detail.empty() ? homeText(textLabel) : homeText(textLabel) + "\n" + detail;
  return PtAlert(ApWidget("base1"), nullptr, title.c_str(), nullptr, text.c_str(), "TextFont14", int(buttons.size()),
                 buttons.data(), nullptr, defaultButton, escapeButton, Pt_MODAL);
}
