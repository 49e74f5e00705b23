// One operation per board command, each a thin wrapper over sendRecupStatus:
// wait waitime ms, send, check the echo, send once more on a miss (except
// where noted), report on the console and return -1 after the second miss.
#pragma once
#include <cstdint>

#include "devlib/board_channel.h"
#include "devlib/board_tables.h"

// The pause in ms before most commands.
extern int32_t waitime;

int setResolution(int code);
int startDoppler();
int stopDoppler();  // no retry
int setModeHS(int ignored, int mode);  // always 0
int initEpld();  // no retry; 500 ms settle after the answer
int setRecordSoundTrack(int on);
int getVersion386();  // the whole answer word, or -1
int setVolumeDoppler(int volume);
int setModePlaybackSoundTrack(int mode);
int setReadyBufferSoundTrack();
int setSizeBufferSoundTrack(int size);
int configSonde(int unit, int probeType, int flag, int notConfigured);
int configSondeDIAG(int mhz, int flag);
int setNbPorte(int unit, int count);
int setPowerFFT(int unit, int powerIndex, int mhz, int boost);
int setWindow(int unit, int window);
int setDepthRelative(int unit, int depth);
int setGap(int unit, int gap);
int setModeEmbole(int unit, int mode, int enable);
int setModeM(int unit, int on);
int setGainModeM(int unit, int gain);
int setDepthModeM(int unit, int depth);
int setMode8S(int unit, int value);
int setGainMode8S(int unit, int gain);
int setNbPulse(int unit, int count);
int setSound(int channel, int on);
int setGainFFT(int channel, int gain);
int setFiltre(int channel, int filter);
int setAnalogOutput(int target, int value);

// Operations with no effect on this board: they send nothing and return 0.
int setDepth(int channel, int depth);
int setAxeFFT(int channel, int shift);
int setModeExtern(int channel, int mode);
int setSigne(int channel, int sign);
int setSmoothing(int channel, int on);
int setAlarm(int on);

// The probe code of command 32, or -1 for a probe type or frequency that has none.
int getProbeCodeSonde(int probeType, int flag, int notConfigured);
int getProbeCodeSondeDIAG(int mhz, int flag);
