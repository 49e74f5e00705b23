#include "monitor/archive/monitoring_archive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/archive/atomic_file.h"
#include "common/archive/letter.h"
#include "common/archive/stamped_name.h"
#include "common/archive/widget_picture.h"
#include "common/display/spectre_image.h"
#include "common/examdb/patient_db.h"
#include "common/examdb/unlisted_exams.h"
#include "common/records/fiche_patient.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/preview_page.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/emboli_scale.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/crash_restore.h"
#include "monitor/recording/pending_events.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/start_globals.h"
#include "platform/devroot.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_loop.h"
#include "platform/proc/pt_spawn.h"
#include "monitor/state/save_state.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/presentation_return.h"
#include "monitor/display/snapshot_background.h"
#include "monitor/labels/message_texts.h"
#include "platform/gui/photon.h"


namespace {

constexpr const char* kLocalArchiveDir = "/home/ArchiveExam";

std::string archivePath(const char* name) { return platform::devicePath(std::string(pathname_exam) + "/" + name); }
std::string bufferDirOf(const char* name) { return std::string(pathname_exam) + "/rep_" + name; }

void copyName(char* dst, size_t size, const char* src) {
  std::memset(dst, 0, size);
  std::memcpy(dst, src, strnlen(src, size - 1));
}

// Full-width card fields: the bytes up to the width, no terminating zero needed.
void setField(char* dst, size_t width, const char* src, size_t src_width) {
  std::memset(dst, 0, width);
  std::memcpy(dst, src, std::min(strnlen(src, src_width), width));
}

}  // namespace

std::vector<ArchiveEvent> gatherArchiveEvents() {
  std::vector<ArchiveEvent> events;
  for (int i = 0; i < nb_event && i < kMaxEvents; ++i) {
    const EventRecord* e = tab_event[i];
    if (!e) continue;
    ArchiveEvent a;
    a.type = e->type;
    a.time = e->time;
    a.number = e->number;
    if (e->detail) std::memcpy(a.detail, e->detail, eventDetailSize(e->type));
    events.push_back(a);
  }
  return events;
}

void applyArchiveEvents(const std::vector<ArchiveEvent>& events) {
  clearEventList();
  for (const ArchiveEvent& a : events) {
    EventRecord* e = createNewEvent();
    if (!e) break;
    e->type = a.type;
    e->time = a.time;
    e->number = a.number;
    if (size_t n = eventDetailSize(a.type)) {
      EventDetail* d = allocEventDetail();
      if (d) std::memcpy(d, a.detail, n);
      e->detail = d;
    }
    tab_event[nb_event++] = e;
  }
}

namespace {

ParamMonitoring gatherParamMonitoring() {
  ParamMonitoring p;
  const long T = std::min<long>(trend_time.load(), kMaxTrendSeconds);
  p.nb_col_env = int32_t(nb_col_env.load());
  p.val_time_current = int32_t(val_time_current);
  p.current_time = int32_t(current_time);
  p.trend_flag = trend_flag;
  p.trend_speed = trend_speed;
  p.bufferFill = bufferFill.load();
  p.num_last_colonne = num_last_colonne;
  p.num_col_aff = num_col_aff;
  for (int k = 0; k < 4; ++k) p.tab_trend[k].assign(tab_trend[k], tab_trend[k] + T);
  p.tab_embole.assign(tab_embole, tab_embole + T);
  p.nb_tot_embole = monitorEmboli.counts.nb_tot_embole;
  p.nb_embole_R = monitorEmboli.counts.nb_embole_R;
  p.nb_embole_L = monitorEmboli.counts.nb_embole_L;
  for (int i = 0; i < 8; ++i) {
    p.tab_nb_embole_R[i] = monitorEmboli.counts.tab_nb_embole_R[i];
    p.tab_nb_embole_L[i] = monitorEmboli.counts.tab_nb_embole_L[i];
  }
  p.nb_embole_max = nb_embole_max;
  p.flag_event = flag_event;
  p.num_current_event = num_current_event;
  p.events = gatherArchiveEvents();
  p.nb_buffer_file = nb_buffer_file.load();
  p.flag_restore = flag_restore;
  p.mode_record_event = mode_record_event;
  return p;
}

void applyParamMonitoring(const ParamMonitoring& p) {
  nb_col_env = p.nb_col_env;
  val_time_current = p.val_time_current;
  trend_time = p.trend_time();
  current_time = p.current_time;
  trend_flag = p.trend_flag;
  trend_speed = p.trend_speed;
  bufferFill = uint8_t(p.bufferFill != 0);
  num_last_colonne = p.num_last_colonne;
  num_col_aff = p.num_col_aff;
  for (int k = 0; k < 4; ++k) std::copy(p.tab_trend[k].begin(), p.tab_trend[k].end(), tab_trend[k]);
  std::copy(p.tab_embole.begin(), p.tab_embole.end(), tab_embole);
  monitorEmboli.counts.nb_tot_embole = p.nb_tot_embole;
  monitorEmboli.counts.nb_embole_R = p.nb_embole_R;
  monitorEmboli.counts.nb_embole_L = p.nb_embole_L;
  for (int i = 0; i < 8; ++i) {
    monitorEmboli.counts.tab_nb_embole_R[i] = p.tab_nb_embole_R[i];
    monitorEmboli.counts.tab_nb_embole_L[i] = p.tab_nb_embole_L[i];
  }
  nb_embole_max = p.nb_embole_max;
  flag_event = p.flag_event;
  applyArchiveEvents(p.events);
  num_current_event = p.num_current_event;
  nb_buffer_file = p.nb_buffer_file;
  flag_restore = p.flag_restore;
  mode_record_event = p.mode_record_event;
}

// Puts every file of a freshly made buffer directory back into the live one.
void moveBufferBack(const std::string& dir) {
  const std::string from = platform::devicePath(dir);
  const std::string to = platform::devicePath(bufferDirOf(RESTORE_ARCHIVE_NAME));
  if (DIR* d = opendir(from.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::rename((from + "/" + e->d_name).c_str(), (to + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
  rmdir(from.c_str());
}

}  // namespace

void launchMsgErrorSave() {
  showAlert(ApWidget(flag_preview == 1 ? "presentation" : "monitoring"), "PtLabelMsg4_title",
            "PtLabelMsgErrorSaveMonitoring", "PtButtonOK", Pt_MODAL);
}

char* getNewNameArchiveMonitoring(int type) {
  char* name = static_cast<char*>(calloc(20, 1));
  // A name an archive (or a recording's folder) already has would put this
  // save in its place: a clock set back, or two saves in one second.
  const bool monitoring = type != ARCHIVE_TYPE_SNAPSHOT;
  const std::string free =
      freeStampedName(pathname_exam, monitoring ? "monit" : "event", std::time(nullptr), monitoring);
  std::memcpy(name, free.c_str(), std::min<size_t>(free.size(), 19));
  printf("getNameMonitoring, name Archive Monitoring: %s\n", name);
  return name;
}

namespace {

// The name a save uses now, and whether it is the name of the archive the
// save rewrites (else a new one, which must take no other's place).
struct ArchiveName {
  char* name;
  bool kept;
};

ArchiveName chooseArchiveName(int type) {
  flag_new_name_dbase = 1;
  auto keep = [](const char* n) {
    char* name = static_cast<char*>(calloc(21, 1));
    std::memcpy(name, n, strnlen(n, 20));
    return ArchiveName{name, true};
  };
  auto fresh = [type] { return ArchiveName{getNewNameArchiveMonitoring(type), false}; };
  if (file_mode == 2) {
    if (type == ARCHIVE_TYPE_MONITORING)
      return std::strcmp(file_name, RESTORE_ARCHIVE_NAME) == 0 ? fresh() : keep(file_name);
    return flag_preview_saved == 1 ? keep(file_name_snapshot) : fresh();
  }
  if (file_mode == 3) return keep(file_name);
  if (type == ARCHIVE_TYPE_MONITORING) return flag_monitoring_saved == 1 ? keep(file_name_monit) : fresh();
  return flag_preview_saved == 1 ? keep(file_name_snapshot) : fresh();
}

}  // namespace

char* getNameArchiveMonitoring(int type) { return chooseArchiveName(type).name; }

ArchiveMonitoring gatherArchive(int type, const char* name) {
  ArchiveMonitoring a;
  a.patient = CurrentPatient;
  a.user = CurrentUser;
  a.mode = uint32_t(type) + (mode_module_Q7 == 1 ? CONFIG_MODE_ANALOG_MODULE : 0);
  if (flag_resol_monit_OK == 1) a.mode |= CONFIG_MODE_CURRENT_LAYOUT;
  a.config = gatherConfigurationBlock();
  if (type == ARCHIVE_TYPE_SNAPSHOT) {
    a.snapshot = ImgSnapshot;
    a.snapshotSize = size_ImgSnapshot;
  } else {
    a.monitoring = gatherParamMonitoring();
  }
  std::memcpy(a.name_config, name_config, sizeof a.name_config);
  a.time = type == ARCHIVE_TYPE_SNAPSHOT ? current_time_monit : real_time_start;
  (void)name;
  return a;
}

int createArchiveMonitoring(FILE* file, int type, const char* name, bool* moved) {
  if (moved) *moved = false;
  const bool restore = std::strcmp(name, RESTORE_ARCHIVE_NAME) == 0;
  ArchiveMonitoring a = gatherArchive(type, name);
  // The archive always holds the dark-background snapshot.
  const bool whiten = type == ARCHIVE_TYPE_SNAPSHOT && white_background == 1 && flag_preview == 1;
  if (whiten) setSnapshotBackColor(0);
  // The preview page goes with an archive of a stopped acquisition; the crash
  // copy, rewritten while recording, never carries one.
  const bool withPreview = fftStarted == 0 && !restore;
  if (withPreview && flag_preview != 1) openPreviewPageOffscreen();
  PtWidget_t* pageWidget = withPreview ? previewPageWidget() : nullptr;
  PictureWriter page = [pageWidget](FILE* out) { return saveImageJpegInFile(out, pageWidget); };
  int written = writeArchiveFile(file, a, pageWidget ? &page : nullptr);
  if (whiten) setSnapshotBackColor(1);
  // A page made off-screen for the archive leaves the monitoring window in front again.
  if (withPreview && flag_preview != 1) goBackToWinMonitoring();
  if (written != 0) return 1;
  if (type != ARCHIVE_TYPE_MONITORING) return 0;
  const std::string dir = bufferDirOf(name);
  const std::string mapped = platform::devicePath(dir);
  const bool live = file_mode == 0 || file_mode == 1;
  const bool restored = file_mode == 2 && std::strcmp(file_name, RESTORE_ARCHIVE_NAME) == 0;
  const bool moves = !restore && (live || restored);
  struct stat st;
  if (lstat(mapped.c_str(), &st) == 0) {
    // An archive rewritten in place keeps its folder as it is; a recording
    // saved under a new name never puts its files with another's.
    if (!moves) return 0;
    printf("%s exists already: the recording is not saved in it\n", dir.c_str());
    return -1;
  }
  if (mkdir(mapped.c_str(), 0700) != 0) {
    perror("pb creating archive directory\n");
    return -1;
  }
  printf("name directory save buffer = %s\n", dir.c_str());
  if (!moves) return 0;
  if (moveBufferInRepMonitoring(dir.c_str()) != 1) {
    rmdir(mapped.c_str());
    return -1;
  }
  if (moved) *moved = true;
  // The recording now lives under its own name: a restart must not offer
  // it again as interrupted.
  removeRestoreMarker();
  copyName(file_name, 21, name);
  file_mode = 2;
  showModeLigneBaseHS();
  return 0;
}

int saveMonitoring(int type) {
  const ArchiveName chosen = chooseArchiveName(type);
  char* name = chosen.name;
  printf("name archive monitoring : %s\n", name);
  char* keep_slot = type == ARCHIVE_TYPE_SNAPSHOT ? file_name_snapshot : file_name_monit;
  char previous_slot[21];
  std::memcpy(previous_slot, keep_slot, sizeof previous_slot);
  copyName(keep_slot, 21, name);
  const FichePatient previous_patient = CurrentPatient;
  setField(CurrentPatient.fileExam, sizeof CurrentPatient.fileExam, name, 20);
  setField(CurrentPatient.userName, sizeof CurrentPatient.userName, CurrentUser.Name, sizeof CurrentUser.Name);
  setField(CurrentPatient.protocolName, sizeof CurrentPatient.protocolName, name_config, sizeof name_config);
  if (type == ARCHIVE_TYPE_SNAPSHOT)
    CurrentPatient.typeExam = 3;
  else if (CurrentPatient.typeExam != 20)
    CurrentPatient.typeExam = 2;
  const int previous_mode = file_mode;
  char previous_name[sizeof file_name];
  std::memcpy(previous_name, file_name, sizeof file_name);
  const std::string path = archivePath(name);
  const bool existed = access(path.c_str(), F_OK) == 0;
  AtomicFile out(path);
  bool moved = false, swapped = false;
  int ret = -1;
  // The event windows of a new detection take the stored ones' places with
  // the list that names them (and go back when the save fails): the new
  // list must never show the old windows. The archive's temporary file is
  // there first: a start after a kill finds by it that the save never ended.
  if (name[0] == '\0') {
    printf("no free name for the archive\n");
  } else if (!out.open()) {
    perror("error opening file to save monitoring");
  } else if (type == ARCHIVE_TYPE_MONITORING && !(swapped = swapInPendingEventWindows(name) > 0)) {
    printf("error replacing the event windows\n");
  } else if (createArchiveMonitoring(out.stream(), type, name, &moved) != 0 ||
             !(chosen.kept ? out.commit() : out.commitNew())) {
    printf("error creating archive monitoring\n");
  } else {
    ret = 1;
  }
  if (ret != 1) {
    // Nothing of the save stays: files back, names and mode as before; the
    // temporary file last, while a kill may still need it.
    if (moved) moveBufferBack(bufferDirOf(name));
    if (swapped) restoreSwappedEventWindows();
    out.abandon();
    launchMsgErrorSave();
    file_mode = previous_mode;
    std::memcpy(file_name, previous_name, sizeof file_name);
    std::memcpy(keep_slot, previous_slot, sizeof previous_slot);
    CurrentPatient = previous_patient;
    free(name);
    return -1;
  }
  // The stored event windows the new ones replaced go.
  if (type == ARCHIVE_TYPE_MONITORING) dropPendingEventWindows();
  if (flag_new_name_dbase == 1) {
    if (std::strcmp(pathname_exam, kLocalArchiveDir) == 0 &&
        init(platform::devicePath("/home/config").c_str()) == 0) {
      if (existed) deleteDB_Exam(name);
      add_patient2(&CurrentPatient);
      printf("addPatient2\n");
      // A save killed after its file was in place and before its entry
      // left an examination the index does not list: it is entered now.
      enterUnlistedExams(kLocalArchiveDir);
      closeDB();
    }
    flag_new_name_dbase = 0;
  }
  free(name);
  return 1;
}

int saveCurrentMonitoringInFile() {
  AtomicFile out(archivePath(RESTORE_ARCHIVE_NAME));
  if (!out.open()) return -1;
  if (createArchiveMonitoring(out.stream(), ARCHIVE_TYPE_MONITORING, RESTORE_ARCHIVE_NAME) != 0 || !out.commit()) {
    printf("error save Monitoring in file for restore exam\n");
    return -1;
  }
  return 0;
}

int readArchiveMonitoring(FILE* file) {
  ArchiveMonitoring a;
  if (readArchiveFile(file, &a) != 0) return 1;
  code_archive_monit = a.version & 0xFF000000;
  flag_resol_monit_OK = (a.version >> 24) != 0 ? 1 : 0;
  CurrentPatient = a.patient;
  CurrentUser = a.user;
  applyConfigurationBlock(a.config, a.mode);
  file_mode = a.type();
  if (file_mode == ARCHIVE_TYPE_SNAPSHOT) {
    if (ImgSnapshot) PhReleaseImage(ImgSnapshot), free(ImgSnapshot);
    ImgSnapshot = a.snapshot;
    size_ImgSnapshot = a.snapshotSize;
    a.snapshot = nullptr;
    current_time_monit = a.time;
  } else {
    applyParamMonitoring(a.monitoring);
    real_time_start = a.time;
  }
  std::memcpy(name_config, a.name_config, sizeof a.name_config);
  name_config[sizeof a.name_config] = '\0';
  if (!(mode_record_event != 0 && a.twoBytes[0] == 0)) std::strcpy(name_config, "---");
  return 0;
}

int copyFile(const char* source, const char* destination) {
  struct stat st;
  const std::string src = platform::devicePath(source);
  if (stat(src.c_str(), &st) != 0) {
    printf("file name = %s", source);
    perror("stat");
    return -1;
  }
  // cp would wait on a FIFO or read a device without end.
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
    printf("%s: not a regular file, not copied\n", source);
    return -1;
  }
  const char* option = S_ISDIR(st.st_mode) ? "-Rf" : "-f";
  std::string dst = platform::devicePath(destination);
  char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(option), const_cast<char*>(src.c_str()),
                  const_cast<char*>(dst.c_str()), nullptr};
  int ret = spawnv(P_WAIT, "/bin/cp", argv);
  printf("cp %s %s ret %d\n", source, destination, ret);
  return ret;
}
