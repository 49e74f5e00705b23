// The GUI thread's side of the acquisition: every pulse of the program
// reaches input_proc, which redraws for a column index and runs the command
// of a negative code.
#pragma once
#include "monitor/labels/index_labels.h"
#include <cstddef>

#include "monitor/input/input_plan.h"

int input_proc(void* data, int rcvid, void* message, size_t size);
// The same for one pulse value.
void inputPulse(int value);
// The replay timer's columns run the pulse steps (set at start-up; setting it
// again changes nothing).
void registerReplayColumnStep();
// The acquisition state input_proc decides from.
input::InputState currentInputState();
// Drops the pulses still queued for input_proc, unhandled.
void dropQueuedPulses();

void displayInputValue(int column);
struct PtWidget_t;
void setDrawing(PtWidget_t* widget);

