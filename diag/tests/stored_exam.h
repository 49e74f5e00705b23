// Test helper: what a save left in the device root, read back: an
// examination file, and the exam index as the Berkeley DB dump tool prints it.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "diag/files/exam_file.h"
#include "platform/devroot.h"

namespace diagtest {

// The examination file as read back; nullptr when missing or unreadable.
inline std::unique_ptr<Exam> readBack(const std::string& device_path) {
  FILE* in = std::fopen(platform::devicePath(device_path).c_str(), "rb");
  if (!in) return nullptr;
  std::unique_ptr<Exam> exam(loadProtoExam(in));
  std::fclose(in);
  return exam;
}

// The exam index's primary file as the Berkeley DB dump tool prints it.
inline std::string dumpIndex() {
  const std::string cmd = "db5.3_dump -p '" + platform::devicePath("/home/config/patient.db") + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

}  // namespace diagtest
