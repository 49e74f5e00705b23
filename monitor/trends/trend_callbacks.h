// The trend zone's callbacks in the program's name table.
#pragma once

void registerTrendCallbacks();
