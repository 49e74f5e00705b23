// Alerts of the home program: title, message and button texts are labels
// of the message database "home_msg_dbase", in the interface's language.
#pragma once
#include <initializer_list>
#include <string>

// The text of a label of the message database ("" when unknown).
std::string homeText(const char* label);
// A modal alert over base1; the 1-based button chosen. A `detail` (a file
// or a line at fault) is shown under the label's text as it stands.
int homeAlert(const char* titleLabel, const char* textLabel, std::initializer_list<const char*> buttonLabels,
              int defaultButton = 1, int escapeButton = 1, const std::string& detail = "");
