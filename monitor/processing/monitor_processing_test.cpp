/*
 * Drives gate 1 through the entry points that take a gate number, and checks that settings reach
 * the shared gate state and that a reset undoes them.
 */
#include "monitor/processing/monitor_processing.h"

#include <gtest/gtest.h>

TEST(MonitorProcessing, GateEntryPointsReachTheCore) {
  DoppGate record{};
  DoppGate* saved = pCurrentDopp[1];
  pCurrentDopp[1] = &record;
  record.indexChoice[0] = 9;
  record.indexChoice[6] = 0;
  setIndices(1, 2);
  EXPECT_EQ(gateProcessing[1].indices.forward[0].id, 9);
  EXPECT_EQ(gateProcessing[1].indices.count, 4);
  EXPECT_FLOAT_EQ(monitorProcessing.filter.f1, 0.18f);
  gateProcessing[1].correl.length = 120;
  gateProcessing[1].env.noise = 9;
  initTraitementSpectre(1);
  EXPECT_EQ(gateProcessing[1].correl.length, 50);
  EXPECT_EQ(gateProcessing[1].env.noise, 0);
  EXPECT_EQ(monitorProcessing.paramSpectre, &CurrentParamSpectre);
  // The record lives on this stack, so the global must not keep pointing at it.
  pCurrentDopp[1] = saved;
}
