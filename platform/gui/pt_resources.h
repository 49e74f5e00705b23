// Resource identifiers, flag bits and callback reasons of the widget set.
// Resource files name a resource by its identifier without the "Pt_ARG_"
// prefix, in lower case ("text_string", "fill_color", ...).
#pragma once
#include <cstdint>

// --- resources of every widget ---------------------------------------------
constexpr long Pt_ARG_POS = 10000;          // PhPoint_t
constexpr long Pt_ARG_RESIZE_FLAGS = 10001; // flags (no automatic resizing here)
constexpr long Pt_ARG_DIM = 10002;          // PhDim_t
constexpr long Pt_ARG_AREA = 10003;         // PhArea_t
constexpr long Pt_ARG_FLAGS = 10004;        // flags, see Pt_SET ... below
constexpr long Pt_ARG_EFLAGS = 10005;       // flags
constexpr long Pt_ARG_USER_DATA = 10006;    // copied bytes
constexpr long Pt_ARG_POINTER = 10007;      // pointer kept as given
constexpr long Pt_ARG_CURSOR_TYPE = 10008;  // scalar
constexpr long Pt_ARG_CURSOR_COLOR = 10009; // colour
constexpr long Pt_ARG_HELP_TOPIC = 10010;   // string
// --- basic -----------------------------------------------------------------
constexpr long Pt_ARG_FILL_COLOR = 11000;
constexpr long Pt_ARG_COLOR = 11001;         // foreground: text and lines
constexpr long Pt_ARG_BASIC_FLAGS = 11002;   // flags (bevel edges)
constexpr long Pt_ARG_BEVEL_WIDTH = 11003;
constexpr long Pt_ARG_OUTLINE_COLOR = 11004;
constexpr long Pt_ARG_MARGIN_WIDTH = 11005;
constexpr long Pt_ARG_MARGIN_HEIGHT = 11006;
constexpr long Pt_ARG_INLINE_COLOR = 11007;
constexpr long Pt_ARG_LIGHT_BEVEL_COLOR = 11008;
constexpr long Pt_ARG_DARK_BEVEL_COLOR = 11009;
// --- label, button, toggle -------------------------------------------------
constexpr long Pt_ARG_TEXT_STRING = 12000;
constexpr long Pt_ARG_TEXT_FONT = 12001;
constexpr long Pt_ARG_LABEL_TYPE = 12002;    // Pt_Z_STRING, Pt_IMAGE, Pt_TEXT_IMAGE
constexpr long Pt_ARG_LABEL_IMAGE = 12003;   // PhImage_t* (copied)
constexpr long Pt_ARG_HORIZONTAL_ALIGNMENT = 12004;
constexpr long Pt_ARG_VERTICAL_ALIGNMENT = 12005;
constexpr long Pt_ARG_LINE_SPACING = 12006;
constexpr long Pt_ARG_ARM_COLOR = 12007;
constexpr long Pt_ARG_SET_COLOR = 12008;
constexpr long Pt_ARG_INDICATOR_TYPE = 12009;
constexpr long Pt_ARG_BALLOON_POSITION = 12010;  // Pt_BALLOON_RIGHT ... (pt_balloon.h)
constexpr long Pt_ARG_LABEL_FLAGS = 12011;     // flags, kept for the program (no drawing effect here)
// --- window ----------------------------------------------------------------
constexpr long Pt_ARG_WINDOW_TITLE = 13000;
constexpr long Pt_ARG_WINDOW_RENDER_FLAGS = 13001;
constexpr long Pt_ARG_WINDOW_MANAGED_FLAGS = 13002;
constexpr long Pt_ARG_WINDOW_NOTIFY_FLAGS = 13003;
constexpr long Pt_ARG_WINDOW_STATE = 13004;
// --- containers, groups ----------------------------------------------------
constexpr long Pt_ARG_CONTAINER_FLAGS = 14000;
constexpr long Pt_ARG_GROUP_FLAGS = 14001;      // Pt_GROUP_EXCLUSIVE
constexpr long Pt_ARG_GROUP_ORIENTATION = 14002;
constexpr long Pt_ARG_TITLE = 14003;            // pane title string
constexpr long Pt_ARG_SCROLL_AREA_POS = 14004;  // scroll container: PhPoint_t offset
constexpr long Pt_ARG_SCROLLCONT_FLAGS = 14005;
// --- gauges: progress, slider ----------------------------------------------
constexpr long Pt_ARG_GAUGE_VALUE = 15000;
constexpr long Pt_ARG_GAUGE_MINIMUM = 15001;
constexpr long Pt_ARG_GAUGE_MAXIMUM = 15002;
constexpr long Pt_ARG_ORIENTATION = 15003;   // Pt_HORIZONTAL, Pt_VERTICAL
constexpr long Pt_ARG_GAUGE_FLAGS = 15004;
constexpr long Pt_ARG_PROGRESS_BAR_COLOR = 15005;
constexpr long Pt_ARG_SLIDER_INCREMENT = 15006;
constexpr long Pt_ARG_SLIDER_HANDLE_WIDTH = 15007;
constexpr long Pt_ARG_PROGRESS_DIVISIONS = 15008;
// --- numeric ---------------------------------------------------------------
// On a PtNumericFloat the value, minimum, maximum and increment are doubles
// passed by pointer; on a PtNumericInteger they are plain integers.
constexpr long Pt_ARG_NUMERIC_VALUE = 16000;
constexpr long Pt_ARG_NUMERIC_MIN = 16001;
constexpr long Pt_ARG_NUMERIC_MAX = 16002;
constexpr long Pt_ARG_NUMERIC_INCREMENT = 16003;
constexpr long Pt_ARG_NUMERIC_PRECISION = 16004;
constexpr long Pt_ARG_NUMERIC_FLAGS = 16005;
constexpr long Pt_ARG_NUMERIC_PREFIX = 16006;
constexpr long Pt_ARG_NUMERIC_SUFFIX = 16007;
// --- text ------------------------------------------------------------------
constexpr long Pt_ARG_MAX_LENGTH = 17000;
constexpr long Pt_ARG_CURSOR_POSITION = 17001;
constexpr long Pt_ARG_TEXT_FLAGS = 17002;     // Pt_EDITABLE, Pt_CURSOR_VISIBLE
constexpr long Pt_ARG_COLUMNS = 17003;
constexpr long Pt_ARG_MULTITEXT_NUM_LINES = 17004;  // read only
constexpr long Pt_ARG_MULTITEXT_WRAP_FLAGS = 17005;
// --- lists and combo boxes -------------------------------------------------
constexpr long Pt_ARG_ITEMS = 18000;            // const char** with count as len
constexpr long Pt_ARG_SELECTION_INDEXES = 18001;// unsigned short* (1-based), count as len
constexpr long Pt_ARG_SELECTION_MODE = 18002;
constexpr long Pt_ARG_TOP_ITEM_POS = 18003;
constexpr long Pt_ARG_VISIBLE_COUNT = 18004;
constexpr long Pt_ARG_CBOX_SEL_ITEM = 18005;    // 1-based selected item of a combo box
constexpr long Pt_ARG_LIST_FLAGS = 18006;
constexpr long Pt_ARG_LIST_SEL_COUNT = 18007;   // read only
constexpr long Pt_ARG_LIST_ITEM_COUNT = 18008;  // read only
constexpr long Pt_ARG_CBOX_FLAGS = 18009;
// --- graphics: line, rect, polygon, grid -----------------------------------
constexpr long Pt_ARG_POINTS = 19000;           // PhPoint_t array, count as len
constexpr long Pt_ARG_ORIGIN = 19001;           // PhPoint_t
constexpr long Pt_ARG_LINE_WIDTH = 19002;
constexpr long Pt_ARG_GRAPHIC_FLAGS = 19003;
constexpr long Pt_ARG_GRID_HORIZONTAL = 19004;  // number of horizontal divisions
constexpr long Pt_ARG_GRID_VERTICAL = 19005;
// --- trend -----------------------------------------------------------------
constexpr long Pt_ARG_TREND_DATA = 20000;       // short array appended, count as len
constexpr long Pt_ARG_TREND_MIN = 20001;
constexpr long Pt_ARG_TREND_MAX = 20002;
constexpr long Pt_ARG_TREND_INC = 20003;        // pixels between points
constexpr long Pt_ARG_TREND_COUNT = 20004;      // points kept (default: width / inc + 1)
constexpr long Pt_ARG_TREND_COLOR = 20005;      // trace colour
constexpr long Pt_ARG_TREND_FLAGS = 20006;
constexpr long Pt_ARG_GRID_COLOR = 20007;
// --- clock -----------------------------------------------------------------
constexpr long Pt_ARG_CLOCK_TIME = 21000;       // seconds of the day shown (-1: live time)
constexpr long Pt_ARG_CLOCK_FLAGS = 21001;
constexpr long Pt_ARG_CLOCK_FONT = 21002;
constexpr long Pt_ARG_CLOCK_HOUR = 21003;
constexpr long Pt_ARG_CLOCK_MINUTE = 21004;
constexpr long Pt_ARG_CLOCK_SECOND = 21005;
// --- raw -------------------------------------------------------------------
constexpr long Pt_ARG_RAW_DRAW_F = 22000;       // void (*)(PtWidget_t*, PhTile_t*)
// --- image area ------------------------------------------------------------
constexpr long Pt_ARG_IMAGEAREA_IMAGE = 23000;  // PhImage_t* (copied)
constexpr long Pt_ARG_IMAGEAREA_ZOOM = 23001;
// --- file selector ---------------------------------------------------------
constexpr long Pt_ARG_FS_ROOT_DIR = 24000;
constexpr long Pt_ARG_FS_FILE_PATTERN = 24001;
constexpr long Pt_ARG_FS_FLAGS = 24002;
constexpr long Pt_ARG_FS_FORMAT = 24003;
// --- menus -----------------------------------------------------------------
constexpr long Pt_ARG_MENU_FLAGS = 25000;
constexpr long Pt_ARG_BUTTON_TYPE = 25001;

// --- widget flags (Pt_ARG_FLAGS) -------------------------------------------
constexpr long Pt_SET = 0x00000002;
constexpr long Pt_TOGGLE = 0x00000008;
constexpr long Pt_HIGHLIGHTED = 0x00000100;
constexpr long Pt_GETS_FOCUS = 0x00000200;
constexpr long Pt_SELECTABLE = 0x00000400;
constexpr long Pt_FOCUS_RENDER = 0x00000800;
constexpr long Pt_DELAY_REALIZE = 0x00004000;
constexpr long Pt_BLOCKED = 0x00020000;
constexpr long Pt_GHOST = 0x01000000;
constexpr long Pt_OPAQUE = 0x00000004;
constexpr long Pt_CLEAR = 0x00000020;
constexpr long Pt_ALL_BUTTONS = 0x00001000;
constexpr long Pt_REALIZED = 0x40000000;        // read only

// Text flags.
constexpr long Pt_EDITABLE = 0x1;
constexpr long Pt_CURSOR_VISIBLE = 0x2;
constexpr long Pt_INSERT_MODE = 0x4;
constexpr long Pt_NO_ECHO = 0x8;  // each character is shown as '*' (passwords)
// The whole text is selected when the field is given the focus (not by a
// click in it), so that what is typed then replaces it.
constexpr long Pt_TEXT_AUTO_HIGHLIGHT = 0x10;
// Group flags.
constexpr long Pt_GROUP_EXCLUSIVE = 0x1;
// Label types.
constexpr long Pt_Z_STRING = 0;
constexpr long Pt_IMAGE = 1;
constexpr long Pt_TEXT_IMAGE = 2;
// Alignment.
constexpr long Pt_LEFT = 0, Pt_RIGHT = 1, Pt_CENTER = 2, Pt_TOP = 0, Pt_BOTTOM = 1;
// Orientation.
constexpr long Pt_HORIZONTAL = 0, Pt_VERTICAL = 1;
// Trend flags.
constexpr long Pt_GRID = 0x1;
// List selection modes.
constexpr long Pt_SINGLE_MODE = 0, Pt_MULTIPLE_MODE = 1, Pt_BROWSE_MODE = 2;

// --- callback kinds ----------------------------------------------------------
// Resource files name them without the "Pt_CB_" prefix, in lower case.
constexpr long Pt_CB_ACTIVATE = 30000;
constexpr long Pt_CB_ARM = 30001;
constexpr long Pt_CB_DISARM = 30002;
constexpr long Pt_CB_REPEAT = 30003;
constexpr long Pt_CB_GOT_FOCUS = 30004;
constexpr long Pt_CB_LOST_FOCUS = 30005;
constexpr long Pt_CB_MODIFY_VERIFY = 30006;
constexpr long Pt_CB_MODIFY_NOTIFY = 30007;   // text changed
constexpr long Pt_CB_TEXT_CHANGED = 30007;
constexpr long Pt_CB_SELECTION = 30008;       // list and combo box choice, file selector
constexpr long Pt_CB_LIST_INPUT = 30009;
constexpr long Pt_CB_NUMERIC_CHANGED = 30010;
constexpr long Pt_CB_GAUGE_MOVED = 30011;     // slider moved (reason subtype: action)
constexpr long Pt_CB_SLIDER_MOVED = 30011;
constexpr long Pt_CB_REALIZED = 30012;
constexpr long Pt_CB_UNREALIZED = 30013;
constexpr long Pt_CB_DESTROYED = 30014;
constexpr long Pt_CB_BLOCKED = 30015;
constexpr long Pt_CB_HOTKEY = 30016;          // key events, before the focused widget
constexpr long Pt_CB_RAW = 30017;             // raw events selected by an event mask
constexpr long Pt_CB_FILTER = 30018;          // same as raw, called first
constexpr long Pt_CB_WINDOW = 30019;          // window manager action (close)
constexpr long Pt_CB_WINDOW_CLOSING = 30020;
constexpr long Pt_CB_FS_BKGD_HANDLER = 30021; // file selector: one call per listed item
constexpr long Pt_CB_CLOCK_TIME_CHANGED = 30022;
constexpr long Pt_CB_MENU = 30023;
constexpr long Pt_CB_DND = 30024;             // drag completed (reason subtype Ph_EV_DRAG_COMPLETE)
constexpr long Pt_CB_TIMER_ACTIVATE = 30025;
constexpr long Pt_CB_BALLOONS = 30026;        // the pointer came over the widget: show its balloon
