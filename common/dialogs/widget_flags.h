// Dialog widgets found by name: whether a toggle is set, and setting or
// clearing flag bits. A widget that does not exist is not set and takes
// nothing, so a dialog missing from a resource set never ends the program.
#pragma once

bool widgetSet(const char* name);
// Sets (on) or clears `bits` of the named widget's flags.
void setWidgetFlags(const char* name, long bits, bool on);
