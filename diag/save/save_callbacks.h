// The save path's callbacks in the name table of the resource files.
#pragma once

void registerSaveCallbacks();
