/*
 * Turns board commands held as values into real calls or into text, and sends the group of
 * commands that a change of resolution needs.
 */
#include "diag/board/board_calls.h"

#include <cstdio>

#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/keyboard_serial.h"

// Fields a command does not use are ignored; the -1 after the switch answers an op outside the
// enumeration.
int sendBoardCall(const BoardCall& k) {
  switch (k.op) {
    case BoardOp::Sound: return setSound(k.a, k.b);
    case BoardOp::SoundValue: return setSoundValue(k.a);
    case BoardOp::Volume: return setVolumeDoppler(k.a);
    case BoardOp::AxeFFT: return setAxeFFT(k.a, k.b);
    case BoardOp::Filtre: return setFiltre(k.a, k.b);
    case BoardOp::Depth: return setDepth(k.a, k.b);
    case BoardOp::DepthModeM: return setDepthModeM(k.a, k.b);
    case BoardOp::DepthRelative: return setDepthRelative(k.a, k.b);
    case BoardOp::Window: return setWindow(k.a, k.b);
    case BoardOp::PowerFFT: return setPowerFFT(k.a, k.b, k.c, k.d);
    case BoardOp::ModeHS: return setModeHS(0, k.a);
    case BoardOp::Resolution: return setResolution(k.a);
  }
  return -1;
}

std::string boardCallText(const BoardCall& k) {
  // Indexed by the value of op, so the names must stay in the order of BoardOp.
  static const char* const kNames[] = {"setSound",      "setSoundValue",    "setVolumeDoppler", "setAxeFFT",
                                       "setFiltre",     "setDepth",         "setDepthModeM",    "setDepthRelative",
                                       "setWindow",     "setPowerFFT",      "setModeHS",        "setResolution"};
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d, %d, %d, %d)", kNames[static_cast<int>(k.op)], k.a, k.b, k.c, k.d);
  return text;
}

void sendResolution(ParamDop& p, int previous, int resolution, int modeHS, const BoardSend& send) {
  // Otherwise the record's filter is kept, so one chosen by hand survives when the same index is
  // sent again.
  if ((p.probefrequency == 1 || p.probefrequency == 2) && previous != resolution)
    p.filtre = static_cast<uint8_t>(getFiltreValue(resolution, modeHS));
  send({BoardOp::Filtre, 0, p.filtre});
  send({BoardOp::ModeHS, modeHS});
  // Index 2 goes out as 5 in high speed and as 2 otherwise, as in setParamDoppDigital.
  send({BoardOp::Resolution, modeHS == 1 ? resolution + 3 : resolution});
}
