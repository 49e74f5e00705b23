// The upper spectrum pane of the Doppler window: the live column at the
// sweep position while acquiring, a frozen page otherwise, and the paging
// of a frozen ring with the indices over the page.
#pragma once
#include "platform/gui/pt_widget.h"

// x of the next live column in the pane (0 .. 800).
extern int pos_col_aff;
// 0 until the pane's background is painted after a (re)start.
extern int damage_spectre_ok;

constexpr int kPaneWidth = 800;

// First column of the page that starts at c: -1 or past the last full page
// gives that page, held within the valid ring (the short ring at speed 8
// holds less than a page).
int getNumColBeginPage(int c);
int getNumColEndPage(int first);

void rawDrawTop(PtWidget_t* widget, PhTile_t* damage);
// One live column c into the pane.
void drawSpectre(int c);
// A frozen page from c (or the last page for -1).
int displayData(int c);
// Indices over the page from c (or the last page), shown; the pane redrawn.
// The first column used.
int affSpectre(int c);
void scrollLeft(int n);
void scrollRight(int n);
void scrollHome();
void scrollEnd();
// The window goes: no pane drawing stays pending, the next one repaints
// whole (M-mode too when it is shown).
int on_destroyWindow(PtWidget_t* widget, void* data, PtCallbackInfo_t* info);
// 0 until the M-mode pane's background is painted.
extern int damage_modeM_ok;
// The next live draw of the spectrum (and of the M-mode image) repaints its
// background first.
void damageWindowDoppler();
// The panes drawn again as they stand, after a menu or a dialog: their image
// is kept and a live sweep goes on from where it stood.
void repaintDopplerPanes();
// Binds the panes' draw functions and the window's end (window set-up).
void initSpectrePane();
