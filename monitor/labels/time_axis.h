// The time axis under each spectrum pane: labels spread evenly over the
// spectrum's width, each reading the time of the column drawn under it at
// the current sweep speed (speedDopp columns of 5 ms per pixel column).
#pragma once

// Seconds of the first pixel column of the page shown: the recording's
// time while recording, else the ring column (frozen: from the ring's
// first valid column).
double timeAxisStart();
// Seconds at `pixel` columns from the start of the page.
double timeAxisAt(double start, double pixel, int speed);
// Pixel column of label `label` of `labels` over a spectrum `width` wide.
double timeAxisLabelPixel(int label, int labels, int width);
// Text of an axis label: as every time text ("58,5s", "01:06", "01:02:05"),
// with the tenths past a minute too ("01:06,5").
void formatAxisTime(char* out, int size, double seconds);
// Every gate in use: its axis labels from timeAxisStart().
void affSpeed();
