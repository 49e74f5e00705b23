/*
 * Brings the monitoring program up in steps that depend on each other through globals. Settings
 * files come first, then the keyboard controller, the gates and display buffers, and the command
 * line, which may replace the defaults just loaded. What is derived from gains, resolutions and
 * the archive folder is therefore worked out after it. Signal handlers, GUI channels and the two
 * worker threads come last, once the data is set up.
 */
#include "monitor/startup/start4.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/display/modem_image.h"
#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/analog_inputs.h"
#include "common/processing/param_spectre.h"
#include "common/processing/peaks.h"
#include "common/records/device_options.h"
#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "devlib/board_pci.h"
#include "devlib/archive_paths.h"
#include "devlib/board_tables.h"
#include "devlib/keyboard_serial.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/input/input_proc.h"
#include "monitor/intake/board_attach.h"
#include "monitor/state/intake_state.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/window_tables.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/startup/command_line.h"
#include "common/startup/gui_channels.h"
#include "common/startup/language.h"
#include "monitor/state/start_globals.h"
#include "platform/devroot.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/thread.h"
#include "platform/pci/io.h"
#include "monitor/controls/probe_view.h"

namespace {

void readStartSettings() {
  puts("\n*** mode_doppler == DOPPLER_DIGITAL ***\n");
  initLang();
  readWinArchiveCfg();
  if (readFichePatient() == -1) puts("error reading fiche patient");
  // The copy is taken before the next line replaces the exam date, so it keeps the date the record
  // was read with.
  Keep_CurrentPatient = CurrentPatient;
  CurrentPatient.dateExam = getDateExam();
  if (readUserInFileInit() == -1) puts("error reading fiche user");
  // This file is optional: when it is absent the settings stay as they are and nothing is printed.
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();
  createPaletteBaseModeM256(mypalM);
  if (flag_wrgb == 1) {
    adjustPaletteWRGB(mypal, mypal_W);
    adjustPaletteWRGB_MMode(mypalM, mypalM_W);
    puts("...Using palette WRGB...");
  }
  initTabResolution(flag_CW_digit_ok);
  readSoundValueInFile();
  readConfigScaleEnvInFile();
  buff_spectre_length = 12000;
}

void startKeyboardController() {
  // readStartSettings must have run before this, as it reads the sound value that is sent on the
  // next line.
  startKeyServ(type_doppler);
  setSoundValue(soundValue);
}

void setUpGatesAndDisplay() {
  flag_window = 0;
  transfertDefaultDopp();
  initCurrentDopp();
  // Gates are numbered 0 to 3 through this table, and the loops in start4 follow its pointers, so
  // it is filled before they run.
  pCurrentDopp[0] = &CurrentPenTemp1g1;
  pCurrentDopp[1] = &CurrentPenTemp1g2;
  pCurrentDopp[2] = &CurrentPenTemp2g1;
  pCurrentDopp[3] = &CurrentPenTemp2g2;
  // The processing gets the address, not a copy, so it sees the indices that the next line fills
  // in.
  monitorProcessing.analog = &analogInputIndices;
  setInputIndices(analogInputIndices);
  fillLabelSonde();
  BuffSpectreRefMax();
  initStructParamSpectre(CurrentParamSpectre);
  // Reads fields that the line above has just initialised, so the two cannot change places.
  setParamAffineModeM(CurrentParamSpectre.modeMGain[0], CurrentParamSpectre.modeMThreshold);
  createBuffImageDraw(800);
  createBuffImageDrawModeM(800);
}

// A directory that exists and can be entered is enough. One that exists without that permission
// falls through to mkdir, which fails because the name is taken, and the result is false.
bool makeSaveDirectory() {
  const std::string dir = platform::devicePath(std::string(pathname_exam) + "/rep_saveMonitoring");
  if (access(dir.c_str(), X_OK) == 0) return true;
  if (mkdir(dir.c_str(), 0700) == 0) return true;
  perror("pb creating rep_saveMonitoring directory\n");
  return false;
}

}  // namespace

void signalHandler(int signo) {
  // On QNX, I/O privilege belongs to a thread and a signal may arrive on one that lacks it, so it
  // is asked for before the board is quieted.
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  printf("sortie erreur %d\n", signo);
  // Only a board this program attached is touched.
  if (boardAttachState() == BoardAttach::Attached) quietBoardForExit(3000);
  PtExit(-1);
}

int start4(int argc, const char** argv) {
  readStartSettings();
  startKeyboardController();
  setUpGatesAndDisplay();

  puts("read file...");
  // A failed archive ends the program with status -1, and a restore with nothing to do ends it
  // with 0. A refused preset returns 0 from applyCommandLine and the start goes on with the
  // defaults.
  switch (applyCommandLine(parseCommandLine(argc, argv))) {
    case -1: PtExit(-1);
    case 1: PtExit(0);
    default: break;
  }
  if (flag_restore > 1) flag_restore = 0;
  for (int g = 0; g < 4; ++g) {
    // Gains and threshold may come from the preset or archive just read, which is why this follows
    // the command line. Gates whose probeType is 0 are passed over.
    if (pCurrentDopp[g]->probeType != 0)
      setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  }
  initParamKavirex();
  for (int g = 0; g < 4; ++g) {
    resol_M1[g] = int8_t(pCurrentDopp[g]->resolution);
    modeHS_M1[g] = int8_t(pCurrentDopp[g]->modeHS);
  }
  // pathname_exam may have been replaced by the command line, so the folder is made only now. On
  // failure the start ends before any handler or thread exists.
  if (!makeSaveDirectory()) return -1;

  memset(TabIndiceValide, 0, sizeof TabIndiceValide);
  for (int g = 0; g < 4; ++g) setIndices(g, num_filter);

  signal(SIGINT, signalHandler);
  signal(SIGSEGV, signalHandler);
  signal(SIGHUP, signalHandler);
  signal(SIGTERM, signalHandler);

  const GuiChannels c = startGuiChannels(input_proc, &sigev);
  // The channel values are stored before the threads are created, so a thread that reads them
  // finds them set.
  chid = c.chid;
  chid_command = c.chidCommand;
  pulse = c.pulse;

  pthread_t interrupt, writer;
  // On QNX a larger number is a higher priority: the interrupt thread at 44 goes ahead of this one
  // at 40, and the writer at 20 gives way to both.
  platform::createThread(&interrupt, 44, interrupt_thread, nullptr);
  platform::createThread(&writer, 20, write_thread, nullptr);
  platform::setThreadPriority(40);
  return 0;
}
