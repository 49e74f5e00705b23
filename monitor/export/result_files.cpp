/*
 * Writes two tab-separated text files from the monitoring program's globals, both starting with
 * the same blocks built by commonPart. The archive writer then takes its rows from walkRecording,
 * which reloads the order tables as it goes, while the result writer reads just the detection
 * settings, counts and event list held in memory. Text goes through an ExportTextFile, and success
 * is what its finish reports at the end. Times are counted in columns of 5 ms.
 */
#include "monitor/export/result_files.h"

#include <cmath>
#include <cstdlib>

#include "common/emboli/param_emb.h"
#include "common/export/exam_text.h"
#include "common/records/event_record.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "common/export/export_text_file.h"
#include "monitor/export/recording_walk.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"

namespace {

// One of the helpers' new strings, written and freed.
void putText(ExportTextFile& out, const char* format, char* text) {
  // The text is freed here, so it must be a heap string that the caller hands over, not a literal
  // or a shared buffer.
  out.put(format, text);
  std::free(text);
}

// A fixed-size text field of a record, which may fill its whole size.
template <size_t N>
void putField(ExportTextFile& out, const char* label, const char (&field)[N]) {
  // The precision N stops the read at the field's end when no terminating zero is there.
  out.put("%s\t%.*s\n", label, int(N), field);
}

void examLines(ExportTextFile& out, const char* title) {
  out.put("%s\n", title);
  out.put("%s\t\n", "");
  out.put("Doppler device :\t%s\n", "ONDIX-FENUe");
  out.put("Exam serial number :\t%.*s\n", int(sizeof file_name), file_name);
  putText(out, "Exam date (DD/MM/YY) :\t%s\n", getStringDateExam(int(CurrentPatient.dateExam)));
  putText(out, "Exam time (HH:MM:SS) :\t%s\n", getStringTimeExam(real_time_start));
  out.put("\t\n");
}

void patientLines(ExportTextFile& out) {
  const FichePatient& p = CurrentPatient;
  out.put("%s\t\n", "*** Patient file ***");
  putField(out, "Last Name :", p.Name);
  putField(out, "First Name :", p.FirstName);
  if (p.sexe == 0)
    out.put("Sex :\t%s\n", "MALE");
  else if (p.sexe == 1)
    out.put("Sex :\t%s\n", "FEMALE");
  else
    out.put("Sex:\t%s\n", "MALE");
  out.put("Birthdate :\t%d/%d/%d\n", int(p.BirthYear), int(p.BirthMonth), int(p.BirthDay));
  // The age is worked out as of today, so exporting the same examination again later can give
  // another number.
  out.put("Age:\t%d\n", getAgePatient(p.BirthDay, p.BirthMonth, int(p.BirthYear)));
  out.put("\t\n");
}

void globalLines(ExportTextFile& out) {
  // Read once, so the sample count and the duration below describe the same length: 30000 columns
  // give 150 s.
  const long env = nb_col_env;
  out.put("*** Global parameters ***\n");
  out.put("Sample frequency :\t%d Hz\n", 200);
  out.put("Sample time :\t%1.3f sec\n", 0.005);
  out.put("Total number of samples :\t%ld\n", env);
  putText(out, "Total recording duration :\t%s\n", getStringDurationExam(int(double(env) * 0.005)));
  out.put("MODE BILATERAL :\t%d\n", mode_bilateral);
  out.put("MODE MULTIPORTE :\t%d\n", mode_multiporte);
  out.put("Gate number :\t%d\n", mode_bilateral == 1 ? 2 : 1);
  out.put("Encoding format :\t%s\n", "Data 16bits");
  out.put("\t\n");
}

void dopplerLines(ExportTextFile& out) {
  out.put("*** Doppler parameters ***\n");
  out.put("Doppler type :\t%s\n", "DIGITAL");
  // An active gate outside 0 to 3 falls back to gate 0. If the chosen gate has no record, the
  // block keeps only its title and type.
  const int g = num_spectre_actif >= 0 && num_spectre_actif < 4 ? num_spectre_actif : 0;
  if (const DoppGate* d = pCurrentDopp[g]) {
    const double mm = getCoefPtMM(d->freqCode);
    out.put("Probe frequency :\t%1.1f MHz\n", double(d->frequency));
    // The PRF is 256 times the resolution in Hz: 19.53 Hz gives 4999.68 Hz, written as 5.0 kHz.
    out.put("PRF :\t%1.1f kHz\n", 256.0 * double(calculResolution(d->resolution)) / 1000.0);
    // The depth adds the probe's offset to the scaled steps; the window below is a length, so it
    // takes the scale alone.
    out.put("Depth :\t%1.1f mm\n", double(d->depth) * mm + double(getOffsetDepth(d->freqCode)));
    out.put("Window :\t%1.1f mm\n", double(d->gate) * mm);
    // Power codes above 7 are looked up as 7.
    out.put("Power :\t%d mW\n", getPowerValue(d->power > 7 ? 7 : d->power, d->freqCode, mode_boost));
    out.put("Gain :\t%d\n", int(d->gain));
  }
  out.put("\t\n");
}

void commonPart(ExportTextFile& out, const char* title) {
  examLines(out, title);
  patientLines(out);
  globalLines(out);
  dopplerLines(out);
}

// Samples of a sound column: a count read from a file never reads past it.
int sampleCount(const ColonneSoundTrack& s) {
  // Each count stands for two samples: 2 gives 4, while 200 gives 400 and is cut to 256.
  const long n = 2L * s.count;
  return n < 0 ? 0 : n > 256 ? 256 : int(n);
}

}  // namespace

int exportDataFCA(const char* path) {
  ExportTextFile out(path);
  if (!out.open()) return -1;
  commonPart(out, "PALUDINE Project - Archive File (FCA)");
  out.put("*** Doppler data ***\n");
  out.put("Status\tSize\tBreak\n");
  const int result = walkRecording([&](int p, long time) {
    // The walk loads other blocks into the tables between visits, so the column is looked up again
    // at each one.
    const ColonneSoundTrack& s = *bufferOrderSoundTrack[p];
    const int n = sampleCount(s);
    out.put("%ld\t%d\t%d\t\t", time, n, 0);
    // Samples are stored unsigned; the cast brings back the sign, so 65506 is written as -30.
    for (int i = 0; i < n; ++i) out.put("%d\t", int(int16_t(s.samples[i])));
    out.put("\t\n");
  });
  // Rows may already be written when a later block fails to load, so the output is abandoned
  // rather than finished as a shorter recording.
  if (result != 0) {
    out.abandon();
    return -1;
  }
  out.put("\t\n");
  out.put("***END_OF_FILE***\n");
  return out.finish();
}

int exportDataFCR(const char* path) {
  ExportTextFile out(path);
  if (!out.open()) return -1;
  commonPart(out, "PALUDINE Project - Result File (FCR)");
  out.put("*** Emboli detection parameters ***\n");
  if (flag_embole == 1) {
    const ParamEmb& e = CurrentParamEmb;
    out.put("EMBOLI DETECTION :\t%s\n", "ON");
    out.put("Min intensity :\t%d %s\n", e.threshold, "dB");
    out.put("Min energy :\t%d %s\n", e.energyThreshold, "dB*ms");
    // Written as a whole percentage, cut toward zero: a low factor of 0.25 gives 75.
    out.put("Artefact rejection factor :\t%d %s\n", int(std::trunc((1.0 - e.artefactLow) * 100.0)), "%");
  } else {
    out.put("EMBOLI DETECTION :\t%s\n", "OFF");
  }
  out.put("\t\n");
  out.put("*** Emboli detection results ***\n");
  // Both sides, as the window and the printed page count them: the second
  // byte of an embolus's detail is its side, and a bilateral monitoring
  // lists the left side's emboli too, each row saying its side.
  const EmboliCounts& counts = monitorEmboli.counts;
  // This total comes from the running counts, not from the rows below, which also list artefacts.
  out.put("Nb embole :\t%d\n", counts.nb_embole_R + counts.nb_embole_L);
  // The count covers events of other types too, so the headings can stand without a row.
  if (nb_event > 0) {
    out.put("%s\t%s\t%s\t%s\t%s\t%s\n", "Num", "Time", "Type", "Intensity", "Energy", "Side");
    int num = 0;
    for (int k = 0; k < nb_event && k < kMaxEvents; ++k) {
      const EventRecord* ev = tab_event[k];
      // The type is checked before the cast below, since only these two types are read as embolus
      // details. Skipped events use up no number, so the first column runs 0, 1, 2 without gaps.
      if (!ev || (ev->type != EVENT_ARTEFACT && ev->type != EVENT_EMBOLE) || !ev->detail) continue;
      const EmboleEvent& e = *static_cast<const EmboleEvent*>(ev->detail);
      out.put("%d\t", num++);
      // Event times are columns, cut to whole seconds: column 1000 gives 5 s, column 17 gives 0.
      putText(out, "%s\t", getStringDurationExam(int(double(ev->time) * 0.005)));
      // The intensity is the embolus's own peak in dB, not the lower bound
      // of its class.
      out.put("%s\t%u\t%d\t%s\n", e.embolus == 1 ? "E" : "A", e.peakDb, int(std::trunc(e.energy)),
              e.side == 0 ? "R" : "L");
    }
    out.put("\t\n");
  }
  out.put("\t\n");
  out.put("***END_OF_FILE***\n");
  return out.finish();
}
