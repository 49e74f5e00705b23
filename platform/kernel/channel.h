// Channels, connections and pulses: the kernel message calls the programs
// make. A pulse is a small value queued to a channel; order is kept and the
// sender never blocks. The GUI loop attaches one channel and is woken by the
// channel's notifier whenever a pulse arrives.
#pragma once
#include <cstdint>
#include <functional>
#include <sys/types.h>

// Flag values kept for the callers that pass them; they change nothing here.
constexpr unsigned _NTO_CHF_UNBLOCK = 0x0002;
constexpr int _NTO_SIDE_CHANNEL = 0x40000000;
constexpr uint32_t ND_LOCAL_NODE = 0;

// One received pulse: code (the callers send 0) and the 32-bit value.
struct Pulse {
  int8_t code;
  int32_t value;
};

int ChannelCreate(unsigned flags);
int ChannelDestroy(int chid);
// Connects to a channel of this process; returns a connection id or -1.
int ConnectAttach(uint32_t nd, pid_t pid, int chid, unsigned index, int flags);
int ConnectDetach(int coid);
// Queues a pulse on the connection's channel; 0, or -1 for a bad connection.
int MsgSendPulse(int coid, int priority, int code, int value);

namespace platform {

// Takes the oldest pulse without waiting; false when the channel is empty.
bool channelTryReceive(int chid, Pulse& out);
// Waits up to timeout_ms (negative: forever) for a pulse.
bool channelReceive(int chid, Pulse& out, int timeout_ms);
// Number of pulses waiting.
size_t channelPending(int chid);
// Called (on the sender's thread) after every pulse queued on the channel.
void channelSetNotifier(int chid, std::function<void()> notify);

}  // namespace platform
