/*
 * Turns M-mode columns of 32 signed samples into palette bytes and draws them, as one live column
 * or as a page in a per-unit image. Both paths go through processColumnModeM, which interpolates,
 * smooths along the depth, blends with the unit's previous column, applies the transfer table and
 * shifts the result to a level. The smoothing memory, the table and the work buffers are globals,
 * so the result depends on the order of a unit's columns, and calls must not overlap. A page needs
 * createBuffImageDrawModeM first; the live column does not.
 */
#include "common/display/modem_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/display/row_fit.h"
#include "common/display/spectre_image.h"

uint8_t tableaffineModeM[128];
float tab_calculModeM[kModeMMaxValues];
float buff_h_smooth[2][kModeMMaxValues];
uint8_t* imgBuffDrawModeM[2];
int flag_visu_modeM = 0;
uint8_t colonne_modeM_live[2 * 512];

namespace {

int image_width = 0;
uint8_t processed[kModeMMaxValues];

// Needs bottom < top, which both callers check, as `span` is a divisor. For 21 and 107 the span is
// 86 and `base` is 31: entry 64 becomes 94.5 - 31, cut to 63.
void fillRampModeM(int bottom, int top) {
  const double span = top - bottom;
  const int base = int(bottom * 127 / span);
  for (int i = 0; i < bottom && i < 128; ++i) tableaffineModeM[i] = 0;
  for (int i = std::max(bottom, 0); i < top && i < 128; ++i) tableaffineModeM[i] = uint8_t(int(i * 127 / span - base));
  for (int i = std::max(top, 0); i < 128; ++i) tableaffineModeM[i] = 127;
}

}  // namespace

// Whole-number arithmetic: gain 6 gives 26 x 108 / 32 = 87, plus 20 makes 107.
int getSeuilAffineModeMMax(int gain) { return std::min((32 - gain) * 108 / 32 + 20, 127); }

int getSeuilAffineModeMMin(int top, int percent) { return std::clamp(top * percent / 100, 0, std::max(top, 0)); }

void setParamAffineModeM(int gain, int percent) {
  const int top = getSeuilAffineModeMMax(gain);
  const int bottom = std::max(0, top * percent / 100);
  if (bottom < top) {
    std::printf("seuil_affine_min = %d, seuil_affine_max = %d\n", bottom, top);
    fillRampModeM(bottom, top);
  } else {
    std::printf("seuil_affine_min = %d, seuil_affine_max = %d\n", top, top);
  }
}

void buildTableAffineModeM(int min, int max) {
  if (max > min) fillRampModeM(min, max);
}

int getOffsetModeM(int expanded, int depth, int minDepth) {
  if (expanded || depth < minDepth) return 0;
  // Four rows a depth step fit the normal view, where 8 points a step with every second one shown
  // make 4 rows. Depth 15 with minimum 10 starts at row 20.
  return std::min(kModeMMaxOffset, (depth - minDepth) * 4);
}

void interpolationBuffmodeM(const int8_t* samples, float* out, int /*unused*/, int k) {
  for (int s = 0; s < kModeMSteps; ++s) {
    // The last step has no deeper sample: it repeats the slope before it.
    const int a = std::min(s, kModeMSteps - 2);
    // With k = 8, samples 10 and 18 give a slope of 1 and the points 10 to 17; 18 itself opens the
    // next step.
    const float slope = float(samples[a + 1] - samples[a]) / float(k);
    for (int j = 0; j < k; ++j) out[s * k + j] = float(samples[a]) + float(j) * slope;
  }
}

void verticalSmoothingModeM(float* v, int n) {
  // Works in place, so v[i - 1] is already smoothed and a value carries on down the column: 10, 0,
  // 0, 0 becomes 10, 8, 6.4, 5.12.
  for (int i = 1; i < n; ++i) v[i] = 0.8f * v[i - 1] + 0.2f * v[i];
}

void verticalSmoothingModeMBack(float* v, int n) {
  // Runs from the deep end upward, against the downward drag of the first pass; v[n - 1] and v[0]
  // stay as they are.
  for (int i = n - 2; i >= 1; --i) v[i] = 0.8f * v[i + 1] + 0.2f * v[i];
}

void horizontalSmoothingModeM(float* v, int n, int unit) {
  float* h = buff_h_smooth[unit & 1];
  for (int i = 0; i < n; ++i) {
    v[i] = 0.6f * v[i] + 0.4f * h[i];
    // The blended value is what gets stored, so an older column fades by a factor of 0.4 at each
    // step rather than vanishing after one.
    h[i] = v[i];
  }
}

void correctionAffineModeM(float* v, int n) {
  for (int i = 0; i < n; ++i) {
    const bool positive = v[i] > 0;
    // Cuts the fraction, then holds at the last table entry: 50.7 reads entry 50 and 300 reads
    // entry 127.
    const int index = std::min(int(positive ? v[i] : -v[i]), 127);
    v[i] = positive ? tableaffineModeM[index] : -float(tableaffineModeM[index]);
  }
}

uint8_t setOffsetModeM(float v) {
  const float level = 127 + v;
  // Levels start at 1, so a processed value never equals the 0 of cleared rows.
  if (level <= 0) return 1;
  if (level >= 255) return 255;
  return uint8_t(level);
}

void resizeBuffAffModeM(const float* v, uint8_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = setOffsetModeM(v[i]);
}

void processColumnModeM(const uint8_t* samples, int k, int unit, uint8_t* out) {
  const int n = kModeMSteps * k;
  interpolationBuffmodeM(reinterpret_cast<const int8_t*>(samples), tab_calculModeM, n, k);
  verticalSmoothingModeM(tab_calculModeM, n);
  verticalSmoothingModeMBack(tab_calculModeM, n);
  // Comes before the transfer table, so the unit's memory holds untransferred values and a new
  // table applies fully from the next column.
  horizontalSmoothingModeM(tab_calculModeM, n, unit);
  correctionAffineModeM(tab_calculModeM, n);
  resizeBuffAffModeM(tab_calculModeM, out, n);
}

void resizeBuffAffModeMImg(const uint8_t* values, uint8_t* image, int w, int x, int o, int expanded) {
  uint8_t* p = image + x;
  // A run from row 224 is cut at the image's end after 32 rows. Rows outside the run are written
  // as 0, so the pixel column needs no clearing beforehand.
  const int first = expanded ? 0 : o, end = expanded ? kModeMRows : std::min(o + 128, kModeMRows);
  for (int r = 0; r < kModeMRows; ++r, p += w)
    *p = r >= first && r < end ? values[2 * (r - first)] : 0;
}

void fillBuffAffModeMImgNull(uint8_t* image, int w, int x) {
  uint8_t* p = image + x;
  for (int r = 0; r < kModeMRows; ++r, p += w) *p = 0;
}

void traceSpectreModeM(const uint8_t* column, display::DrawPoint pos, int dataFlag, int o, int unit, int enable,
                       int shownRows) {
  if (enable != 1) return;
  std::memset(colonne_modeM_live, 0, sizeof colonne_modeM_live);
  if (dataFlag == 1 && column != nullptr) {
    const int k = modeMPointsPerStep(flag_visu_modeM);
    // Row `o` is byte 2 o, rounded down to a whole depth step and held so that all 32 k bytes fit:
    // o = 40 with k = 8 gives 80, and the highest start is 768, or 512 with k = 16.
    const int start = std::clamp((2 * o) / k * k, 0, int(sizeof colonne_modeM_live) - kModeMSteps * k);
    processColumnModeM(column, k, unit, colonne_modeM_live + start);
  }
  constexpr int kLiveRows = int(sizeof colonne_modeM_live) / 2;
  display::drawPaletteImageOnRows(display::drawSink(), colonne_modeM_live, pos.x, pos.y, 2, kLiveRows, 2,
                                  kLiveRows * shownRows / kModeMRows);
}

template <class ColumnPtr>
void traceSpectreModeMImg(ColumnPtr const* table, display::DrawPoint pos, int n, int length, int unit, int enable,
                          int first, int w, int m, int shownRows) {
  if (enable != 1 || unit < 0 || unit > 1 || imgBuffDrawModeM[unit] == nullptr) return;
  n = std::max(n, 1);
  // From here on `w` is also the row stride, so the image is packed at the drawn width, not at the
  // width it was created with.
  w = std::min(w, image_width);
  uint8_t* image = imgBuffDrawModeM[unit];
  const int expanded = flag_visu_modeM ? 1 : 0;
  const int k = modeMPointsPerStep(expanded);
  int x = 0;
  for (int c = std::max(first, 0); x < w && c < length; c += n, ++x) {
    const uint8_t* col = modeMBytes(table[c]);
    // Byte 32 is the data flag and byte 33 the depth. A skipped column leaves the smoothing memory
    // alone, so the next one with data blends with the last that had some.
    if (col == nullptr || col[32] != 1) {
      fillBuffAffModeMImgNull(image, w, x);
      continue;
    }
    processColumnModeM(col, k, unit, processed);
    resizeBuffAffModeMImg(processed, image, w, x, getOffsetModeM(expanded, col[33], m), expanded);
  }
  // Pixel columns the table does not reach are cleared, not left from an older page.
  for (int r = x; r < w; ++r) fillBuffAffModeMImgNull(image, w, r);
  display::DrawSink& dc = display::drawSink();
  if (w > 0) display::drawPaletteImageOnRows(dc, image, pos.x, pos.y, w, kModeMRows, w, shownRows);
  dc.flush();
}

template void traceSpectreModeMImg(ColonneModeM* const*, display::DrawPoint, int, int, int, int, int, int, int, int);
template void traceSpectreModeMImg(uint8_t* const*, display::DrawPoint, int, int, int, int, int, int, int, int);

void createBuffImageDrawModeM(int width) {
  destroyBuffImageDrawModeM();
  if (width <= 0) return;
  createImageBuffers(imgBuffDrawModeM, 2, size_t(width) * kModeMRows, "createBuffImageDrawModeM");
  image_width = width;
}

void destroyBuffImageDrawModeM() {
  destroyImageBuffers(imgBuffDrawModeM, 2);
  image_width = 0;
}

int buffImageDrawModeMWidth() { return image_width; }
