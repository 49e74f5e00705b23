/*
 * Builds widget trees from JSON resource files and lets the program open them by module name.
 * Loading turns a file into ModuleDef and WidgetDef trees kept in one static Runtime; resource
 * values stay as JSON until createFrom makes the widgets. Callback, set-up and draw functions are
 * also looked up by name at that point, so they must be registered before a module is opened,
 * though not before it is loaded. openModule creates, places, sets up and realizes a window, while
 * the DBase calls take single widgets, texts or images from the same trees. The tables have no
 * locking.
 */
#include "platform/gui/ap_runtime.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_loop.h"

#ifndef TCD_RESOURCE_DIR
// Fallback for resourceRoot when TCD_RESOURCES is unset or empty. The build may define it; the
// value here is relative, so it then depends on the working directory.
#define TCD_RESOURCE_DIR "resources"
#endif

using json = nlohmann::json;
using namespace gui;

namespace {

// Says how applyResource reads the JSON value of a resource and in which form it reaches
// PtSetResource. A new value needs its own case in that switch.
enum class Conv { Long, Color, Flags, String, Point, Dim, Points, Items, Image, Number, Sel, RawDraw };

struct ResName {
  const char* name;
  long id;
  Conv conv;
};

// Maps the names allowed under "resources" to an id and a conversion. parseWidget keeps pointers
// to these rows, which works because the table is static, and a name without a row makes the whole
// file fail to load.
const ResName kResources[] = {
    {"pos", Pt_ARG_POS, Conv::Point}, {"dim", Pt_ARG_DIM, Conv::Dim},
    {"resize_flags", Pt_ARG_RESIZE_FLAGS, Conv::Flags}, {"flags", Pt_ARG_FLAGS, Conv::Flags},
    {"eflags", Pt_ARG_EFLAGS, Conv::Flags}, {"cursor_type", Pt_ARG_CURSOR_TYPE, Conv::Long},
    {"cursor_color", Pt_ARG_CURSOR_COLOR, Conv::Color}, {"help_topic", Pt_ARG_HELP_TOPIC, Conv::String},
    {"fill_color", Pt_ARG_FILL_COLOR, Conv::Color}, {"color", Pt_ARG_COLOR, Conv::Color},
    {"basic_flags", Pt_ARG_BASIC_FLAGS, Conv::Flags}, {"bevel_width", Pt_ARG_BEVEL_WIDTH, Conv::Long},
    {"outline_color", Pt_ARG_OUTLINE_COLOR, Conv::Color}, {"margin_width", Pt_ARG_MARGIN_WIDTH, Conv::Long},
    {"margin_height", Pt_ARG_MARGIN_HEIGHT, Conv::Long}, {"inline_color", Pt_ARG_INLINE_COLOR, Conv::Color},
    {"light_bevel_color", Pt_ARG_LIGHT_BEVEL_COLOR, Conv::Color},
    {"dark_bevel_color", Pt_ARG_DARK_BEVEL_COLOR, Conv::Color},
    {"text_string", Pt_ARG_TEXT_STRING, Conv::String}, {"text_font", Pt_ARG_TEXT_FONT, Conv::String},
    {"label_type", Pt_ARG_LABEL_TYPE, Conv::Long}, {"label_image", Pt_ARG_LABEL_IMAGE, Conv::Image},
    {"horizontal_alignment", Pt_ARG_HORIZONTAL_ALIGNMENT, Conv::Long},
    {"vertical_alignment", Pt_ARG_VERTICAL_ALIGNMENT, Conv::Long},
    {"line_spacing", Pt_ARG_LINE_SPACING, Conv::Long}, {"arm_color", Pt_ARG_ARM_COLOR, Conv::Color},
    {"set_color", Pt_ARG_SET_COLOR, Conv::Color}, {"indicator_type", Pt_ARG_INDICATOR_TYPE, Conv::Long},
    {"balloon_position", Pt_ARG_BALLOON_POSITION, Conv::Long}, {"label_flags", Pt_ARG_LABEL_FLAGS, Conv::Long},
    {"window_title", Pt_ARG_WINDOW_TITLE, Conv::String},
    {"window_render_flags", Pt_ARG_WINDOW_RENDER_FLAGS, Conv::Flags},
    {"window_managed_flags", Pt_ARG_WINDOW_MANAGED_FLAGS, Conv::Flags},
    {"window_notify_flags", Pt_ARG_WINDOW_NOTIFY_FLAGS, Conv::Flags},
    {"window_state", Pt_ARG_WINDOW_STATE, Conv::Long}, {"container_flags", Pt_ARG_CONTAINER_FLAGS, Conv::Flags},
    {"group_flags", Pt_ARG_GROUP_FLAGS, Conv::Flags}, {"group_orientation", Pt_ARG_GROUP_ORIENTATION, Conv::Long},
    {"title", Pt_ARG_TITLE, Conv::String}, {"scroll_area_pos", Pt_ARG_SCROLL_AREA_POS, Conv::Point},
    {"scrollcont_flags", Pt_ARG_SCROLLCONT_FLAGS, Conv::Flags},
    {"gauge_value", Pt_ARG_GAUGE_VALUE, Conv::Long}, {"gauge_minimum", Pt_ARG_GAUGE_MINIMUM, Conv::Long},
    {"gauge_maximum", Pt_ARG_GAUGE_MAXIMUM, Conv::Long}, {"orientation", Pt_ARG_ORIENTATION, Conv::Long},
    {"gauge_flags", Pt_ARG_GAUGE_FLAGS, Conv::Flags}, {"progress_bar_color", Pt_ARG_PROGRESS_BAR_COLOR, Conv::Color},
    {"slider_increment", Pt_ARG_SLIDER_INCREMENT, Conv::Long},
    {"slider_handle_width", Pt_ARG_SLIDER_HANDLE_WIDTH, Conv::Long},
    {"progress_divisions", Pt_ARG_PROGRESS_DIVISIONS, Conv::Long},
    {"numeric_value", Pt_ARG_NUMERIC_VALUE, Conv::Number}, {"numeric_min", Pt_ARG_NUMERIC_MIN, Conv::Number},
    {"numeric_max", Pt_ARG_NUMERIC_MAX, Conv::Number},
    {"numeric_increment", Pt_ARG_NUMERIC_INCREMENT, Conv::Number},
    {"numeric_precision", Pt_ARG_NUMERIC_PRECISION, Conv::Long},
    {"numeric_flags", Pt_ARG_NUMERIC_FLAGS, Conv::Flags}, {"numeric_prefix", Pt_ARG_NUMERIC_PREFIX, Conv::String},
    {"numeric_suffix", Pt_ARG_NUMERIC_SUFFIX, Conv::String}, {"max_length", Pt_ARG_MAX_LENGTH, Conv::Long},
    {"cursor_position", Pt_ARG_CURSOR_POSITION, Conv::Long}, {"text_flags", Pt_ARG_TEXT_FLAGS, Conv::Flags},
    {"columns", Pt_ARG_COLUMNS, Conv::Long}, {"multitext_wrap_flags", Pt_ARG_MULTITEXT_WRAP_FLAGS, Conv::Flags},
    {"items", Pt_ARG_ITEMS, Conv::Items}, {"selection_indexes", Pt_ARG_SELECTION_INDEXES, Conv::Sel},
    {"selection_mode", Pt_ARG_SELECTION_MODE, Conv::Long}, {"top_item_pos", Pt_ARG_TOP_ITEM_POS, Conv::Long},
    {"visible_count", Pt_ARG_VISIBLE_COUNT, Conv::Long}, {"cbox_sel_item", Pt_ARG_CBOX_SEL_ITEM, Conv::Long},
    {"list_flags", Pt_ARG_LIST_FLAGS, Conv::Flags}, {"cbox_flags", Pt_ARG_CBOX_FLAGS, Conv::Flags},
    {"points", Pt_ARG_POINTS, Conv::Points}, {"origin", Pt_ARG_ORIGIN, Conv::Point},
    {"line_width", Pt_ARG_LINE_WIDTH, Conv::Long}, {"graphic_flags", Pt_ARG_GRAPHIC_FLAGS, Conv::Flags},
    {"grid_horizontal", Pt_ARG_GRID_HORIZONTAL, Conv::Long}, {"grid_vertical", Pt_ARG_GRID_VERTICAL, Conv::Long},
    {"trend_min", Pt_ARG_TREND_MIN, Conv::Long}, {"trend_max", Pt_ARG_TREND_MAX, Conv::Long},
    {"trend_inc", Pt_ARG_TREND_INC, Conv::Long}, {"trend_count", Pt_ARG_TREND_COUNT, Conv::Long},
    {"trend_color", Pt_ARG_TREND_COLOR, Conv::Color}, {"trend_flags", Pt_ARG_TREND_FLAGS, Conv::Flags},
    {"grid_color", Pt_ARG_GRID_COLOR, Conv::Color}, {"clock_time", Pt_ARG_CLOCK_TIME, Conv::Long},
    {"clock_flags", Pt_ARG_CLOCK_FLAGS, Conv::Flags}, {"clock_font", Pt_ARG_CLOCK_FONT, Conv::String},
    {"raw_draw_f", Pt_ARG_RAW_DRAW_F, Conv::RawDraw}, {"imagearea_image", Pt_ARG_IMAGEAREA_IMAGE, Conv::Image},
    {"imagearea_zoom", Pt_ARG_IMAGEAREA_ZOOM, Conv::Long}, {"fs_root_dir", Pt_ARG_FS_ROOT_DIR, Conv::String},
    {"fs_file_pattern", Pt_ARG_FS_FILE_PATTERN, Conv::String}, {"fs_flags", Pt_ARG_FS_FLAGS, Conv::Flags},
    {"fs_format", Pt_ARG_FS_FORMAT, Conv::String}, {"menu_flags", Pt_ARG_MENU_FLAGS, Conv::Flags},
    {"button_type", Pt_ARG_BUTTON_TYPE, Conv::Long},
};

// Symbolic names that constantOf accepts in place of a number. A name missing here is not ignored:
// constantOf throws unless the string parses as a number.
const std::map<std::string, long>& constants() {
  static const std::map<std::string, long> m = {
      {"Pt_SET", Pt_SET}, {"Pt_TOGGLE", Pt_TOGGLE}, {"Pt_HIGHLIGHTED", Pt_HIGHLIGHTED},
      {"Pt_GETS_FOCUS", Pt_GETS_FOCUS}, {"Pt_SELECTABLE", Pt_SELECTABLE}, {"Pt_FOCUS_RENDER", Pt_FOCUS_RENDER},
      {"Pt_DELAY_REALIZE", Pt_DELAY_REALIZE}, {"Pt_BLOCKED", Pt_BLOCKED}, {"Pt_GHOST", Pt_GHOST},
      {"Pt_OPAQUE", Pt_OPAQUE}, {"Pt_CLEAR", Pt_CLEAR}, {"Pt_ALL_BUTTONS", Pt_ALL_BUTTONS},
      {"Pt_EDITABLE", Pt_EDITABLE}, {"Pt_CURSOR_VISIBLE", Pt_CURSOR_VISIBLE}, {"Pt_INSERT_MODE", Pt_INSERT_MODE},
      {"Pt_NO_ECHO", Pt_NO_ECHO}, {"Pt_TEXT_AUTO_HIGHLIGHT", Pt_TEXT_AUTO_HIGHLIGHT},
      {"Pt_GROUP_EXCLUSIVE", Pt_GROUP_EXCLUSIVE}, {"Pt_GRID", Pt_GRID}, {"Pt_Z_STRING", Pt_Z_STRING},
      {"Pt_IMAGE", Pt_IMAGE}, {"Pt_TEXT_IMAGE", Pt_TEXT_IMAGE}, {"Pt_LEFT", Pt_LEFT}, {"Pt_RIGHT", Pt_RIGHT},
      {"Pt_CENTER", Pt_CENTER}, {"Pt_TOP", Pt_TOP}, {"Pt_BOTTOM", Pt_BOTTOM}, {"Pt_HORIZONTAL", Pt_HORIZONTAL},
      {"Pt_VERTICAL", Pt_VERTICAL}, {"Pt_SINGLE_MODE", Pt_SINGLE_MODE}, {"Pt_BROWSE_MODE", Pt_BROWSE_MODE},
      {"Pt_MULTIPLE_MODE", Pt_MULTIPLE_MODE},
  };
  return m;
}

// Names allowed as keys under "callbacks". The kind found here later decides in createFrom which
// Pt call attaches the handler.
const std::map<std::string, long>& callbackKinds() {
  static const std::map<std::string, long> m = {
      {"activate", Pt_CB_ACTIVATE}, {"arm", Pt_CB_ARM}, {"disarm", Pt_CB_DISARM}, {"repeat", Pt_CB_REPEAT},
      {"got_focus", Pt_CB_GOT_FOCUS}, {"lost_focus", Pt_CB_LOST_FOCUS}, {"modify_verify", Pt_CB_MODIFY_VERIFY},
      {"modify_notify", Pt_CB_MODIFY_NOTIFY}, {"text_changed", Pt_CB_TEXT_CHANGED},
      {"selection", Pt_CB_SELECTION}, {"list_input", Pt_CB_LIST_INPUT},
      {"numeric_changed", Pt_CB_NUMERIC_CHANGED}, {"slider_moved", Pt_CB_SLIDER_MOVED},
      {"gauge_moved", Pt_CB_GAUGE_MOVED}, {"realized", Pt_CB_REALIZED}, {"unrealized", Pt_CB_UNREALIZED},
      {"destroyed", Pt_CB_DESTROYED}, {"blocked", Pt_CB_BLOCKED}, {"hotkey", Pt_CB_HOTKEY}, {"raw", Pt_CB_RAW},
      {"filter", Pt_CB_FILTER}, {"window", Pt_CB_WINDOW}, {"window_closing", Pt_CB_WINDOW_CLOSING},
      {"fs_bkgd_handler", Pt_CB_FS_BKGD_HANDLER}, {"clock_time_changed", Pt_CB_CLOCK_TIME_CHANGED},
      {"menu", Pt_CB_MENU}, {"dnd", Pt_CB_DND}, {"timer_activate", Pt_CB_TIMER_ACTIVATE},
      {"balloons", Pt_CB_BALLOONS},
  };
  return m;
}

const std::map<std::string, unsigned long>& eventNames() {
  static const std::map<std::string, unsigned long> m = {
      {"key", Ph_EV_KEY}, {"but_press", Ph_EV_BUT_PRESS}, {"but_release", Ph_EV_BUT_RELEASE},
      {"ptr_motion", Ph_EV_PTR_MOTION}, {"drag", Ph_EV_DRAG}, {"boundary", Ph_EV_BOUNDARY},
      {"ptr_motion_button", Ph_EV_PTR_MOTION_BUTTON}, {"timer", Ph_EV_TIMER},
  };
  return m;
}

// One handler as written in the file. `mask` is used just for raw and filter handlers and starts
// with all bits set, so a handler without "events" gets them all; `key` and `mods` are used just
// for hotkeys.
struct CbDef {
  long kind;
  std::string fn;
  unsigned long mask = ~0UL;
  uint32_t key = 0;
  uint32_t mods = 0;
};

// Parsed form of one widget and its children. has_pos and has_dim are separate so that a widget
// giving one of the two keeps its class default for the other.
struct WidgetDef {
  std::string name, cls;
  bool has_pos = false, has_dim = false;
  PhPoint_t pos{0, 0};
  PhDim_t dim{0, 0};
  std::vector<std::pair<const ResName*, json>> resources;
  std::vector<CbDef> callbacks;
  std::vector<WidgetDef> children;
};

// A loaded module: the parsed tree plus the placement the program may override at run time.
// loc_type -1 means no override, so the "location" from the file counts.
struct ModuleDef {
  std::string name, kind, file, dir, setup, location;
  WidgetDef root;
  // Points into `root`, so the tree must not be changed or moved once indexWidgets has run. Moving
  // the unique_ptr that owns the ModuleDef is fine, as the object itself stays where it is.
  std::map<std::string, const WidgetDef*> index;
  // Overrides set by the program.
  int loc_type = -1, loc_x = 0, loc_y = 0;
  PtWidget_t* parent = nullptr;
  bool parent_set = false;
};

// The registries behind the Ap calls. Modules and images are owned here and handed out as plain
// pointers; loading a module under a name already in use frees the earlier ModuleDef.
struct Runtime {
  std::map<std::string, std::unique_ptr<ModuleDef>> modules;
  std::unordered_map<std::string, ApCallbackF_t> callbacks;
  std::unordered_map<std::string, PtRawDrawF_t> draws;
  std::map<std::string, std::unique_ptr<PhImage_t, void (*)(PhImage_t*)>> images;
  std::map<std::string, std::string> texts;
};

// A function-local static is built on first use, so registering a callback from another file's
// static initialiser works whatever the initialisation order.
Runtime& rt() {
  static Runtime r;
  return r;
}

// The data pointer given to the toolkit for a handler: the program's function and the module name
// it has to be told.
struct Trampoline {
  ApCallbackF_t fn;
  std::string module;
};

// Adapts the toolkit's callback signature to the Ap one by adding an ApInfo_t. `info` lives on
// this stack frame, so a callback must not keep its address; the module name in it belongs to the
// interned Trampoline and lasts longer.
int trampoline(PtWidget_t* w, void* data, PtCallbackInfo_t* cbinfo) {
  auto* t = static_cast<Trampoline*>(data);
  ApInfo_t info{ABR_CODE, t->module.c_str()};
  return t->fn(w, &info, cbinfo);
}

// Returns one shared Trampoline for each function and module pair, so a hundred buttons with the
// same handler in one module need one entry. Entries are not removed, which keeps the pointers
// held by widgets valid even after ApClearResources drops the module.
Trampoline* internTrampoline(ApCallbackF_t fn, const std::string& module) {
  static std::map<std::pair<ApCallbackF_t, std::string>, std::unique_ptr<Trampoline>> table;
  auto& slot = table[{fn, module}];
  if (!slot) slot.reset(new Trampoline{fn, module});
  return slot.get();
}

// Language part of ABLANG: "de_DE" gives "de", "fr" stays "fr" because substr with npos takes the
// whole string, and an unset or empty variable gives "en". It is read on each call, so a change of
// the variable affects later lookups.
std::string lang() {
  const char* l = getenv("ABLANG");
  std::string s = (l && *l) ? l : "en_US";
  return s.substr(0, s.find('_'));
}

// Picks the text for the current language. A plain string is used as it is; an object is tried for
// the current language, then "en", then its first string member. JSON object keys are held sorted,
// so {"fr": "Oui", "de": "Ja"} under "es" gives "Ja". Anything else gives an empty text.
std::string translated(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object()) {
    std::string l = lang();
    // contains() has to come first: operator[] on a const JSON object may not be asked for a key
    // that is absent.
    if (v.contains(l) && v[l].is_string()) return v[l].get<std::string>();
    if (v.contains("en") && v["en"].is_string()) return v["en"].get<std::string>();
    for (auto& [k, x] : v.items())
      if (x.is_string()) return x.get<std::string>();
  }
  return "";
}

// Thrown by the parsing and conversion helpers. loadFile turns it into a failed load,
// applyResource into a message about one resource.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns a JSON value into a long. Fractions are cut, so 2.9 gives 2, and true gives 1. A string is
// first taken as a symbolic name, then as a number in base 0, so "0x10" gives 16 and "010" gives
// 8. `where` only serves the error message.
long constantOf(const json& v, const std::string& where) {
  if (v.is_number_integer()) return v.get<long>();
  if (v.is_number()) return long(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    auto it = constants().find(s);
    if (it != constants().end()) return it->second;
    char* end = nullptr;
    long x = strtol(s.c_str(), &end, 0);
    if (end && *end == 0 && !s.empty()) return x;
  }
  throw LoadError(where + ": bad value " + v.dump());
}

// Accepts an integer, "transparent", "#rrggbb" or a number in a string. "#ff8000" gives 0xff8000.
// The short form "#fff" is not seven characters long, reaches strtol, stops at the '#' and is
// thrown out as a bad colour.
PgColor_t colorOf(const json& v, const std::string& where) {
  if (v.is_number_integer()) return PgColor_t(v.get<long>());
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s == "transparent") return Pg_TRANSPARENT;
    if (s.size() == 7 && s[0] == '#') return PgColor_t(strtoul(s.c_str() + 1, nullptr, 16));
    char* end = nullptr;
    long x = strtol(s.c_str(), &end, 0);
    if (end && *end == 0) return PgColor_t(x);
  }
  throw LoadError(where + ": bad colour " + v.dump());
}

// Turns a key name, a character or a number into a key code. The order of the tests matters: a
// one-character string is the character itself, so "7" gives 55, its character code, while the
// JSON number 7 or the string "0x07" gives 7.
uint32_t keyOf(const json& v, const std::string& where) {
  if (v.is_number_integer()) return uint32_t(v.get<long>());
  static const std::map<std::string, uint32_t> names = {
      {"Return", Pk_Return}, {"Enter", Pk_Return}, {"KP_Enter", Pk_KP_Enter}, {"Escape", Pk_Escape},
      {"Tab", Pk_Tab}, {"BackSpace", Pk_BackSpace}, {"Delete", Pk_Delete}, {"Home", Pk_Home}, {"End", Pk_End},
      {"Left", Pk_Left}, {"Right", Pk_Right}, {"Up", Pk_Up}, {"Down", Pk_Down}, {"Pg_Up", Pk_Pg_Up},
      {"Pg_Down", Pk_Pg_Down}, {"Insert", Pk_Insert}, {"space", ' '}};
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (auto it = names.find(s); it != names.end()) return it->second;
    if (s.size() >= 2 && s[0] == 'F' && isdigit(static_cast<unsigned char>(s[1]))) {
      // "F5" gives Pk_F1 + 4, which relies on the function key codes being consecutive. "F13"
      // falls through, is no number either, and ends as a bad key; a lone "F" never gets here and
      // means the letter.
      int n = atoi(s.c_str() + 1);
      if (n >= 1 && n <= 12) return Pk_F1 + uint32_t(n - 1);
    }
    if (s.size() == 1) return uint32_t(static_cast<unsigned char>(s[0]));
    char* end = nullptr;
    unsigned long x = strtoul(s.c_str(), &end, 0);
    if (end && *end == 0) return uint32_t(x);
  }
  throw LoadError(where + ": bad key " + v.dump());
}

// Flattens the "callbacks" object into a list with one entry per handler. Handlers of one kind
// keep the order of their array, which is the order createFrom attaches them in. An unknown kind
// or event name throws and so fails the file.
std::vector<CbDef> parseCallbacks(const json& j, const std::string& where) {
  std::vector<CbDef> out;
  if (!j.is_object()) throw LoadError(where + ": \"callbacks\" must be an object");
  for (auto& [kind_name, val] : j.items()) {
    auto k = callbackKinds().find(kind_name);
    if (k == callbackKinds().end()) throw LoadError(where + ": unknown callback kind \"" + kind_name + "\"");
    // A single handler may stand without an array; wrapping it here lets one loop serve both
    // forms.
    std::vector<json> list = val.is_array() ? val.get<std::vector<json>>() : std::vector<json>{val};
    for (auto& e : list) {
      CbDef d{k->second, ""};
      if (e.is_string()) {
        d.fn = e.get<std::string>();
      } else if (e.is_object() && e.contains("fn")) {
        d.fn = e["fn"].get<std::string>();
        if (e.contains("events")) {
          // Naming events replaces the default of all bits, so the mask must start again from
          // zero: ["key", "drag"] gives Ph_EV_KEY | Ph_EV_DRAG and nothing more.
          d.mask = 0;
          for (auto& ev : e["events"]) {
            auto it = eventNames().find(ev.get<std::string>());
            if (it == eventNames().end()) throw LoadError(where + ": unknown event " + ev.dump());
            d.mask |= it->second;
          }
        }
        if (e.contains("key")) d.key = keyOf(e["key"], where);
        if (e.contains("mods"))
          for (auto& m : e["mods"]) {
            std::string s = m.get<std::string>();
            d.mods |= s == "ctrl" ? Pk_KM_Ctrl : s == "shift" ? Pk_KM_Shift : s == "alt" ? Pk_KM_Alt
                    : s == "front" ? Pk_KM_FrontPanel : 0;
          }
      } else {
        throw LoadError(where + ": bad callback " + e.dump());
      }
      out.push_back(d);
    }
  }
  return out;
}

// Checks a widget's structure and copies it into a WidgetDef, then does the same for its children.
// Class, resource, callback kind and key names are checked here, at load time; the values of
// resources are not, and a bad one shows up only when the widget is created.
WidgetDef parseWidget(const json& j, const std::string& where) {
  if (!j.is_object()) throw LoadError(where + ": widget must be an object");
  WidgetDef d;
  d.name = j.value("name", "");
  std::string here = where + " widget \"" + d.name + "\"";
  d.cls = j.value("class", "");
  if (!PtFindClass(d.cls.c_str())) throw LoadError(here + ": unknown class \"" + d.cls + "\"");
  // "area" sets position and size together. "pos" and "dim" are read after it, so with area [10,
  // 10, 80, 20] and dim [100, 20] the widget stays at 10, 10 but is 100 wide.
  if (j.contains("area")) {
    auto a = j["area"];
    if (!a.is_array() || a.size() != 4) throw LoadError(here + ": \"area\" is [x, y, w, h]");
    d.pos = PhPoint_t{short(a[0].get<int>()), short(a[1].get<int>())};
    d.dim = PhDim_t{static_cast<unsigned short>(a[2].get<int>()), static_cast<unsigned short>(a[3].get<int>())};
    d.has_pos = d.has_dim = true;
  }
  if (j.contains("pos")) {
    auto a = j["pos"];
    if (!a.is_array() || a.size() != 2) throw LoadError(here + ": \"pos\" is [x, y]");
    d.pos = PhPoint_t{short(a[0].get<int>()), short(a[1].get<int>())};
    d.has_pos = true;
  }
  if (j.contains("dim")) {
    auto a = j["dim"];
    if (!a.is_array() || a.size() != 2) throw LoadError(here + ": \"dim\" is [w, h]");
    d.dim = PhDim_t{static_cast<unsigned short>(a[0].get<int>()), static_cast<unsigned short>(a[1].get<int>())};
    d.has_dim = true;
  }
  if (j.contains("resources")) {
    if (!j["resources"].is_object()) throw LoadError(here + ": \"resources\" must be an object");
    // Members come in sorted key order, not in file order, and createFrom applies them in that
    // order: "numeric_max" is set before "numeric_value" however the file lists them.
    for (auto& [k, v] : j["resources"].items()) {
      const ResName* rn = nullptr;
      for (auto& r : kResources)
        if (k == r.name) rn = &r;
      if (!rn) throw LoadError(here + ": unknown resource \"" + k + "\"");
      d.resources.emplace_back(rn, v);
    }
  }
  if (j.contains("callbacks")) d.callbacks = parseCallbacks(j["callbacks"], here);
  if (j.contains("children")) {
    if (!j["children"].is_array()) throw LoadError(here + ": \"children\" must be an array");
    // Children get `where`, not `here`, so an error message names the module and the inner widget
    // alone. loadFile takes the first widget name in the message to find the line, and would
    // otherwise point at the outermost parent.
    for (auto& c : j["children"]) d.children.push_back(parseWidget(c, where));
  }
  // A misspelt key fails the load instead of being dropped quietly. "kind", "setup" and "location"
  // are in the list because a window module's own object is parsed as its root widget.
  for (auto& [k, v] : j.items()) {
    static const char* known[] = {"name", "class", "area", "pos", "dim", "resources", "callbacks", "children",
                                  "kind", "setup", "location", "comment"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* n) { return k == n; }))
      throw LoadError(here + ": unknown key \"" + k + "\"");
  }
  return d;
}

// Fills the name lookup in depth-first order, parent before children. Unnamed widgets are left
// out, and of two with the same name the later one is found.
void indexWidgets(ModuleDef& m, const WidgetDef& w) {
  if (!w.name.empty()) m.index[w.name] = &w;
  for (auto& c : w.children) indexWidgets(m, c);
}

int lineOf(const std::string& text, size_t byte) {
  return 1 + int(std::count(text.begin(), text.begin() + long(std::min(byte, text.size())), '\n'));
}

// Loads one resource file, all or nothing. Returns 0, or -1 after a message in "file:line:" form
// on stderr.
int loadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "%s: cannot open resource file\n", path.c_str());
    return -1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 while lineOf takes an offset from 0, hence the minus one; 0
    // is kept as it is to avoid wrapping around.
    fprintf(stderr, "%s:%d: malformed resource file: %s\n", path.c_str(), lineOf(text, e.byte ? e.byte - 1 : 0),
            e.what());
    return -1;
  }
  // Directory of the resource file, kept so that relative image names resolve beside it:
  // "ui/main.json" gives "ui".
  std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  try {
    if (!j.is_object() || !j.contains("modules") || !j["modules"].is_array())
      throw LoadError("expects {\"modules\": [...]}");
    // Modules wait here until the whole file has parsed. A fault in the last one throws before the
    // table is touched, so the modules loaded earlier stay in use.
    std::vector<std::unique_ptr<ModuleDef>> loaded;
    for (auto& mj : j["modules"]) {
      auto m = std::make_unique<ModuleDef>();
      m->name = mj.value("name", "");
      if (m->name.empty()) throw LoadError("a module without \"name\"");
      m->kind = mj.value("kind", "window");
      if (m->kind != "window" && m->kind != "dialog" && m->kind != "picture")
        throw LoadError("module \"" + m->name + "\": kind is window, dialog or picture");
      m->setup = mj.value("setup", "");
      m->location = mj.value("location", "");
      m->file = path;
      m->dir = dir;
      json root = mj;
      // A picture module has no window of its own. Its "widgets" array is hung under a made-up
      // container named after the module, so parsing and indexing need no second path.
      if (m->kind == "picture") {
        root = json::object({{"name", m->name}, {"class", "PtContainer"}});
        root["children"] = mj.value("widgets", json::array());
      }
      if (!root.contains("class")) root["class"] = "PtWindow";
      // parseWidget refuses keys it does not know, and "widgets" is a module key rather than a
      // widget key.
      json clean = root;
      clean.erase("widgets");
      m->root = parseWidget(clean, "module \"" + m->name + "\"");
      indexWidgets(*m, m->root);
      loaded.push_back(std::move(m));
    }
    // A module whose name is already in the table replaces the old one, which is freed here.
    // Handles from ApOpenDBase to the old one must be closed by then.
    for (auto& m : loaded) rt().modules[m->name] = std::move(m);
  } catch (const std::exception& e) {
    // Structural errors: find the line of the widget named in the message when possible.
    std::string msg = e.what();
    int line = 1;
    size_t q = msg.find("widget \"");
    if (q != std::string::npos) {
      std::string name = msg.substr(q + 8, msg.find('"', q + 8) - q - 8);
      size_t at = text.find("\"name\": \"" + name + "\"");
      if (at == std::string::npos) at = text.find("\"name\":\"" + name + "\"");
      if (at != std::string::npos) line = lineOf(text, at);
    }
    fprintf(stderr, "%s:%d: malformed resource file: %s\n", path.c_str(), line, msg.c_str());
    return -1;
  }
  return 0;
}

// Returns the picture from the cache or reads the PNG into it. The cache keeps ownership, so
// callers must not free the result. A failed read is not remembered, and the next request tries
// the file again.
PhImage_t* loadImage(const std::string& file) {
  auto it = rt().images.find(file);
  if (it != rt().images.end()) return it->second.get();
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  // Cairo reports failure through the status of a surface object rather than a null pointer, and
  // that error surface has to be destroyed as well.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    fprintf(stderr, "%s: cannot read image\n", file.c_str());
    return nullptr;
  }
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  PhImage_t* img = PhCreateImage(nullptr, short(w), short(h), Pg_IMAGE_DIRECT_8888, nullptr, 0, 0);
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(s);
  const unsigned char* base = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Copied row by row because the two buffers may pad their rows differently. A picture 10 pixels
  // wide moves 40 bytes per row, whatever the two strides are.
  for (int y = 0; y < h; ++y)
    memcpy(img->image + size_t(y) * size_t(img->bpl), base + size_t(y) * size_t(stride), size_t(w) * 4);
  cairo_surface_destroy(s);
  auto del = [](PhImage_t* p) {
    PhReleaseImage(p);
    free(p);
  };
  rt().images.emplace(file, std::unique_ptr<PhImage_t, void (*)(PhImage_t*)>(img, del));
  return img;
}

// Converts one stored JSON value and sets it on the widget. A value that does not fit is reported
// and skipped, so the widget is still made with its other resources.
void applyResource(PtWidget_t* w, const ModuleDef& m, const ResName& r, const json& v) {
  std::string where = m.file + ": widget \"" + w->name + "\" resource \"" + r.name + "\"";
  try {
    switch (r.conv) {
      case Conv::Long: PtSetResource(w, r.id, constantOf(v, where), 0); break;
      case Conv::Color: PtSetResource(w, r.id, long(colorOf(v, where)), 0); break;
      // A single flag or an array of them, OR-ed together. The bits go in twice, as the value and
      // as the argument after it, which is 0 for the plain conversions: ["Pt_SET", "Pt_GHOST"]
      // passes Pt_SET | Pt_GHOST in both places.
      case Conv::Flags: {
        long bits = 0;
        if (v.is_array())
          for (auto& f : v) bits |= constantOf(f, where);
        else
          bits = constantOf(v, where);
        PtSetResource(w, r.id, bits, bits);
        break;
      }
      // The language is chosen now, at creation, so a window opened after a change of ABLANG shows
      // the new language without reloading the files.
      case Conv::String: PtSetResource(w, r.id, translated(v).c_str(), 0); break;
      case Conv::Point: {
        PhPoint_t p{short(v.at(0).get<int>()), short(v.at(1).get<int>())};
        PtSetResource(w, r.id, &p, 0);
        break;
      }
      case Conv::Dim: {
        PhDim_t d{static_cast<unsigned short>(v.at(0).get<int>()), static_cast<unsigned short>(v.at(1).get<int>())};
        PtSetResource(w, r.id, &d, 0);
        break;
      }
      case Conv::Points: {
        std::vector<PhPoint_t> pts;
        for (auto& p : v) pts.push_back(PhPoint_t{short(p.at(0).get<int>()), short(p.at(1).get<int>())});
        PtSetResource(w, r.id, pts.data(), long(pts.size()));
        break;
      }
      case Conv::Items: {
        std::vector<std::string> items;
        for (auto& i : v) items.push_back(translated(i));
        std::vector<const char*> ptrs;
        // Pointers are taken only after `items` has stopped growing. A push_back that reallocates
        // moves the strings, and a short string carries its characters inside itself, so earlier
        // pointers would dangle.
        for (auto& s : items) ptrs.push_back(s.c_str());
        PtSetResource(w, r.id, ptrs.data(), long(ptrs.size()));
        break;
      }
      case Conv::Image: {
        std::string file = v.is_object() ? v.value("file", "") : v.get<std::string>();
        // Absolute names are used as given, others are taken relative to the module's directory.
        // If the image cannot be read, loadImage has already said so and the resource is left
        // unset.
        if (PhImage_t* img = loadImage(file.empty() || file[0] == '/' ? file : m.dir + "/" + file))
          PtSetResource(w, r.id, img, 0);
        break;
      }
      case Conv::Number: {
        double d = v.get<double>();
        // PtNumericFloat takes the address of a double; other classes take a long by value, so
        // 2.75 becomes 2 for them.
        if (PtWidgetIsClass(w, PtNumericFloat)) PtSetResource(w, r.id, &d, 0);
        else PtSetResource(w, r.id, long(d), 0);
        break;
      }
      case Conv::Sel: {
        std::vector<unsigned short> sel;
        for (auto& i : v) sel.push_back(static_cast<unsigned short>(i.get<int>()));
        // A combo box holds one selection, so the first index is sent to a different resource: [3,
        // 5] selects item 3. An empty list goes the ordinary way.
        if (PtWidgetIsClass(w, PtComboBox) && !sel.empty()) {
          PtSetResource(w, Pt_ARG_CBOX_SEL_ITEM, long(sel[0]), 0);
        } else {
          PtSetResource(w, r.id, sel.data(), long(sel.size()));
        }
        break;
      }
      case Conv::RawDraw: {
        std::string name = v.get<std::string>();
        // Draw functions are looked up at creation, so ApRegisterRawDraw must have run before the
        // module is opened. A missing one costs a message, not the widget.
        auto it = rt().draws.find(name);
        if (it == rt().draws.end())
          fprintf(stderr, "%s: draw function \"%s\" is not registered\n", where.c_str(), name.c_str());
        else
          PtSetResource(w, r.id, reinterpret_cast<void*>(it->second), 0);
        break;
      }
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "%s: %s\n", where.c_str(), e.what());
  }
}

// Makes one widget from its definition and, with `family`, everything below it. The class name was
// checked by parseWidget. A child that cannot be created is left out with its own children, while
// its siblings go on.
PtWidget_t* createFrom(const ModuleDef& m, const WidgetDef& d, PtWidget_t* parent, bool family) {
  PtWidget_t* w = PtCreateWidget(PtFindClass(d.cls.c_str()), parent ? parent : Pt_NO_PARENT, 0, nullptr);
  if (!w) return nullptr;
  // The name is set before the resources because applyResource puts it into its messages.
  setWidgetName(w, d.name);
  w->module = m.name;
  if (d.has_pos) w->area.pos = d.pos;
  if (d.has_dim) w->area.size = d.dim;
  for (auto& [rn, v] : d.resources) applyResource(w, m, *rn, v);
  // Handlers are attached after the resources, so setting the initial values cannot reach them. An
  // unregistered name is reported and skipped; the widget then simply lacks that handler.
  for (auto& c : d.callbacks) {
    ApCallbackF_t fn = ApFindCallback(c.fn.c_str());
    if (!fn) {
      fprintf(stderr, "%s: widget \"%s\": callback \"%s\" is not registered\n", m.file.c_str(), d.name.c_str(),
              c.fn.c_str());
      continue;
    }
    Trampoline* t = internTrampoline(fn, m.name);
    if (c.kind == Pt_CB_HOTKEY) PtAddHotkeyHandler(w, c.key, c.mods, 0, t, trampoline);
    else if (c.kind == Pt_CB_RAW) PtAddEventHandler(w, c.mask, trampoline, t);
    else if (c.kind == Pt_CB_FILTER) PtAddFilterCallback(w, c.mask, trampoline, t);
    else PtAddCallback(w, c.kind, trampoline, t);
  }
  if (family)
    for (auto& c : d.children) createFrom(m, c, w, true);
  return w;
}

// Looks a module up and names `caller` in the message if it is absent. A null name is looked up as
// the empty one, which no loaded module can have. The pointer is borrowed from the table.
ModuleDef* findModule(const char* name, const char* caller) {
  auto it = rt().modules.find(name ? name : "");
  if (it == rt().modules.end()) {
    fprintf(stderr, "%s: no module \"%s\" in the resources\n", caller, name ? name : "(null)");
    return nullptr;
  }
  return it->second.get();
}

void realizeModuleTree(PtWidget_t* w) { PtRealizeWidget(w); }

// Opens a window or dialog in a fixed order: create, place, set-up before realizing, realize,
// set-up after. Returns null if creation fails, or if the window is cancelled or destroyed on the
// way.
PtWidget_t* openModule(ModuleDef* m, PtWidget_t* parent, ApSetupF_t setup, PtCallbackInfo_t* cbinfo) {
  if (m->kind == "picture") {
    fprintf(stderr, "ApLinkWindow: \"%s\" is a picture database, not a window\n", m->name.c_str());
    return nullptr;
  }
  // The window is created without a parent widget. `parent` is used further down for placement
  // alone.
  PtWidget_t* win = createFrom(*m, m->root, nullptr, true);
  if (!win) return nullptr;
  win->program_window = m->kind == "window";
  // A parent set with ApModuleParent takes precedence over the one passed by the caller.
  PtWidget_t* pw = m->parent_set ? m->parent : (parent ? windowOf(parent) : nullptr);
  int loc = m->loc_type;
  if (loc < 0) loc = m->location == "center_parent" ? AB_LOC_CENTER_PARENT
                   : m->location == "parent" ? AB_LOC_REL_PARENT : AB_LOC_DEFAULT;
  // The stored x and y are the position itself for an absolute location and an offset for a
  // relative one; centring ignores them.
  if (loc == AB_LOC_ABSOLUTE) {
    win->area.pos = PhPoint_t{short(m->loc_x), short(m->loc_y)};
  } else if (loc == AB_LOC_REL_PARENT && pw) {
    win->area.pos = PhPoint_t{short(pw->area.pos.x + m->loc_x), short(pw->area.pos.y + m->loc_y)};
  } else if (loc == AB_LOC_CENTER_PARENT) {
    // Without a parent the window is centred on a 1024 by 768 area: one of 400 by 300 lands at
    // (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
    PhArea_t a = pw ? pw->area : PhArea_t{{0, 0}, {1024, 768}};
    win->area.pos = PhPoint_t{short(a.pos.x + (a.size.w - win->area.size.w) / 2),
                              short(a.pos.y + (a.size.h - win->area.size.h) / 2)};
  }
  // A set-up function passed by the caller replaces the one named in the file. If the file's
  // function is not registered, a message is printed and the window opens without it.
  ApSetupF_t fn = setup ? setup : (m->setup.empty() ? nullptr : ApFindCallback(m->setup.c_str()));
  if (!setup && !m->setup.empty() && !fn)
    fprintf(stderr, "%s: set-up function \"%s\" of \"%s\" is not registered\n", m->file.c_str(), m->setup.c_str(),
            m->name.c_str());
  if (fn) {
    ApInfo_t info{ABR_PRE_REALIZE, m->name.c_str()};
    // First of two calls to the same function, told apart by the reason in `info`. It may still
    // change the window before it is realized, and returning Pt_END cancels the opening. The
    // result of the second call is ignored.
    if (fn(win, &info, cbinfo) == Pt_END) {
      PtDestroyWidget(win);
      return nullptr;
    }
  }
  // The set-up function may have destroyed the window itself, in which case it must not be
  // realized. The same check is made after the second call.
  if (win->destroyed) return nullptr;
  realizeModuleTree(win);
  if (fn) {
    ApInfo_t info{ABR_POST_REALIZE, m->name.c_str()};
    fn(win, &info, cbinfo);
  }
  return win->destroyed ? nullptr : win;
}

std::string resourceRoot() {
  const char* r = getenv("TCD_RESOURCES");
  return (r && *r) ? r : TCD_RESOURCE_DIR;
}

// Loads a directory and its subdirectories. A path that cannot be opened as a directory is tried
// as a file, so callers may pass either. One bad file makes the result -1 but does not stop the
// others.
int loadDir(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return loadFile(dir);
  std::vector<std::string> files;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string full = dir + "/" + n;
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") files.push_back(full);
    else if (e->d_type == DT_DIR) files.push_back(full + "/");
  }
  closedir(d);
  // readdir gives no fixed order. Sorting makes it certain which module survives when two files
  // use one name: with "a.json" and "b.json" the one from "b.json" is kept.
  std::sort(files.begin(), files.end());
  int rc = 0;
  for (auto& f : files) {
    if (f.back() == '/') {
      if (loadDir(f.substr(0, f.size() - 1)) != 0) rc = -1;
    } else if (loadFile(f) != 0) {
      rc = -1;
    }
  }
  return rc;
}

}  // namespace

// Handle on one module's definitions. It borrows the ModuleDef, so it may be used only while that
// module stays loaded.
struct ApDBase_t {
  ModuleDef* def;
};

// Starts the toolkit, loads the listed resources and then starts the test driver, which therefore
// finds the modules in place. A failed load gives -1, but the remaining directories are still
// loaded and the driver still starts.
int ApInitialize(int argc, char* argv[], const ApContext_t* ctx) {
  PtInit(nullptr);
  if (!getenv("ABLANG")) setenv("ABLANG", "en_US", 0);
  int rc = 0;
  if (ctx && ctx->resource_dirs) {
    std::string dirs = ctx->resource_dirs;
    size_t start = 0;
    // Splits on colons and skips empty parts, so "a::b:" loads "a" and "b". The bound includes
    // dirs.size() since `start` lands there after a trailing colon; the find then fails and the
    // loop ends.
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      std::string one = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!one.empty() && loadDir(one[0] == '/' ? one : resourceRoot() + "/" + one) != 0) rc = -1;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  td::startFromEnvironment(argc > 0 && argv ? argv[0] : nullptr);
  return rc;
}

int ApLoadResources(const char* path) { return path ? loadDir(path) : -1; }
// Drops the module definitions only; registered functions, images and texts remain. Widgets
// already open carry their own module name and trampolines, but ApOpenDBase handles must not be
// used afterwards.
void ApClearResources() { rt().modules.clear(); }

// Registering a name again replaces the function for widgets created later. Existing widgets keep
// the old one, as their trampoline holds the function itself and not its name.
int ApRegisterCallback(const char* name, ApCallbackF_t fn) {
  if (!name || !fn) return -1;
  rt().callbacks[name] = fn;
  return 0;
}
int ApRegisterRawDraw(const char* name, PtRawDrawF_t fn) {
  if (!name || !fn) return -1;
  rt().draws[name] = fn;
  return 0;
}
ApCallbackF_t ApFindCallback(const char* name) {
  auto it = rt().callbacks.find(name ? name : "");
  return it == rt().callbacks.end() ? nullptr : it->second;
}

PtWidget_t* ApLinkWindow(PtWidget_t* widget, const char* module, ApSetupF_t setup, PtCallbackInfo_t* cbinfo) {
  ModuleDef* m = findModule(module, "ApLinkWindow");
  return m ? openModule(m, widget, setup, cbinfo) : nullptr;
}

// Like ApLinkWindow, except for the default place of dialogs. "Told otherwise" below means a
// "location" in the file or a location type set by ApModuleLocation.
PtWidget_t* ApCreateModule(const char* module, PtWidget_t* parent, PtCallbackInfo_t* cbinfo, ApSetupF_t setup) {
  ModuleDef* m = findModule(module, "ApCreateModule");
  if (!m) return nullptr;
  if (m->location.empty() && m->loc_type < 0 && parent && m->kind == "dialog") {
    // Dialogs open centred over their parent unless told otherwise.
    m->loc_type = AB_LOC_CENTER_PARENT;
    PtWidget_t* w = openModule(m, parent, setup, cbinfo);
    // The override sits in the shared definition, so it is taken back; otherwise a later
    // ApLinkWindow of this dialog would be centred too.
    m->loc_type = -1;
    return w;
  }
  return openModule(m, parent, setup, cbinfo);
}

// Stores a placement that holds for later openings of the module until it is changed; windows
// already open do not move. A negative loc_type returns to the location given in the file.
int ApModuleLocation(const char* module, int loc_type, int x, int y) {
  ModuleDef* m = findModule(module, "ApModuleLocation");
  if (!m) return -1;
  m->loc_type = loc_type;
  m->loc_x = x;
  m->loc_y = y;
  return 0;
}

// AB_PARENT fixes the window used for placement in later openings. Any other type removes that
// override, and the parent passed on opening counts again.
int ApModuleParent(const char* module, int parent_type, PtWidget_t* parent) {
  ModuleDef* m = findModule(module, "ApModuleParent");
  if (!m) return -1;
  m->parent_set = parent_type == AB_PARENT;
  m->parent = parent_type == AB_PARENT ? windowOf(parent) : nullptr;
  return 0;
}

// Works for a module of any kind, not just pictures. The caller owns the handle and gives it back
// with ApCloseDBase, which frees the handle but not the module.
ApDBase_t* ApOpenDBase(const char* module) {
  ModuleDef* m = findModule(module, "ApOpenDBase");
  return m ? new ApDBase_t{m} : nullptr;
}

int ApCloseDBase(ApDBase_t* db) {
  delete db;
  return 0;
}

// Common part of the two create calls, which differ in `family`. Later settings win: first the
// file's resources, then `pos`, then `args`.
static PtWidget_t* createDB(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos, int n,
                            const PtArg_t* args, bool family, const char* caller) {
  if (!db || !name) return nullptr;
  auto it = db->def->index.find(name);
  // The module's root is refused like an unknown name, since these calls are for the widgets
  // inside it.
  if (it == db->def->index.end() || it->second == &db->def->root) {
    fprintf(stderr, "%s: no widget \"%s\" in \"%s\"\n", caller, name, db->def->name.c_str());
    return nullptr;
  }
  PtWidget_t* w = createFrom(*db->def, *it->second, parent, family);
  if (!w) return nullptr;
  if (pos) w->area.pos = *pos;
  PtSetResources(w, n, args);
  return w;
}

PtWidget_t* ApCreateDBWidget(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos, int n,
                             const PtArg_t* args) {
  return createDB(db, name, parent, pos, n, args, false, "ApCreateDBWidget");
}

PtWidget_t* ApCreateDBWidgetFamily(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos,
                                   int n, const PtArg_t* args) {
  return createDB(db, name, parent, pos, n, args, true, "ApCreateDBWidgetFamily");
}

// Returns the widget's text in the current language, or an empty string, never null. The buffer
// belongs to the runtime and must not be freed.
char* ApGetTextRes(ApDBase_t* db, const char* name) {
  static char empty[1] = {0};
  if (!db || !name) return empty;
  auto it = db->def->index.find(name);
  if (it == db->def->index.end()) {
    fprintf(stderr, "ApGetTextRes: no widget \"%s\" in \"%s\"\n", name, db->def->name.c_str());
    return empty;
  }
  for (auto& [rn, v] : it->second->resources)
    if (rn->id == Pt_ARG_TEXT_STRING) {
      // One slot per module, widget and language, for example "msgs/title/de", so asking for
      // another text or language leaves earlier pointers valid. Asking for the same one again
      // rewrites its slot, along with any edits the caller made there.
      auto& slot = rt().texts[db->def->name + "/" + name + "/" + lang()];
      slot = translated(v);
      return slot.data();
    }
  return empty;
}

// Returns the widget's picture from the image cache, which keeps ownership. Resources are stored
// in sorted order, so a widget with both kinds of image gives its "imagearea_image".
PhImage_t* ApGetImageRes(ApDBase_t* db, const char* name) {
  if (!db || !name) return nullptr;
  auto it = db->def->index.find(name);
  if (it == db->def->index.end()) {
    fprintf(stderr, "ApGetImageRes: no widget \"%s\" in \"%s\"\n", name, db->def->name.c_str());
    return nullptr;
  }
  for (auto& [rn, v] : it->second->resources)
    if (rn->id == Pt_ARG_LABEL_IMAGE || rn->id == Pt_ARG_IMAGEAREA_IMAGE) {
      std::string file = v.is_object() ? v.value("file", "") : v.get<std::string>();
      return loadImage(file.empty() || file[0] == '/' ? file : db->def->dir + "/" + file);
    }
  return nullptr;
}

PtWidget_t* ApWidget(const char* name) { return PtFindWidgetByName(name); }
const char* ApName(PtWidget_t* w) { return PtWidgetName(w); }
// A widget the program created by itself has no module name, so its window's is used, and failing
// that an empty string. The pointer is into the widget's own string and lasts no longer than the
// widget.
const char* ApModuleName(PtWidget_t* w) {
  PtWidget_t* win = windowOf(w);
  return w ? (!w->module.empty() ? w->module.c_str() : win ? win->module.c_str() : "") : "";
}

// Runs the modal loop until the widget is destroyed or no longer visible. Returns -1 at once for
// null, otherwise 0 when the wait is over.
int ApModalWait(PtWidget_t* w, unsigned) {
  if (!w) return -1;
  modalLoop([&] {
    bool alive = false;
    forEachWidget([&](PtWidget_t* x) { alive |= x == w; });
    // The order of the tests matters: `w` may have been freed during the loop, so its address is
    // first compared with the living widgets and is followed only if it is still among them.
    return !alive || w->destroyed || !visible(w);
  });
  return 0;
}

// Gives the short form, such as "de" for "de_DE". The static string keeps the pointer usable after
// the return, but the next call overwrites it.
const char* ApLanguage() {
  static std::string l;
  l = lang();
  return l.c_str();
}

namespace gui {
// Resource id and whether it holds a colour, for the test driver.
bool resourceByName(const std::string& name, long& id, bool& color, bool& text) {
  // The outputs are written on a match only; after false they hold what the caller put there. A
  // resource that is neither colour nor string, such as "dim", sets both flags to false.
  for (auto& r : kResources)
    if (name == r.name) {
      id = r.id;
      color = r.conv == Conv::Color;
      text = r.conv == Conv::String;
      return true;
    }
  return false;
}
}  // namespace gui
