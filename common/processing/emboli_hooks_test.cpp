/*
 * Checks which detection records a gate's curve is sent to, and the flux/reflux correlation kept
 * over the last 20 columns. The correlation is tested on a burst with a known answer, then against
 * a plain rewrite of its definition over a long pseudo-random run.
 */
#include "common/processing/emboli_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EmboliHooks, DispatchFollowsUnitsAndLinkedGates) {
  using R = EmboleRecord;
  struct Case {
    int gate;
    bool mode0;
    int probeType, linked0, linked2;
    std::vector<R> expected;
  } cases[] = {
      {0, true, 1, -1, -1, {R::UnitR}},
      {0, false, 1, -1, -1, {}},
      {0, false, 5, -1, -1, {R::UnitR}},
      {2, false, 1, -1, -1, {R::UnitL}},  // gate 2 without the emboli-mode test
      {1, true, 1, 1, -1, {R::CompanionR}},
      {1, true, 1, -1, -1, {}},
      {1, false, 14, 1, -1, {R::UnitR, R::CompanionR}},
      {3, false, 1, -1, 3, {R::CompanionL}},
      {3, false, 1, -1, -1, {}},
  };
  for (const Case& c : cases) {
    const EmboliDispatch plan = emboliDispatchPlan(c.gate, c.mode0, c.probeType, c.linked0, c.linked2);
    // Stops here on a wrong count, since the loop below would otherwise index past the end of
    // `expected`.
    ASSERT_EQ(plan.count, int(c.expected.size())) << "gate " << c.gate;
    for (int i = 0; i < plan.count; ++i) EXPECT_EQ(plan.record[i], c.expected[i]);
  }
}

TEST(EmboliHooks, FluxRefluxCorrelation) {
  // The braces zero the buffers, which the running count of non-zero flux values relies on from
  // the first update.
  FluxRefluxState st{};
  // Forward burst mirrored one column later in reverse: correlation 1 at lag 1.
  for (int p = 0; p < 20; ++p) updateFluxReflux(st, p, p == 10 ? 8.0f : 0.0f, p == 11 ? 8.0f : 0.0f);
  EXPECT_FLOAT_EQ(st.max_correl, 1.0f);
  FluxRefluxState none{};
  updateFluxReflux(none, 0, 0.0f, 5.0f);  // no forward energy
  EXPECT_EQ(none.max_correl, 0.0f);
}

// The correlation as defined: every lag summed oldest first, every product.
float definedMaxCorrel(const float* flux, const float* reflux, int p) {
  float best = 0.0f, energy = 0.0f;
  for (int k = 0; k < 20; ++k) {
    float x = 0.0f;
    // The lag wraps round the 20 positions. Products are added in the same order as in
    // updateFluxReflux, because float rounding depends on it.
    for (int i = 0; i < 20; ++i) x += flux[(p + 1 + i) % 20] * reflux[(p + 1 + i + k) % 20];
    if (x > best) best = x;
  }
  for (int i = 0; i < 20; ++i) energy += flux[(p + 1 + i) % 20] * flux[(p + 1 + i) % 20];
  return energy != 0.0f ? best / energy : 0.0f;
}

TEST(EmboliHooks, FluxRefluxCorrelationIsItsDefinitionBitForBit) {
  // Curve words as the columns carry them: mostly 0, small and large values.
  FluxRefluxState st{};
  float flux[20] = {}, reflux[20] = {};
  uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int c = 0; c < 5000; ++c) {
    const int p = c % 20;
    const uint32_t r = next();
    // About a third of the flux values can be non-zero, a few of them up to 65535, whose products
    // exceed the 24 bits a float holds exactly.
    flux[p] = r % 3 == 0 ? float(next() % (r % 7 == 0 ? 65536u : 40u)) : 0.0f;
    reflux[p] = r % 5 == 0 ? float(next() % (r % 11 == 0 ? 65536u : 40u)) : 0.0f;
    updateFluxReflux(st, p, flux[p], reflux[p]);
    // Exact equality is intended; a tolerance would hide a changed summation order.
    ASSERT_EQ(st.max_correl, definedMaxCorrel(flux, reflux, p)) << "column " << c;
  }
}

}  // namespace
