/*
 * Brings the program from launch to the point where its windows can open and acquisition can run.
 * Settings, cards, probe records and drawing buffers are prepared first, then the command line is
 * carried out and the protocol or examination loaded. Signal handlers, channels and the interrupt
 * thread come last, so the thread starts with loaded data. Results are kept in the shared globals,
 * and a bad command line or a failed load ends the program with status -1.
 */
#include "diag/startup/start.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/display/modem_image.h"
#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/processing/param_spectre.h"
#include "common/processing/peaks.h"
#include "common/records/device_options.h"
#include "common/records/fiche_patient.h"
#include "common/startup/gui_channels.h"
#include "devlib/archive_paths.h"
#include "devlib/board_pci.h"
#include "devlib/board_tables.h"
#include "devlib/keyboard_serial.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/files/interrupted_writes.h"
#include "diag/files/load_protocol.h"
#include "diag/files/probe_file.h"
#include "diag/files/settings.h"
#include "diag/input/input_proc.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/intake/board_attach.h"
#include "diag/intake/interrupt_thread.h"
#include "diag/labels/start_texts.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/devroot.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"

namespace {

void readSettings() {
  std::printf("\n*** mode_doppler == DOPPLER_DIGITAL ***\n\n");
  initLang();
  readWinArchiveCfg();
  // This options file may be absent, and it is then skipped without a message.
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();
  initTabResolution(flag_CW_digit_ok);
  readParamModeExplorerInFile();
  soundValue = readSoundValueInFile();
  readConfigScaleEnvInFile(&code_scale_resol);
  flag_optimize_preview = readModeOptimizationPreviewInFile();
  readModeNextVesselInFile();
  buff_spectre_length = flag_short_buffer == 1 ? BUFF_SPECTRE_SHORT : BUFF_SPECTRE_MAX;
}

void startKeyboardController() {
  startKeyServ(type_doppler);
  setSoundValue(soundValue);
  std::printf("initLang OK\n");
}

// An unreadable card is only reported, and start-up goes on without it.
void readCurrentCards() {
  if (readFichePatient() == -1) std::printf("error reading fiche patient\n");
  if (readUserInFileInit() == -1) std::printf("error reading fiche user\n");
}

// Order matters: the records are initialised before the probe file is read, since doing it
// afterwards would overwrite the values from the file. The copy into the pen records follows the
// read for the same reason.
void initProbeRecords() {
  initStructParamSpectre(CurrentParamSpectre);
  for (ParamSpectre* p : allCurrentSpectre()) initStructParamSpectre(*p);
  initRectRawDopp();
  setLabels();
  initCurrentPenRecords();
  readParamProbeInFile();
  copySpectreIntoPenRecords();
  initDefaultPatient();
}

void initDrawing() {
  BuffSpectreRefMax();
  createBuffImageDraw(800);
  createBuffImageDrawModeM(800);
  buildPalettes();
}

// The ids go into globals because other code uses them, so this must run before the interrupt
// thread is created.
void startChannels() {
  const GuiChannels c = startGuiChannels(input_proc, &sigev);
  chid = c.chid;
  chid_command = c.chidCommand;
  pulse = c.pulse;
}

// Fixed-size copy that always ends with a NUL.
template <size_t N>
void copyName(char (&dst)[N], const std::string& src) {
  std::snprintf(dst, N, "%s", src.c_str());
}

}  // namespace

int applyDiagCommandLine(const DiagCommandLine& cl) {
  if (cl.has_directory) {
    // The parser cuts the directory to 100 bytes, which with the NUL exactly fills the 101-byte
    // array. Without a directory argument the default path stays.
    copyName(pathname_exam, cl.directory);
    std::printf("pathname_exam = %s\n", pathname_exam);
  } else if (!cl.message.empty()) {
    std::printf("%s\n", cl.message.c_str());
  }
  // Before anything is read: a kill during a save may have left its temporary files.
  removeInterruptedWrites(pathname_exam);
  // Mode 1 sets flag_archive to 0 itself. Mode 2 does not set it here, and it is tested only after
  // the archive has loaded.
  mode_archive = cl.mode;
  if (mode_archive == 1) {
    copyName(name_proto, cl.name);
    flag_archive = 0;
    if (loadParamDoppler(name_proto) != 0) return -1;
    // tcddiag drives one channel, the first.
    resol_M1[0] = proto_current->vessels[index_exam_current]->param.resolcode;
    return 0;
  }
  copyName(name_archive, cl.name);
  if (loadArchiveDiag(name_archive) != 0) return -1;
  // An archive can hold no vessels, and indexing it would then read past the end of the vector.
  if (flag_archive == 2 && !proto_Archive->vessels.empty())
    resol_M1[0] = proto_Archive->vessels[index_exam_current]->param.resolcode;
  return 0;
}

void signalHandler(int signo) {
  // Only a board this program attached is touched.
  if (boardAttachState() == BoardAttach::Attached) {
    // On QNX a thread needs I/O privilege to reach the board's ports, and the signal may be
    // handled on a thread that has not asked for it.
    ThreadCtl(_NTO_TCTL_IO, nullptr);
    std::printf("sortie erreur %d\n", signo);
    quietBoardForExit(3000);
  }
  std::printf("signalHandler error...\n");
  PtExit(-1);
}

int start(int argc, char* argv[]) {
  readSettings();
  startKeyboardController();
  readCurrentCards();
  initProbeRecords();
  initDrawing();

  const DiagCommandLine cl = parseDiagCommandLine(argc, argv);
  if (!cl.ok) {
    std::printf("%s\n", cl.message.c_str());
    PtExit(-1);
  }
  // PtExit ends the program here, so nothing below runs without a loaded protocol or examination.
  if (applyDiagCommandLine(cl) != 0) PtExit(-1);

  // The handlers are in place before the interrupt thread exists, so one of these signals arriving
  // while it runs goes through signalHandler.
  std::signal(SIGINT, signalHandler);
  std::signal(SIGSEGV, signalHandler);
  std::signal(SIGHUP, signalHandler);
  std::signal(SIGTERM, signalHandler);

  startChannels();
  pthread_t thread;
  platform::createThread(&thread, 24, interrupt_thread, nullptr);
  return 0;
}
