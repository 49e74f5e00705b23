#include "common/archive/param_monitoring.h"

#include "common/archive/record_io.h"

namespace {

bool countHeld(int64_t n) { return n >= 0 && n <= kMaxArchiveEmboli; }

// Every count a recording can hold; larger ones are damage (and would
// overflow the histogram's scale).
bool emboliCountsHeld(const ParamMonitoring& p) {
  bool held = countHeld(p.nb_tot_embole) && countHeld(p.nb_embole_R) && countHeld(p.nb_embole_L);
  for (int i = 0; i < 8; ++i) held = held && countHeld(p.tab_nb_embole_R[i]) && countHeld(p.tab_nb_embole_L[i]);
  for (uint32_t n : p.tab_embole) held = held && countHeld(n);
  return held;
}

}  // namespace

int saveParamMonitoringInFile(FILE* file, const ParamMonitoring& p) {
  const size_t T = p.tab_embole.size();
  for (const auto& curve : p.tab_trend)
    if (curve.size() != T || T > size_t(kMaxTrendSeconds)) {
      fprintf(stderr, "trend curves of %zu and %zu seconds\n", curve.size(), T);
      return -1;
    }
  if (p.events.size() > size_t(kMaxArchiveEvents)) return -1;
  RecordWriter w(file);
  const int32_t head[9] = {p.nb_col_env,   p.val_time_current, int32_t(T),         p.current_time,
                           p.trend_flag,   p.trend_speed,      p.bufferFill,       p.num_last_colonne,
                           p.num_col_aff};
  w.bytes(head, sizeof head, "Error save param monitoring");
  for (const auto& curve : p.tab_trend) w.bytes(curve.data(), T * sizeof(float), "Error save tab_trend");
  w.i32(p.nb_tot_embole, "Error save nb_tot_embole");
  w.i32(p.nb_embole_R, "Error save nb_embole_R");
  w.i32(p.nb_embole_L, "Error save nb_embole_L");
  for (int i = 0; i < 8; ++i) {
    w.i32(p.tab_nb_embole_R[i], "Error save tab_nb_embole");
    w.i32(p.tab_nb_embole_L[i], "Error save tab_nb_embole");
  }
  w.i32(p.nb_embole_max, "Error save nb_embole_max");
  w.bytes(p.tab_embole.data(), T * sizeof(uint32_t), "Error save tab_embole");
  w.i32(p.flag_event, "Error save flag_event");
  w.i32(int32_t(p.events.size()), "Error save nb_event");
  w.i32(p.num_current_event, "Error save num_current_event");
  for (const ArchiveEvent& e : p.events) {
    EventRecord rec{e.type, e.time, e.number, nullptr};
    uint8_t head16[kEventRecordSize];
    encodeEventRecord(rec, head16);
    w.bytes(head16, sizeof head16, "Error save event");
    w.bytes(e.detail, eventDetailSize(e.type), "Error save event detail");
  }
  w.i32(p.nb_buffer_file, "Error save nb_buffer_file");
  w.i32(p.flag_restore, "Error save flag_restore");
  w.i32(p.mode_record_event, "Error save mode_record_event");
  w.zeros(16, "Error save reserved");
  return w.ok() ? 0 : -1;
}

int loadParamMonitoringFromFile(FILE* file, ParamMonitoring* p, long end) {
  RecordReader r(file, end);
  int32_t head[9];
  if (!r.bytes(head, sizeof head, "Error read param monitoring")) return -1;
  const int32_t T = head[2];
  p->nb_col_env = head[0];
  p->val_time_current = head[1];
  p->current_time = head[3];
  p->trend_flag = head[4];
  p->trend_speed = head[5];
  p->bufferFill = head[6];
  p->num_last_colonne = head[7];
  p->num_col_aff = head[8];
  if (T < 0 || T > kMaxTrendSeconds) return r.refuse("archive: trend length out of range"), -1;
  if (p->trend_speed < 1) return r.refuse("archive: trend step below 1"), -1;
  if (p->num_last_colonne < 0 || p->num_last_colonne >= kArchiveRingColumns || p->num_col_aff < 0 ||
      p->num_col_aff > kArchiveRingColumns)
    return r.refuse("archive: ring position out of range"), -1;
  // The curves and the emboli trend must be in the file before they are allocated.
  if (r.remaining() < 20L * T) return r.refuse("archive: trend curves cut short"), -1;
  for (auto& curve : p->tab_trend) {
    curve.resize(size_t(T));
    r.bytes(curve.data(), size_t(T) * sizeof(float), "Error read tab_trend");
  }
  r.i32(&p->nb_tot_embole, "Error read nb_tot_embole");
  r.i32(&p->nb_embole_R, "Error read nb_embole_R");
  r.i32(&p->nb_embole_L, "Error read nb_embole_L");
  for (int i = 0; i < 8; ++i) {
    r.i32(&p->tab_nb_embole_R[i], "Error read tab_nb_embole");
    r.i32(&p->tab_nb_embole_L[i], "Error read tab_nb_embole");
  }
  r.i32(&p->nb_embole_max, "Error read nb_embole_max");
  p->tab_embole.resize(size_t(T));
  r.bytes(p->tab_embole.data(), size_t(T) * sizeof(uint32_t), "Error read tab_embole");
  int32_t nb_event = 0;
  r.i32(&p->flag_event, "Error read flag_event");
  r.i32(&nb_event, "Error read nb_event");
  r.i32(&p->num_current_event, "Error read num_current_event");
  if (!r.ok()) return -1;
  if (!emboliCountsHeld(*p)) return r.refuse("archive: emboli count out of range"), -1;
  if (nb_event < 0 || nb_event > kMaxArchiveEvents) return r.refuse("archive: event count out of range"), -1;
  if (r.remaining() < 16L * nb_event) return r.refuse("archive: event list cut short"), -1;
  p->events.assign(size_t(nb_event), ArchiveEvent{});
  for (ArchiveEvent& e : p->events) {
    uint8_t head16[kEventRecordSize];
    EventRecord rec{};
    if (!r.bytes(head16, sizeof head16, "Error read event")) break;
    decodeEventRecord(head16, sizeof head16, rec);
    e.type = rec.type;
    e.time = rec.time;
    e.number = rec.number;
    r.bytes(e.detail, eventDetailSize(e.type), "Error read event detail");
  }
  r.i32(&p->nb_buffer_file, "Error read nb_buffer_file");
  r.i32(&p->flag_restore, "Error read flag_restore");
  r.i32(&p->mode_record_event, "Error read mode_record_event");
  r.skip(16, "Error read reserved");
  if (!r.ok()) return -1;
  if (p->nb_buffer_file < 0 || p->nb_buffer_file > kMaxBufferFiles)
    return r.refuse("archive: buffer file count out of range"), -1;
  if (uint32_t(p->mode_record_event) >= 2) p->mode_record_event = 0;
  return 0;
}
