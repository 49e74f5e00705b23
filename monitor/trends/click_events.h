// The end of a click on the trend zone and the index panes: the rule every
// pane of the programs shares.
#pragma once
#include "platform/gui/click_events.h"
