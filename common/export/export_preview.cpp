/*
 * Splits the chosen path, lets exportFinalPath() set the extension, then writes the page's JPEG
 * through an AtomicFile that takes its final name only on commit.
 */
#include "common/export/export_preview.h"

#include <cstdio>
#include <string>

#include "common/archive/atomic_file.h"
#include "common/archive/widget_picture.h"
#include "common/export/export_kind.h"
#include "common/export/export_names.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"

int exportPreview(const char* path) {
  if (!path) return -1;
  const std::string full = path;
  const size_t slash = full.rfind('/');
  // For "/exam" the folder is empty, and exportFinalPath() puts the "/" back.
  const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash);
  const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  // A bare "exam" goes through "." as "./exam.jpg", and substr(2) drops the "./" again.
  const std::string jpg =
      slash == std::string::npos ? exportFinalPath(".", name.c_str(), EXPORT_PREVIEW).substr(2)
                                 : exportFinalPath(dir.c_str(), name.c_str(), EXPORT_PREVIEW);
  PtWidget_t* page = ApWidget("PtScrollContainerPres");
  if (!page) {
    std::printf("no preview page to export\n");
    return -1;
  }
  AtomicFile out(platform::devicePath(jpg));
  if (!out.open()) return -1;
  if (saveImageJpegInFile(out.stream(), page) != 0) {
    out.abandon();
    return -1;
  }
  return out.commit() ? 0 : -1;
}
