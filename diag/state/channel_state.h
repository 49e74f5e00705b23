// The program's channels: the GUI channel (attached to the loop; every pulse
// goes there), the command channel (connected, never received on), their
// connections, the program's pulse and its event. Set up at start and by the
// acquisition thread; the thread pulses the GUI thread through coid.
#pragma once
#include <csignal>

extern int chid, chid_command;
extern int coid, coid_command;
extern int pulse;
extern struct sigevent sigev;
