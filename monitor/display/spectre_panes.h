// The spectrum panes of the monitoring window, copied widget by widget from
// the layout's picture database into PtPaneAcq, one pane per gate in use,
// each widget going to its per-gate array (pane_widgets.h).
#pragma once
#include "platform/gui/pt_widget.h"

// Layout 3 (up to four panes, 2 x 2), layout 2 (two wide panes), layout 1
// (one large pane), for configuration 0..11, into `parent`. The previous
// panes of `parent` are destroyed first. The result is that of closing
// the picture database.
int setWidgetPres(int config, PtWidget_t* parent);
int setWidgetPres2(int config, PtWidget_t* parent);
int setWidgetPres1(int config, PtWidget_t* parent);

// The builder of `layout` (1, 2, else 3) into the window's PtPaneAcq.
void setWidgetPresentation(int config, int layout);

// One build from the picture database `dbase` with the widget plan of
// layout `mode_widget`; -1 when the database cannot be opened.
int buildSpectrePanes(int mode_widget, const char* dbase, int config, PtWidget_t* parent);
