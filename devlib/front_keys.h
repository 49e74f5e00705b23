// Front-panel keys: the 6-bit key codes of the front keyboard become key
// press and release events with the front-panel modifier, so the focused
// window's key handler treats them like keyboard keys.
#pragma once
#include <cstdint>

struct FrontPanelKey {
  uint8_t code;
  const char* name;  // as the console trace prints it
  uint32_t symbol;   // 0: no key
};

// The key of a code (symbol 0 for codes without a key).
const FrontPanelKey& frontPanelKey(unsigned code);

// 1: print the trace of each key ("cmd K_F1 34").
extern int32_t verbose;

// Called by the interrupt thread for each key code; returns 0.
int send_key(uint8_t code);
