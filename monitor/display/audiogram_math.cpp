/*
 * Fits a window of samples onto the 600 display points and words its time labels. A column's raw
 * count is first rounded to a step s, the searches look for a column count n whose n x s values
 * suit the display, and the reduction turns such a run into points. No state is kept between
 * calls; 0 from the rounding or a search means no usable value.
 */
#include "monitor/display/audiogram_math.h"

#include <cstdio>
#include <cstring>

int roundedSampleCount(int c) {
  if (c <= 9) {
    std::printf("Erreur NbSampleBuff too small!!\n");
    return 0;
  }
  static const struct { int upTo, s; } steps[] = {{24, 20}, {29, 25}, {34, 30}, {44, 40}, {54, 50},
                                                  {64, 60}, {84, 80}, {124, 100}};
  for (const auto& step : steps)
    if (c <= step.upTo) return step.s;
  return 0;
}

bool admissibleColumns(int n, int s) {
  const int N = n * s;
  // N > 0 also keeps the second modulo from dividing by zero when s is 0. 6 x 20 = 120 goes five
  // times into 600 and passes; 7 x 20 = 140 fits neither way.
  return N > 0 && (N % kAudioPoints == 0 || kAudioPoints % N == 0);
}

int admissibleDown(int from, int to, int s) {
  for (int n = from; n >= to; --n)
    if (admissibleColumns(n, s)) return n;
  return 0;
}

int admissibleUp(int from, int to, int s) {
  for (int n = from; n <= to; ++n)
    if (admissibleColumns(n, s)) return n;
  return 0;
}

int reduceToDisplay(const int16_t* values, int N, int16_t* out) {
  std::memset(out, 0, sizeof(int16_t) * kAudioPoints);
  if (N <= kAudioPoints) {
    std::memcpy(out, values, sizeof(int16_t) * size_t(N > 0 ? N : 0));
    return N > 0 ? N : 0;
  }
  int k = N / kAudioPoints;
  // The mean below divides by k - 1, so k = 1 is not possible; 900 values become 450 pairs.
  if (k == 1) k = 2;
  int j = 0;
  for (int g = 0; g + k <= N; g += k) {
    long sum = 0;
    for (int i = 0; i < k - 1; ++i) sum += values[g + i];  // the k-th value of each group is skipped
    out[j++] = int16_t(sum / (k - 1));
    // There can be more groups than points: 1900 values give k = 3 and 633 groups, while out holds
    // 600.
    if (j == kAudioPoints) {
      std::printf("j > RAW_W_AUDIO !!!! \n");
      break;
    }
  }
  return j;
}

std::string audioTimeText(long t) {
  char text[48];
  if (t < 0) {
    std::printf("time_ms < 0!!!\n");
    return "0s";
  }
  const long s = t / 1000, h = s / 3600, m = (s - 3600 * h) / 60, sec = s - 3600 * h - 60 * m;
  const long ms = t - 3600000 * h - 60000 * m - 1000 * sec;
  if (h != 0)
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%02ld", h, m, sec, ms);
  else if (m != 0)
    std::snprintf(text, sizeof text, "%02ld:%02ld.%02ld", m, sec, ms);
  else if (t - 1000 * sec != 0)
    std::snprintf(text, sizeof text, "%ld.%ld", sec, (t - 1000 * sec) / 100);
  else
    std::snprintf(text, sizeof text, "%lds", sec);
  return text;
}

std::string audioDeltaText(int n) {
  const int d = n * 5;
  char text[48];
  if (d < 1000)
    std::snprintf(text, sizeof text, "\u2206 = %dms", d);
  else
    std::snprintf(text, sizeof text, "\u2206 = %d.%ds", d / 1000, d % 1000);
  return text;
}
