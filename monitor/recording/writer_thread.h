// The writer thread: writes each finished half ring to its numbered file so
// that neither the GUI nor the acquisition waits on the disk. Each request
// carries the number of the finished half and is queued (requests are never
// merged); the writer takes them in order under `mutex_write`.
#pragma once

// Queues the write of half-ring file n (n < 0 is ignored).
void activateWritingThread(int n);
// The request of pulse -5: every finished half not yet asked for (the half
// just finished, and any whose pulse came late), from nb_col_env.
void activateWritingThread();
// Thread body: serves requests until stopWritingThread.
void* write_thread(void* arg);
// Ends the writer after its current write (tests; the program's writer runs
// for the life of the process).
void stopWritingThread();

// Waits until no request is pending and no write runs. Without a running
// writer the pending requests are written here. Bounded: false on time-out.
bool waitWriterIdle();
// Writes half n now, excluding the writer thread meanwhile (the last half at
// the stop of a recording). 1 or -1.
int writeHalfRingNow(int n);
// Writes now every finished half that no request has asked for yet (the
// pulse of the last one may still be on its way at a stop). 1, or -1 when a
// write failed.
int writeFinishedHalvesNow();
// At the end of a recording, once its columns have stopped: waits for the
// writer, then writes what the rings hold that no file does yet, the
// finished halves and the half being filled. 1, or -1 when a write failed.
int writeRemainingHalvesNow();
// Drops the pending requests (a new recording starts).
void dropWriterRequests();

// True while the next recorded column overwrites no finished half whose
// write has not been done: what real time guarantees by its 30 s, a board
// running faster than real time must wait for.
bool ringHasRoomForNextColumn();
