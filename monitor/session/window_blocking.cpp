/*
 * Unblocks the listed windows and clears the list, so a repeated call does nothing.
 */
#include "monitor/session/window_blocking.h"

void unblockListBlocked() {
  if (list_blocked) PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
}
