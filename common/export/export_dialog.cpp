/*
 * Runs the export dialog: it chooses a medium, moves a folder tree on it and hands the final path
 * to the writer the program supplies for the chosen kind. Choosing a medium sets its root, and
 * setCurrentDir then moves the tree there; a medium that cannot be reached or blocks brings the
 * dialog back to the local archive. Folder accesses that may hang go through timed calls. The
 * program fills exportProgram before initDialogExport, which restores the saved settings and
 * blocks the kinds without a writer. on_ExportOk writes, saves the settings and closes.
 */
#include "common/export/export_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "common/dialogs/widget_text.h"
#include "common/export/export_names.h"
#include "devlib/archive_paths.h"
#include "devlib/media_device.h"
#include "devlib/media_drivers.h"
#include "devlib/media_watchdog.h"
#include "devlib/net_connection.h"
#include "devlib/net_share.h"
#include "devlib/removable_media.h"
#include "devlib/timed_access.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"
#include "platform/proc/pt_spawn.h"

int typeExportMedia = MEDIA_REMOVABLE;
int typeExportData = EXPORT_ENVELOPE;
// The root of the medium in use. The Up button stops here, and a saved folder outside it is not
// reopened on the removable medium or the share.
char pathname_root[kExportDirSize] = "";
// The folder setCurrentDir last settled on, which the timed calls also receive.
char directory_current[kExportDirSize] = "";
char filterFileDialog[kExportFilterSize] = "*";
ExportProgram exportProgram;

namespace {

// Set only while a set-up program runs, to unblock the same windows afterwards.
PtBlockedList_t* list_blocked = nullptr;
// The window the dialog was opened over. It carries the message of a failed export and is cleared
// when the dialog closes.
PtWidget_t* export_parent = nullptr;

// The toggle of each ExportKind, by its value.
const char* const kToggles[kExportKindLast + 1] = {"",
                                                   "PtToggleButtonCourbes",
                                                   "PtToggleButtonIndices",
                                                   "PtToggleButtonPreview",
                                                   "PtToggleButtonVideo",
                                                   "PtToggleButtonBTB",
                                                   "PtToggleButtonSound",
                                                   "PtToggleButtonFCA",
                                                   "PtToggleButtonFCR"};
// Tries of the local fall-back in a row when a folder cannot be reached.
constexpr int kMaxLocalFallbacks = 100;
// The order in which OK tests the toggles.
const ExportKind kOkOrder[kExportKindLast] = {EXPORT_ENVELOPE, EXPORT_TRENDS, EXPORT_PREVIEW, EXPORT_VIDEO,
                                              EXPORT_SOUND,    EXPORT_FCA,    EXPORT_FCR,     EXPORT_BTB};

// Copying a buffer onto itself is skipped because snprintf is undefined for overlapping buffers. A
// longer text is cut to size - 1 characters and still terminated.
void copyBounded(char* dst, const char* src, size_t size) {
  if (dst != src) std::snprintf(dst, size, "%s", src);
}

// The translation of a text, or its name when the database or the entry is missing, so a message
// is never blank for that reason. The text is copied before the database is closed.
std::string text(const char* name) {
  ApDBase_t* db = ApOpenDBase("export_dbase");
  const char* t = db ? ApGetTextRes(db, name) : nullptr;
  std::string s = t ? t : name;
  if (db) ApCloseDBase(db);
  return s;
}

// Takes text names, not texts, and at most two buttons, the size of the arrays. The strings in b
// stay alive until PtAlert returns because bp points into them. Buttons are numbered from 1, in
// dflt and esc as in the answer.
int alert(PtWidget_t* parent, const char* title, const char* message, int n, const char** buttons, int dflt,
          int esc) {
  const std::string t = text(title), m = text(message);
  std::string b[2];
  const char* bp[2] = {};
  for (int i = 0; i < n; ++i) bp[i] = (b[i] = text(buttons[i])).c_str();
  return PtAlert(parent, nullptr, t.c_str(), nullptr, m.c_str(), "helv14", n, bp, nullptr, dflt, esc, Pt_MODAL);
}

// The dialog paths hold 1023 characters: a longer medium root is not used.
const char* mediumRoot(int medium) {
  // Any value other than the removable medium and the network gives the local archive.
  const char* root = medium == MEDIA_REMOVABLE ? pathname_device
                     : medium == MEDIA_NETWORK ? pathname_netarchive
                                               : pathname_archive;
  return std::strlen(root) < size_t(kExportDirSize) ? root : pathname_archive;
}

void treeDir(char* buffer) { getCurrentDir(buffer); }

// Whether `dir` is `root` or a folder below it.
bool insideRoot(const char* dir, const char* root) {
  // With the root "/fs/usb/", trimmed to "/fs/usb", "/fs/usb/a" is inside and "/fs/usb2" is not:
  // the character after the common part must be "/" or the end. The root "/" takes every absolute
  // folder.
  std::string r = root;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  const std::string d = dir;
  return d.compare(0, r.size(), r) == 0 && (d.size() == r.size() || d[r.size()] == '/' || r == "/");
}

// The folder "Directory:" shows: a folder picked in the tree shows there
// without the tree moving into it. Trailing "/" are left out; a line that
// names no absolute folder leaves the tree's.
void shownDir(char* buffer) {
  const char* shown = PtGetString(ApWidget("PtTextExportDir"), Pt_ARG_TEXT_STRING);
  if (!shown || shown[0] != '/') {
    treeDir(buffer);
    return;
  }
  copyBounded(buffer, shown, kExportDirSize);
  // Stops at one character so that "/" itself survives; "/a//" becomes "/a".
  for (size_t n = std::strlen(buffer); n > 1 && buffer[n - 1] == '/'; --n) buffer[n - 1] = '\0';
}

void readNetworkLabel() {
  // Without a readable settings file the button keeps the label it has.
  if (access(platform::devicePath("/home/config/netarchive.cfg").c_str(), R_OK) != 0) return;
  readCurrentNetInFile(&CurrentHostname);
  setText("PtButtonExportNetwork", CurrentHostname.hostname);
}

void readDeviceLabel() {
  if (access(platform::devicePath("/home/config/device_current.cfg").c_str(), R_OK) != 0) return;
  readCurrentDeviceInFile(&CurrentDevice);
  setText("PtButtonExportZip", CurrentDevice.name);
  // mediumRoot takes the removable medium's root from here, so this must run before that root is
  // worked out.
  copyBounded(pathname_device, CurrentDevice.pathname, sizeof pathname_device);
}

// On the network share the writers see the export folder in use.
int runSetPath(const char* dir) { return setPathInPtFileSel(dir); }
int runFilter(const char* filter) { return setFilterPtFileSel(filter); }

// The order counts: setModeExport fills pathname_root, which setCurrentDir then opens, and
// setCurrentDir uses typeExportMedia for its timed calls and its fall-back.
void selectMedium(int medium) {
  typeExportMedia = medium;
  setModeExport(medium);
  setCurrentDir(pathname_root);
}

}  // namespace

// Takes any number; one that is no kind gives an empty name instead of reading past the table.
const char* exportKindToggle(int kind) { return isExportKind(kind) ? kToggles[kind] : ""; }

void setModeDBase(PtWidget_t* button, int selected) {
  if (!button) return;
  if (selected) {
    // The last argument is the mask of the flags to change. The chosen button is blocked, so
    // pressing it again does nothing, but not ghosted, so it still looks lit.
    PtSetResource(button, Pt_ARG_FLAGS, Pt_BLOCKED, Pt_BLOCKED);
    PtSetResource(button, Pt_ARG_FILL_COLOR, 0x0080FF, 0);
    PtSetResource(button, Pt_ARG_COLOR, 0xFFFFFF, 0);
  } else {
    PtSetResource(button, Pt_ARG_FLAGS, 0L, Pt_BLOCKED | Pt_GHOST);
    PtSetResource(button, Pt_ARG_FILL_COLOR, 0xD9D9D9, 0);
    PtSetResource(button, Pt_ARG_COLOR, 0x000000, 0);
  }
}

// Counts on the three MEDIA_ values following each other from MEDIA_LOCAL to MEDIA_NETWORK, in the
// order of the buttons. Any other value leaves the buttons as they are.
void displayModeArchive(int medium) {
  if (medium < MEDIA_LOCAL || medium > MEDIA_NETWORK) return;
  const char* buttons[3] = {"PtButtonExportOndix", "PtButtonExportZip", "PtButtonExportNetwork"};
  for (int m = MEDIA_LOCAL; m <= MEDIA_NETWORK; ++m) setModeDBase(ApWidget(buttons[m - MEDIA_LOCAL]), m == medium);
}

// Sets the root and the lit button together. An unknown medium changes neither.
void setModeExport(int medium) {
  if (medium >= MEDIA_LOCAL && medium <= MEDIA_NETWORK) copyBounded(pathname_root, mediumRoot(medium), sizeof pathname_root);
  displayModeArchive(medium);
}

// Connects the medium and sets its root. On failure *medium itself becomes MEDIA_LOCAL, so the
// caller must read it again after the call; the negative result is the only sign that the wish was
// not met.
int setConnectionExport(int* medium, PtWidget_t* parent) {
  int result = 0;
  const auto local = [&] {
    *medium = MEDIA_LOCAL;
    copyBounded(pathname_root, mediumRoot(MEDIA_LOCAL), sizeof pathname_root);
  };
  if (*medium == MEDIA_REMOVABLE) {
    result = setConnectionDev();
    // Only -1 brings this message; other negative results go to the local archive without one.
    if (result == -1) AlertZipAbort(parent);
    if (result < 0)
      local();
    else
      copyBounded(pathname_root, mediumRoot(MEDIA_REMOVABLE), sizeof pathname_root);
  } else if (*medium == MEDIA_NETWORK) {
    result = setConnectionNet("wait_connect");
    if (result == NET_HOST_DOWN) alertHostDown(parent);
    if (result == NET_CONNECT_FAILED) launchMsgConfigNetwork(parent);
    // Every failure, NET_NO_EXPORT_FOLDER too, exports locally: the user
    // sees where the file goes.
    if (result < 0)
      local();
    else
      copyBounded(pathname_root, mediumRoot(MEDIA_NETWORK), sizeof pathname_root);
  } else {
    // An unknown medium also ends up local but reports -1, so that initDialogExport opens the root
    // and not the saved folder.
    result = *medium == MEDIA_LOCAL ? 0 : -1;
    local();
  }
  displayModeArchive(*medium);
  return result;
}

// The tree and the text line are changed even when the folder does not exist. The result tells,
// and setCurrentDir falls back on -1.
int setPathInPtFileSel(const char* dir) {
  if (PtWidget_t* tree = ApWidget("PtFileSelExport")) {
    PtSetResource(tree, Pt_ARG_FS_ROOT_DIR, dir, 0);
    PtFSRefresh(tree);
  }
  setText("PtTextExportDir", dir);
  struct stat st{};
  return stat(platform::devicePath(dir).c_str(), &st) == 0 ? 0 : -1;
}

// The buffer must hold kExportDirSize bytes. Without a tree it becomes an empty string.
char* getCurrentDir(char* buffer) {
  PtWidget_t* tree = ApWidget("PtFileSelExport");
  const char* dir = tree ? PtGetString(tree, Pt_ARG_FS_ROOT_DIR) : nullptr;
  copyBounded(buffer, dir ? dir : "", kExportDirSize);
  return buffer;
}

int setFilterPtFileSel(const char* filter) {
  if (filter != filterFileDialog) copyBounded(filterFileDialog, filter, sizeof filterFileDialog);
  if (PtWidget_t* tree = ApWidget("PtFileSelExport")) {
    // The tree gets the stored filter, not the argument, so it works with the same cut text that
    // is saved later.
    PtSetResource(tree, Pt_ARG_FS_FILE_PATTERN, filterFileDialog, 0);
    PtFSRefresh(tree);
  }
  return 0;
}

// Moves the dialog to a folder after testing that it answers. 0 keeps the folder, -1 takes the
// medium's root instead, and any other result is treated as a hung medium. The result is that of
// this first test, even if the move itself fails later. dir must be a writable buffer of
// kExportDirSize bytes, because the -1 case writes the root into it.
int setCurrentDir(char* dir) {
  const int access_result = acessTimeOut(dir);
  if (access_result == 0) {
    if (dir != directory_current) copyBounded(directory_current, dir, sizeof directory_current);
  } else if (access_result == -1) {
    copyBounded(directory_current, mediumRoot(typeExportMedia), sizeof directory_current);
    // Fits because directory_current was cut to the size that dir must have. The move below then
    // uses the root.
    std::strcpy(dir, directory_current);
  } else {
    // typeExportMedia must still name the medium that hung, as it decides which driver is killed.
    if (typeExportMedia == MEDIA_REMOVABLE) killRestartDriverUSB();
    if (typeExportMedia == MEDIA_NETWORK) killDriverNet();
    // A hung medium is left at once for the local root, with Up bounded there.
    copyBounded(directory_current, pathname_archive, sizeof directory_current);
    copyBounded(pathname_root, pathname_archive, sizeof pathname_root);
    // Called without the timed wrapper, since the folder is now the local root.
    setPathInPtFileSel(directory_current);
    displayModeArchive(MEDIA_LOCAL);
    return access_result;
  }
  // Each fall-back to the local medium tries again; a medium that keeps
  // blocking stops it after 100 tries in a row instead of recursing on.
  static int fallbacks_in_a_row = 0;
  // The first test can pass and the move still fail, for instance when the folder disappears in
  // between.
  if (fctTimedOut(runSetPath, dir, directory_current, typeExportMedia) == -1) {
    if (fallbacks_in_a_row < kMaxLocalFallbacks) {
      ++fallbacks_in_a_row;
      // A copy, because setCurrentDir may write into its argument and pathname_archive must keep
      // its value.
      char local[kExportDirSize];
      copyBounded(local, pathname_archive, sizeof local);
      setCurrentDir(local);
      // Taken back once the nested call returns, so the counter holds the depth of the present
      // chain and is 0 again after the outermost call.
      --fallbacks_in_a_row;
    }
    copyBounded(pathname_root, pathname_archive, sizeof pathname_root);
    displayModeArchive(MEDIA_LOCAL);
  }
  return access_result;
}

// Restores the saved folder, medium, filter and kind, sets up the toggles and only then connects
// the medium. The connection comes last because it may replace the medium and put up a message.
void initDialogExport(PtWidget_t* parent) {
  export_parent = parent;
  char dir[kExportDirSize];
  readFileDialogCfg(dir, &typeExportMedia, filterFileDialog, &typeExportData);
  readNetworkLabel();
  readDeviceLabel();
  setText("PtTextExportFilter", filterFileDialog);
  setFilterPtFileSel(filterFileDialog);

  const long blocked = Pt_BLOCKED | Pt_GHOST;
  // A program with its own initKinds decides the toggles alone; only the writer check further down
  // still applies.
  if (exportProgram.initKinds) {
    exportProgram.initKinds(parent);
  } else if (exportProgram.fileMode == 3) {
    for (int k : {EXPORT_ENVELOPE, EXPORT_TRENDS, EXPORT_VIDEO, EXPORT_SOUND, EXPORT_BTB})
      setWidgetFlags(kToggles[k], blocked, true);
    setWidgetFlags(kToggles[EXPORT_PREVIEW], Pt_SET, true);
  } else {
    // These six are cleared first, so that the toggle set below is the only one of them left on.
    for (int k : {EXPORT_ENVELOPE, EXPORT_TRENDS, EXPORT_PREVIEW, EXPORT_VIDEO, EXPORT_SOUND, EXPORT_BTB})
      setWidgetFlags(kToggles[k], Pt_SET, false);
    const bool over_monitoring = exportProgram.overMonitoring && exportProgram.overMonitoring(parent);
    int kind = typeExportData;
    // A saved number that is no kind opens on the preview.
    if (!isExportKind(kind)) kind = EXPORT_PREVIEW;
    // The video and the sound exist only when the monitoring window's export
    // just made them and opened the dialog on their kind; offered anywhere
    // else they would copy an earlier recording's, or nothing.
    const bool made = kind == EXPORT_VIDEO || kind == EXPORT_SOUND;
    const bool product = over_monitoring && made;
    // Saved as video and opened elsewhere than over the monitoring window, the kind becomes the
    // preview here, and the video toggle is blocked further down.
    if (made && !product) kind = EXPORT_PREVIEW;
    // Over the monitoring window no preview page exists to export.
    if (over_monitoring && kind == EXPORT_PREVIEW) kind = EXPORT_ENVELOPE;
    setWidgetFlags(kToggles[kind], Pt_SET, true);
    if (over_monitoring) {
      setWidgetFlags(kToggles[EXPORT_PREVIEW], blocked, true);
      if (kind == EXPORT_VIDEO)
        for (int k : {EXPORT_ENVELOPE, EXPORT_TRENDS, EXPORT_SOUND, EXPORT_BTB}) setWidgetFlags(kToggles[k], blocked, true);
      if (kind == EXPORT_SOUND)
        for (int k : {EXPORT_ENVELOPE, EXPORT_TRENDS, EXPORT_VIDEO, EXPORT_BTB}) setWidgetFlags(kToggles[k], blocked, true);
    }
    // The kind is still video or sound here only if the monitoring window has just made that
    // product, so these two tests block both toggles in all other cases.
    if (kind != EXPORT_VIDEO) setWidgetFlags(kToggles[EXPORT_VIDEO], blocked, true);
    if (kind != EXPORT_SOUND) setWidgetFlags(kToggles[EXPORT_SOUND], blocked, true);
  }
  // A kind this program has no writer for is never offered.
  for (int k = kExportKindFirst; k <= kExportKindLast; ++k)
    if (!exportProgram.writer[k]) setWidgetFlags(kToggles[k], blocked, true);
  // A folder left from another medium (or the settings' "/home" default)
  // is not on the removable medium or the share the dialog opens on: what
  // would be written there would not go where the lit medium says.
  const bool connected = setConnectionExport(&typeExportMedia, parent) >= 0;
  // After a failed connection typeExportMedia is already local, so connected must be tested too:
  // the saved folder belonged to the medium that failed.
  if (connected && (typeExportMedia == MEDIA_LOCAL || insideRoot(dir, pathname_root)))
    setCurrentDir(dir);
  else
    setCurrentDir(pathname_root);
}

// Passes the writer's result on unchanged; on_ExportOk takes 0 as success and shows errno for the
// rest, which is why errno is set when there is no writer.
int saveFileExport(const char* path, int kind) {
  std::printf("export file : %s\n", path);
  int (*writer)(const char*) = isExportKind(kind) ? exportProgram.writer[kind] : nullptr;
  if (writer) return writer(path);
  // A kind this program has no writer for wrote nothing: a failure the user
  // is told of, never a silent success.
  errno = ENOSYS;
  return -1;
}

void AlertZipAbort(PtWidget_t* parent) {
  const char* b[] = {"PtLabelOk"};
  alert(parent, "PtLabelZipDriveError", "PtLabelCheckZipFormat", 1, b, 1, 1);
}

void alertHostDown(PtWidget_t* parent) {
  const char* b[] = {"PtLabelOK"};
  alert(parent, "PtLabelTitleWinAlertNetwork", "PtLabelHostDown", 1, b, 1, 1);
}

void launchMsgConfigNetwork(PtWidget_t* parent) {
  const char* b[] = {"PtLabelOK"};
  alert(parent, "PtLabelTitleWinAlertNetwork", "PtLabelMsgConfigNetwork", 1, b, 1, 1);
}

// 1 to overwrite, 2 to keep the file, 0 for any other answer. Escape counts as the second button,
// NO.
int launchMsgOverwrite() {
  const char* b[] = {"PtLabelYES", "PtLabelNO"};
  const int answer = alert(ApWidget("dialog_export"), "PtLabelBeCareful", "PtLabelOverwrite", 2, b, 1, 2);
  std::puts(answer == 1 ? "overwrite" : "don't overwrite");
  return answer == 1 || answer == 2 ? answer : 0;
}

// Shows the system's text for errno, so nothing that could change errno may come between the
// failure and this call. Does nothing without a parent window. PtAlert is called directly because
// the message is finished text and not a name to translate.
void msgAlertErno(const char* what, const char* path, PtWidget_t* parent) {
  if (!parent) return;
  char message[2400];
  std::snprintf(message, sizeof message, "%s: %s\n %s", what, path, std::strerror(errno));
  const char* b[] = {"&Ok"};
  PtAlert(parent, nullptr, "Error system !", nullptr, message, "helv14", 1, b, nullptr, 1, 1, Pt_MODAL);
}

// True means that the name was refused and the user has been told, so the caller just stops. The
// blank test comes first, as an empty name holds no character to refuse.
bool refuseExportName(const char* name, PtWidget_t* parent) {
  const char* b[] = {"PtLabelOK"};
  if (exportNameBlank(name)) {
    std::printf("export name refused: no name typed\n");
    alert(parent, "PtLabelBeCareful", "PtLabelNameEmpty", 1, b, 1, 1);
    return true;
  }
  const char bad = exportNameRefusedChar(name);
  if (bad == '\0') return false;
  std::printf("export name %s refused: character '%c'\n", name, bad);
  alert(parent, "PtLabelBeCareful", bad == '/' ? "PtLabelNameSlash" : "PtLabelNameDot", 1, b, 1, 1);
  return true;
}

int removeFile(const char* path) {
  struct stat st{};
  const std::string real = platform::devicePath(path);
  // lstat looks at a link itself, not at what it points to. A path that is already gone counts as
  // removed, so its entry can leave the tree.
  if (lstat(real.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) {
    // rmdir takes only an empty folder; a folder with contents stays and the user sees why.
    if (rmdir(real.c_str()) != 0) {
      msgAlertErno("Unable to delete directory:", path, ApWidget("dialog_export"));
      return -1;
    }
  } else if (S_ISREG(st.st_mode)) {
    if (std::remove(real.c_str()) != 0) {
      msgAlertErno("Unable to delete file:", path, ApWidget("dialog_export"));
      return -1;
    }
  }
  return 0;
}

// Makes one level only: the parent must exist. The mode is narrowed by the process's umask.
int createNewDirectory(const char* path) { return mkdir(platform::devicePath(path).c_str(), 0777); }

int on_ExportSelOndix(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  selectMedium(MEDIA_LOCAL);
  return Pt_CONTINUE;
}

int on_ExportSelZip(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (setConnectionDev() == -1) {
    AlertZipAbort(ApWidget("dialog_export"));
    return Pt_CONTINUE;
  }
  selectMedium(MEDIA_REMOVABLE);
  return Pt_CONTINUE;
}

// The medium changes only once the share is connected; after any failure the dialog stays on the
// one it had.
int on_ExportSelNet(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const int result = setConnectionNet("wait_connect");
  if (result == NET_CONNECTED)
    selectMedium(MEDIA_NETWORK);
  else if (result == NET_HOST_DOWN)
    alertHostDown(ApWidget("dialog_export"));
  else if (result == NET_CONNECT_FAILED)
    launchMsgConfigNetwork(ApWidget("dialog_export"));
  return Pt_CONTINUE;
}

// Fills the two text lines from the chosen entry without moving the tree: a file gives its folder
// and its name, a folder gives its path and empties the name.
int on_ExportselectFile(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtFileSelItem_t* item = PtFSGetCurrent(widget ? widget : ApWidget("PtFileSelExport"));
  if (!item || !item->fullpath) return Pt_CONTINUE;
  std::string full = item->fullpath;
  if (item->type == Pt_FS_FILE) {
    const size_t slash = full.rfind('/');
    // "/home/a.txt" gives "/home", and "/a.txt" gives "/" rather than an empty text.
    const std::string folder = slash == 0 ? "/" : slash == std::string::npos ? "" : full.substr(0, slash);
    setText("PtTextExportDir", folder.c_str());
    setText("PtTextNameExport", slash == std::string::npos ? full.c_str() : full.c_str() + slash + 1);
  } else {
    setText("PtTextExportDir", full.c_str());
    setText("PtTextNameExport", "");
  }
  return Pt_CONTINUE;
}

// Called while the tree reads a folder. PtBkgdHandlerProcess handles waiting events, so the dialog
// keeps responding during a long read. A new item named ".." is answered with Pt_END at once.
int on_ExportBGHandler(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  char name[256] = "";
  if (cbinfo && cbinfo->cbdata)
    copyBounded(name, static_cast<PtFileSelBkgdCallback_t*>(cbinfo->cbdata)->name, sizeof name);
  if (cbinfo && cbinfo->reason_subtype == Pt_FS_NEW_ITEM) {
    if (std::strcmp(name, "..") == 0) return Pt_END;
    PtBkgdHandlerProcess();
    return Pt_CONTINUE;
  }
  PtBkgdHandlerProcess();
  return Pt_END;
}

int on_ExportDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  char dir[kExportDirSize];
  // Works on a copy, because setCurrentDir may write to its argument and changes the text line
  // itself.
  copyBounded(dir, PtGetString(ApWidget("PtTextExportDir"), Pt_ARG_TEXT_STRING), sizeof dir);
  setCurrentDir(dir);
  return Pt_CONTINUE;
}

// Goes up one folder from where the tree stands, not from the folder shown in the text line.
int on_ExportCollaspeDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  char dir[kExportDirSize];
  treeDir(dir);
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  std::string root = pathname_root;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Both paths have lost their trailing "/", so "/a/" and "/a" count as the same root and Up stops
  // there.
  if (d == root) return Pt_CONTINUE;
  const size_t slash = d.rfind('/');
  if (slash == std::string::npos) return Pt_CONTINUE;
  // "/a/b" becomes "/a" and "/a" becomes "/".
  d = slash == 0 ? "/" : d.substr(0, slash);
  copyBounded(dir, d.c_str(), sizeof dir);
  setCurrentDir(dir);
  return Pt_CONTINUE;
}

int on_ExportExpandDir(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* dialog = ApWidget("dialog_export");
  const std::string title = text("PtLabelMenuNewDir"), message = text("PtLabelTextNewDir");
  const std::string ok = text("PtLabelOK"), cancel = text("PtLabelCancelNewDir");
  const char* buttons[] = {ok.c_str(), cancel.c_str()};
  // The prompt takes up to 256 characters, plus the closing zero.
  char name[257] = "";
  const int answer = PtPrompt(dialog, nullptr, title.c_str(), nullptr, message.c_str(), "helv14", 2, buttons,
                              nullptr, 1, 2, 256, name, nullptr, nullptr, Pt_MODAL);
  if (answer < 0) {
    std::puts("An error occurred.");
    return Pt_CONTINUE;
  }
  if (answer != 1) return Pt_CONTINUE;
  char dir[kExportDirSize];
  treeDir(dir);
  // The longest folder, the "/", 256 characters and the closing zero need kExportDirSize + 257
  // bytes.
  char path[kExportDirSize + 260];
  std::snprintf(path, sizeof path, "%s/%s", dir, name);
  // A name must make a folder inside the shown one.
  if (!exportNameAllowed(name)) {
    errno = EINVAL;
    msgAlertErno("Unable to create directory:", path, dialog);
    return Pt_CONTINUE;
  }
  // On success the tree is loaded again on the same folder so that the new one appears in it.
  if (fctTimedOut(createNewDirectory, path, dir, typeExportMedia) == 0)
    setCurrentDir(dir);
  else
    msgAlertErno("Unable to create directory:", path, dialog);
  return Pt_CONTINUE;
}

int on_ExportFiltre(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  char filter[kExportFilterSize];
  copyBounded(filter, PtGetString(ApWidget("PtTextExportFilter"), Pt_ARG_TEXT_STRING), sizeof filter);
  // The filter takes effect in the tree at once but is not written to the settings here.
  fctTimedOut(runFilter, filter, directory_current, typeExportMedia);
  return Pt_CONTINUE;
}

int on_ExportDel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* tree = ApWidget("PtFileSelExport");
  PtFileSelItem_t* item = tree ? PtFSGetCurrent(tree) : nullptr;
  if (!item || !item->fullpath) return Pt_CONTINUE;
  std::printf("it->fullpath %s\n", item->fullpath);
  std::string full = item->fullpath;
  const size_t slash = full.rfind('/');
  // The timed call gets the folder that holds the entry, as the entry itself is about to go.
  const std::string folder = slash == 0 || slash == std::string::npos ? "/" : full.substr(0, slash);
  // The entry leaves the tree only when the removal returned 0.
  if (fctTimedOut(removeFile, full.c_str(), folder.c_str(), typeExportMedia) == 0) PtFSRemoveItem(tree, item);
  return Pt_CONTINUE;
}

int on_ExportConfMenu(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  ApCreateModule("menu_config", ApWidget("dialog_export"), nullptr);
  (void)widget;
  return Pt_CONTINUE;
}

namespace {
// Runs a set-up program and waits for it, with all windows blocked. Exit status 0 changes nothing
// here; any other status except -1, a failed launch, makes the dialog read the medium's settings
// again.
void runSetUp(const char* program, const char* arg0, const char* launch_error, const char* launched, int medium) {
  if (PtWidget_t* menu = ApWidget("menu_config")) PtDestroyWidget(menu);
  list_blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, 0);
  const char* argv[] = {arg0, nullptr};
  const int status = PtSpawnWait(program, argv, nullptr, nullptr, nullptr);
  if (status == -1) {
    std::puts(launch_error);
  } else if (status != 0) {
    std::puts(launched);
    if (medium == MEDIA_NETWORK)
      readNetworkLabel();
    else
      readDeviceLabel();
    // Only the medium in use needs a new root. The label was read before this, since for the
    // removable medium that also loads the path from which the root is taken.
    if (typeExportMedia == medium) {
      setModeExport(medium);
      setCurrentDir(pathname_root);
      // Saves pathname_root as it stands after the move, which may have fallen back to the local
      // archive.
      writeFileDialogCfg(pathname_root, typeExportMedia, filterFileDialog, typeExportData);
    }
  }
  // Reached after a failed launch as well, or the windows would stay blocked.
  PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
}
}  // namespace

int on_ExportConfNet(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  runSetUp("/home/init_network", "init_network", "error launch win init_network", "launch win config_ondix OK", MEDIA_NETWORK);
  return Pt_CONTINUE;
}

int on_ExportConfZip(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  runSetUp("/home/init_hardware", "init_hardware", "error launch win init_device", "launch win init_device OK", MEDIA_REMOVABLE);
  return Pt_CONTINUE;
}

// Serves OK, Cancel and the closing of the dialog. OK exports first and closes only after success;
// Cancel, the dialog itself or no widget closes without writing; any other widget is ignored.
int on_ExportOk(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* dialog = ApWidget("dialog_export");
  PtWidget_t* ok = ApWidget("PtButtonExportOk");
  PtWidget_t* cancel = ApWidget("PtButtonExportCancel");
  if (widget == ok) {
    const char* name = PtGetString(ApWidget("PtTextNameExport"), Pt_ARG_TEXT_STRING);
    // A name may only name a file in the shown folder; the user is told
    // what keeps it from doing so (no name, or a character).
    if (refuseExportName(name, dialog)) return Pt_CONTINUE;
    // The kind used when no toggle is set; otherwise the first set one in kOkOrder wins.
    int kind = EXPORT_ENVELOPE;
    for (int k : kOkOrder)
      if (widgetSet(kToggles[k])) {
        kind = k;
        break;
      }
    // The file goes into the folder the dialog shows: the one chosen in the
    // tree, or the tree's own.
    char dir[kExportDirSize];
    shownDir(dir);
    // The kind goes into the path, so the overwrite question is about the very file that will be
    // written.
    const std::string path = exportFinalPath(dir, name, kind);
    if (acessTimeOut(path.c_str()) == 0 && launchMsgOverwrite() != 1) return Pt_CONTINUE;
    // Blocked so that a second press cannot start another export or close the dialog while the
    // writer runs. PtFlush brings this to the screen before the long call.
    setWidgetFlags("PtButtonExportOk", Pt_BLOCKED | Pt_GHOST, true);
    setWidgetFlags("PtButtonExportCancel", Pt_BLOCKED | Pt_GHOST, true);
    PtFlush();
    int result = saveFileExportTimedOut(saveFileExport, path.c_str(), kind, typeExportMedia);
    // Done means written: a writer that said so without leaving its file
    // is a failure the user is told of.
    if (result == 0 && acessTimeOut(path.c_str()) != 0) {
      std::printf("export file %s not written\n", path.c_str());
      errno = ENOENT;
      result = -1;
    }
    if (result != 0) {
      // A blocked medium (-2) lost the export as surely as a failed write.
      msgAlertErno("Unable to export file", path.c_str(), export_parent ? export_parent : dialog);
      // The buttons come back so that the user can try another name, folder or medium.
      setWidgetFlags("PtButtonExportOk", Pt_BLOCKED | Pt_GHOST, false);
      setWidgetFlags("PtButtonExportCancel", Pt_BLOCKED | Pt_GHOST, false);
      return Pt_CONTINUE;
    }
    typeExportData = kind;
    // Settings are saved only after a successful export, with the folder shown in the dialog,
    // which may differ from the tree's.
    writeFileDialogCfg(dir, typeExportMedia, filterFileDialog, kind);
  } else if (widget != cancel && widget != dialog && widget != nullptr) {
    return Pt_CONTINUE;
  }
  if (dialog) PtDestroyWidget(dialog);
  export_parent = nullptr;
  // Runs after Cancel too, once the dialog has been destroyed.
  if (exportProgram.afterClose) exportProgram.afterClose();
  PtFlush();
  return Pt_CONTINUE;
}

// Handlers are registered under their names as text, so these strings must keep their exact
// spelling, on_ExportCollaspeDir included.
void registerExportDialogCallbacks() {
  ApRegisterCallback("on_ExportSelOndix", on_ExportSelOndix);
  ApRegisterCallback("on_ExportSelZip", on_ExportSelZip);
  ApRegisterCallback("on_ExportSelNet", on_ExportSelNet);
  ApRegisterCallback("on_ExportselectFile", on_ExportselectFile);
  ApRegisterCallback("on_ExportBGHandler", on_ExportBGHandler);
  ApRegisterCallback("on_ExportDir", on_ExportDir);
  ApRegisterCallback("on_ExportCollaspeDir", on_ExportCollaspeDir);
  ApRegisterCallback("on_ExportExpandDir", on_ExportExpandDir);
  ApRegisterCallback("on_ExportFiltre", on_ExportFiltre);
  ApRegisterCallback("on_ExportDel", on_ExportDel);
  ApRegisterCallback("on_ExportConfMenu", on_ExportConfMenu);
  ApRegisterCallback("on_ExportConfNet", on_ExportConfNet);
  ApRegisterCallback("on_ExportConfZip", on_ExportConfZip);
  ApRegisterCallback("on_ExportOk", on_ExportOk);
}
