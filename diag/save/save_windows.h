// Windows and texts the save path shows its dialogs over.
#pragma once
#include <string>

#include "platform/gui/pt_widget.h"

// The review window when it is up, else nullptr.
PtWidget_t* reviewWindow();
// What the save dialogs open over: the review window, else the Doppler window.
PtWidget_t* saveParentWindow();
// A text of the message database, `fallback` when it has none.
std::string msgText(const char* name, const char* fallback);
// A one-button alert with a title and a message of the message database.
void saveAlert(const char* title_name, const char* title, const char* text_name, const char* text);
// Blocks and ghosts (or frees) a widget.
void setWidgetBlocked(PtWidget_t* widget, bool blocked);
