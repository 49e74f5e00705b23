// The modal alert of the widget layer that the recording's alerts show (see
// README.md in this folder). Until the standard dialogs are on main the
// alert is only printed on the console.
#pragma once

void showModalAlert(const char* title, const char* text, const char* button);
