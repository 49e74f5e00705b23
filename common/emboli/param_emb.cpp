/*
 * Holds the detection settings in use and copies them to and from their 44-byte stored form.
 */
#include "common/emboli/param_emb.h"

#include <cstring>

ParamEmb CurrentParamEmb = kDefaultParamEmb;

void encodeParamEmb(const ParamEmb& p, uint8_t out[44]) { std::memcpy(out, &p, 44); }

bool decodeParamEmb(const uint8_t* in, size_t size, ParamEmb& p) {
  if (!in || size < 44) return false;
  std::memcpy(&p, in, 44);
  return true;
}
