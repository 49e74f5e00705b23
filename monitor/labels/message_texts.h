// Texts of the program's message database and the one-button alerts built
// from them (Helvetica 14).
#pragma once
#include <string>

#include "platform/gui/photon.h"

// The text of a message label, or "" (and a console line) when missing.
std::string msgText(const char* label);
// An alert titled and worded by message labels, with one button; its result.
int showAlert(PtWidget_t* parent, const char* titleLabel, const char* textLabel, const char* buttonLabel,
              int flags);
