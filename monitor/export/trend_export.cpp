/*
 * Rebuilds the global trend, then writes its four curves as tab-separated text: a title, a row of
 * names and one row per second. The rebuild comes first because the rows are read straight from
 * the trend arrays.
 */
#include "monitor/export/trend_export.h"

#include "common/export/export_text_file.h"
#include "monitor/export/recording_walk.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/trends/trend_rebuild.h"
#include "monitor/state/trend_slots.h"
#include "platform/gui/photon.h"

int exportDataTrend(const char* path) {
  redrawTrendGlobalSpectrumFrozen(ApWidget("presentation"));
  restoreShownPair();
  ExportTextFile out(path);
  if (!out.open()) return -1;
  out.put("%s\n", "Valeurs indices monitores sur zone tendance globale:");
  out.put("%s\t", "trend_time(s)");
  for (int slot = 0; slot < 4; ++slot) {
    const char* name = TrendIndexList[slot].name;
    // The precision stops at the array's size, so a name that fills it without a final zero is not
    // read past its end.
    out.put("%.*s\t", int(sizeof TrendIndexList[slot].name), name);
  }
  out.put("%s\n", "");
  long seconds = trend_time.load();
  if (seconds > kTrendSeconds) seconds = kTrendSeconds;
  for (int t = 0; t < seconds; ++t) {
    out.put("%d\t", t);
    for (int slot = 0; slot < 4; ++slot) out.put("%1.2f\t", tab_trend[slot][t]);
    out.put("\t\n");
  }
  return out.finish();
}
