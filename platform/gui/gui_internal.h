// Internal state of the widget layer, shared by its source files only.
#pragma once
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/pt_widget.h"

struct DrawState;
namespace gui {
struct TextLines;
}

// One stored resource. Which field holds the value depends on the resource.
struct ResSlot {
  long l = 0;
  double d = 0;
  std::string s;
  std::vector<char> blob;
  std::vector<std::string> items;
  std::vector<char*> item_ptrs;  // views of `items` for readers
  std::vector<unsigned short> sel;
  std::vector<PhPoint_t> pts;
  PhPoint_t pt{0, 0};
  PhDim_t dim{0, 0};
  PhArea_t area{{0, 0}, {0, 0}};
  PhImage_t img{};
  std::vector<PgColor_t> pal;
  void* ptr = nullptr;
};

struct CallbackEntry {
  long kind;
  PtCallbackF_t fn;
  void* data;
  unsigned long event_mask;  // raw and filter callbacks
  uint32_t key_sym;          // hot keys (0: every key)
  uint32_t key_mods;
  bool removed = false;
};

// A multi-line text attribute run.
struct TextRun {
  int start, end;
  std::string font;
  PgColor_t text_color;
  PgColor_t background_color;
};

struct PtWidget_t {
  const PtWidgetClass_t* cls = nullptr;
  std::string name;
  PtWidget_t* parent = nullptr;
  PtWidget_t* anchor = nullptr;  // menus: the widget they open from
  std::vector<PtWidget_t*> children;  // back to front
  PhArea_t area{{0, 0}, {0, 0}};
  long flags = 0;
  bool realized = false;
  bool destroyed = false;
  std::map<long, ResSlot> res;
  std::vector<CallbackEntry> callbacks;
  uint64_t serial = 0;
  std::string module;  // resource module the widget was created from
  // A window opened from a window module, not a dialog: its keys are the
  // program's commands rather than an OK or a Cancel of what is typed.
  bool program_window = false;

  // Raw widgets: the backing surface their draw function paints into.
  cairo_surface_t* backing = nullptr;
  bool raw_dirty = false;
  // The next draw shows the whole widget again; else only what it paints
  // (a live sweep paints a column, not the pane).
  bool raw_whole = true;
  // Every pixel of the backing is opaque. Drawing only ever lays opaque
  // pixels over it, so once true it stays true until the backing is replaced.
  bool backing_opaque = false;

  // Windows: their own surface and pending damage, in window coordinates.
  cairo_surface_t* surface = nullptr;
  std::vector<PhRect_t> damage;
  PtWidget_t* focus = nullptr;  // focused widget inside the window
  int block_count = 0;          // PtBlockWindow nesting
  PtWidget_t* modal_owner = nullptr;
  long cursor = 0;

  // Texts.
  std::vector<TextRun> runs;
  int sel_start = 0, sel_end = 0;
  // Multi-line texts: their wrapped lines (pt_text_lines.h).
  std::shared_ptr<gui::TextLines> lines;
  // Lists: items live in res[Pt_ARG_ITEMS].items; selection in res[Pt_ARG_SELECTION_INDEXES].
  // Trends: the points shown.
  std::vector<short> trend;
  // File selector: listed entries.
  struct FsItem {
    std::string fullpath;
    std::string name;
    int type;  // 4 file, 1 directory
  };
  std::vector<FsItem> fs_items;
  int fs_current = -1;
  // Buttons: armed by a press inside.
  bool armed = false;
  // Numeric fields: the digits typed since the value was last applied;
  // `typing` while an entry is under way.
  std::string typed;
  bool typing = false;

  ~PtWidget_t();
};

struct PtWidgetClass_t {
  const char* name;
  const PtWidgetClass_t* super;
  long default_flags;
  bool container;
  void (*init)(PtWidget_t*);
  // Draws the widget itself (not its children) with the draw state
  // translated to its parent's canvas.
  void (*draw)(PtWidget_t*);
  // Default handling of an event delivered to the widget; true when used.
  bool (*event)(PtWidget_t*, PhEvent_t*);
};

namespace gui {

// --- tree --------------------------------------------------------------------
PtWidget_t* windowOf(PtWidget_t* w);
PhRect_t absRect(PtWidget_t* w);         // widget rectangle in its window
PhPoint_t absOrigin(PtWidget_t* w);      // widget top-left in its window
PhPoint_t childOrigin(PtWidget_t* w);    // where w's children's (0,0) lies in the window
bool isEffectivelyBlocked(PtWidget_t* w);
bool visible(PtWidget_t* w);             // realized and every ancestor realized
ResSlot* findRes(PtWidget_t* w, long type);
ResSlot& res(PtWidget_t* w, long type);
long resLong(PtWidget_t* w, long type, long def);
const std::string& resString(PtWidget_t* w, long type);
double resDouble(PtWidget_t* w, long type, double def);
int invoke(PtWidget_t* w, long kind, unsigned long reason_subtype, PhEvent_t* ev, void* cbdata);
void setFlags(PtWidget_t* w, long bits, long mask);
const std::vector<PtWidget_t*>& topWindows();  // back to front
// Every raw widget not yet freed, in the order made: what a render checks for
// fresh drawing without walking every widget of every window.
const std::vector<PtWidget_t*>& rawWidgets();
void reapDestroyed();
void forEachWidget(const std::function<void(PtWidget_t*)>& f);
void setWidgetName(PtWidget_t* w, const std::string& name);
std::vector<PhRect_t>& clipStack();

// --- numeric fields ----------------------------------------------------------
// What the field shows: the typed entry while one is under way, else its value.
std::string numericShownDigits(PtWidget_t* w);
// Sets the value within the field's limits, rounded to what it shows, and
// reports the change (Pt_CB_NUMERIC_CHANGED).
void numericApply(PtWidget_t* w, double v, PhEvent_t* ev);
// The step of the arrows: the field's increment, at least the unit of its
// last shown digit.
double numericStepSize(PtWidget_t* w);
// A typed key: digits, sign, decimal point, Backspace and Escape edit the
// entry; true when taken.
bool numericTypedKey(PtWidget_t* w, const PhKeyEvent_t& k);
// Applies a typed entry under way (Enter, or the field left); nothing else.
void numericCommit(PtWidget_t* w, PhEvent_t* ev);
// The focused widget of the window, when it is a numeric field with an entry under way.
PtWidget_t* numericTypingIn(PtWidget_t* window);

// --- text fields -------------------------------------------------------------
// A text field given the focus: with Pt_TEXT_AUTO_HIGHLIGHT its whole text
// is selected and the cursor put at its end. Other widgets: nothing.
void textTookFocus(PtWidget_t* w);

// --- scroll containers -------------------------------------------------------
// The pointer's wheel, an event of the display only: data.ptr.z holds the
// notches, positive towards the user.
constexpr unsigned long Ph_EV_WHEEL = 0x0100;
// The offset shown: the stored one held within what the children cover.
PhPoint_t scrollOffset(PtWidget_t* w);
// The vertical bar over the container's right edge (parent-canvas coordinates).
void drawScrollBar(PtWidget_t* w);
// Whether a widget's own drawing covers its whole area in opaque colours, so
// that nothing drawn under it shows.
bool paintsWholeArea(PtWidget_t* w);
// The grey laid over a ghosted widget (each of r, g, b) and its opacity.
constexpr double kGhostGrey = 0.78;
constexpr double kGhostAlpha = 0.5;
// A press on the bar, a drag of its thumb or the wheel; true when taken.
bool scrollContainerPointer(PtWidget_t* w, PhEvent_t* ev);

// --- rendering -------------------------------------------------------------
void damageRect(PtWidget_t* window, PhRect_t r);
void damageWidget(PtWidget_t* w);
void renderWindows();            // draws the damaged parts and updates the screen
cairo_surface_t* windowSurface(PtWidget_t* window);
void drawTree(PtWidget_t* w, const PhRect_t& clip);  // draws w and children into current target
void screenDamage(PhRect_t r);   // screen rectangle to recompose and flush
PhRect_t screenRect(const PtWidget_t* window);  // where a top-level window stands on the screen
// Adds r to a short damage list: joined to a rectangle it overlaps or
// extends exactly, kept apart otherwise, merged where it grows least once
// the list holds cap rectangles.
void addDamage(std::vector<PhRect_t>& list, const PhRect_t& r, size_t cap);
cairo_surface_t* screenSurface();
// Composes the damaged screen rectangles into the screen buffer at once (it
// is what screenshots and screen reads see), then shows them on the display
// when its frame is due.
void composeScreen();
// Shows the composed rectangles not yet shown: at once, or only when a frame
// of the display has passed since the last time (at most once a refresh).
void presentScreen(bool now);
// Loop-clock time at which composed rectangles are due to be shown; 0 when
// none waits.
int64_t presentDueNs();
// The widget tree drawn into a new image of the widget's size (caller destroys it).
// With text_out, the tree's texts are drawn there as vector text (in the
// context's current user space, one unit a pixel of the image) and left out of the image.
cairo_surface_t* renderWidgetImage(PtWidget_t* w, cairo_t* text_out = nullptr);
// Draws a text layout made for the target at the current point of ds().cr
// into the print context when one is set; true when it went there.
bool textToPrint(const std::function<void(cairo_t*)>& show);

// --- draw state ------------------------------------------------------------
struct DrawState {
  cairo_surface_t* target = nullptr;
  cairo_t* cr = nullptr;
  int tx = 0, ty = 0;          // user coordinates + (tx, ty) = target pixels
  PhRect_t clip{{0, 0}, {-1, -1}};  // target pixels; empty when lr < ul
  PgColor_t stroke = 0, fill = 0xFFFFFF, text = 0;
  int width = 1;
  std::string font = "helv12";
  // The loaded palette: one for every draw target, kept across them like the
  // device's draw context keeps it (not copied with the state).
  uint32_t* palette = nullptr;
  PtWidget_t* window = nullptr;  // window shown by the target
  PhPoint_t target_origin{0, 0}; // where the target's (0,0) lies in the window
  bool direct = false;           // drawing outside a draw pass goes straight to the window
  int base_x = 0, base_y = 0;    // window coordinates + base = target pixels (widget trees drawn off screen)
  // Printing: texts go to this vector context (its matrix maps target
  // pixels to the page) instead of the pixels, so a printed page keeps real text.
  cairo_t* text_out = nullptr;
  cairo_matrix_t text_base{};
  bool track = false;            // painted pixels are gathered in `painted` (target pixels)
  PhRect_t painted{{0, 0}, {-1, -1}};
  // The clip and translation last set on `cr` (clip_cr), so that setting
  // them again as they stand costs nothing.
  cairo_t* clip_cr = nullptr;
  PhRect_t clip_set{{0, 0}, {-1, -1}};
  int clip_tx = 0, clip_ty = 0;
};
DrawState& ds();
// Makes `target` the draw target with the given translation and clip
// (target pixels); the previous state is restored by the matching end.
void beginDraw(cairo_surface_t* target, int tx, int ty, const PhRect_t& clip, PtWidget_t* window,
               PhPoint_t target_origin);
void endDraw();
// Closes direct drawing in progress (outside a draw pass), keeping its pixels.
void endDirectDraw();
// Sets the clip and translation of the draw state on its cairo context.
void setCairoClip();
// Marks pixels changed by direct drawing (target pixels) for the screen.
void directDamage(const PhRect_t& r);
// Notes pixels painted (target pixels, within the clip): direct drawing
// damages them; a tracked draw gathers them.
void notePainted(const PhRect_t& r);
PhRect_t intersect(const PhRect_t& a, const PhRect_t& b);
bool emptyRect(const PhRect_t& r);
PhRect_t unite(const PhRect_t& a, const PhRect_t& b);

// --- text and fonts --------------------------------------------------------
struct FontDesc {
  std::string family;
  int size;  // points, as pixels at 72 dpi here
  bool bold, italic;
};
FontDesc parseFont(const std::string& name);
// Draws text with its top-left at (x, y) in the current target.
void drawText(const std::string& text, const std::string& font, PgColor_t color, double x, double y);
PhRect_t textExtent(const std::string& text, const std::string& font);
int fontHeight(const std::string& font);

// --- events and loop -------------------------------------------------------
// Dispatches a key event to the focused window; false when nobody could take it.
bool deliverKey(PhEvent_t* ev);
// Dispatches a pointer event at window coordinates of `win`.
bool deliverPointer(PtWidget_t* win, PhEvent_t* ev);
// Dispatches an event from the display (screen coordinates) or PhEmit.
void deliverEvent(PhEvent_t* ev);
// The pointer, no button held, is over `target`: the balloon follows it.
void pointerOver(PtWidget_t* target);
void wakeLoop();
// Thread-safe: runs fn on the GUI side at the next loop pass.
void post(std::function<void()> fn);
// One pass of the loop, waiting up to timeout_ms when idle (the caller
// holds the library lock). Returns the amount of work done.
int processOnce(int timeout_ms);
// Runs loop passes until done() is true (modal dialogs and waits); false
// when the loop was told to quit first.
bool modalLoop(const std::function<bool()>& done);
int modalDepth();
uint64_t modalEntries();  // modal loops started so far
bool lockHeld();     // by the calling thread
void libLock();
void libUnlock();
int64_t nowNs();     // the loop clock: monotonic, or virtual in tests
void setVirtualClock(bool on);
void advanceClock(int64_t ns);
// The next n timer creations fail.
void failTimerCreations(int n);
void releaseModal(PtWidget_t* w);
uint64_t pulseCount();
int lastPulseValue();
uint64_t tickCount();
// Scripted answers for alerts and standard dialogs, oldest first.
void pushAnswer(const std::string& answer);
void clearAnswers();
bool takeAnswer(std::string& out);
size_t pendingAnswers();
void noteDialog(const std::string& kind, const std::string& title);
uint64_t dialogCount();

// --- classes -----------------------------------------------------------------
void classEventButton(PtWidget_t* w, PhEvent_t* ev);
void textKey(PtWidget_t* w, const PhKeyEvent_t& k);
void listChanged(PtWidget_t* w);
void comboSelect(PtWidget_t* w, long pos);
void trendAppend(PtWidget_t* w, const short* data, int n);
void fsRefresh(PtWidget_t* w);

}  // namespace gui
