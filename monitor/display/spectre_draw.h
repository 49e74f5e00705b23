// What each spectrum pane shows: the live sweep, a frozen page of the
// ordered ring, an event's window and its marker.
#pragma once
#include "common/display/draw_sink.h"
#include "common/processing/colonne_spectre.h"
#include "monitor/display/page_math.h"
#include "platform/gui/pt_widget.h"

struct EventRecord;


// Draw function of the spectrum widgets (ptRawSpectre): the frozen page or
// event window when neither acquisition nor replay runs, else the next live
// column. A widget that belongs to no gate in use is left undrawn.
void rawDrawSpectre(PtWidget_t* widget, PhTile_t* damage);
// Draw function of the preview panes' spectrum widgets: they show nothing.
void rawDrawSpectrePrev(PtWidget_t* widget, PhTile_t* damage);
// One live column of the gate at the sweep position of its spectrum widget.
void drawSpectre(int c, int gate);
// What the spectrum widget draws while live: the gate's columns not drawn
// yet, up to num_col_aff_acq, each at its sweep place from `canvas`. Drawing
// held past one catch-up (a dialog, a menu, a stall) draws the whole sweep
// again as it stands.
void drawLiveColumnsInCanvas(int gate, display::DrawPoint canvas);
// Damages the spectrum widget of every gate in use (and the M-mode widgets
// when M-mode is shown) so the next flush draws column num_col_aff_acq.
void drawSpectreAcq();
// Damages the gate's spectrum widget.
void damageSpectreWidget(int gate);

// One live step of gate `gate` for column c, the pane's canvas at `canvas`:
// one pixel column per speedDopp columns at the sweep position, with its
// curves, and the beat markers of every column.
void drawSpectreInCanvas(int c, int gate, display::DrawPoint canvas);

// The frozen page of the gate's ordered ring from c (-1: the last page) with
// its resolution marks, curves, markers and audiogram bar; the first column used.
int displayData(int c, int gate, display::DrawPoint origin);
// The stored window of an event recorded without full spectra.
void displayDataEvent(EventRecord* event, int c, int gate, display::DrawPoint origin);
// Only the event marker, over a page of a recording with full spectra.
void displayMarkerEventFullSpectre(EventRecord* event, int gate, display::DrawPoint origin);
// The event arrow at the window's centre column k, pixel position p.
void traceMarkerEvent(ColonneSpectre* const* table, int length, int gate, int k, display::DrawPoint p);


// Marks that other views draw over every frozen page and event window, after
// the spectrum (the audiogram's window bar): each view registers its own once,
// so the page's draw names none of them. Registering one again changes nothing.
using PageOverlay = void (*)(display::DrawPoint origin);
void addPageOverlay(PageOverlay overlay);
