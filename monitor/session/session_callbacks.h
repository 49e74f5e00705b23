// The callbacks of the monitoring window's save, exit and card controls,
// of their questions and of the display modes, by the names the resource
// files give them.
#pragma once

void registerSessionCallbacks();
