// The per-direction working state of the beat-to-beat analysis and its
// per-column accumulators.
#pragma once
#include <cstdint>

// One direction of one gate (`Result_M1`, `ResultN_M1`). Each pass builds a
// new one from the column and the previous one. The per-beat sums are 32-bit
// (in memory only): a slow beat of 300 columns at 130 bins passes 16 bits.
struct TraitementResult {
  uint16_t fwdHeight, fwdMean, revHeight, revMean;
  int32_t sumMeans;
  int32_t sumHeights;
  int16_t minHeight;
  uint16_t sysDist, endDist;
  uint16_t prevSysDist, prevEndDist;
  uint16_t counter;  // columns since the last counted beat
  uint16_t period;   // systole to systole of the last counted beat
  float trigger;
  uint8_t direction;  // 0 own direction dominant, 1 the other
  uint16_t flowArea, riseArea;
  int16_t riseTime, sysToFlowEnd, flowTime;
  uint16_t firstBeat;
  uint16_t emboliF, emboliR;
  // Columns without an envelope on either side: the run going on, the
  // longest since the last counted beat (a run going on counts whole), the
  // flow's own longest (a flow without diastole) as its last sound beat
  // showed it, and the counted beats in a row that held a longer one.
  uint16_t silentRun;
  uint16_t longestSilence;
  uint16_t usualSilence;
  uint16_t silentBeats;
  // The heights the running minimum took in at the last columns, newest
  // first: it judges the column kMinimumSpan / 2 back, amid its neighbours.
  int32_t recentHeights[6];
  // The resolution the heights were measured at (once a column was taken)
  // and the columns since it last changed.
  bool resolutionSeen;
  int16_t resolutionCode;
  uint16_t resolutionAge;
};

// A cycle's minimum and its end-diastolic height pass over a column or two
// that the envelope lost to jitter on a weak flow (its bins dipped below the
// threshold). A column counts at its own height where the two columns on
// each side lead down to it (a real low point such as the foot of an
// upstroke stays exact); one that drops below those lines counts as the
// median of the kMinimumSpan columns around it. Single columns set both:
// through a poor window Vd read up to 17 % low, RI and PI up to 13 % and
// 14 % high.
inline constexpr int kMinimumSpan = 7;

// Which of kMinimumSpan neighbouring heights (w[k] k columns back, the
// column judged in the middle) stands for the column judged: its own when it
// lies in line with the two columns on each side, else the median (of equal
// heights the first in the order given).
int representativeHeight(const int (&w)[kMinimumSpan]);

// The direction rule applied to one pass: own power against the other's.
void calculSigne(TraitementResult& now, const TraitementResult& prev, int ownPower, int otherPower);

// Per-beat accumulators: running minimum (a column or two off the envelope
// passed over) and sums of the envelope.
void calculEnvMax(TraitementResult& now, const TraitementResult& prev, int height, int mean);
// Directional form: when the other direction dominates it counts negative.
void calculEnvDir(TraitementResult& now, const TraitementResult& prev, int height, int mean,
                  int otherHeight, int otherMean);
