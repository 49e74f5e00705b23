// The test driver: drives a program's windows as a user would (keys,
// clicks, answers to dialogs), waits for pulses, timer ticks and widget
// states, reads resources and saves PNG screenshots. The same actions are
// available from a script or control socket named by TCD_DRIVER (see
// resources/README.md) and from C++ tests through these functions.
//
// Every function may be called from any thread. From a thread other than
// the GUI thread it hands the action to the loop and returns once it has
// run, or once it opened a modal dialog (which then waits for an answer).
#pragma once
#include <cstdint>
#include <string>

namespace td {

// Presses and releases a key (symbol as Pk_... or a character).
bool pressKey(uint32_t sym, uint32_t mods = 0);
// Types characters into the focused widget.
bool typeText(const std::string& text);
// Clicks (clicks = 2: double-click) the centre of a named widget. Here and
// below a name may be "outer/inner": the widget named inner under outer.
// `menuButton`: with the pointer's menu (right) button instead of select.
bool click(const std::string& widget, int clicks = 1, bool menuButton = false);
// Clicks the point (x, y) of a named widget, from its top-left corner.
bool clickAt(const std::string& widget, int x, int y);
// Runs a callback of the program's name table (ApRegisterCallback) on the
// GUI thread with no widget: actions the tests need that no widget reaches
// yet. False when no callback has that name.
bool call(const std::string& name);
// Chooses item `pos` (1-based) of a list or combo box, as a click would.
bool select(const std::string& widget, int pos);
// Moves the pointer, no button held, over the centre of a named widget.
bool point(const std::string& widget);
// Drags a named widget by (dx, dy): press, move, release.
bool drag(const std::string& widget, int dx, int dy);
// Turns the pointer's wheel over the centre of a named widget by `notches`
// (positive towards the user, which scrolls down).
bool wheel(const std::string& widget, int notches);
// Queues the answer for the next alert or standard dialog: a button
// number or text for alerts, "button|text" for prompts, a path or
// "cancel" for file selection, a font name or "cancel" for fonts,
// "print", "file <path>" or "cancel" for print selection.
void answer(const std::string& a);
// Drops the answers no dialog has taken yet (a test starting afresh).
void dropAnswers();

// A resource of a named widget as text: strings as they are, numbers in
// decimal, colours as #RRGGBB, lists joined with '|'. Pseudo resources:
// "realized", "blocked", "block_cursor" (the cursor a block of its window
// shows), "set", "selected", "selected_text", "class", "area" ("x,y,w,h"),
// "trend_count", "trend_points" (a trend's points, comma-separated), "count"
// (widgets alive that bear the name), "low_contrast" (of a window: its texts
// that read below 4.5:1 on what it shows under them, 3:1 when ghosted, as
// "name ratio #text #ground" joined with '|'; "" when every text reads; not
// for a widget that is not a drawn window). ok=false for an unknown
// widget/resource.
std::string get(const std::string& widget, const std::string& resource, bool* ok = nullptr);
bool set(const std::string& widget, const std::string& resource, const std::string& value);

// Waits until the counters reach the given totals (see pulses(), ticks(), dialogs()).
uint64_t pulses();
uint64_t ticks();
uint64_t dialogs();
bool waitPulses(uint64_t total, int timeout_ms);
bool waitTicks(uint64_t total, int timeout_ms);
bool waitDialogs(uint64_t total, int timeout_ms);
bool waitWidget(const std::string& widget, const std::string& resource, const std::string& value, int timeout_ms);

// Screen (1024 x 768) or one widget as PNG.
bool saveScreen(const std::string& path);
bool saveWidget(const std::string& widget, const std::string& path);

// Timers run on a virtual clock advanced by the test.
void useVirtualClock(bool on);
void advance(int ms);
// The next n RtTimerCreate calls fail, as on a system out of timers (0 ends it).
void failTimerCreations(int n);

// Runs one driver command line (the script language); the reply
// ("ok ..." or "error ...") goes to `reply`.
bool command(const std::string& line, std::string& reply);
// Starts the driver named by TCD_DRIVER_<program> (program: argv[0], its
// folder left out) or else TCD_DRIVER (script file, or "socket:<path>") in
// its own thread; called by ApInitialize. TCD_DRIVER is removed from the
// environment, so the programs this one starts do not inherit it. False
// when none is set.
bool startFromEnvironment(const char* program = nullptr);

}  // namespace td
