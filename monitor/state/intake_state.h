// State of the interrupt thread shared with its handler and the GUI thread.
// The handler only raises the two pending flags; the thread takes each with
// an atomic exchange, so neither a status nor a column is lost to the other.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int> int_local;      // a status interrupt is pending
extern std::atomic<uint8_t> intDMA;     // a DMA completion is pending
// Envelope output value of gates 0-3, byte g = gate g, written by the thread
// and sent to the board by the handler when analog outputs are active.
extern std::atomic<uint32_t> val_env_out;

extern int timer_start_valid;   // wakes since the last start (stops at 201)
extern int cmpt_error_start;    // re-initialisations tried since the last start
extern long val_time_current;   // columns since the start of the monitoring
// Read by the writer thread and the GUI thread while the interrupt thread counts.
extern std::atomic<long> nb_col_env;  // columns of the recording
extern std::atomic<long> trend_time;  // seconds filled in the trend arrays
extern long current_time;       // seconds
extern long nb_points_correl_embole;
extern int size_sound_track_M0;
extern int size_sound_track_M1;

extern int id;             // interrupt id of the board
extern int coid;           // side connection to the GUI's channel
extern int coid_command;   // side connection to the command channel
