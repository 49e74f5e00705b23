// The board's command channel: one 4-byte frame (target, code, argument,
// 8-bit sum) and the 0xF0 doorbell per command, then a wait for the answer
// that the interrupt handler records in the status words.
//
// One command lock serialises every sender (the GUI thread and the interrupt
// thread): it covers the frame, the doorbell and the whole acknowledge wait,
// and the sound-buffer frame. Lock order: the GUI library lock (PtEnter)
// first, then the command lock; never PtEnter while a command is in flight.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/kernel/interrupt.h"

enum BoardCommandCode : uint8_t {
  CMD_RESOLUTION = 16,
  CMD_START_FFT = 17,
  CMD_STOP_FFT = 18,
  CMD_MODE_HS = 19,
  CMD_INIT_EPLD = 20,
  CMD_SOUND_TRACK = 21,
  CMD_VERSION_386 = 22,
  CMD_VOLUME = 23,
  CMD_SOUND_PLAYBACK = 24,
  CMD_SOUND_BUFFER_READY = 25,
  CMD_SOUND_BUFFER_SIZE = 26,
  CMD_CONFIG_SONDE = 32,
  CMD_PULSE_SONDE = 33,
  CMD_POWER = 34,
  CMD_WINDOW = 35,
  CMD_DEPTH_RELATIVE = 36,
  CMD_GAP = 37,
  CMD_MODE_EMBOLE = 38,
  CMD_MODE_M = 39,
  CMD_GAIN_MODE_M = 40,
  CMD_DEPTH_MODE_M = 41,
  CMD_MODE_M8S = 42,
  CMD_GAIN_MODE_M8S = 43,
  CMD_NB_PULSE = 44,
  CMD_SOUND = 49,
  CMD_GAIN_FFT = 50,
  CMD_FILTRE = 51,
  CMD_ANALOG_OUTPUT = 64,
};

constexpr uint8_t TARGET_BOARD = 0xFF;
constexpr uint8_t DOORBELL_COMMAND = 0xF0;
constexpr uint8_t DOORBELL_ANALOG = 0xF1;
// The answer word of a command that was not answered: echo 0xFF, result 0.
constexpr uint32_t BOARD_ANSWER_TIMEOUT = 0xFF0000;

// The board's 32-bit answer, split.
struct BoardAnswer {
  uint16_t size;
  uint8_t echo;    // the code of the command answered
  uint8_t result;
};

// Filled by the interrupt handler (readBoardAnswer), read and cleared here.
extern std::atomic<uint8_t> status_simple;
extern std::atomic<uint32_t> status_etendu;
// The word of the last answer status alone (status_etendu also takes the
// words of column and key statuses).
extern std::atomic<uint32_t> status_answer;
extern std::atomic<int32_t> status_recept_ok;
extern intrspin_t spinner;
// Set by the GUI thread around a group of commands: the interrupt threads drop
// front-keyboard codes meanwhile.
extern std::atomic<uint8_t> wait_cmd_exec;
// 1: console trace of every frame and answer.
extern int32_t flag_printf;
// The command lock.
extern std::mutex mutex_command;

// The frame word: byte 0 target, 1 code, 2 argument, 3 their sum.
uint32_t buildCommandFrame(uint8_t target, uint8_t code, uint8_t argument);
// Sends one command and waits up to 100 ms for its answer: the answer word,
// or BOARD_ANSWER_TIMEOUT. An answer echoing another command (the late
// answer of an earlier one) is dropped. The fourth argument is not used.
uint32_t sendRecupStatus(uint8_t target, uint8_t code, uint32_t argument, int unused = 0);
// Writes the frame word and the 0xF0 doorbell with the handler held off, so
// that the handler's analog-output word cannot come between them.
void writeCommandFIFO(const uint32_t* frame);
// Splits an answer word; returns the result byte.
int readStatus(BoardAnswer* answer, uint32_t word);
// The sound-buffer frame: header {0xFF, 25, n, sum}, 2n samples, doorbell. No answer.
void sendBufferSound(uint32_t n, const uint16_t* samples);
int getCodeKavirex(int unit);
int getCodeDP(int channel);

// The acknowledge step of every program's interrupt handler, for status byte
// s just read: in the 0xF0 group it reads the discarded 16-bit word and the
// 32-bit answer word into status_etendu, and (s & 0xF2) == 0xF2 keeps the
// word in status_answer and sets status_recept_ok. Returns true when the extended words were read.
bool readBoardAnswer(uint8_t s);
