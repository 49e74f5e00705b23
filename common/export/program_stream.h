// What an MPEG program stream written by the muxer holds: whether it is a
// whole stream (it starts with a pack header and ends with the program end
// code) carrying both a video and an audio elementary stream, as a player
// needs it to show the replay with its sound.
#pragma once
#include <string>

// true when the file at `path` (a host path) is a whole program stream
// with at least one video and one audio packet.
bool programStreamHasVideoAndSound(const std::string& path);
