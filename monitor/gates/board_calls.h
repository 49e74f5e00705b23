// Board commands and look-ups of the device library that the gate code
// calls, as the device library names them.
#pragma once

int setResolution(int code);
int startDoppler();
int stopDoppler();
int setModeHS(int ignored, int mode);
int setRecordSoundTrack(int on);
int setVolumeDoppler(int volume);
int configSonde(int unit, int probeType, int flag, int notConfigured);
int setNbPorte(int unit, int count);
int setPowerFFT(int unit, int power, int mhz, int boost);
int setWindow(int unit, int window);
int setDepthRelative(int unit, int depth);
int setGap(int unit, int gap);
int setModeEmbole(int unit, int mode, int enable);
int setModeM(int unit, int on);
int setGainModeM(int unit, int gain);
int setDepthModeM(int unit, int depth);
int setNbPulse(int unit, int count);
int setSound(int channel, int on);
int setGainFFT(int channel, int gain);
int setFiltre(int channel, int filter);
int getDepthMinProbe(int mhz);
int getDepthMaxProbe(int mhz);
int getLimitResolution(int limit);
int getMintimeValue(int modeM, float scale, int depthGated, int step, int refDepth, int ignored, int window);
