// The recording's buffer files: every finished half ring (6000 columns, 30 s)
// as a numbered file, the whole ring in time order when recording stops, and
// each stored event's spectral window; the loaders that bring them back into
// the display buffers, re-running the column processing; and the move of the
// files into a saved monitoring's own directory.
//
// File n holds recording columns 6000n .. 6000n + 5999 (ring half n mod 2).
// Per active gate its raw spectra, then tagged sections of M-mode and sound
// (full form "buffSpectre%d"), or per active gate its result rows, then the
// M-mode parameter bytes (results form "buffCalcul%d"); "buffAnalogIO%d"
// with the analog-input module.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kHalfRing = 6000;
constexpr uint32_t kCurrentBufferLayout = 0x03000000;

// One more than the highest half-ring file written (files below it may be
// missing when their write failed). Written by the writer thread.
extern std::atomic<int> nb_buffer_file;
// First valid position of the order tables: 12000 - num_colonne before the
// first wrap, 0 after it.
extern int num_last_colonne;
// 1: event files hold raw_w columns a gate; 0: 1600 (older archives).
extern int mode_record_event;
// Top byte of the open archive's version word: 0x03000000 current layout.
extern uint32_t code_archive_monit;

// Rebuilds the order tables of every ring in time order (acquisition stopped).
void setbufferOrder();
// Gate g's processed rows rebuilt from its raw rows with its display
// settings as they stand: the ordered ring from row `first` on, or the
// first `count` rows of the event window.
void reprocessOrderedRing(int g, int first);
void reprocessEventWindow(int g, int count);
// The half-ring file whose pair covers the recording column.
int getRecupBuffer(int column);

// Writes half-ring file n in the recording's form, then checks that the half
// was not overwritten meanwhile (else the file is removed). 1 when written,
// -1 otherwise; nb_buffer_file becomes at least n + 1 on success.
int saveBufferInFile(int n);
// The two forms alone: 1, or -1 when the file cannot be written.
int saveBufferSpectreTempInFile(int n);
int saveBufferCalculTempInFile(int n);
// "bufferOrder": the whole ring in time order from num_last_colonne.
int saveBufferOrderInFile();

// Cuts the window of an event at ring column `column` out of the rings into
// the event store and writes "buffEvent<number>"; `last` is the last column
// received. 1 or -1.
int saveBufferEventWindow(int column, int number, int last);
// The window of an event taken from the stock queue (pulse -6).
struct TransportEvent;
void saveBufferEvent(TransportEvent* event, int last);
// Drains the stock queue at the end of a recording, newest first: each event
// enters the list (a marker with its pending label) and its window is stored;
// `column` is the last column received.
void saveRemainingStockEvents(int column);
// Writes "buffEvent<k>" from the event store.
int saveBufferEventInFile(int k);
// Writes into `dir` the window of event `number` around recording column
// `centre`, read from the stored recording's files (the off-line
// re-detection's events). 1 or -1.
int saveRecordedEventWindow(long centre, int number, const std::string& dir);

// Loads the half-ring pair n, n + 1 into the order positions 0 .. 11999 and
// rebuilds the processed spectra. A pair that loads in neither form shows
// empty rows and returns -1, with the critical-error alert unless `alert` is
// false (a caller that reads many pairs says so once).
int loadBufferInFile(int n, bool alert = true);
// The raw spectra of pair n alone, for a run that processes them itself
// (full form only; a missing second half empty). 1, or -1 when file n
// cannot be read.
int loadBufferSpectreRawInFile(int n);
// Loads the time-ordered ring (after a crash restore, the pair holding the
// last recorded columns). 1 or -1.
int loadBufferOrderInFile();
// Its raw spectra alone, for a run that processes them itself: the
// processing state is left as the run has it. 1 or -1.
int loadBufferOrderRawInFile();
// Loads event window k into the event store and rebuilds its processed columns.
int loadBufferEventInFile(int k);

// 1 when the open archive holds full-spectrum file 0.
int getModeRecordFullSpectre();

// The size the writer gives a half-ring file in the recording's form, with
// the gates and units as they stand.
long halfRingFileSize();
// Half-ring files a recording of nb_col_env columns has once stopped: the
// finished halves, or file 0 alone for a recording shorter than a half.
int halfFilesOfRecording();
// Checks the files of the live buffer directory that a save moves: every
// half-ring file and the ordered ring of the size its writer gives, and the
// event windows. A stopped live recording first writes again the files
// that are missing or short while their columns are still in the rings.
// 1 complete; 0 complete but for files lost for good (their names added to
// `lost`); -1 a file is short or could not be written (disk full).
int checkLiveBufferFiles(std::vector<std::string>* lost = nullptr);
// Moves the buffer files from the live directory into `dir` (a saved
// monitoring's directory) once checkLiveBufferFiles finds them complete.
// A file that exists and cannot be moved fails the move (-1) and the files
// already moved go back; files lost for good are listed in a message.
// 1 on success, -1 when nothing was moved.
int moveBufferInRepMonitoring(const char* dir);
// Names of the buffer files in the live directory, in no particular order.
std::vector<std::string> liveBufferFiles();
// Removes the buffer files of the live directory (a new recording starts).
void clearLiveBufferFiles();

// The critical-error alert of a buffer that cannot be loaded.
void launchMsgErrorLoadBuffer();
