/*
 * Checks that a thread starts whether or not real-time scheduling is granted, and that the delay
 * lasts long enough.
 */
#include "platform/kernel/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

TEST(Thread, StartsWithOrWithoutRealTimePriority) {
  // Static because a lambda passed as a plain function pointer cannot capture a local.
  static std::atomic<int> ran{0};
  pthread_t t;
  ASSERT_EQ(platform::createThread(&t, 44, [](void*) -> void* {
              ++ran;
              return nullptr;
            }, nullptr),
            0);
  pthread_join(t, nullptr);
  EXPECT_EQ(ran.load(), 1);
  platform::setThreadPriority(40);  // allowed or silently refused
  EXPECT_EQ(ThreadCtl(_NTO_TCTL_IO, nullptr), 0);
  auto t0 = std::chrono::steady_clock::now();
  delay(20);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));
}

}  // namespace
