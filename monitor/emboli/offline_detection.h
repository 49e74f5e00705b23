// Off-line emboli re-detection over a stored recording (flag_embole 2):
// every column of every gate in use is processed again in time order, the
// detector runs on it and the stock-event queue ages as live, each event
// entering the event list as soon as its window is complete. The queue and
// the list are used from the GUI thread only, without the queue's lock and
// without pulses; the gates' processing may run on worker threads.
#pragma once
#include <vector>

#include "common/processing/colonne_spectre.h"

// What is known of the stored recording.
struct OfflineRecording {
  int nbBufferFile = 0;     // half-ring files written (nb_buffer_file)
  long nbColEnv = 0;        // columns recorded (nb_col_env)
  int numLastColonne = 0;   // first valid position of the ordered ring; 0 when the rings wrapped
};

// Where the stored columns come from: the recording's half-ring files, two
// at a time, and the last ring in time order, loaded as raw columns into the
// ordered ring (positions 0..11999 of each gate).
class OfflineColumnSource {
 public:
  virtual ~OfflineColumnSource() = default;
  virtual OfflineRecording recording() const = 0;
  // Loads half-ring files b and b+1 into positions 0..11999.
  virtual bool loadPair(int b) = 0;
  // Loads the last ring in time order into positions numLastColonne..11999.
  virtual bool loadOrderedRing() = 0;
  // Gate g's raw ordered ring, and the processed ring the run rebuilds (12000 pointers each).
  virtual ColonneSpectre* const* rawRing(int g) = 0;
  virtual ColonneSpectre* const* processedRing(int g) = 0;
  // Writes the windows of the new list, to be saved with it: for event k,
  // kept[k] is the number under which a kept event's window is stored now,
  // or -1 for an event the run found. False when a window could not be
  // written (the windows waiting before then stay as they were); a source
  // without stored files has none to write.
  virtual bool storeEventWindows(const std::vector<int>& kept) {
    (void)kept;
    return true;
  }
  // After the run: the rows the display shows, rebuilt as a review shows them.
  virtual void showRecordingAgain() {}
};

// Threads an off-line run uses: one a gate, at most four, at most the cores.
int offlineDetectionThreads();

// The run itself: restarts the curve and the detector, processes every
// stored column once in time order, and at the end enters the events still
// queued. With more than one thread the gates are processed each on a
// thread (a unit's second gate one column behind its first, whose slow
// reference it reads) and the detector's records are then followed column
// by column, gate by gate: the events, their order and the counts are
// those of the one-thread run.
void launchOfflineEmboliDetection(OfflineColumnSource& source, int threads = offlineDetectionThreads());

// The archive-review action of the detection button for a recording with
// full spectra: asks before redoing a detection (the list already holds
// emboli or artefacts, or detection ran while recording), runs it, places
// the markers and index alarms kept among the events found by their times,
// writes the new list's windows, recounts the histogram and restores the
// clock. A run whose windows cannot all be written says so and leaves the
// monitoring as it was. Returns 0.
int runOfflineEmboliDetection(OfflineColumnSource& source);

// Deletes the previous results: the emboli and artefacts of the list and
// the counts. Markers and index alarms stay, with their numbers.
void initializeEmbData();
