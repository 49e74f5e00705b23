// Texts of the program's message database "msgdbase" and the one-button
// alerts worded by them (Helvetica 14), for the windows the programs share.
#pragma once
#include <string>

struct PtWidget_t;

// The text of a message label, or "" (and a console line) when missing.
std::string messageText(const char* label);
// An alert titled and worded by message labels, with one button; its result.
// A `detail` (a name, the fault found) is shown under the label's text as it
// stands, and printed on the console with it.
int messageAlert(PtWidget_t* parent, const char* titleLabel, const char* textLabel, const char* buttonLabel,
                 int flags, const std::string& detail = "");
