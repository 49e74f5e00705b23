// How long each stream of a video file lasts by what it holds: the sum of
// its packets' durations as ffprobe reads them ("video", "audio"). The
// durations ffprobe estimates for a program stream's streams come from the
// last time stamps near the file's end; the packets of the last pictures
// often carry none, so the estimate falls short by a few frames, by more or
// less as the pictures' sizes fall.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace frametest {

inline std::map<std::string, double> streamSeconds(const std::string& file) {
  std::map<std::string, double> seconds;
  const std::string command =
      "ffprobe -v error -show_entries packet=codec_type,duration_time -of csv=p=0 '" + file + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return seconds;
  char line[128];
  while (std::fgets(line, sizeof line, p)) {
    const std::string s(line);
    const size_t comma = s.find(',');
    if (comma != std::string::npos) seconds[s.substr(0, comma)] += std::atof(s.c_str() + comma + 1);
  }
  pclose(p);
  return seconds;
}

}  // namespace frametest
