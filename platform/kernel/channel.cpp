/*
 * Passes pulses between threads through queues reached by integer ids. A sender goes from
 * connection id to channel, queues under that channel's lock, then wakes one receiver and runs the
 * notifier with no lock held. Receivers find the channel by its own id and wait on its condition
 * variable. The registry lock is released before a channel lock is taken, so a slow receiver never
 * holds up the tables.
 */
#include "platform/kernel/channel.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Channel {
  std::mutex m;
  std::condition_variable cv;
  std::deque<Pulse> queue;
  std::function<void()> notify;
};

// The process's channel and connection tables.
struct Registry {
  std::mutex m;
  int next_chid = 1;
  int next_coid = 1;
  std::map<int, std::shared_ptr<Channel>> channels;
  // Shares ownership with the table above: after ChannelDestroy a channel lives on until its last
  // connection and any call still using it let go.
  std::map<int, std::shared_ptr<Channel>> connections;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::shared_ptr<Channel> findChannel(int chid) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  auto it = r.channels.find(chid);
  return it == r.channels.end() ? nullptr : it->second;
}

}  // namespace

int ChannelCreate(unsigned) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  int chid = r.next_chid++;
  r.channels[chid] = std::make_shared<Channel>();
  return chid;
}

int ChannelDestroy(int chid) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  return r.channels.erase(chid) ? 0 : -1;
}

int ConnectAttach(uint32_t, pid_t, int chid, unsigned, int) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  auto it = r.channels.find(chid);
  if (it == r.channels.end()) return -1;
  int coid = r.next_coid++;
  r.connections[coid] = it->second;
  return coid;
}

int ConnectDetach(int coid) {
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  return r.connections.erase(coid) ? 0 : -1;
}

int MsgSendPulse(int coid, int, int code, int value) {
  std::shared_ptr<Channel> ch;
  {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.connections.find(coid);
    if (it == r.connections.end()) return -1;
    ch = it->second;
  }
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(ch->m);
    ch->queue.push_back(Pulse{static_cast<int8_t>(code), value});
    // Copied under the lock because channelSetNotifier may replace it meanwhile. It is called
    // after the unlock, so a notifier can receive from this same channel without deadlocking on
    // the non-recursive mutex.
    notify = ch->notify;
  }
  ch->cv.notify_one();
  if (notify) notify();
  return 0;
}

namespace platform {

bool channelTryReceive(int chid, Pulse& out) {
  return channelReceive(chid, out, 0);
}

bool channelReceive(int chid, Pulse& out, int timeout_ms) {
  auto ch = findChannel(chid);
  if (!ch) return false;
  std::unique_lock<std::mutex> lock(ch->m);
  // Tested before any waiting, so a timeout of 0 still takes a pulse already queued, and tested
  // again after each wake-up, so a spurious one returns nothing.
  auto ready = [&] { return !ch->queue.empty(); };
  if (timeout_ms < 0) {
    ch->cv.wait(lock, ready);
  } else if (!ch->cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready)) {
    return false;
  }
  out = ch->queue.front();
  ch->queue.pop_front();
  return true;
}

size_t channelPending(int chid) {
  auto ch = findChannel(chid);
  if (!ch) return 0;
  std::lock_guard<std::mutex> lock(ch->m);
  return ch->queue.size();
}

void channelSetNotifier(int chid, std::function<void()> notify) {
  auto ch = findChannel(chid);
  if (!ch) return;
  std::lock_guard<std::mutex> lock(ch->m);
  ch->notify = std::move(notify);
}

}  // namespace platform
