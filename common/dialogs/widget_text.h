// A widget's text string, the widget given or found by name. A widget that
// does not exist takes nothing, as with widget_flags.h.
#pragma once
#include <string>

struct PtWidget_t;

void setText(PtWidget_t* widget, const char* text);
void setText(PtWidget_t* widget, const std::string& text);
void setText(const char* name, const char* text);
void setText(const char* name, const std::string& text);
