// Balloon help: a small label beside a widget while the pointer is over it.
// A widget with Pt_CB_BALLOONS callbacks has them run when the pointer comes
// over it; the callback shows its text with PtInflateBalloon. The balloon
// goes when the pointer leaves the widget, on a button press or a key.
#pragma once
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"

// Where the balloon stands beside its widget (Pt_ARG_BALLOON_POSITION).
constexpr int Pt_BALLOON_RIGHT = 0;
constexpr int Pt_BALLOON_LEFT = 1;
constexpr int Pt_BALLOON_TOP = 2;
constexpr int Pt_BALLOON_BOTTOM = 3;

// The name of the balloon's label, for the programs' tests.
constexpr const char* Pt_BALLOON_NAME = "PtBalloon";

// Shows `text` in a balloon beside `widget`, inside `window` (nullptr: the
// widget's window), replacing the balloon shown; font nullptr is "helv10".
// The balloon's label, or nullptr when the widget is not shown.
PtWidget_t* PtInflateBalloon(PtWidget_t* window, PtWidget_t* widget, int position, const char* text,
                             const char* font, PgColor_t fill, PgColor_t text_color);
// Removes the balloon shown, if any.
void PtDeflateBalloon();
