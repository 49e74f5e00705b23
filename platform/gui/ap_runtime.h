// Application runtime: windows, dialogs, picture databases and message
// texts declared in resource files (resources/README.md describes the
// format) and created at run time; callbacks named in those files are
// looked up in a name table the program fills.
#pragma once
#include <memory>

#include "platform/gui/pt_widget.h"

// Reasons a module's set-up function is called with.
constexpr int ABR_PRE_REALIZE = 1;
constexpr int ABR_POST_REALIZE = 2;
constexpr int ABR_CODE = 3;

struct ApInfo_t {
  int reason;
  const char* module;  // module of the widget the callback belongs to
};
using ApCallbackF_t = int (*)(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
using ApSetupF_t = ApCallbackF_t;

// The program's resource folders, relative to the resource root
// (TCD_RESOURCES, else the repository's resources/), separated by ':'.
struct ApContext_t {
  const char* resource_dirs;
};

// Opens the display, takes the library lock and loads every *.json of the
// context's folders. 0, or -1 when a resource file is malformed (the
// message names the file and line).
int ApInitialize(int argc, char* argv[], const ApContext_t* ctx);
// Loads one resource file or every *.json of a folder (tests, tools).
int ApLoadResources(const char* path);
// Forgets every loaded module (tests).
void ApClearResources();

// The name table: callbacks and raw draw functions named in resource files.
int ApRegisterCallback(const char* name, ApCallbackF_t fn);
int ApRegisterRawDraw(const char* name, PtRawDrawF_t fn);
ApCallbackF_t ApFindCallback(const char* name);

// Creates, sets up and realizes a window module. `setup` replaces the
// module's declared set-up function when given. It is called before
// realizing (ABR_PRE_REALIZE) and after (ABR_POST_REALIZE); a result of
// Pt_END (2) before realizing refuses the module: nothing is shown and the
// result is nullptr.
PtWidget_t* ApLinkWindow(PtWidget_t* widget, const char* module, ApSetupF_t setup = nullptr,
                         PtCallbackInfo_t* cbinfo = nullptr);
// Same for a dialog (or window) with a parent window, placed over it.
PtWidget_t* ApCreateModule(const char* module, PtWidget_t* parent, PtCallbackInfo_t* cbinfo,
                           ApSetupF_t setup = nullptr);
// Where the next creation of the module goes.
constexpr int AB_LOC_DEFAULT = 0;
constexpr int AB_LOC_ABSOLUTE = 1;     // x, y on the screen
constexpr int AB_LOC_REL_PARENT = 2;   // x, y from the parent window's corner
constexpr int AB_LOC_CENTER_PARENT = 3;
int ApModuleLocation(const char* module, int loc_type, int x, int y);
constexpr int AB_PARENT = 1;
constexpr int AB_NO_PARENT = 0;
int ApModuleParent(const char* module, int parent_type, PtWidget_t* parent);

// Picture databases (also the message databases).
struct ApDBase_t;
ApDBase_t* ApOpenDBase(const char* module);
int ApCloseDBase(ApDBase_t* db);
// An opened database closed when it goes out of scope (the widgets made
// from it stay).
struct ApDBaseCloser {
  void operator()(ApDBase_t* db) const { ApCloseDBase(db); }
};
using ApDBaseHandle = std::unique_ptr<ApDBase_t, ApDBaseCloser>;
// One widget of the database into `parent` at its stored position (or
// `pos`), with args applied after the stored resources. nullptr (and a
// message) for an unknown name.
PtWidget_t* ApCreateDBWidget(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos,
                             int n_args, const PtArg_t* args);
// The widget and everything under it.
PtWidget_t* ApCreateDBWidgetFamily(ApDBase_t* db, const char* name, PtWidget_t* parent, const PhPoint_t* pos,
                                   int n_args, const PtArg_t* args);
// Text of a database widget in the language of ABLANG; "" when unknown.
char* ApGetTextRes(ApDBase_t* db, const char* name);
// Label image of a database widget; nullptr when it has none.
PhImage_t* ApGetImageRes(ApDBase_t* db, const char* name);

// Named widgets of the created modules (the most recent of that name).
PtWidget_t* ApWidget(const char* name);
const char* ApName(PtWidget_t* widget);
// The module a widget belongs to ("" when none).
const char* ApModuleName(PtWidget_t* widget);
// Waits, running the loop, until the widget is unrealized or destroyed.
int ApModalWait(PtWidget_t* widget, unsigned flags);
// The language part of ABLANG ("en" when unset).
const char* ApLanguage();
