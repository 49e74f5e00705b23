// The keyboard micro-controller's serial link: one command byte per write on
// "/dev/ser1" or "/dev/ser2" at 4800 baud; the port is opened, configured,
// written and closed again for every byte. Nothing is read back.
#pragma once
#include <cstdint>

// Command bytes.
constexpr uint8_t KEYSERV_ALARM = 16;   // + level (0 off, 1 on)
constexpr uint8_t KEYSERV_SOUND = 32;   // + level 0-16
constexpr uint8_t KEYSERV_RESET = 80;
constexpr uint8_t KEYSERV_AUTODETECT = 81;

extern char nameSerialPort[5];
extern int32_t speedSerialPort;

// "Type doppler" 0 selects "ser2", any other value "ser1"; speed 4800.
void getParamSerialPort(int32_t type);
// 0 when the byte was written, -1 otherwise.
int sendCmdToSerialPort(uint8_t byte);
// Opens the device write-only without waiting for a carrier and sets both
// speeds once pending output has drained: the descriptor, or -1.
int initportcom(const char* path, int32_t speed);
int resetKeyServ();
int autoDetectKeyServ();
// The controller's start in every program: the port chosen by type, then a
// reset and an auto-detection, each given 50 ms. 0 when both were sent.
int startKeyServ(int32_t type);
int setAlarmPSoc(int level);
int setSoundValue(int value);
