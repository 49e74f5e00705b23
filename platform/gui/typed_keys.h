// Keys and typed text of a desktop keyboard into the toolkit's key events.
// The window system gives two things for a key that types: the key itself
// (its unshifted symbol and the modifiers held) and the text the keyboard
// layout made of it (":" for Shift+";", "é" after a dead accent). A key
// event carries both: key_cap the key, key_sym the character typed. Keys
// that type nothing (Enter, F1, Ctrl+C) keep their key symbol.
//
// Text is held as UTF-8 of the characters a key symbol can carry: U+0020 to
// U+007E and U+00A0 to U+EFFF (from U+F000 the symbols are the keys' own).
// Any other typed character is refused with a console line, never turned
// into another one.
#pragma once
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/gui/pt_types.h"

namespace gui {

// True for a character a text field can take from a key.
bool typableCharacter(uint32_t c);

class TypedKeys {
 public:
  // A key pressed or released: `sym` its own symbol (the unshifted
  // character, or a Pk_ key), `mods` the Pk_KM_ modifiers held, `code` the
  // physical key (the release of a key repeats what its press gave).
  void key(uint32_t sym, uint32_t mods, bool down, bool repeat, int code);
  // Text the layout typed (UTF-8), after the press of the key that typed it
  // or alone (a character from a keypad or an input method).
  void text(std::string_view utf8);
  // Nothing more comes with the last press: a held printable key typed no
  // text (the layout gave none) and goes out as its own symbol.
  void settle();
  // A printable key's press waits for its text.
  bool holding() const { return held_.on; }
  // The next event, oldest first; false when none.
  bool next(PhEvent_t& ev);

 private:
  struct Held {
    bool on = false;
    uint32_t sym = 0, mods = 0;
    bool repeat = false;
    int code = 0;
  };
  void emit(uint32_t sym, uint32_t cap, uint32_t mods, bool down, bool repeat);
  void remember(int code, uint32_t sym);
  uint32_t typedOn(int code) const;

  Held held_;
  std::deque<PhEvent_t> out_;
  // What each physical key typed at its press, for its release.
  struct Pressed {
    int code;
    uint32_t sym;
  };
  std::deque<Pressed> pressed_;
};

}  // namespace gui
