// The trend curves drawn from the trend arrays: one point a second while
// acquiring, and the whole-recording curves rebuilt at the present speed.
#pragma once

// One point of slot k's zoom curve (and of its main curve once every
// trend_speed seconds); column c is the column just after the second.
void drawTrendIndex(int slot, int column);
void drawTrendEmbole(int column);
// The four main index curves from the trend arrays, trend_speed seconds a point.
void redrawTrendIndex();
void redrawTrendEmbole();
// The scaled points of slot k's main curve: trend_time / trend_speed of them.
int mainTrendPoints(int slot, short* out, int capacity);
