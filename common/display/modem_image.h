// M-mode images of the two Doppler units: the transfer table, the column
// pipeline (depth interpolation, vertical and horizontal smoothing, signed
// transfer, level), the live 2-pixel column and the frozen page. Palette
// index 127 is the zero level; the two flow directions lie on either side.
// Shared by tcdmonitor and tcddiag; the draw functions of their widgets
// pick the column source and call these.
#pragma once
#include <cstdint>

#include "common/acquisition/column_types.h"
#include "common/display/draw_sink.h"

constexpr int kModeMSteps = 32;       // depth steps of an M-mode column
constexpr int kModeMMaxValues = 512;  // 32 steps x 16 interpolated points
constexpr int kModeMRows = 256;       // rows of an M-mode image
constexpr int kModeMMaxOffset = 224;  // lowest start row of the 128-row run

// Magnitude 0..127 to palette distance from the zero level.
extern uint8_t tableaffineModeM[128];
// The column under processing.
extern float tab_calculModeM[kModeMMaxValues];
// Per unit the previous smoothed column (horizontal smoothing memory).
extern float buff_h_smooth[2][kModeMMaxValues];
// Per unit one image of width x 256 palette bytes, row after row.
extern uint8_t* imgBuffDrawModeM[2];
// 1: expanded view, 16 points per depth step and no depth offset; else 8.
extern int flag_visu_modeM;

// Transfer table limits: top = (32 - gain) x 108 / 32 + 20 (at most 127);
// bottom = top x percent / 100 within [0, top].
int getSeuilAffineModeMMax(int gain);
int getSeuilAffineModeMMin(int top, int percent);
// Builds the table from gain and threshold; it stays as it was when the
// threshold leaves no ramp.
void setParamAffineModeM(int gain, int percent);
// The same ramp between two values given directly; nothing when max <= min.
void buildTableAffineModeM(int min, int max);

// First image row of the 128-row run of a normal view: 0 when expanded or
// above the probe's shallowest step m, else (d - m) x 4, at most 224.
int getOffsetModeM(int expanded, int depth, int minDepth);
// Points per depth step: 16 expanded, else 8.
inline int modeMPointsPerStep(int expanded) { return expanded ? 16 : 8; }

// The pipeline steps, on n = 32 k floats.
void interpolationBuffmodeM(const int8_t* samples, float* out, int unused, int k);
void verticalSmoothingModeM(float* v, int n);
void verticalSmoothingModeMBack(float* v, int n);
void horizontalSmoothingModeM(float* v, int n, int unit);
void correctionAffineModeM(float* v, int n);
uint8_t setOffsetModeM(float v);
// Floats to palette bytes.
void resizeBuffAffModeM(const float* v, uint8_t* out, int n);
// The whole pipeline for one column's 32 samples into `out` (32 k bytes).
void processColumnModeM(const uint8_t* samples, int k, int unit, uint8_t* out);
// Pixel column x of an image `w` bytes a row: the processed bytes, every
// second one, at rows o .. o + 127 (all 256 rows expanded), zero elsewhere.
void resizeBuffAffModeMImg(const uint8_t* values, uint8_t* image, int w, int x, int o, int expanded);
// Clears the 256 rows of pixel column x.
void fillBuffAffModeMImgNull(uint8_t* image, int w, int x);

// The last live column image (2 bytes a row, 512 rows).
extern uint8_t colonne_modeM_live[2 * 512];

// The images below are computed on the 256 rows of the depth scale; a pane
// whose scale has fewer rows passes that number as `shownRows`, and each
// image row is drawn at its place on that scale.

// Live column: the cleared 2 x 512 image, with the processed values from row
// o when the column holds data (dataFlag 1), drawn at pos. Nothing unless
// enable is 1.
void traceSpectreModeM(const uint8_t* column, display::DrawPoint pos, int dataFlag, int o, int unit, int enable,
                       int shownRows = kModeMRows);

// A page into the unit's image: one pixel column per n table columns from
// `first`, w pixels at most, for a probe whose shallowest step is m.
template <class ColumnPtr>
void traceSpectreModeMImg(ColumnPtr const* table, display::DrawPoint pos, int n, int length, int unit, int enable,
                          int first, int w, int m, int shownRows = kModeMRows);

// The two unit images, `width` pixel columns each; the program cannot draw
// M-mode without them, so a failure ends it.
void createBuffImageDrawModeM(int width);
void destroyBuffImageDrawModeM();
int buffImageDrawModeMWidth();

// The bytes of an M-mode column from either program's table.
inline const uint8_t* modeMBytes(const ColonneModeM* c) { return c ? c->data : nullptr; }
inline const uint8_t* modeMBytes(const uint8_t* c) { return c; }
