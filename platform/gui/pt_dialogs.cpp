// Standard dialogs as real modal windows. A queued scripted answer (test
// driver) completes the dialog that is open, or the next one to open.
#include "platform/gui/pt_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devroot.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"
#include "platform/print/pp_print.h"

using namespace gui;

namespace {

// Builds each dialog as a window of ordinary widgets, then blocks in runModal until a Run on the
// caller's stack is marked done. Button callbacks, the key handler and the scripted-answer lambdas
// all report through that Run. Alerts and prompts share messageBox, while the file, font and print
// dialogs lay out their own widgets and call runModal themselves. Widgets and handlers must be in
// place before runModal, and what the user entered must be read in its before_close step, because
// the window is destroyed before runModal returns.
struct Run {
  int result = 0;  // button chosen, 1-based
  bool done = false;
};

// Ends the dialog from a button click. The button's 1-based index travels in its Pt_ARG_POINTER
// resource, where addButton put it, so one callback serves all buttons.
int onButton(PtWidget_t* w, void* data, PtCallbackInfo_t*) {
  auto* run = static_cast<Run*>(data);
  run->result = int(reinterpret_cast<intptr_t>(res(w, Pt_ARG_POINTER).ptr));
  run->done = true;
  // The flag alone does not end a wait for events; the loop has to come round and test it again.
  wakeLoop();
  return Pt_CONTINUE;
}

// std::tolower is defined only for unsigned char values and EOF, so larger key symbols pass
// through unchanged.
uint32_t lowerCase(uint32_t c) { return c < 128 ? uint32_t(std::tolower(int(c))) : c; }

// The letter a '&' marks in a button's text ("&Ok": o), or 0.
uint32_t markedLetter(const char* text) {
  const char* amp = text ? std::strchr(text, '&') : nullptr;
  // A '&' at the very end of the text, or one before a non-ASCII byte, marks nothing. The cast to
  // uint8_t keeps bytes above 127 from turning negative where char is signed.
  return amp && amp[1] && uint8_t(amp[1]) < 128 ? lowerCase(uint8_t(amp[1])) : 0;
}

// What onKey needs to turn a key into a button. It is handed over as a raw pointer, so it must
// outlive the window it is attached to.
struct KeyBinding {
  Run* run;
  // 1-based like Run::result; 0 or less leaves the key without a button.
  int enter_button, escape_button;
  std::vector<std::pair<uint32_t, int>> letters;  // marked letter, button
  bool typing = false;  // a text field takes the plain letters
};
int onKey(PtWidget_t*, void* data, PtCallbackInfo_t* cb) {
  auto* kb = static_cast<KeyBinding*>(data);
  auto* k = static_cast<PhKeyEvent_t*>(PhGetData(cb->event));
  // Acts on the first press only, so a key held down does not count again through its repeats.
  if (!PkIsFirstDown(k->key_flags)) return Pt_CONTINUE;
  // A marked letter chooses its button, typed in either case.
  if (!(k->key_mods & Pk_KM_Ctrl) && (!kb->typing || (k->key_mods & Pk_KM_Alt)))
    for (const auto& [letter, button] : kb->letters)
      if (letter == lowerCase(k->key_sym)) {
        kb->run->result = button;
        kb->run->done = true;
        // Pt_END marks the key as used up; keys that choose no button get Pt_CONTINUE and go on to
        // the other widgets, such as the text field of a prompt.
        return Pt_END;
      }
  if ((k->key_sym == Pk_Return || k->key_sym == Pk_KP_Enter) && kb->enter_button > 0) {
    kb->run->result = kb->enter_button;
    kb->run->done = true;
    return Pt_END;
  }
  if (k->key_sym == Pk_Escape && kb->escape_button > 0) {
    kb->run->result = kb->escape_button;
    kb->run->done = true;
    return Pt_END;
  }
  return Pt_CONTINUE;
}

// The font of a dialog's title bar.
constexpr const char* kTitleFont = "helv12b";

// The narrowest dialog that shows its whole title in its bar (the bar is
// inset by 2 and its label keeps a margin of 2 either side).
int titleFitWidth(const char* title) {
  // 0 has no effect in the std::max calls of the callers, so a dialog without a title keeps its
  // usual width.
  if (!title || !*title) return 0;
  const PhRect_t e = textExtent(title, kTitleFont);
  // The corners of the extent are both inside it, hence the + 1. Corners at 0 and 399 make a text
  // 400 wide and a dialog of at least 416.
  return std::min(1000, e.lr.x - e.ul.x + 1 + 16);
}

// Creates the window and its title bar but does not show it; runModal does that once the caller
// has added the rest. The bar ends at y = 22, so content has to start below that.
PtWidget_t* makeWindow(PtWidget_t* parent, const PhPoint_t* location, const char* title, int w, int h) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PtSetResource(win, Pt_ARG_WINDOW_TITLE, title ? title : "", 0);
  PtSetResource(win, Pt_ARG_BEVEL_WIDTH, 2, 0);
  PtSetResource(win, Pt_ARG_FILL_COLOR, 0xD0D0D0, 0);
  PhArea_t a{{0, 0}, {static_cast<unsigned short>(w), static_cast<unsigned short>(h)}};
  PtWidget_t* pw = parent ? windowOf(parent) : nullptr;
  PhArea_t over = pw ? pw->area : PhArea_t{{0, 0}, {1024, 768}};
  // A given location is used as it stands. Otherwise the dialog is centred over the parent's
  // window, or over a 1024 x 768 area when there is none: 420 x 360 then lands at (302, 204).
  if (location) a.pos = *location;
  else a.pos = PhPoint_t{short(over.pos.x + (over.size.w - w) / 2), short(over.pos.y + (over.size.h - h) / 2)};
  PtSetResource(win, Pt_ARG_AREA, &a, 0);
  // The title bar of the dialog: the device's windows carry their title inside.
  PtArg_t args[4];
  PtSetArg(&args[0], Pt_ARG_TEXT_STRING, title ? title : "", 0);
  PtSetArg(&args[1], Pt_ARG_FILL_COLOR, 0x304080, 0);
  PtSetArg(&args[2], Pt_ARG_COLOR, 0xFFFFFF, 0);
  PtSetArg(&args[3], Pt_ARG_TEXT_FONT, kTitleFont, 0);
  PtWidget_t* bar = PtCreateWidget(PtLabel, win, 4, args);
  PhArea_t ba{{2, 2}, {static_cast<unsigned short>(w - 4), 20}};
  PtSetResource(bar, Pt_ARG_AREA, &ba, 0);
  return win;
}

// The button keeps the pointer to run for its callback, so run must live until the window is
// destroyed. The index is what the dialog reports as its result when this button is clicked.
PtWidget_t* addButton(PtWidget_t* win, const char* text, const char* font, int index, int x, int y, int w, Run* run,
                      int h = 28) {
  PtWidget_t* b = PtCreateWidget(PtButton, win, 0, nullptr);
  PtSetResource(b, Pt_ARG_TEXT_STRING, text ? text : "", 0);
  if (font) PtSetResource(b, Pt_ARG_TEXT_FONT, font, 0);
  PhArea_t a{{short(x), short(y)}, {static_cast<unsigned short>(w), static_cast<unsigned short>(h)}};
  PtSetResource(b, Pt_ARG_AREA, &a, 0);
  PtSetResource(b, Pt_ARG_POINTER, reinterpret_cast<void*>(intptr_t(index)), 0);
  PtAddCallback(b, Pt_CB_ACTIVATE, onButton, run);
  return b;
}

// Shows the dialog modally until a button, a key or a scripted answer ends it.
void runModal(PtWidget_t* win, Run& run, const std::function<bool(const std::string&)>& answer,
              const std::function<void()>& before_close = nullptr) {
  PtRealizeWidget(win);
  PtMakeModal(win, Ph_CURSOR_INHERIT, 0);
  PtWindowToFront(win);
  PtFlush();
  // The test of run.done comes first so that a dialog already ended by a button or key does not
  // take an answer queued for the next one. An answer the lambda turns down leaves the dialog
  // open.
  modalLoop([&] {
    std::string a;
    if (!run.done && takeAnswer(a) && answer(a)) run.done = true;
    return run.done;
  });
  // The last moment at which the widgets still exist; callers read their texts and selections
  // here.
  if (before_close) before_close();
  PtDestroyWidget(win);
  PtFlush();
}

// Splits at newlines and gives at least one line: an empty string yields one empty line, and "a\n"
// yields "a" and an empty one. Message boxes and buttons therefore have a row to measure.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

// The default font of a button's text.
constexpr const char* kButtonFont = "TextFont09";

// A dialog button fits its text (a text of several lines too); never
// narrower or lower than the usual 90 x 28.
PhDim_t buttonSize(const std::string& text, const char* font) {
  const std::string f = font ? font : kButtonFont;
  int w = 90;
  const auto rows = lines(text);
  for (const auto& l : rows) {
    const PhRect_t e = textExtent(l, f);
    // 24 is the room left beside the widest line: a text 80 wide gives a button of 104, one 50
    // wide stays at 90.
    w = std::max(w, e.lr.x - e.ul.x + 1 + 24);
  }
  // With a font 14 high, one line needs 16 + 12 = 28, just the minimum, and two lines need 44.
  const int h = std::max(28, int(rows.size()) * (fontHeight(f) + 2) + 12);
  return PhDim_t{static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
}

// Turns a scripted answer into a 1-based button, or 0 if it fits none. The answer is either a
// number or the button's exact text without its '&', case included.
int buttonFromAnswer(const std::string& a, int count, const char** buttons) {
  char* end = nullptr;
  long n = strtol(a.c_str(), &end, 10);
  // An answer that is wholly a number is settled here: "7" with two buttons gives 0 and is not
  // tried as a label. The check for empty is needed because strtol stops at the end of an empty
  // string too.
  if (end && *end == 0 && !a.empty()) return (n >= 1 && n <= count) ? int(n) : 0;
  for (int i = 0; i < count; ++i) {
    std::string b = buttons[i] ? buttons[i] : "";
    b.erase(std::remove(b.begin(), b.end(), '&'), b.end());
    if (b == a) return i + 1;
  }
  return 0;
}

// The common body of PtAlert and PtPrompt: measures the content, builds the window and runs it,
// returning the 1-based button. A non-null text_out adds a text field, for which extra_h must
// reserve the height; answer_text then receives its content, whichever button ended the dialog.
int messageBox(PtWidget_t* parent, const PhPoint_t* location, const char* title, const char* message,
               const char* msg_font, int btn_count, const char** buttons, const char** btn_fonts, int def_btn,
               int esc_btn, PtWidget_t** text_out, int extra_h, std::string* answer_text) {
  std::string font = msg_font ? msg_font : "helv14";
  auto msg = lines(message ? message : "");
  int width = 260;
  for (auto& l : msg) {
    PhRect_t e = textExtent(l, font);
    width = std::max(width, e.lr.x - e.ul.x + 40);
  }
  std::vector<std::string> labels;
  std::vector<PhDim_t> sizes;
  int total = 0, bh = 28;
  for (int i = 0; i < btn_count; ++i) {
    std::string label = buttons && buttons[i] ? buttons[i] : "OK";
    // The '&' is dropped from the shown label only; the marked letters are taken later from the
    // caller's own strings.
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    labels.push_back(label);
    sizes.push_back(buttonSize(label, btn_fonts ? btn_fonts[i] : nullptr));
    // Adds a gap of 10 before each button but the first: three buttons of 90 make 290.
    total += sizes.back().w + (i ? 10 : 0);
    // The whole row takes the height of its tallest button.
    bh = std::max(bh, int(sizes.back().h));
  }
  // The widest of message, button row and title decides, but the cap of 1000 wins over all three.
  width = std::min(1000, std::max({width, total + 40, titleFitWidth(title)}));
  int lh = fontHeight(font) + 2;
  // For one line with lh 18 and buttons 28 high this is 24 + 14 + 18 + 14 + 28 + 14 = 112; a
  // prompt's extra 36 makes it 148. The y positions below follow the same sums, so change them
  // together.
  int height = 24 + 14 + int(msg.size()) * lh + 14 + extra_h + bh + 14;
  PtWidget_t* win = makeWindow(parent, location, title, width, height);
  noteDialog("alert", title ? title : "");
  int y = 24 + 14;
  for (auto& l : msg) {
    PtArg_t args[2];
    PtSetArg(&args[0], Pt_ARG_TEXT_STRING, l.c_str(), 0);
    PtSetArg(&args[1], Pt_ARG_TEXT_FONT, font.c_str(), 0);
    PtWidget_t* lab = PtCreateWidget(PtLabel, win, 2, args);
    PhArea_t a{{16, short(y)}, {static_cast<unsigned short>(width - 32), static_cast<unsigned short>(lh)}};
    PtSetResource(lab, Pt_ARG_AREA, &a, 0);
    y += lh;
  }
  y += 10;
  if (text_out) {
    *text_out = PtCreateWidget(PtText, win, 0, nullptr);
    PhArea_t a{{16, short(y)}, {static_cast<unsigned short>(width - 32), 26}};
    PtSetResource(*text_out, Pt_ARG_AREA, &a, 0);
    // Lets the user type at once, without a click on the field first.
    PtContainerGiveFocus(*text_out, nullptr);
    y += extra_h;
  }
  Run run;
  // Centres the row: with a width of 330 and a total of 290 the first button starts at 20.
  int x = (width - total) / 2;
  for (int i = 0; i < btn_count; ++i) {
    addButton(win, labels[size_t(i)].c_str(), btn_fonts ? btn_fonts[i] : nullptr, i + 1, x, height - bh - 12,
              sizes[size_t(i)].w, &run, bh);
    x += sizes[size_t(i)].w + 10;
  }
  // run and kb are locals that the widgets point to. This holds because runModal destroys the
  // window before this function returns.
  KeyBinding kb{&run, def_btn, esc_btn, {}, text_out != nullptr};
  for (int i = 0; i < btn_count; ++i)
    if (uint32_t letter = markedLetter(buttons ? buttons[i] : nullptr)) kb.letters.emplace_back(letter, i + 1);
  PtAddHotkeyHandler(win, 0, 0, 0, &kb, onKey);
  PtWidget_t* text_widget = text_out ? *text_out : nullptr;
  // For a prompt the answer is "button|text" or just the text. "2|abc" presses button 2 with "abc"
  // in the field, while "abc" alone presses the default button, or the first if there is no
  // default. Only the first bar splits, so the text may hold others.
  runModal(win, run, [&](const std::string& a) {
    std::string btn = a, text;
    if (text_widget) {
      size_t bar = a.find('|');
      if (bar == std::string::npos) {
        btn = std::to_string(def_btn > 0 ? def_btn : 1);
        text = a;
      } else {
        btn = a.substr(0, bar);
        text = a.substr(bar + 1);
      }
    }
    int b = buttonFromAnswer(btn, btn_count, buttons);
    // An answer that names no button leaves the field and the result untouched, and the dialog
    // stays open.
    if (!b) return false;
    if (answer_text) *answer_text = text;
    // The closing step below reads the field again, so the scripted text must be in it or it would
    // be lost.
    if (text_widget) PtSetResource(text_widget, Pt_ARG_TEXT_STRING, text.c_str(), 0);
    run.result = b;
    return true;
  }, [&] {
    if (text_widget && answer_text) *answer_text = resString(text_widget, Pt_ARG_TEXT_STRING);
  });
  return run.result;
}

}  // namespace

int PtAlert(PtWidget_t* parent, const PhPoint_t* location, const char* title, const PhImage_t*, const char* message,
            const char* msg_font, int btn_count, const char** buttons, const char** btn_fonts, int def_btn,
            int esc_btn, int) {
  // Without buttons the dialog could not be clicked away, so a single OK takes their place and is
  // reported as 1.
  if (btn_count <= 0) {
    static const char* ok[] = {"OK"};
    buttons = ok;
    btn_count = 1;
  }
  return messageBox(parent, location, title, message, msg_font, btn_count, buttons, btn_fonts, def_btn, esc_btn,
                    nullptr, 0, nullptr);
}

int PtPrompt(PtWidget_t* parent, const PhPoint_t* location, const char* title, const PhImage_t*, const char* message,
             const char* msg_font, int btn_count, const char** buttons, const char** btn_fonts, int def_btn,
             int esc_btn, int text_len, char* text, const char*, const PhDim_t*, int) {
  // Refused before a window opens; the copy below needs room for at least the terminator.
  if (!text || text_len <= 0) return -1;
  PtWidget_t* field = nullptr;
  std::string answered;
  // Passing &field is what asks for the text field; 36 is its height of 26 plus a gap of 10.
  int r = messageBox(parent, location, title, message, msg_font, btn_count, buttons, btn_fonts, def_btn, esc_btn,
                     &field, 36, &answered);
  strncpy(text, answered.c_str(), size_t(text_len) - 1);
  // strncpy writes no terminator when the text fills the space. A text_len of 5 keeps four
  // characters and this zero.
  text[text_len - 1] = 0;
  return r;
}

// Returns -1 if the dialog could not be shown and 0 once it was, even when cancelled; the choice
// itself is in info->ret and info->path.
int PtFileSelection(PtWidget_t* parent, const PhPoint_t* pos, const char* title, const char* root_dir,
                    const char* file_pattern, const char* btn1, const char* btn2, const char*,
                    PtFileSelectionInfo_t* info, int) {
  if (!info) return -1;
  // A selector over a folder that does not exist cannot be shown.
  std::error_code ec;
  // The root is a path on the device, so it is mapped by devicePath before the check. The error
  // code overload reports a failed lookup as false rather than throwing.
  if (!std::filesystem::is_directory(platform::devicePath(root_dir ? root_dir : "/"), ec)) return -1;
  int w = std::max(420, titleFitWidth(title)), h = 360;
  PtWidget_t* win = makeWindow(parent, pos, title, w, h);
  noteDialog("file", title ? title : "");
  PtWidget_t* fsel = PtCreateWidget(PtFileSel, win, 0, nullptr);
  PhArea_t fa{{10, 30}, {static_cast<unsigned short>(w - 20), static_cast<unsigned short>(h - 110)}};
  PtSetResource(fsel, Pt_ARG_AREA, &fa, 0);
  PtSetResource(fsel, Pt_ARG_FS_FILE_PATTERN, file_pattern ? file_pattern : "*", 0);
  PtSetResource(fsel, Pt_ARG_FS_ROOT_DIR, root_dir ? root_dir : "/", 0);
  PtWidget_t* name = PtCreateWidget(PtText, win, 0, nullptr);
  PhArea_t na{{10, short(h - 74)}, {static_cast<unsigned short>(w - 20), 26}};
  PtSetResource(name, Pt_ARG_AREA, &na, 0);
  Run run;
  addButton(win, btn1 ? btn1 : "Open", nullptr, 1, w - 200, h - 40, 90, &run);
  addButton(win, btn2 ? btn2 : "Cancel", nullptr, 2, w - 100, h - 40, 90, &run);
  std::string chosen;
  // Tells the closing step that chosen was already set by a script, so the widgets must not
  // replace it.
  bool scripted = false;
  runModal(win, run, [&](const std::string& a) {
    scripted = true;
    if (a == "cancel" || a.empty()) {
      run.result = 2;
    } else {
      run.result = 1;
      // A name without a leading slash is taken from the root: "a.txt" under "/data" becomes
      // "/data/a.txt".
      chosen = a[0] == '/' ? a : std::string(root_dir ? root_dir : "") + "/" + a;
    }
    return true;
  }, [&] {
    if (scripted || run.result != 1) return;
    // Chosen on screen: the selected item, or the typed name in the root.
    if (PtFileSelItem_t* it = PtFSGetCurrent(fsel)) chosen = it->fullpath;
    std::string typed = resString(name, Pt_ARG_TEXT_STRING);
    // A typed name wins over the item selected in the list.
    if (!typed.empty()) chosen = std::string(root_dir ? root_dir : "") + "/" + typed;
  });
  // The first button with nothing selected or typed counts as a cancel, so Pt_FSDIALOG_BTN1 comes
  // with a path that is not empty.
  info->ret = run.result == 1 && !chosen.empty() ? Pt_FSDIALOG_BTN1 : Pt_FSDIALOG_BTN2;
  strncpy(info->path, chosen.c_str(), sizeof info->path - 1);
  info->path[sizeof info->path - 1] = 0;
  return 0;
}

const char* PtFontSelection(PtWidget_t* parent, const PhPoint_t* pos, const char* title, const char* font, long,
                            unsigned, const char* sample) {
  // Holds the returned name after the dialog is gone. The pointer is good until the next call that
  // ends with a choice, which overwrites it; a cancelled call leaves it alone.
  static std::string chosen;
  static const char* fonts[] = {"helv10", "helv12", "helv14", "helv18", "helv12b", "helv14b",
                                "times10", "times12", "times14", "times18", "times12b", "cour12"};
  int w = std::max(320, titleFitWidth(title)), h = 330;
  PtWidget_t* win = makeWindow(parent, pos, title, w, h);
  noteDialog("font", title ? title : "");
  PtWidget_t* list = PtCreateWidget(PtList, win, 0, nullptr);
  PhArea_t la{{10, 30}, {static_cast<unsigned short>(w - 20), 200}};
  PtSetResource(list, Pt_ARG_AREA, &la, 0);
  PtSetResource(list, Pt_ARG_ITEMS, fonts, long(std::size(fonts)));
  std::string initial = font ? font : "helv12";
  // Positions count from 1, and 0 means the font is not in the list; the list then opens with
  // nothing selected.
  if (unsigned p = PtListItemPos(list, initial.c_str())) PtListSelectPos(list, int(p));
  PtArg_t args[2];
  PtSetArg(&args[0], Pt_ARG_TEXT_STRING, sample ? sample : "", 0);
  PtSetArg(&args[1], Pt_ARG_TEXT_FONT, initial.c_str(), 0);
  PtWidget_t* lab = PtCreateWidget(PtLabel, win, 2, args);
  PhArea_t sa{{10, 236}, {static_cast<unsigned short>(w - 20), 40}};
  PtSetResource(lab, Pt_ARG_AREA, &sa, 0);
  Run run;
  addButton(win, "OK", nullptr, 1, w - 200, h - 40, 90, &run);
  addButton(win, "Cancel", nullptr, 2, w - 100, h - 40, 90, &run);
  std::string answered;
  runModal(win, run, [&](const std::string& a) {
    run.result = (a == "cancel" || a.empty()) ? 2 : 1;
    // A scripted name is taken as it is, without a look at the list.
    answered = a;
    return true;
  }, [&] {
    // An empty answer here means OK was pressed on screen. The selected row is taken, or the font
    // passed in if no row is selected.
    if (run.result == 1 && answered.empty()) {
      const char* sel = PtListItemText(list, PtListSelectedPos(list));
      answered = sel ? sel : initial;
    }
  });
  if (run.result != 1) return nullptr;
  chosen = answered;
  return chosen.c_str();
}

int PtPrintSelect(PtWidget_t* parent, const PhPoint_t* location, const char* title, PpPrintContext_t* pc,
                  const char* btn1, const char* btn2, const char*, const char*, int, int num_texts,
                  const PtPrintSelText_t* texts) {
  // All arguments are checked before a window exists, so these early returns have nothing to clean
  // up.
  if (!pc || num_texts < 0 || (num_texts > 0 && !texts)) return -1;
  std::vector<std::string> custom(Pt_PRINTSEL_TXT_COUNT);
  for (int i = 0; i < num_texts; ++i) {
    // The id is used as an index into custom, so it must lie between 1 and Pt_PRINTSEL_TXT_COUNT -
    // 1. One bad entry refuses the whole call.
    if (texts[i].id <= 0 || texts[i].id >= Pt_PRINTSEL_TXT_COUNT || !texts[i].text) return -1;
    custom[size_t(texts[i].id)] = texts[i].text;
  }
  // An empty custom text counts as none and gives the fallback.
  auto text = [&](int id, const char* fallback) {
    return custom[size_t(id)].empty() ? std::string(fallback) : custom[size_t(id)];
  };
  int w = std::max(380, titleFitWidth(title)), h = 180;
  PtWidget_t* win = makeWindow(parent, location, title, w, h);
  noteDialog("print", title ? title : "");
  auto line = [&](const std::string& s, int y) {
    PtArg_t args[1];
    PtSetArg(&args[0], Pt_ARG_TEXT_STRING, s.c_str(), 0);
    PtWidget_t* lab = PtCreateWidget(PtLabel, win, 1, args);
    PhArea_t a{{16, short(y)}, {static_cast<unsigned short>(w - 32), 24}};
    PtSetResource(lab, Pt_ARG_AREA, &a, 0);
  };
  line(text(Pt_PRINTSEL_TXT_NAME, "Name:") + " " + PpGetPrinterName(pc), 36);
  line(text(Pt_PRINTSEL_TXT_SEND_TO_PRINTER, "Send to printer") + " / " +
           text(Pt_PRINTSEL_TXT_SEND_TO_FILE, "Send to file"), 62);
  line(text(Pt_PRINTSEL_TXT_COPIES, "Copies:") + " 1", 88);
  Run run;
  // A label passed as an argument goes before one from texts, and that before the built-in word.
  const std::string print = btn1 ? btn1 : text(Pt_PRINTSEL_TXT_BTN1, "Print");
  const std::string cancel = btn2 ? btn2 : text(Pt_PRINTSEL_TXT_BTN3, "Cancel");
  // The index of each button is the Pt_PRINTSEL value itself, so run.result can be returned
  // without translation.
  addButton(win, print.c_str(), nullptr, Pt_PRINTSEL_PRINT, w - 200, h - 40, 90, &run);
  addButton(win, cancel.c_str(), nullptr, Pt_PRINTSEL_CANCEL, w - 100, h - 40, 90, &run);
  // No letters are bound, so only Enter and Escape act as keys here.
  KeyBinding kb{&run, Pt_PRINTSEL_PRINT, Pt_PRINTSEL_CANCEL};
  PtAddHotkeyHandler(win, 0, 0, 0, &kb, onKey);
  runModal(win, run, [&](const std::string& ans) {
    if (ans == "print") {
      PpSetPC(pc, Pp_PC_FILENAME, "", 0);
      run.result = Pt_PRINTSEL_PRINT;
    } else if (ans.rfind("file ", 0) == 0) {
      PpSetPC(pc, Pp_PC_FILENAME, ans.substr(5).c_str(), 0);
      run.result = Pt_PRINTSEL_PRINT;
    } else if (ans == "cancel") {
      run.result = Pt_PRINTSEL_CANCEL;
    } else {
      return false;
    }
    return true;
  });
  return run.result;
}
