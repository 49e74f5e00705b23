// The export dialog's writers of the video (kind 4) and sound (kind 6)
// kinds, shared by both examination programs: the product of the last
// video or sound export in "/tmp" copied to the medium under the wait
// dialog over the program's window `window`.
#pragma once

// Copies `source` to `destination` (device paths); 0, or -1 when the copy
// could not start or failed.
int copyExam(const char* window, const char* source, const char* destination);
// "/tmp/sound_doppler.wav" to the base name of `path` + ".wav"; -1 when it
// is missing or the copy failed.
int exportDataSound(const char* window, const char* path);
// "/tmp/video_doppler.mpg" (the soundless "/tmp/brix.mpg" when there is no
// video with sound) to the base name of `path` + ".mpg"; -1 when neither
// exists or the copy failed.
int exportDataVideo(const char* window, const char* path);
