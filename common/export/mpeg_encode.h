// MPEG encoding of the replay frames of a video export, shared by both
// examination programs: the encoder started as "mpeg_encode" on the frames
// "/tmp/file%04d", then the sound compressed and muxed in through the shell
// (mp2enc, mplex), under the wait dialog `dialog_waitMPEG` over the
// program's window; and the end callback of the children started for it.
#pragma once

struct PtWidget_t;
struct ApInfo_t;
struct PtCallbackInfo_t;

// 1 when the operator cancelled the encoding or a copy.
extern int cancelMPEG;
// End state of the last child started here: 0 running, 1 ended with
// status 0, -1 ended otherwise.
extern int mpeg_encodeFinished;
// Exit status of the last child.
extern int ret_copyMPEG;

// End callback of the children (PtSpawn).
void on_terminateSpawnMPEG(void* data, int status);

// Encodes `frames` frames into "/tmp/<name>", then muxes it with the sound,
// the wait dialog over `window` meanwhile; 0, or -1 when the encoder
// failed, was cancelled or could not start.
int encodeMPEG(const char* window, const char* name, int frames);

// The wait dialog over `window` with the message text `textLabel` and a
// gauge from 0 to `max`; its gauge; its end (the window unblocked).
void openMpegWaitDialog(const char* window, const char* textLabel, int max);
void setMpegWaitGauge(int value);
void closeMpegWaitDialog();
// The wait dialog's Cancel: the encoding under way stops.
int on_cancelSaveMPEG(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void registerMpegWaitCallbacks();

// Processes the loop's work for `ms` milliseconds, as long operations do.
void keepLoopAlive(int ms);
// A shell command's outcome: -1 when no shell could run, else its exit status.
int runShell(const char* command);
