/*
 * Runs the external shortcut viewer and waits for it to end, with the monitoring window blocked
 * and flag_window raised, then redraws the window and gives it back.
 */
#include "monitor/menu/keyboard_shortcuts.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"
#include "platform/proc/pt_spawn.h"

void openDialogKeyboardShortcuts() {
  // An open dialog already holds this flag, so the viewer is not started over it.
  if (flag_window == 1) return;
  WindowBlock blocked(Ph_CURSOR_INHERIT);
  flag_window = 1;
  // The viewer is given this program's process number.
  const std::string pid = std::to_string(getpid());
  printf("arg = %s\n", pid.c_str());
  const char* argv[] = {"keyboard_shortcut", pid.c_str(), nullptr};
  if (PtSpawnWait("/home/keyboard_shortcut", argv, nullptr, nullptr, nullptr) == -1)
    printf("Error open keyboard_shortcut!!!\n");
  fflush(stdout);
  redrawPaneSpectre();
  damageWindowDoppler();
  blocked.end();
  flag_window = 0;
}
