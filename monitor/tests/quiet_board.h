// Test helper: the simulated board for the tests that program it and start
// or stop its FFT without wanting its columns, and the program's gate state
// put back to what it starts with.
#pragma once
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"

namespace monitor_test {

// Commands answered within 50 us; no columns sent.
class QuietBoard : public testboard::BoardTest {
 protected:
  sim::Scenario scenario() override {
    sim::Scenario s;
    s.answerLatencyUs = 50;
    s.columnsFromStart = 0;
    return s;
  }
};

// The device options, resolution table, gate records, spectrum parameters,
// M-mode depths and ring layout a started program has before it loads a
// configuration.
inline void resetGatesToDefaults() {
  resetConfigOndix();
  initTabResolution(1);
  transfertDefaultDopp();
  initStructParamSpectre(CurrentParamSpectre);
  initParamKavirex();
  layoutColumnRings();
}

}  // namespace monitor_test
