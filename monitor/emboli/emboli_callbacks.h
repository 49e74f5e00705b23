// The callbacks of the emboli module, the event keys and the event and
// emboli dialogs, by the names the resource files give them.
#pragma once

void registerEmboliCallbacks();
