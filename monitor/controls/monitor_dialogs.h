// What the dialogs over the monitoring window share: the windows they block
// while open, and the repaint of the spectrum panes once they close.
#pragma once
#include "platform/gui/pt_loop.h"

// Windows blocked by the open settings dialog.
extern PtBlockedList_t* list_blocked;

// While the board does not acquire, the spectrum pane of every gate in use
// (and each unit's M-mode view when M-mode is shown) is drawn again; live,
// the next columns redraw them anyway.
void redrawPaneSpectre();

// Outside the preview, the next draw of every spectrum pane (and of both
// M-mode views when M-mode is shown) repaints it whole: a dialog or menu
// closed over them leaves their pixels stale.
void damageWindowDoppler();

// Opening of a dialog over the monitoring window: blocks it (cursor 0xE90A)
// into list_blocked, releasing what an earlier dialog left there.
void blockWindow();
// Every way out of such a dialog: destroys it, flag_window 0, the spectra
// repainted, the windows unblocked.
void closeMonitorDialog(PtWidget_t* dialog);
