#pragma once

// Every gate with a transcranial probe (frequency code 1 or 2) takes `mode`
// as its emboli mode; gates 0 and 2 also tell their unit. Returns 0.
int setModeEmboleConfig(int mode);
// Callback of PtButtonStartDetection. Returns 0.
int startEmboliDetection();
