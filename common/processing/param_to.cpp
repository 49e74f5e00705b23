/*
 * Keeps one process-wide set of patient parameters, which the setter overwrites and the getters,
 * the archive copy and the no-argument diameter lookup read. Height and weight become whole-number
 * factors through two tables, and their product, with age, picks a normal diameter. Nothing here
 * locks the shared set, so callers on several threads must serialise access themselves.
 */
#include "common/processing/param_to.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/processing/round_value.h"

namespace {

const int normo[3][6] = {
    {21, 22, 24, 25, 26, 27},
    {23, 25, 26, 27, 28, 29},
    {25, 26, 27, 28, 29, 30},
};

struct BodyTables {
  int height[256];
  int weight[256];
  BodyTables() {
    for (int i = 0; i < 256; ++i) {
      height[i] = roundValue(3.592 * std::pow(double(i), 0.725));
      weight[i] = roundValue(20.0 * std::pow(double(i), 0.425));
    }
  }
};

const BodyTables& bodyTables() {
  // Built on first call, so a lookup made during another file's static initialisation still finds
  // filled tables.
  static const BodyTables t;
  return t;
}

int clampIndex(int v) { return std::clamp(v, 0, 255); }

ParamTO makeStart() {
  ParamTO p;
  initParamTO(p);
  return p;
}

}  // namespace

ParamTO CurrentParamTO = makeStart();

void initParamTO(ParamTO& p) {
  std::memset(&p, 0, sizeof p);
  p.age = 45;
  p.weight = 72;
  p.height = 186;
  p.pressure = 30;
  p.word4 = 27;
}

int getAgeTO() { return CurrentParamTO.age; }
int getWeightTO() { return CurrentParamTO.weight; }
int getHeightTO() { return CurrentParamTO.height; }
int getPressureTO() { return CurrentParamTO.pressure; }

void getTimePressureTO(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // The bound of 51 keeps the read inside the field; a size of 10 then yields at most 9 characters
  // plus the terminator.
  const size_t n = strnlen(CurrentParamTO.timePressure, sizeof CurrentParamTO.timePressure - 1);
  const size_t k = std::min(n, size - 1);
  std::memcpy(buffer, CurrentParamTO.timePressure, k);
  buffer[k] = '\0';
}

void getTimePressureTO(char* buffer) { getTimePressureTO(buffer, sizeof CurrentParamTO.timePressure); }

void setParamTO(int age, int weight, int height, int pressure, const char* timeText) {
  CurrentParamTO.age = age;
  CurrentParamTO.weight = weight;
  CurrentParamTO.height = height;
  CurrentParamTO.pressure = pressure;
  // Clearing first leaves a null text empty and keeps the last byte zero, since strncpy writes at
  // most 51 bytes.
  std::memset(CurrentParamTO.timePressure, 0, sizeof CurrentParamTO.timePressure);
  if (timeText)
    std::strncpy(CurrentParamTO.timePressure, timeText, sizeof CurrentParamTO.timePressure - 1);
}

int tab_height(int h) { return bodyTables().height[clampIndex(h)]; }
int tab_weight(int w) { return bodyTables().weight[clampIndex(w)]; }

int bodySurface100(const ParamTO& p) { return tab_height(p.height) * tab_weight(p.weight) / 100; }

int getdiameterTO(const ParamTO& p) {
  // The product is 10000 times the surface in m²: 186 cm and 72 kg give 159 * 123 = 19557, so row
  // 2.
  const int b = tab_height(p.height) * tab_weight(p.weight);
  const int row = b < 16000 ? 0 : (b < 18500 ? 1 : 2);
  // Ages below 30 share column 0 and ages from 70 share column 5; 45 gives column 2, hence 27 in
  // row 2.
  const int col = p.age < 20 ? 0 : (p.age >= 80 ? 5 : (p.age - 20) / 10);
  return normo[row][col];
}

int getdiameterTO() { return getdiameterTO(CurrentParamTO); }

void fillStructParamArchiveTO(StructParamArchiveTO& out) {
  std::memset(&out, 0, sizeof out);
  out.age = CurrentParamTO.age;
  out.weight = CurrentParamTO.weight;
  out.height = CurrentParamTO.height;
  out.pressure = CurrentParamTO.pressure;
  std::memcpy(out.timePressure, CurrentParamTO.timePressure, sizeof out.timePressure);
  out.timePressure[sizeof out.timePressure - 1] = '\0';
}
