// Basic types of the widget layer: geometry, colours, events and the
// callback information every callback receives.
#pragma once
#include <cstddef>
#include <cstdint>

struct PhPoint_t {
  short x, y;
};
struct PhDim_t {
  unsigned short w, h;
};
struct PhRect_t {
  PhPoint_t ul, lr;  // inclusive corners
};
struct PhArea_t {
  PhPoint_t pos;
  PhDim_t size;
};

// 0x00RRGGBB; Pg_TRANSPARENT (-1 as stored) draws nothing.
using PgColor_t = uint32_t;
constexpr PgColor_t Pg_TRANSPARENT = 0xFFFFFFFFu;
constexpr PgColor_t Pg_BLACK = 0x000000, Pg_WHITE = 0xFFFFFF, Pg_RED = 0xFF0000, Pg_GREEN = 0x00FF00,
                    Pg_BLUE = 0x0000FF, Pg_YELLOW = 0xFFFF00, Pg_GREY = 0xC0C0C0, Pg_DGREY = 0x606060,
                    Pg_CYAN = 0x00FFFF, Pg_MAGENTA = 0xFF00FF, Pg_PURPLE = 0x800080;
inline constexpr PgColor_t PgRGB(int r, int g, int b) {
  return (PgColor_t(r & 255) << 16) | (PgColor_t(g & 255) << 8) | PgColor_t(b & 255);
}

// Callback results.
constexpr int Pt_CONTINUE = 0;
constexpr int Pt_HALT = 1;
constexpr int Pt_END = 2;
constexpr int Pt_CONSUME = 2;

// Event types (bit mask so raw callbacks can select several).
constexpr unsigned long Ph_EV_KEY = 0x0001;
constexpr unsigned long Ph_EV_BUT_PRESS = 0x0002;
constexpr unsigned long Ph_EV_BUT_RELEASE = 0x0004;
constexpr unsigned long Ph_EV_PTR_MOTION = 0x0008;
constexpr unsigned long Ph_EV_DRAG = 0x0010;
constexpr unsigned long Ph_EV_BOUNDARY = 0x0020;
constexpr unsigned long Ph_EV_PTR_MOTION_BUTTON = 0x0040;
constexpr unsigned long Ph_EV_TIMER = 0x0080;

// Release subtypes of a button-release event.
constexpr unsigned Ph_EV_RELEASE_REAL = 0;
constexpr unsigned Ph_EV_RELEASE_PHANTOM = 1;
constexpr unsigned Ph_EV_RELEASE_ENDCLICK = 2;
// Drag subtypes.
constexpr unsigned Ph_EV_DRAG_MOVE = 1;
constexpr unsigned Ph_EV_DRAG_COMPLETE = 2;

// Key modifiers and flags.
constexpr uint32_t Pk_KM_Shift = 0x1;
constexpr uint32_t Pk_KM_Ctrl = 0x2;
constexpr uint32_t Pk_KM_Alt = 0x4;
constexpr uint32_t Pk_KM_Caps_Lock = 0x10000;
constexpr uint32_t Pk_KM_Num_Lock = 0x20000;
constexpr uint32_t Pk_KM_FrontPanel = 0x10000000;  // set by the front keyboard
constexpr uint32_t Pk_KF_Key_Down = 0x01;
constexpr uint32_t Pk_KF_Key_Repeat = 0x02;
constexpr uint32_t Pk_KF_Scan_Valid = 0x20;
constexpr uint32_t Pk_KF_Sym_Valid = 0x40;
constexpr uint32_t Pk_KF_Cap_Valid = 0x80;
#define PkIsFirstDown(f) (((f) & (Pk_KF_Key_Down | Pk_KF_Key_Repeat)) == Pk_KF_Key_Down)
#define PkIsKeyDown(f) (((f) & Pk_KF_Key_Down) != 0)

// Key symbols used by the programs.
constexpr uint32_t Pk_BackSpace = 0xF008, Pk_Tab = 0xF009, Pk_Return = 0xF00D, Pk_Escape = 0xF01B,
                   Pk_Home = 0xF050, Pk_Left = 0xF051, Pk_Up = 0xF052, Pk_Right = 0xF053,
                   Pk_Down = 0xF054, Pk_Pg_Up = 0xF055, Pk_Pg_Down = 0xF056, Pk_End = 0xF057,
                   Pk_Insert = 0xF063, Pk_KP_Enter = 0xF08D, Pk_F1 = 0xF0BE, Pk_F2 = 0xF0BF,
                   Pk_F3 = 0xF0C0, Pk_F4 = 0xF0C1, Pk_F5 = 0xF0C2, Pk_F6 = 0xF0C3, Pk_F7 = 0xF0C4,
                   Pk_F8 = 0xF0C5, Pk_F9 = 0xF0C6, Pk_F10 = 0xF0C7, Pk_F11 = 0xF0C8, Pk_F12 = 0xF0C9,
                   Pk_Delete = 0xF0FF;

// Pointer buttons.
constexpr unsigned Ph_BUTTON_SELECT = 0x4;
constexpr unsigned Ph_BUTTON_MENU = 0x1;
constexpr unsigned Ph_BUTTON_ADJUST = 0x2;

// Key data of a key event (28 bytes as emitted).
struct PhKeyEvent_t {
  uint32_t key_mods;
  uint32_t key_flags;
  uint32_t key_cap;
  uint32_t key_sym;
  uint16_t key_scan;
  uint16_t key_zero1;
  PhPoint_t pos;
  uint32_t button_state;
};
static_assert(sizeof(PhKeyEvent_t) == 28, "key event data is 28 bytes");

struct PhPointerEvent_t {
  PhPoint_t pos;  // window coordinates
  uint16_t buttons;
  uint16_t button_state;
  uint8_t click_count;
  uint8_t flags;
  uint16_t z;
  uint32_t key_mods;
  uint32_t zero;
};

struct PhDragEvent_t {
  PhRect_t rect;  // where the dragged rectangle was dropped
  PhPoint_t pos;
};

struct PhEvent_t {
  unsigned long type;
  unsigned short subtype;
  unsigned short processing_flags;
  int emitter;  // region id of the emitter (1 = the device region)
  int input_group;
  unsigned flags;
  unsigned short num_rects;
  unsigned short data_len;
  uint64_t timestamp;
  // Event data follows the header; held inline here.
  union {
    PhKeyEvent_t key;
    PhPointerEvent_t ptr;
    PhDragEvent_t drag;
    unsigned char raw[64];
  } data;
};

inline void* PhGetData(const PhEvent_t* ev) { return const_cast<void*>(static_cast<const void*>(&ev->data)); }
inline PhRect_t* PhGetRects(const PhEvent_t*) { return nullptr; }

// Information handed to every callback.
struct PtCallbackInfo_t {
  unsigned long reason;
  unsigned long reason_subtype;
  PhEvent_t* event;
  void* cbdata;
};

struct PtWidget_t;
using PtCallbackF_t = int (*)(PtWidget_t*, void*, PtCallbackInfo_t*);

// Callback-specific data.
struct PtBasicCallback_t {
  long value;
};
struct PtTextCallback_t {  // modify-verify / modify-notify / activate of texts
  int start_pos;
  int end_pos;
  int cur_insert;
  int new_insert;
  int length;  // set to 0 in a verify callback to refuse the change
  short reserved;
  char* text;
  int doit;
};
struct PtListCallback_t {
  unsigned short mode;
  char* item;
  unsigned short item_len;
  unsigned short item_pos;  // 1-based
  unsigned short sel_item_count;
  unsigned short* sel_array;
};
struct PtNumericIntegerCallback_t {
  int action;
  int numeric_value;
};
struct PtNumericFloatCallback_t {
  int action;
  double numeric_value;
};
struct PtSliderCallback_t {
  int action;
  int position;
};
struct PtFileSelBkgdCallback_t {
  char name[256];
};

// Slider reason subtypes (which action moved the handle).
constexpr int Pt_SLIDER_DECREMENT = 1;
constexpr int Pt_SLIDER_INCREMENT = 2;
constexpr int Pt_SLIDER_DEC_PAGE = 3;
constexpr int Pt_SLIDER_INC_PAGE = 4;
constexpr int Pt_SLIDER_TO_MAX = 5;
constexpr int Pt_SLIDER_TO_MIN = 6;
constexpr int Pt_SLIDER_DRAGGED = 7;
constexpr int Pt_SLIDER_RELEASED = 8;
constexpr int Pt_SLIDER_SET = 9;
// List selection subtypes.
constexpr int Pt_LIST_SELECTION_FINAL = 0;
constexpr int Pt_LIST_SELECTION_BROWSE = 1;
// Numeric change subtypes.
constexpr int Pt_NUMERIC_CHANGED = 0;
constexpr int Pt_NUMERIC_ACTIVATE = 1;
// File selector background-handler subtypes and item types.
constexpr int Pt_FS_NEW_ITEM = 1;
constexpr int Pt_FS_OLD_ITEM = 2;
constexpr int Pt_FS_DIR_OP = 1;
constexpr int Pt_FS_FILE = 4;

// Images: palette byte images are type 16.
constexpr int Pg_IMAGE_PALETTE_BYTE = 16;
constexpr int Pg_IMAGE_DIRECT_888 = 4;   // 3 bytes a pixel, blue green red
constexpr int Pg_IMAGE_DIRECT_8888 = 6;  // 4 bytes a pixel, 0x00RRGGBB words
struct PhImage_t {
  int type;
  uint32_t image_tag;
  int bpl;
  PhDim_t size;
  int palette_tag;
  int colors;
  void* alpha;
  PgColor_t transparent;
  char format;
  char flags;
  char ghost_bpl;
  char spare1;
  char* ghost_bitmap;
  int mask_bpl;
  char* mask_bm;
  PgColor_t* palette;
  char* image;
};
constexpr int Ph_RELEASE_IMAGE = 0x1;
constexpr int Ph_RELEASE_PALETTE = 0x2;
constexpr int Ph_RELEASE_TRANSPARENCY_MASK = 0x4;
constexpr int Ph_RELEASE_GHOST_BITMAP = 0x8;
constexpr int Ph_RELEASE_IMAGE_ALL = 0xF;
