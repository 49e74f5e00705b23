// The arithmetic of the raw-audio view: sample counts rounded to the
// display's steps, admissible window lengths, the reduction to the 600
// display points, and the time labels.
#pragma once
#include <cstdint>
#include <string>

constexpr int kAudioPoints = 600;       // display points of a curve
constexpr int kAudioMinColumns = 2;
constexpr int kAudioMaxColumns = 200;

// The stored count of a column rounded to the display's steps (20 .. 100),
// 0 when there are 9 or fewer (with its console line) or 125 or more.
int roundedSampleCount(int count);
// n columns of s samples fill the display by a whole factor.
bool admissibleColumns(int n, int s);
// Largest admissible count from `from` down to `to` (to <= from), or 0.
int admissibleDown(int from, int to, int s);
// Smallest admissible count from `from` up to `to`, or 0.
int admissibleUp(int from, int to, int s);
// N values into at most 600 points (out cleared first); the points made.
int reduceToDisplay(const int16_t* values, int N, int16_t* out);
// Centre time of the window (t = column x 5 ms) and its duration (n columns).
std::string audioTimeText(long t);
std::string audioDeltaText(int n);
