// Keys and typed text into key events: a key that types gives the character
// the layout typed with the key as its cap; keys that type nothing keep
// their symbols; what no text field can hold is refused, never changed.
#include "platform/gui/typed_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/display.h"

namespace {

using gui::TypedKeys;

// The part of a key event the tests compare. The defaulted equality checks all four fields; the
// repeat flag is not among them.
struct Key {
  uint32_t sym, cap, mods;
  bool down;
  bool operator==(const Key&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints mismatched lists with it, in hex
// because symbols are character codes or Pk_ values.
std::ostream& operator<<(std::ostream& o, const Key& k) {
  return o << std::hex << "{sym 0x" << k.sym << " cap 0x" << k.cap << " mods 0x" << k.mods << (k.down ? " down}" : " up}");
}

// Empties the queue without calling settle(), so a press still waiting for its text does not show
// up in the result.
std::vector<Key> drain(TypedKeys& t) {
  std::vector<Key> out;
  PhEvent_t ev;
  while (t.next(ev)) {
    EXPECT_EQ(ev.type, Ph_EV_KEY);
    const PhKeyEvent_t& k = ev.data.key;
    EXPECT_EQ(k.key_flags & (Pk_KF_Sym_Valid | Pk_KF_Cap_Valid), Pk_KF_Sym_Valid | Pk_KF_Cap_Valid);
    out.push_back(Key{k.key_sym, k.key_cap, k.key_mods, PkIsKeyDown(k.key_flags)});
  }
  return out;
}

constexpr uint32_t S = Pk_KM_Shift, C = Pk_KM_Ctrl;

TEST(TypedKeys, EachKeyGivesWhatTheLayoutTyped) {
  // Press and Release use sym, mods and code; Text uses only text; Settle uses none. A Release
  // needs the code of its Press, since the typed character is looked up by code.
  struct Step {
    enum { Press, Release, Text, Settle } what;
    uint32_t sym = 0, mods = 0;
    std::string text = {};
    int code = 0;
  };
  // In the first case the press of ';' with code 51 is held until ":" arrives, goes out as sym ':'
  // cap ';', and 51 is remembered with ':'. The release brings only ';' but finds ':' under 51, so
  // both events carry the same symbol.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // The whole list must match in order, so an extra event fails too. It is empty for U+1F600:
    // the refusal drops the held 'x', and the later Settle finds nothing to send. In "a\x07\xC3z"
    // the byte 0xC3 lacks its continuation byte and is skipped alone, so 'z' still comes through.
    std::vector<Key> events;
  } cases[] = {
      {"Shift+; types a colon",
       {{Step::Press, ';', S, "", 51}, {Step::Text, 0, 0, ":"}, {Step::Release, ';', S, "", 51}},
       {{':', ';', S, true}, {':', ';', S, false}}},
      {"Shift+9 and Shift+0 type brackets",
       {{Step::Press, '9', S, "", 38}, {Step::Text, 0, 0, "("}, {Step::Press, '0', S, "", 39}, {Step::Text, 0, 0, ")"}},
       {{'(', '9', S, true}, {')', '0', S, true}}},
      {"Shift+= types the plus of the base-line key",
       {{Step::Press, '=', S, "", 21}, {Step::Text, 0, 0, "+"}},
       {{'+', '=', S, true}}},
      {"a dead accent then e types e acute",
       {{Step::Press, 'e', 0, "", 26}, {Step::Text, 0, 0, "\xC3\xA9"}, {Step::Release, 'e', 0, "", 26}},
       {{0xE9, 'e', 0, true}, {0xE9, 'e', 0, false}}},
      {"a character without a key (keypad plus) is pressed and released",
       {{Step::Text, 0, 0, "+"}},
       {{'+', '+', 0, true}, {'+', '+', 0, false}}},
      {"Ctrl+C types nothing and keeps its key",
       {{Step::Press, 'c', C, "", 54}},
       {{'c', 'c', C, true}}},
      {"keys that type nothing keep their symbols",
       {{Step::Press, Pk_F1, 0, "", 67}, {Step::Press, Pk_Return, 0, "", 36}},
       {{Pk_F1, Pk_F1, 0, true}, {Pk_Return, Pk_Return, 0, true}}},
      {"a printable key whose text never came goes out as itself",
       {{Step::Press, 'r', S, "", 27}, {Step::Settle}},
       {{'R', 'r', S, true}}},
      {"a key's press waits, the next key settles it",
       {{Step::Press, 'a', 0, "", 38}, {Step::Press, Pk_Tab, 0, "", 23}},
       {{'a', 'a', 0, true}, {Pk_Tab, Pk_Tab, 0, true}}},
      {"a character outside the text set is refused, the key types nothing",
       {{Step::Press, 'x', 0, "", 53}, {Step::Text, 0, 0, "\xF0\x9F\x98\x80"}, {Step::Settle}},
       {}},
      {"control characters and malformed bytes are refused, the rest kept",
       {{Step::Text, 0, 0, "a\x07\xC3z"}},
       {{'a', 'a', 0, true}, {'a', 'a', 0, false}, {'z', 'z', 0, true}, {'z', 'z', 0, false}}},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so no held press or remembered key carries over.
    TypedKeys t;
    for (const Step& s : c.steps) {
      if (s.what == Step::Press) t.key(s.sym, s.mods, true, false, s.code);
      else if (s.what == Step::Release) t.key(s.sym, s.mods, false, false, s.code);
      else if (s.what == Step::Text) t.text(s.text);
      else t.settle();
    }
    EXPECT_EQ(drain(t), c.events) << c.what;
  }
}

// Checks both sides of the limits: 0x7F and 0x9F are the ends of the control range between the two
// accepted ones, and 0x1F600 lies above 0xEFFF.
TEST(TypedKeys, TextSetIsWhatAKeySymbolCarries) {
  EXPECT_TRUE(gui::typableCharacter(' '));
  EXPECT_TRUE(gui::typableCharacter('~'));
  EXPECT_TRUE(gui::typableCharacter(0xA0));
  EXPECT_TRUE(gui::typableCharacter(0xEFFF));
  EXPECT_FALSE(gui::typableCharacter(0x7F));
  EXPECT_FALSE(gui::typableCharacter(0x9F));
  EXPECT_FALSE(gui::typableCharacter(Pk_Return));
  EXPECT_FALSE(gui::typableCharacter(0x1F600));
}

// The window's events as SDL gives them (a key press, then its text) come out
// of the display as one key event each, with the typed character.
TEST(TypedKeys, WindowTurnsSdlKeysAndTextIntoKeyEvents) {
  const char* before = getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string kept = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<gui::Display> d = gui::makeSdlDisplay(64, 64);
  // Restored before the skip below can return, so later tests see the environment unchanged.
  if (before) setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  if (!d) GTEST_SKIP() << "no SDL video driver";

  // The assertion returns from this lambda only; after a failed push the test goes on.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  auto key = [&](Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  };
  auto text = [&](const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The zeroed event and the size less one keep the text terminated.
    strncpy(e.text.text, t, sizeof e.text.text - 1);
    push(e);
  };
  // Drops whatever was queued while the display was made, so the pushed events come first.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  key(SDL_KEYDOWN, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT);
  text(":");
  key(SDL_KEYUP, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT);
  key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, KMOD_NONE);
  text("\xC3\xA9");
  key(SDL_KEYDOWN, SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT);
  text("+");
  key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
  key(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL);
  std::vector<Key> got;
  PhEvent_t ev;
  // Events of other types are passed over.
  while (d->poll(ev))
    if (ev.type == Ph_EV_KEY)
      got.push_back(Key{ev.data.key.key_sym, ev.data.key.key_cap, ev.data.key.key_mods, PkIsKeyDown(ev.data.key.key_flags)});
  // Nine pushed events give six: each text merges into the press before it. The 'e' and '=' keys
  // are never released, so they have no up event, and Ctrl+B keeps 'b' as its symbol.
  const std::vector<Key> want = {{':', ';', S, true}, {':', ';', S, false}, {0xE9, 'e', 0, true},
                                 {'+', '=', S, true}, {Pk_F1, Pk_F1, 0, true}, {'b', 'b', C, true}};
  EXPECT_EQ(got, want);
}

}  // namespace
