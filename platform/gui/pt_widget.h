// Widgets: creation, tree, resources, callbacks, realisation and damage.
#pragma once
#include <type_traits>

#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_types.h"

struct PtWidgetClass_t;
using PtWidgetClassRef_t = const PtWidgetClass_t;

// The widget classes the programs use.
extern PtWidgetClassRef_t* const PtWidget;
extern PtWidgetClassRef_t* const PtBasic;
extern PtWidgetClassRef_t* const PtContainer;
extern PtWidgetClassRef_t* const PtWindow;
extern PtWidgetClassRef_t* const PtPane;
extern PtWidgetClassRef_t* const PtGroup;
extern PtWidgetClassRef_t* const PtScrollContainer;
extern PtWidgetClassRef_t* const PtOSContainer;
extern PtWidgetClassRef_t* const PtLabel;
extern PtWidgetClassRef_t* const PtButton;
extern PtWidgetClassRef_t* const PtToggleButton;
extern PtWidgetClassRef_t* const PtMenuButton;
extern PtWidgetClassRef_t* const PtMenu;
extern PtWidgetClassRef_t* const PtComboBox;
extern PtWidgetClassRef_t* const PtList;
extern PtWidgetClassRef_t* const PtText;
extern PtWidgetClassRef_t* const PtMultiText;
extern PtWidgetClassRef_t* const PtNumericInteger;
extern PtWidgetClassRef_t* const PtNumericFloat;
extern PtWidgetClassRef_t* const PtSlider;
extern PtWidgetClassRef_t* const PtProgress;
extern PtWidgetClassRef_t* const PtGauge;
extern PtWidgetClassRef_t* const PtClock;
extern PtWidgetClassRef_t* const PtRaw;
extern PtWidgetClassRef_t* const PtLine;
extern PtWidgetClassRef_t* const PtRect;
extern PtWidgetClassRef_t* const PtPolygon;
extern PtWidgetClassRef_t* const PtGrid;
extern PtWidgetClassRef_t* const PtTrend;
extern PtWidgetClassRef_t* const PtImageArea;
extern PtWidgetClassRef_t* const PtFileSel;

// Finds a class by its name ("PtButton"); nullptr when unknown.
PtWidgetClassRef_t* PtFindClass(const char* name);
const char* PtClassName(PtWidgetClassRef_t* cls);

struct PtArg_t {
  long type;
  long value;  // scalar, or a pointer cast to long
  long len;
};
#define PtSetArg(arg, t, v, l) \
  ((arg)->type = (t), (arg)->value = (long)(v), (arg)->len = (long)(l))

// A rectangle list handed to raw draw functions.
struct PhTile_t {
  PhRect_t rect;
  PhTile_t* next;
};
using PtRawDrawF_t = void (*)(PtWidget_t*, PhTile_t*);

// nullptr as parent means the current default parent (Pt_DEFAULT_PARENT);
// Pt_NO_PARENT makes a top-level widget.
#define Pt_DEFAULT_PARENT ((PtWidget_t*)nullptr)
#define Pt_NO_PARENT ((PtWidget_t*)-1)
PtWidget_t* PtCreateWidget(PtWidgetClassRef_t* cls, PtWidget_t* parent, unsigned n_args,
                           const PtArg_t* args);
int PtDestroyWidget(PtWidget_t* w);
int PtRealizeWidget(PtWidget_t* w);
int PtUnrealizeWidget(PtWidget_t* w);
int PtWidgetIsRealized(PtWidget_t* w);
PtWidget_t* PtSetParentWidget(PtWidget_t* w);  // returns the previous default parent
int PtReparentWidget(PtWidget_t* w, PtWidget_t* new_parent);

// Resources. Scalars, colours and flags go by value (flags: len = mask, 0
// means all bits); strings, structs and arrays by pointer (arrays: len =
// count). PtGetResource stores in *(T**)value a pointer to the stored value.
int PtSetResourceRaw(PtWidget_t* w, long type, long value, long len);
template <class T>
int PtSetResource(PtWidget_t* w, long type, T value, long len) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
    return PtSetResourceRaw(w, type, (long)(const void*)value, len);
  else
    return PtSetResourceRaw(w, type, (long)value, len);
}
int PtSetResources(PtWidget_t* w, int n, const PtArg_t* args);
int PtGetResource(PtWidget_t* w, long type, void* value_ptr, long len);
int PtGetResources(PtWidget_t* w, int n, PtArg_t* args);
// Typed reads, for code that does not need the stored pointer.
long PtGetLong(PtWidget_t* w, long type);
double PtGetDouble(PtWidget_t* w, long type);
const char* PtGetString(PtWidget_t* w, long type);

// Callbacks.
int PtAddCallback(PtWidget_t* w, long kind, PtCallbackF_t fn, void* data);
int PtRemoveCallback(PtWidget_t* w, long kind, PtCallbackF_t fn, void* data);
// Raw and filter callbacks with the event mask they want.
int PtAddEventHandler(PtWidget_t* w, unsigned long event_mask, PtCallbackF_t fn, void* data);
int PtAddFilterCallback(PtWidget_t* w, unsigned long event_mask, PtCallbackF_t fn, void* data);
// A hot key: key_sym 0 takes every key; key_mods are required modifiers.
int PtAddHotkeyHandler(PtWidget_t* w, uint32_t key_sym, uint32_t key_mods, short flags, void* data,
                       PtCallbackF_t fn);
// Runs the widget's callbacks of one kind (as the toolkit does).
int PtInvokeCallbackList(PtWidget_t* w, long kind, PtCallbackInfo_t* info);

// Tree and geometry.
PtWidget_t* PtWidgetParent(PtWidget_t* w);
PtWidget_t* PtGetParent(PtWidget_t* w, PtWidgetClassRef_t* cls);  // nearest ancestor of class
PtWidget_t* PtFindDisjoint(PtWidget_t* w);                         // the widget's window
PtWidget_t* PtWidgetChildFront(PtWidget_t* w);
PtWidget_t* PtWidgetBrotherBehind(PtWidget_t* w);
PtWidget_t* PtWidgetBrotherInFront(PtWidget_t* w);
PtWidgetClassRef_t* PtWidgetClass(PtWidget_t* w);
int PtWidgetIsClass(PtWidget_t* w, PtWidgetClassRef_t* cls);  // class or a subclass
long PtWidgetFlags(PtWidget_t* w);
PhArea_t* PtWidgetArea(PtWidget_t* w, PhArea_t* area);
PhDim_t* PtWidgetDim(PtWidget_t* w, PhDim_t* dim);
PhPoint_t* PtWidgetPos(PtWidget_t* w, PhPoint_t* pos);
PhRect_t* PtWidgetExtent(PtWidget_t* w, PhRect_t* extent);  // in the parent's coordinates
PhRect_t* PtCalcCanvas(PtWidget_t* w, PhRect_t* canvas);    // inside the border, parent coords
PhRect_t* PtBasicWidgetCanvas(PtWidget_t* w, PhRect_t* canvas);
PhPoint_t* PtGetAbsPosition(PtWidget_t* w, short* x, short* y);  // in its window
int PtWidgetToFront(PtWidget_t* w);
int PtWidgetToBack(PtWidget_t* w);
int PtWindowToFront(PtWidget_t* w);
int PtWindowToBack(PtWidget_t* w);
int PtWindowFocus(PtWidget_t* w);
int PtContainerGiveFocus(PtWidget_t* w, PhEvent_t* ev);
PtWidget_t* PtContainerFocusNext(PtWidget_t* w, PhEvent_t* ev);
PtWidget_t* PtIsFocused(PtWidget_t* w);
PtWidget_t* PtWidgetFocused();  // the focused widget of the focused window

// Damage: the widget is drawn again at the next flush. A raw widget keeps its
// previous pixels: its draw function paints over its own backing surface.
int PtDamageWidget(PtWidget_t* w);
int PtDamageExtent(PtWidget_t* w, const PhRect_t* extent);
// Draws the class's own look (PtBasic: fill colour and bevel) from a raw
// widget's draw function.
void PtSuperClassDraw(PtWidgetClassRef_t* cls, PtWidget_t* w, PhTile_t* damage);
int PtClipAdd(PtWidget_t* w, const PhRect_t* rect);
int PtClipRemove();

// Widget names (from the resource files) and lookup.
const char* PtWidgetName(PtWidget_t* w);
// Names a widget made at run time, so that the program and the test driver
// find it like a widget of the resource files.
int PtSetWidgetName(PtWidget_t* w, const char* name);
// The live widget of that name (the most recently created when several).
PtWidget_t* PtFindWidgetByName(const char* name);
// A named descendant of `root`.
PtWidget_t* PtFindChildByName(PtWidget_t* root, const char* name);
