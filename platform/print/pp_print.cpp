/*
 * Prints widgets into a PDF through cairo, with a context that carries both the settings and the
 * open job. PpStartJob opens the PDF, PpPrintWidget draws on the current page, PpPrintNewPage
 * moves on, and PpEndJob finishes the file and gives it its final name. A job starts suspended, so
 * PpContinueJob must come before the first widget. The size of the PDF page is taken when the job
 * starts, so file, paper, orientation and canvas have to be set before that.
 */
#include "platform/print/pp_print.h"

#include <cairo-pdf.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/devroot.h"
#include "platform/gui/gui_internal.h"

// pdf and cr are owned by the context and are both set exactly while a job is open; the job calls
// test them for null to tell whether there is one.
struct PpPrintContext_t {
  std::string printer = "default";
  std::string file;                 // device path of a print file, "" = printer
  PhDim_t paper{8268, 11693};       // A4, 1/1000 inch
  int orientation = 0;
  PhRect_t margins{{500, 500}, {500, 500}};
  PhDim_t canvas{0, 0};
  cairo_surface_t* pdf = nullptr;
  cairo_t* cr = nullptr;
  bool page_used = false;
  bool suspended = false;
  std::string out_path, tmp_path;
};

namespace {

// Keeps the names of spool files apart when one process starts several jobs within a second.
std::atomic<int> g_job{0};

// A print file holds the canvas at one point a pixel, so that converting it
// back to a bitmap gives the printed widget's own pixels; a printer gets the paper.
bool canvasPage(const PpPrintContext_t* pc) { return !pc->file.empty() && pc->canvas.w && pc->canvas.h; }

// Converts 1/1000 inch to points, 72 to the inch: the default paper is 8268 * 0.072 = 595.3 points
// wide and 841.9 high. Any orientation other than 0 swaps the two sides.
double pageW(const PpPrintContext_t* pc) {
  if (canvasPage(pc)) return pc->canvas.w;
  return (pc->orientation ? pc->paper.h : pc->paper.w) * 72.0 / 1000.0;
}
double pageH(const PpPrintContext_t* pc) {
  if (canvasPage(pc)) return pc->canvas.h;
  return (pc->orientation ? pc->paper.w : pc->paper.h) * 72.0 / 1000.0;
}

}  // namespace

PpPrintContext_t* PpCreatePC() { return new PpPrintContext_t; }

// Releasing a context with an open job abandons the job: the temporary file is deleted and no
// output appears. The surface is destroyed first because that still finishes the PDF and writes to
// the file.
void PpReleasePC(PpPrintContext_t* pc) {
  if (!pc) return;
  if (pc->cr) cairo_destroy(pc->cr);
  if (pc->pdf) cairo_surface_destroy(pc->pdf);
  if (!pc->tmp_path.empty()) std::remove(pc->tmp_path.c_str());
  delete pc;
}

// data is read as the type that member implies (C string, PhDim_t, int or PhRect_t) and copied, so
// the caller keeps ownership. Null restores the default for name, file and orientation, but is
// refused for paper size and margins.
int PpSetPC(PpPrintContext_t* pc, int member, const void* data, unsigned) {
  if (!pc) return -1;
  switch (member) {
    case Pp_PC_NAME:
      pc->printer = data ? static_cast<const char*>(data) : "default";
      if (pc->printer.empty()) pc->printer = "default";
      return 0;
    case Pp_PC_FILENAME:
      pc->file = data ? static_cast<const char*>(data) : "";
      return 0;
    case Pp_PC_PAPER_SIZE:
      if (!data) return -1;
      pc->paper = *static_cast<const PhDim_t*>(data);
      return 0;
    case Pp_PC_ORIENTATION:
      pc->orientation = data ? *static_cast<const int*>(data) : 0;
      return 0;
    case Pp_PC_MARGINS:
      if (!data) return -1;
      pc->margins = *static_cast<const PhRect_t*>(data);
      return 0;
  }
  return -1;
}

const char* PpGetPrinterName(PpPrintContext_t* pc) { return pc ? pc->printer.c_str() : ""; }

int PpSetCanvas(PpPrintContext_t* pc, const PhDim_t* dim, unsigned) {
  if (!pc || !dim) return -1;
  pc->canvas = *dim;
  return 0;
}

int PpStartJob(PpPrintContext_t* pc) {
  if (!pc || pc->pdf) return -1;
  namespace fs = std::filesystem;
  // A print file goes to the very path that was set; a printer name becomes a spool folder in
  // which each job gets its own file.
  if (!pc->file.empty()) {
    pc->out_path = platform::devicePath(pc->file);
  } else {
    std::string dir = platform::devicePath("/var/spool/print/" + pc->printer);
    std::error_code ec;
    fs::create_directories(dir, ec);
    char name[96];
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. The process id separates
    // programs that print to the same spool folder.
    snprintf(name, sizeof name, "/job-%04d%02d%02d-%02d%02d%02d-%d-%d.pdf", tmv.tm_year + 1900, tmv.tm_mon + 1,
             tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec, int(getpid()), ++g_job);
    pc->out_path = dir + name;
  }
  // Written under a temporary name and renamed at the end of the job, so a
  // failed job never leaves half a file.
  pc->tmp_path = pc->out_path + ".part";
  pc->pdf = cairo_pdf_surface_create(pc->tmp_path.c_str(), pageW(pc), pageH(pc));
  // cairo reports a failed create through the surface's status, not through a null pointer.
  // Setting pdf back to null leaves the context ready for another PpStartJob.
  if (cairo_surface_status(pc->pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pc->pdf);
    pc->pdf = nullptr;
    return -1;
  }
  pc->cr = cairo_create(pc->pdf);
  pc->page_used = false;
  pc->suspended = true;
  return 0;
}

int PpContinueJob(PpPrintContext_t* pc) {
  if (!pc || !pc->pdf) return -1;
  pc->suspended = false;
  return 0;
}

int PpSuspendJob(PpPrintContext_t* pc) {
  if (!pc || !pc->pdf) return -1;
  pc->suspended = true;
  return 0;
}

int PpPrintNewPage(PpPrintContext_t* pc) {
  if (!pc || !pc->cr) return -1;
  // Needed only between pages: PpEndJob emits the last page itself, so a call right before it
  // would add an empty one.
  cairo_show_page(pc->cr);
  pc->page_used = false;
  return 0;
}

int PpPrintWidget(PpPrintContext_t* pc, PtWidget_t* w, const PhPoint_t* trans, const PhRect_t*, unsigned) {
  if (!pc || !pc->cr || pc->suspended || !w) return -1;
  // Takes the library lock only if it is not held yet, and below releases only what was taken
  // here, so a caller's own lock stays in place.
  bool held = gui::lockHeld();
  if (!held) gui::libLock();
  // Measured first, so that the page's texts can be laid over it in place.
  PhRect_t box = w->parent ? gui::absRect(w) : PhRect_t{{0, 0}, {short(w->area.size.w - 1), short(w->area.size.h - 1)}};
  // The corners are inclusive, so x from 0 to 99 is 100 pixels wide. The minimum of 1 keeps the
  // divisions below away from zero.
  int iw = std::max(1, box.lr.x - box.ul.x + 1), ih = std::max(1, box.lr.y - box.ul.y + 1);
  double cw = pc->canvas.w ? pc->canvas.w : iw, ch = pc->canvas.h ? pc->canvas.h : ih;
  // Margins are in 1/1000 inch, so 500 becomes 36 points. On a canvas page the factor 0 drops
  // them, which leaves a scale of 1.
  double k = canvasPage(pc) ? 0.0 : 72.0 / 1000;
  double ml = pc->margins.ul.x * k, mt = pc->margins.ul.y * k;
  double mr = pc->margins.lr.x * k, mb = pc->margins.lr.y * k;
  double avail_w = pageW(pc) - ml - mr, avail_h = pageH(pc) - mt - mb;
  // The smaller ratio fits the canvas both ways without distortion. Default paper and margins
  // leave 523.3 by 769.9 points, so a canvas of 1000 by 1000 is scaled by 0.523.
  double scale = std::min(avail_w / cw, avail_h / ch);
  cairo_save(pc->cr);
  cairo_translate(pc->cr, ml, mt);
  cairo_scale(pc->cr, scale, scale);
  // Applied after the scaling, so trans counts in canvas units and not in points.
  if (trans) cairo_translate(pc->cr, trans->x, trans->y);
  // The pixels of the tree without its texts, then the texts as real text,
  // so that the printed page can be read and searched.
  cairo_save(pc->cr);
  cairo_rectangle(pc->cr, 0, 0, iw, ih);
  cairo_clip(pc->cr);
  // One rendering call yields both layers: the image is returned, while the texts drawn to cr are
  // caught in this group, to be painted over the image afterwards.
  cairo_push_group(pc->cr);
  cairo_surface_t* img = gui::renderWidgetImage(w, pc->cr);
  cairo_pattern_t* texts = cairo_pop_group(pc->cr);
  // From here on only the finished image and texts are used, not the widgets, so the lock need not
  // be held while painting.
  if (!held) gui::libUnlock();
  cairo_set_source_surface(pc->cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(pc->cr), CAIRO_FILTER_GOOD);
  cairo_paint(pc->cr);
  cairo_set_source(pc->cr, texts);
  cairo_paint(pc->cr);
  cairo_pattern_destroy(texts);
  cairo_restore(pc->cr);
  cairo_restore(pc->cr);
  cairo_surface_destroy(img);
  pc->page_used = true;
  return 0;
}

int PpEndJob(PpPrintContext_t* pc) {
  if (!pc || !pc->pdf) return -1;
  cairo_show_page(pc->cr);
  cairo_destroy(pc->cr);
  pc->cr = nullptr;
  // Finishing writes the rest of the PDF and can fail, so the status is read after it, and before
  // the surface is destroyed.
  cairo_surface_finish(pc->pdf);
  bool ok = cairo_surface_status(pc->pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pc->pdf);
  pc->pdf = nullptr;
  // Both names are in the same folder, so the rename replaces an earlier print file of that name
  // in one step.
  if (ok) ok = std::rename(pc->tmp_path.c_str(), pc->out_path.c_str()) == 0;
  if (!ok) std::remove(pc->tmp_path.c_str());
  // Cleared so that PpReleasePC does not try to delete the file again.
  pc->tmp_path.clear();
  return ok ? 0 : -1;
}

// The path is set when the job starts, but the file stands there only after PpEndJob returned 0.
// The pointer belongs to the context and holds until the next PpStartJob or PpReleasePC.
const char* PpLastOutput(PpPrintContext_t* pc) { return pc ? pc->out_path.c_str() : ""; }
