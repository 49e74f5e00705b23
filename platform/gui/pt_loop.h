// The application loop: initialisation, main loop and exit, input
// procedures fed by kernel pulses, the library lock, background processing,
// real-time timers, event emission, window blocking and modal waits.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>

#include "platform/gui/pt_widget.h"

using PtAppContext_t = void*;

// Opens the display (an SDL2 window, or the headless frame buffer when
// TCD_HEADLESS=1 or no display exists) and takes the library lock for the
// calling thread, which becomes the GUI thread. 0 on success.
int PtInit(const char* name);
// Runs the loop until PtQuitMainLoop (or PtExit).
void PtMainLoop();
void PtQuitMainLoop();
// Ends the program with the status, from any thread.
[[noreturn]] void PtExit(int status);

// The message an input procedure receives for a pulse.
struct _pulse {
  uint16_t type;
  uint16_t subtype;
  int8_t code;
  uint8_t zero[3];
  union sigval value;
  int32_t scoid;
};
using PtInputCallbackProc_t = int (*)(void* data, int rcvid, void* message, size_t size);
struct PtInputId_t;
// Makes the kernel channel the loop's channel: its pulses reach the input
// procedures in order.
int PhChannelAttach(int chid, int connection, void* event_handlers);
// pid 0: the procedure receives every pulse.
PtInputId_t* PtAppAddInput(PtAppContext_t app, pid_t pid, PtInputCallbackProc_t fn, void* data);
void PtAppRemoveInput(PtAppContext_t app, PtInputId_t* id);
// The program's pulse: a non-zero code; arming fills the event that the
// pulse's senders would use. The senders here use MsgSendPulse on a
// connection to the attached channel.
int PtAppCreatePulse(PtAppContext_t app, int priority);
int PtAppDeletePulse(PtAppContext_t app, int pulse);
int PtPulseArm(PtAppContext_t app, int pulse, struct sigevent* event);

// The library lock: threads other than the GUI thread bracket widget work
// with it. The loop releases it while it waits.
int PtEnter(int flags);
int PtLeave(int flags);

// Handles what is pending (pulses, events, timer ticks, ends of child
// processes) without waiting; returns how much was done.
int PtBkgdHandlerProcess();
// Draws what is damaged and shows it.
int PtFlush();

// Real-time timers: the callback runs on the GUI thread; it may delete its
// own timer.
struct RtTimer_t;
// Timer times (the kernel's own time-value struct has the same fields).
struct RtTime_t {
  long tv_sec;
  long tv_nsec;
};
struct RtTimerValue_t {
  RtTime_t it_interval;
  RtTime_t it_value;
};
using RtTimerCallback_t = void (*)(RtTimer_t* timer, void* data);
RtTimer_t* RtTimerCreate(clockid_t clock, short priority, RtTimerCallback_t fn, void* data);
int RtTimerSetTime(RtTimer_t* timer, int flags, const RtTimerValue_t* value, RtTimerValue_t* ovalue);
int RtTimerGetTime(RtTimer_t* timer, RtTimerValue_t* value);
int RtTimerDelete(RtTimer_t* timer);

// Thread-safe: queues an event for the loop (key events go to the focused
// window). `data` holds event->data_len bytes of event data.
int PhEmit(const PhEvent_t* event, const PhRect_t* rects, const void* data);
// Starts a drag of `rect` inside `boundary` (window coordinates); the drop
// comes as a Ph_EV_DRAG event of subtype Ph_EV_DRAG_COMPLETE.
int PhInitDrag(long rid, unsigned flags, const PhRect_t* rect, const PhRect_t* boundary, unsigned input_group,
               const PhDim_t* min, const PhDim_t* max, const PhDim_t* step, const PhPoint_t* ptrpos,
               const void* cursor);

// Window blocking.
struct PtBlockedList_t;
constexpr unsigned short Ph_CURSOR_WAIT = 0xE90A;
constexpr unsigned short Ph_CURSOR_INHERIT = 0;
PtBlockedList_t* PtBlockWindow(PtWidget_t* window, unsigned short cursor, PgColor_t cursor_color);
PtBlockedList_t* PtBlockAllWindows(PtWidget_t* skip, unsigned short cursor, PgColor_t cursor_color);
int PtUnblockWindows(PtBlockedList_t* list);
int PtWindowIsBlocked(PtWidget_t* window);
// Blocks every other window until `window` is unrealized or destroyed.
int PtMakeModal(PtWidget_t* window, unsigned short cursor, PgColor_t cursor_color);
// Nested loops: PtModalBlock returns the value given to PtModalUnblock.
struct PtModalCtrl_t {
  int active;
  void* result;
};
void* PtModalBlock(PtModalCtrl_t* ctrl, unsigned flags);
int PtModalUnblock(PtModalCtrl_t* ctrl, void* result);

// Work from any thread, run by the loop on the GUI side (under the lock).
using PtWorkF_t = void (*)(void* data);
int PtAppPostWork(PtWorkF_t fn, void* data);
