// The emboli detection parameters, stored whole (44 bytes, little-endian,
// no padding) in every configuration and archive.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ParamEmb {
  int32_t threshold;        // dB: a candidate opens when the emboli curve reaches it
  int32_t energyThreshold;  // least sum of the curve values over a candidate
  int32_t classWidth;       // dB; 0 puts every embolus in class 0
  double artefactLow;       // a mean flux/reflux correlation strictly between
  double artefactHigh;      //   these two bounds marks an artefact
  int32_t stored[4];        // kept with the settings, not read by the detection
};
#pragma pack(pop)
static_assert(sizeof(ParamEmb) == 44);
static_assert(offsetof(ParamEmb, artefactLow) == 12 && offsetof(ParamEmb, artefactHigh) == 20 &&
              offsetof(ParamEmb, stored) == 28);

constexpr ParamEmb kDefaultParamEmb{6, 20, 6, 0.5, 2.0, {5, 60, 20, 4}};

extern ParamEmb CurrentParamEmb;

// Stored form (the host is little-endian, as the stored layout).
void encodeParamEmb(const ParamEmb& p, uint8_t out[44]);
// False (and `p` untouched) when fewer than 44 bytes are given.
bool decodeParamEmb(const uint8_t* in, size_t size, ParamEmb& p);
