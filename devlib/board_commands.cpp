/*
 * Turns each board setting into one command: a function picks the target byte and argument,
 * usually pauses, and sends through exchange, which compares the echoed code to tell an answer
 * from a miss. Many of them go through setter, which retries once and returns the result byte or
 * -1. Each attempt takes and releases the command lock inside sendRecupStatus, so callers must not
 * hold mutex_command, and another thread's command may fall between two attempts. Probe settings
 * are first translated to a probe code, and a negative code is never sent.
 */
#include "devlib/board_commands.h"

#include <cstdio>
#include <functional>

#include "platform/kernel/thread.h"

// Milliseconds of pause before a command, used by wait().
int32_t waitime = 5;

namespace {

// Sends a command and, when retry, once more after a miss; onMiss is told the
// attempt (1, 2) after each miss. True with the answer when the echo matched.
bool exchange(uint8_t target, uint8_t code, uint8_t arg, bool retry, BoardAnswer& answer,
              const std::function<void(int)>& onMiss = {}) {
  // Each attempt can block for about 100 ms, so a retried command may hold its caller for some 200
  // ms plus the pause.
  const int attempts = retry ? 2 : 1;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    readStatus(&answer, sendRecupStatus(target, code, arg));
    // A timeout word splits into echo 0xFF, which equals no command code, so it counts as a miss.
    if (answer.echo == code) return true;
    if (onMiss) onMiss(attempt);
  }
  return false;
}

void wait() { delay(static_cast<unsigned>(waitime)); }

// The common setter: wait, exchange with one retry, the result byte or -1.
int setter(uint8_t target, uint8_t code, int arg, const char* message, bool waitFirst = true) {
  if (waitFirst) wait();
  BoardAnswer a{};
  // Only the low byte of arg is sent: 300 goes out as 44. The result is 0 to 255, so it cannot be
  // confused with -1.
  if (exchange(target, code, static_cast<uint8_t>(arg), true, a)) return a.result;
  std::puts(message);
  return -1;
}

// Unit 1 gives 0x10: the unit number sits in the high four bits.
uint8_t unitTarget(int unit) { return static_cast<uint8_t>(getCodeKavirex(unit)); }
uint8_t channelTarget(int channel) { return static_cast<uint8_t>(getCodeDP(channel)); }

}  // namespace

int setResolution(int code) {
  wait();
  BoardAnswer a{};
  // A code outside tab_PRF still sends the command, with argument 0; the bounds test keeps the
  // index inside the table.
  int prf = code >= 0 && code < NB_RESOLUTION ? tab_PRF[code] : 0;
  if (exchange(TARGET_BOARD, CMD_RESOLUTION, static_cast<uint8_t>(prf & 0xFF), true, a)) return 0;
  std::printf("Erreur timeout setResolution, code_resol = %d \n", code);
  return -1;
}

int startDoppler() {
  wait();
  BoardAnswer a{};
  if (exchange(TARGET_BOARD, CMD_START_FFT, 0, true, a,
               [](int attempt) { std::printf("CMD_START_FFT not found in status %d!!\n", attempt); }))
    return 0;
  return -1;
}

int stopDoppler() {
  wait();
  BoardAnswer a{};
  // One attempt only, and nothing is printed on a miss; the caller learns of it from the -1.
  return exchange(TARGET_BOARD, CMD_STOP_FFT, 0, false, a) ? 0 : -1;
}

// The first parameter is not used. A miss is only printed; the return value is 0 either way.
int setModeHS(int, int mode) {
  wait();
  BoardAnswer a{};
  if (!exchange(TARGET_BOARD, CMD_MODE_HS, static_cast<uint8_t>(mode), true, a))
    std::printf("Erreur timeout setModeHS, mode_HS =  %d \n", mode);
  return 0;
}

int initEpld() {
  wait();
  std::puts("init EPLD");
  BoardAnswer a{};
  if (!exchange(TARGET_BOARD, CMD_INIT_EPLD, 0, false, a)) {
    std::printf(" sortie erreur initEpld() %x \n", 0);
    return -1;
  }
  // Let the board's logic settle before the next command.
  delay(500);
  return 0;
}

int setRecordSoundTrack(int on) { return setter(TARGET_BOARD, CMD_SOUND_TRACK, on, "Erreur time out CMD_SOUND_TRACK"); }

// Returns the whole answer word, not just the result byte, so it does its own two attempts instead
// of using exchange, which keeps only the split answer. There is no pause before sending.
int getVersion386() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint32_t word = sendRecupStatus(TARGET_BOARD, CMD_VERSION_386, 0);
    BoardAnswer a{};
    readStatus(&a, word);
    if (a.echo == CMD_VERSION_386) return static_cast<int>(word);
  }
  std::puts("Erreur time out CMD_VERSION_386");
  return -1;
}

int setVolumeDoppler(int volume) {
  wait();
  BoardAnswer a{};
  // Success is 0 here, not the board's result byte as with setter.
  if (exchange(TARGET_BOARD, CMD_VOLUME, static_cast<uint8_t>(volume), true, a)) return 0;
  std::printf(" sortie erreur setVolume %x \n", 0);
  return -1;
}

int setModePlaybackSoundTrack(int mode) {
  return setter(TARGET_BOARD, CMD_SOUND_PLAYBACK, mode, "Erreur time out CMD_SOUND_PLAYBACK");
}

int setReadyBufferSoundTrack() {
  return setter(TARGET_BOARD, CMD_SOUND_BUFFER_READY, 1, "Erreur time out CMD_SOUND_BUFFER_READY");
}

int setSizeBufferSoundTrack(int size) {
  return setter(TARGET_BOARD, CMD_SOUND_BUFFER_SIZE, size, "Erreur time out CMD_SOUND_BUFFER_SIZE");
}

// Returns 0 for an absent or unconfigured probe and -1 for an unknown type. The flag matters only
// for types 1, 11, 15 and 2: type 11 gives 4 with the flag set and 5 without.
int getProbeCodeSonde(int probeType, int flag, int notConfigured) {
  if (notConfigured == 1 || probeType == 0) return 0;
  switch (probeType) {
    case 1: case 11: case 15: return flag ? 4 : 5;
    case 2: return flag ? 6 : 7;
    case 3: case 4: case 5: case 6: case 7: return 3;
    case 8: case 9: case 10: return 8;
    case 12: case 13: case 14: case 16: case 17: return 2;
    default: return -1;
  }
}

int getProbeCodeSondeDIAG(int mhz, int flag) {
  switch (mhz) {
    // The flag must be exactly 0 or 1 for 4 and 8: mhz 4 with flag 2 gives -1, whereas
    // getProbeCodeSonde takes any non-zero flag as set.
    case 4: return flag == 1 ? 4 : flag == 0 ? 5 : -1;
    case 8: return flag == 1 ? 6 : flag == 0 ? 7 : -1;
    case 2: return 3;
    case 16: return 8;
    case 1: return 2;
    default: return -1;
  }
}

namespace {

int sendProbeCode(uint8_t target, int probeCode) {
  // Stops an unknown probe before the cast below, which would turn -1 into 255 and send it.
  if (probeCode < 0) return -1;
  wait();
  BoardAnswer a{};
  if (exchange(target, CMD_CONFIG_SONDE, static_cast<uint8_t>(probeCode), true, a,
               [](int) { std::printf(" erreur time out config Sonde, status:%x \n", 0); }))
    return a.result;
  std::printf(" sortie erreur time out config Sonde %x \n", 0);
  return -1;
}

}  // namespace

int configSonde(int unit, int probeType, int flag, int notConfigured) {
  return sendProbeCode(unitTarget(unit), getProbeCodeSonde(probeType, flag, notConfigured));
}

// Target 0x00 is the same byte as unit 0 in configSonde.
int configSondeDIAG(int mhz, int flag) { return sendProbeCode(0x00, getProbeCodeSondeDIAG(mhz, flag)); }

int setNbPorte(int unit, int count) { return setter(unitTarget(unit), CMD_PULSE_SONDE, count, "Erreur time out CMD_PULSE_SONDE"); }

int setPowerFFT(int unit, int powerIndex, int mhz, int boost) {
  // The power is looked up before anything is sent; a negative value would otherwise be cut to a
  // byte and reach the board as a large power, -1 as 255.
  const int power = getPowerValue(powerIndex, mhz, boost);
  if (power < 0) {
    std::printf("power index %d outside the power table: not sent\n", powerIndex);
    return -1;
  }
  return setter(unitTarget(unit), CMD_POWER, power, "Error time out power");
}

int setWindow(int unit, int window) { return setter(unitTarget(unit), CMD_WINDOW, window, "Erreur time out Window"); }
int setDepthRelative(int unit, int depth) { return setter(unitTarget(unit), CMD_DEPTH_RELATIVE, depth, "Erreur time out depth"); }
int setGap(int unit, int gap) { return setter(unitTarget(unit), CMD_GAP, gap, "Erreur time out CMD_GAP"); }

int setModeEmbole(int unit, int mode, int enable) {
  wait();
  // Disabling sends mode 0, whatever mode was passed.
  int arg = enable ? mode : 0;
  std::printf("CMD setEmbole... modeEmbole:%d - numKavirex = %d\n", arg, getCodeKavirex(unit));
  // The pause was already made above, so setter is told to skip its own.
  return setter(unitTarget(unit), CMD_MODE_EMBOLE, arg, "Erreur time out embole", false);
}

int setModeM(int unit, int on) { return setter(unitTarget(unit), CMD_MODE_M, on, "Erreur time out CMD_MODE_M"); }
int setGainModeM(int unit, int gain) { return setter(unitTarget(unit), CMD_GAIN_MODE_M, gain, "Erreur time out CMD_GAIN_MODE_M"); }
int setDepthModeM(int unit, int depth) { return setter(unitTarget(unit), CMD_DEPTH_MODE_M, depth, "Erreur time out CMD_DEPTH_MODE_M"); }
// Sent without the pause, as is setGainMode8S.
int setMode8S(int unit, int value) { return setter(unitTarget(unit), CMD_MODE_M8S, value, "Erreur time out CMD_MODE_M8S", false); }
int setGainMode8S(int unit, int gain) {
  return setter(unitTarget(unit), CMD_GAIN_MODE_M8S, gain, "Erreur time out CMD_GAIN_MODE_M8S", false);
}
int setNbPulse(int unit, int count) { return setter(unitTarget(unit), CMD_NB_PULSE, count, "Erreur time out CMD_NB_PULSE"); }
// Any value of on other than 1 sends 0. Channel 3 goes to target 17.
int setSound(int channel, int on) { return setter(channelTarget(channel), CMD_SOUND, on == 1 ? 1 : 0, "Erreur time out sound"); }
int setGainFFT(int channel, int gain) { return setter(channelTarget(channel), CMD_GAIN_FFT, gain, "Erreur time out gain"); }

// Same exchange as setter, written out so that the error message can include the filter value.
int setFiltre(int channel, int filter) {
  wait();
  BoardAnswer a{};
  if (exchange(channelTarget(channel), CMD_FILTRE, static_cast<uint8_t>(filter), true, a)) return a.result;
  std::printf("Erreur time out setFiltre, filtre = %d\n", filter);
  return -1;
}

// The target is used as the raw byte, not mapped from a unit or channel number; no pause is made.
int setAnalogOutput(int target, int value) {
  return setter(static_cast<uint8_t>(target), CMD_ANALOG_OUTPUT, value, "Erreur time out analog output", false);
}

// This and the functions below send nothing to the board and return 0 whatever the arguments.
int setDepth(int, int) { return 0; }
int setAxeFFT(int, int) { return 0; }
int setModeExtern(int, int) { return 0; }
int setSigne(int, int) { return 0; }
int setSmoothing(int, int) { return 0; }
int setAlarm(int) { return 0; }
