// The parameter block of a recorded monitoring in its archive: counters,
// display positions, the trend curves and the emboli trend (one value a
// second), emboli counts and the event list with each event's detail.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/records/event_record.h"

constexpr int kMaxTrendSeconds = 21600;   // 6 hours
constexpr int kMaxArchiveEvents = 1000;
constexpr int kArchiveRingColumns = 12000;
constexpr int kMaxBufferFiles = 720;      // 6 hours of 30-second files
// The most emboli a recording can count: one a column on each of its six
// counting channels (three gates, two sides) over the 200 columns a second
// of the longest recording. The event list stops at kMaxArchiveEvents, but
// a detection run again off line goes on counting past it.
constexpr int kMaxArchiveEmboli = kMaxTrendSeconds * 200 * 6;

// One event as stored: the list record and the bytes of its detail
// (eventDetailSize(type) of them; none for an unknown type).
struct ArchiveEvent {
  uint32_t type = 0;
  int32_t time = 0;
  uint32_t number = 0;
  uint8_t detail[36] = {};
};

struct ParamMonitoring {
  int32_t nb_col_env = 0;
  int32_t val_time_current = 0;
  int32_t current_time = 0;
  int32_t trend_flag = 0;
  int32_t trend_speed = 1;
  int32_t bufferFill = 0;
  int32_t num_last_colonne = 0;
  int32_t num_col_aff = 0;
  std::vector<float> tab_trend[4];   // trend_time values each (the stored T)
  int32_t nb_tot_embole = 0;
  int32_t nb_embole_R = 0;
  int32_t nb_embole_L = 0;
  int32_t tab_nb_embole_R[8] = {};
  int32_t tab_nb_embole_L[8] = {};
  int32_t nb_embole_max = 20;
  std::vector<uint32_t> tab_embole;  // trend_time values
  int32_t flag_event = 0;
  int32_t num_current_event = 0;
  std::vector<ArchiveEvent> events;  // nb_event
  int32_t nb_buffer_file = 0;
  int32_t flag_restore = 0;
  int32_t mode_record_event = 0;

  int32_t trend_time() const { return static_cast<int32_t>(tab_embole.size()); }
};

// 0, or -1 when a write failed or the curves do not all hold trend_time
// values.
int saveParamMonitoringInFile(FILE* file, const ParamMonitoring& p);
// 0, or -1 with a message when the block is cut short or a count or
// position is out of range (trend seconds, events, buffer files, ring
// positions, trend step). mode_record_event of 2 or more becomes 0.
int loadParamMonitoringFromFile(FILE* file, ParamMonitoring* p, long end = -1);
