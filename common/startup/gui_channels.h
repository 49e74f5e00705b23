// The channels an examination program sets up at its start for its GUI
// thread: the GUI channel, attached to the loop so that every pulse reaches
// the program's input procedure, a second channel for board commands, and
// the program's pulse, armed into the event its senders keep.
#pragma once
#include <csignal>

#include "platform/gui/pt_loop.h"

struct GuiChannels {
  int chid;
  int chidCommand;
  int pulse;
};

// A pulse that cannot be made ends the program ("Initialization failed"):
// nothing would reach its GUI thread.
GuiChannels startGuiChannels(PtInputCallbackProc_t input, struct sigevent* event);
