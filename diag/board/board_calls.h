// The board commands the Doppler window's keys send, as values: the key
// decisions hand them to a sender (the board itself, or a test's log) and
// keep the answer where an answer matters.
#pragma once
#include <functional>
#include <string>

#include "common/records/proto_records.h"

enum class BoardOp {
  Sound,          // setSound(channel, on)
  SoundValue,     // setSoundValue(volume): keyboard controller byte
  Volume,         // setVolumeDoppler(volume)
  AxeFFT,         // setAxeFFT(channel, shift)
  Filtre,         // setFiltre(channel, filter)
  Depth,          // setDepth(channel, depth): analog board
  DepthModeM,     // setDepthModeM(unit, depth)
  DepthRelative,  // setDepthRelative(unit, depth)
  Window,         // setWindow(unit, length)
  PowerFFT,       // setPowerFFT(unit, code, probe, boost)
  ModeHS,         // setModeHS(0, mode)
  Resolution,     // setResolution(code)
};

struct BoardCall {
  BoardOp op;
  int a = 0, b = 0, c = 0, d = 0;
  bool operator==(const BoardCall&) const = default;
};

using BoardSend = std::function<int(const BoardCall&)>;

// Sends one command to the board; its answer.
int sendBoardCall(const BoardCall& call);
// "setWindow(0, 12)": for logs and test messages.
std::string boardCallText(const BoardCall& call);

// The resolution commands: for the 1.6 and 2 MHz probes a changed index
// brings its filter into the record; then the filter, the high-speed mode
// and the resolution code (+3 in high speed).
void sendResolution(ParamDop& param, int previous, int resolution, int modeHS, const BoardSend& send);
