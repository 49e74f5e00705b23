/*
 * Tests a channel end to end with a real second thread, then the answers given for ids that were
 * never handed out.
 */
#include "platform/kernel/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Channel, PulsesFromAnotherThreadArriveInOrder) {
  int chid = ChannelCreate(_NTO_CHF_UNBLOCK);
  int coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, 0, _NTO_SIDE_CHANNEL);
  ASSERT_GT(coid, 0);
  std::atomic<int> notified{0};
  platform::channelSetNotifier(chid, [&] { ++notified; });

  constexpr int kCount = 5000;
  std::thread sender([&] {
    // Values run from -12 to 4987, so negative values are checked along with the order.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(MsgSendPulse(coid, -1, 0, i - 12), 0);
  });
  std::vector<int> got;
  Pulse p{};
  // The 2000 ms bound ends the loop if a pulse is lost, so the test fails instead of hanging.
  while (static_cast<int>(got.size()) < kCount && platform::channelReceive(chid, p, 2000))
    got.push_back(p.value);
  sender.join();

  ASSERT_EQ(static_cast<int>(got.size()), kCount);
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], i - 12);
  // The notifier runs on the sender's thread after queuing, so the count is final only after the
  // join.
  EXPECT_EQ(notified.load(), kCount);
  EXPECT_FALSE(platform::channelTryReceive(chid, p));
  ConnectDetach(coid);
  ChannelDestroy(chid);
}

TEST(Channel, BadConnectionsAreRefused) {
  EXPECT_EQ(ConnectAttach(ND_LOCAL_NODE, 0, 987654, 0, 0), -1);
  EXPECT_EQ(MsgSendPulse(987654, -1, 0, 1), -1);
  Pulse p{};
  EXPECT_FALSE(platform::channelReceive(987654, p, 10));
}

}  // namespace
