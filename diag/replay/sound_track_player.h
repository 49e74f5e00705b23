// Sound-track replay of the vessel shown in the Doppler window: the board
// plays the stored sound back while the spectrum scrolls again (mode 0), or
// a 5 ms timer steps the spectrum one column a tick without sound (mode 1,
// also the frame source of a video export).
#pragma once

// Starts a replay (mode 0 board playback, 1 timer); nothing on the analog
// board, read-only, while acquiring, in board state 2 or while playing.
// Board playback without a stored sound falls back to the timer.
void playSoundTrack(int mode);
// 0; -1 when board playback finds no sound at the start column; -2 when the
// timer cannot be created.
int initPlaybackSoundTrack(int mode);
// Pauses a replay that plays (not a video capture, only on a record of at
// least one screen): the screen one screen back from the replayed column.
void pauseSoundTrack();
// Ends a playing or paused replay; a video capture is then encoded.
void stopSoundTrack();
// What follows a video encoded from a replay (the export dialog offering it),
// registered at start-up by the export; nothing follows until then.
void setVideoExportFollower(void (*encoded)());
// The replay tick: one column processed and shown; -1 (and the replay
// stopped) at the end of the buffer or when a video frame could not be
// written, else 0.
int timerFct();
