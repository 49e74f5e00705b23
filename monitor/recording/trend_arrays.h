// The trend arrays: one value a second of each of the four trend slots and
// the cumulated emboli count over up to 6 hours, filled by the interrupt
// thread; their scaling for the trend widgets, the time labels, and the
// displayed position through the recording (ordered ring or half-ring pair).
#pragma once
#include <cstdint>

#include "common/records/trend_index.h"
#include "platform/gui/pt_widget.h"

constexpr int kTrendSeconds = 21600;

extern float tab_trend[4][kTrendSeconds];
extern uint32_t tab_embole[kTrendSeconds];
extern int trend_speed;  // seconds a point of the main trends

// Interrupt thread, every 200 columns, before trend_time grows.
void fillTrendArray();
// The slots were set anew (`before` -> `after`): a slot in use that now
// follows another value (index, gate, entry, input or flow direction) loses
// the seconds stored for the earlier one, which would be drawn, exported and
// saved as the new one's. A slot that keeps its value keeps its seconds.
void clearTrendsOfChangedSlots(const TrendIndex (&before)[kNbTrendSlots], const TrendIndex (&after)[kNbTrendSlots]);
// Live value of one index, 0 when not valid.
float getIndiceTrend(int spectrum, int entry, int direction);
// A slot's value scaled to 0 .. 255 by its display scale.
double normalizeTrendIndex(int slot, double value);
// The time text of a label ("01:02:05", "02:05", "12,5s", "12s").
void setTimeHMS(PtWidget_t* label, double seconds);
// The same text, for the labels and tests.
void formatTimeHMS(char* out, int size, double seconds);
// The zoom trends' time scale at a column.
void affSpeedTrend(long column);
// A new recording's bookkeeping: trends, counters, positions, events and
// the half-ring file count start again; then the reset followers are told.
void initParamTrend();
// Empties every trend widget; trend_speed = 1.
void clearAllTrend();
// Emboli zoom trend from second s (60 points).
void scrollTrendEmboleZoom(int seconds);
// Fills `out` with the 60 points the emboli zoom shows from second s; false
// when there is nothing to show.
bool emboleZoomPoints(int seconds, short out[60]);

// Keeps val_time_current where a whole page of the current sweep speed fits
// between the recording's start and its end.
void clampDisplayedPosition();
// Moves the display to val_time_current: the ordered ring, or the half-ring
// pair that holds it; then the scroll followers are told.
void scrollTrend();

// The views that show the displayed position (trend zone, audiogram,
// spectrum panes) and the counts kept per recording (emboli histogram) sit
// above this folder: they register once and are told, in the order they
// registered, after each scrollTrend() and initParamTrend(). Registering one
// again changes nothing.
using TrendFollower = void (*)();
void addTrendScrollFollower(TrendFollower follower);
void addTrendResetFollower(TrendFollower follower);

int getLimitValTimeMin();
int getLimitValTimeMax();
int getValTimeInitBuffOrder();
int getNumColAff(long column);
// The recording's own time, in columns, of a displayed column: a stopped
// recording shorter than the ring lies at the end of the ordered ring, from
// num_last_colonne on, so its columns run ahead of its time.
long recordingColumn(long column);
// The displayed column of a time of the recording, in columns.
long displayColumn(long recordingTime);
