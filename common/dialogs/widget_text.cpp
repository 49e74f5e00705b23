/*
 * Sets text strings through four overloads that all end in the first one, which holds the null
 * check for a failed lookup too.
 */
#include "common/dialogs/widget_text.h"

#include "platform/gui/photon.h"

void setText(PtWidget_t* widget, const char* text) {
  if (widget) PtSetResource(widget, Pt_ARG_TEXT_STRING, text, 0);
}

void setText(PtWidget_t* widget, const std::string& text) { setText(widget, text.c_str()); }

void setText(const char* name, const char* text) { setText(ApWidget(name), text); }

void setText(const char* name, const std::string& text) { setText(ApWidget(name), text.c_str()); }
