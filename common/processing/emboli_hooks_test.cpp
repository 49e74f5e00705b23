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
    ASSERT_EQ(plan.count, int(c.expected.size())) << "gate " << c.gate;
    for (int i = 0; i < plan.count; ++i) EXPECT_EQ(plan.record[i], c.expected[i]);
  }
}

TEST(EmboliHooks, FluxRefluxCorrelation) {
  FluxRefluxState st{};
  // Forward burst mirrored one column later in reverse: correlation 1 at lag 1.
  for (int p = 0; p < 20; ++p) updateFluxReflux(st, p, p == 10 ? 8.0f : 0.0f, p == 11 ? 8.0f : 0.0f);
  EXPECT_FLOAT_EQ(st.max_correl, 1.0f);
  FluxRefluxState none{};
  updateFluxReflux(none, 0, 0.0f, 5.0f);  // no forward energy
  EXPECT_EQ(none.max_correl, 0.0f);
}

}  // namespace
