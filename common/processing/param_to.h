// Patient parameters of the TO probes (`CurrentParamTO`) and the body-size
// and normal-diameter tables the TO formulas use.
#pragma once
#include <cstddef>
#include <cstdint>

struct ParamTO {
  int32_t age;       // years
  int32_t weight;    // kg, 0..255
  int32_t height;    // cm, 0..255
  int32_t pressure;
  int32_t word4;     // 27 at start, not used by the formulas
  char timePressure[52];  // when the pressure was taken, terminated
};
static_assert(sizeof(ParamTO) == 72);
static_assert(offsetof(ParamTO, timePressure) == 20);

// The 68-byte stored form (`StructParamArchiveTO`): the four words, then the
// time text from byte 16.
struct StructParamArchiveTO {
  int32_t age, weight, height, pressure;
  char timePressure[52];
};
static_assert(sizeof(StructParamArchiveTO) == 68);

extern ParamTO CurrentParamTO;

// Start values: 45 years, 72 kg, 186 cm, pressure 30, word 27, empty text.
void initParamTO(ParamTO& p);

int getAgeTO();
int getWeightTO();
int getHeightTO();
int getPressureTO();
// Copies the time text (terminated) into `buffer` of `size` bytes.
void getTimePressureTO(char* buffer, size_t size);
// The same into a buffer of at least 52 bytes.
void getTimePressureTO(char* buffer);
void setParamTO(int age, int weight, int height, int pressure, const char* timeText);
// Normal aortic diameter (mm) for the current parameters.
int getdiameterTO();
int getdiameterTO(const ParamTO& p);
void fillStructParamArchiveTO(StructParamArchiveTO& out);

// Body-size tables: round(3.592 h^0.725) and round(20 w^0.425), h, w in 0..255.
int tab_height(int h);
int tab_weight(int w);
// 100 x body surface area in m^2 (Du Bois) as the formulas use it.
int bodySurface100(const ParamTO& p);
