#include "platform/gui/typed_keys.h"

#include <cstdio>

namespace gui {

namespace {

bool printableKey(uint32_t sym) { return sym >= 0x20 && sym < 0x7F; }

// One character of UTF-8 from `s` at `i` (advanced past it); 0xFFFFFFFF for
// a malformed byte, which is skipped alone.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (more < 0) return 0xFFFFFFFF;
  uint32_t c = b & (0x3F >> more);
  for (size_t end = i + size_t(more); i < end; ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFFFFFF;
    c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return c;
}

}  // namespace

bool typableCharacter(uint32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0xF000); }

void TypedKeys::key(uint32_t sym, uint32_t mods, bool down, bool repeat, int code) {
  settle();
  if (!down) {
    const uint32_t typed = typedOn(code);
    emit(typed ? typed : sym, sym, mods, false, false);
    for (auto it = pressed_.begin(); it != pressed_.end(); ++it)
      if (it->code == code) {
        pressed_.erase(it);
        break;
      }
    return;
  }
  // A key that may type waits for its text; with Ctrl or Alt it types none.
  if (printableKey(sym) && !(mods & (Pk_KM_Ctrl | Pk_KM_Alt))) {
    held_ = Held{true, sym, mods, repeat, code};
    return;
  }
  emit(sym, sym, mods, true, repeat);
  remember(code, sym);
}

void TypedKeys::text(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t at = i;
    const uint32_t c = decodeUtf8(utf8, i);
    if (c == 0xFFFFFFFF || !typableCharacter(c)) {
      if (c == 0xFFFFFFFF)
        std::printf("typed text refused: byte 0x%02X is not UTF-8\n", static_cast<unsigned char>(utf8[at]));
      else
        std::printf("typed character U+%04X refused: no text field can hold it\n", unsigned(c));
      continue;
    }
    if (held_.on) {
      emit(c, held_.sym, held_.mods, true, held_.repeat);
      remember(held_.code, c);
      held_.on = false;
    } else {
      // Typed without a key of its own: pressed and released at once.
      emit(c, c, 0, true, false);
      emit(c, c, 0, false, false);
    }
  }
  // The key typed only what was refused: it types nothing.
  held_.on = false;
}

void TypedKeys::settle() {
  if (!held_.on) return;
  uint32_t sym = held_.sym;
  if ((held_.mods & Pk_KM_Shift) && sym >= 'a' && sym <= 'z') sym -= 32;
  emit(sym, held_.sym, held_.mods, true, held_.repeat);
  remember(held_.code, sym);
  held_.on = false;
}

bool TypedKeys::next(PhEvent_t& ev) {
  if (out_.empty()) return false;
  ev = out_.front();
  out_.pop_front();
  return true;
}

void TypedKeys::emit(uint32_t sym, uint32_t cap, uint32_t mods, bool down, bool repeat) {
  PhEvent_t ev{};
  ev.type = Ph_EV_KEY;
  PhKeyEvent_t& k = ev.data.key;
  k.key_mods = mods;
  k.key_sym = sym;
  k.key_cap = cap;
  k.key_flags = Pk_KF_Sym_Valid | Pk_KF_Cap_Valid;
  if (down) k.key_flags |= Pk_KF_Key_Down | (repeat ? Pk_KF_Key_Repeat : 0);
  out_.push_back(ev);
}

void TypedKeys::remember(int code, uint32_t sym) {
  for (Pressed& p : pressed_)
    if (p.code == code) {
      p.sym = sym;
      return;
    }
  // A handful of keys are down at once; a lost release must not grow this.
  if (pressed_.size() >= 16) pressed_.pop_front();
  pressed_.push_back(Pressed{code, sym});
}

uint32_t TypedKeys::typedOn(int code) const {
  for (const Pressed& p : pressed_)
    if (p.code == code) return p.sym;
  return 0;
}

}  // namespace gui
