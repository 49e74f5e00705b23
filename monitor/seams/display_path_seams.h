// What the spectrum draw path calls or reads of work not built yet: the
// event list and its display mode, the replay and dialog state, the M-mode
// pages and the audiogram window bar. Each has its final name and does
// nothing visible; the work that builds it removes it from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/display/draw_sink.h"

// One event of a monitoring (16 bytes as stored; the detail reference is
// held in memory only).
struct EventRecord {
  uint32_t type;    // 0 embolus classed as artefact, 1 embolus, 2 index alarm, 3 marker
  int32_t time;     // recording column of the event
  uint32_t number;  // sequence number, position in the list
  void* detail;     // EmboleEvent, IndexEvent or MarkerEvent
};

// Detail of an embolus (36 bytes).
struct EmboleEvent {
  uint8_t active;
  uint8_t side;  // 0 right (unit 0), otherwise left
  uint8_t zero[6];
  int32_t classLow;
  uint32_t peakDb;
  float energy;
  uint32_t peakColumn;     // ring column of the peak
  uint32_t openedAt;       // val_time_current when the candidate opened
  int32_t columnsFollowed;
  uint8_t embolus;
  uint8_t unused[3];
};
static_assert(sizeof(EmboleEvent) == 36);
static_assert(offsetof(EmboleEvent, openedAt) == 24 && offsetof(EmboleEvent, columnsFollowed) == 28);

extern EventRecord* tab_event[1000];
extern int nb_event;
extern int num_current_event;
extern int mode_record_event;  // 1: event files hold one pane width of columns

// Replay: 0 stopped, 1 playing, 2 paused.
extern int fftTimerStarted;
// 1 while a dialog holds the monitoring window: live drawing is suspended.
extern int flag_window;

// Captions of the event display mode.
void showModeEvent();
// M-mode pages of a unit.
int displayDataModeM(int c, int unit, display::DrawPoint origin);
void displayDataEventModeM(int c, int unit, display::DrawPoint origin);
// The audiogram window bar over a spectrum image.
void traceMarkerAudiogramme(display::DrawPoint origin);
