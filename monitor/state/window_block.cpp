/*
 * Wraps Photon's window blocks in a move-only owner. A null list_ means nothing is held, and
 * giving a block up or moving it away nulls the pointer, so one block is not released twice.
 */
#include "monitor/state/window_block.h"

#include <utility>

#include "platform/gui/photon.h"

namespace {

PtBlockedList_t* blockOf(PtWidget_t* window, unsigned short cursor) {
  return window ? PtBlockWindow(window, cursor, Pg_BLACK) : nullptr;
}

}  // namespace

WindowBlock::WindowBlock(unsigned short cursor) : list_(blockOf(ApWidget("monitoring"), cursor)) {}

WindowBlock::WindowBlock(unsigned short cursor, PtWidget_t* window) : list_(blockOf(window, cursor)) {}

WindowBlock WindowBlock::allWindows(unsigned short cursor, PtWidget_t* except) {
  return WindowBlock(PtBlockAllWindows(except, cursor, Pg_BLACK));
}

WindowBlock::WindowBlock(WindowBlock&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}

WindowBlock& WindowBlock::operator=(WindowBlock&& other) noexcept {
  // Without this test a self-move would end the block it should keep.
  if (this != &other) {
    end();
    list_ = std::exchange(other.list_, nullptr);
  }
  return *this;
}

void WindowBlock::block(unsigned short cursor) { block(cursor, ApWidget("monitoring")); }

void WindowBlock::block(unsigned short cursor, PtWidget_t* window) {
  end();
  list_ = blockOf(window, cursor);
}

void WindowBlock::end() {
  if (list_) PtUnblockWindows(std::exchange(list_, nullptr));
}

WindowBlock& dialogBlock() {
  // Built on the first call, so it is ready even during static initialisation.
  static WindowBlock& held = *new WindowBlock;
  return held;
}

// Refers to the member itself, so assigning here changes what dialogBlock() will unblock.
PtBlockedList_t*& list_blocked = dialogBlock().list();
