// What the dialogs over the monitoring window share: the repaint of the
// spectrum panes once they close (their block is dialogBlock(), in
// monitor/state/window_block.h).
#pragma once
#include "platform/gui/pt_loop.h"

// While the board does not acquire, the spectrum pane of every gate in use
// (and each unit's M-mode view when M-mode is shown) is drawn again; live,
// the next columns redraw them anyway.
void redrawPaneSpectre();

// Outside the preview, every spectrum pane (and both M-mode views when
// M-mode is shown) is shown again once a dialog or menu closed over it: with
// the image it held, the live sweep going on where it stood.
void damageWindowDoppler();

// Every way out of such a dialog: destroys it, flag_window 0, the spectra
// repainted, dialogBlock() ended.
void closeMonitorDialog(PtWidget_t* dialog);
