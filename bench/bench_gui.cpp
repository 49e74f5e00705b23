// Widget layer speed: pushing an 800 x 256 palette image to the screen,
// a full repaint of a 1024 x 768 window, one live column drawn in nested
// panes and over a pane beside relabelled index panes, and one pulse from
// another thread to the input procedure.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/gui/photon.h"
#include "platform/kernel/channel.h"

namespace {

std::vector<unsigned char> g_image(800 * 256);
PgColor_t g_palette[256];

void drawImage(PtWidget_t* w, PhTile_t*) {
  PhRect_t c;
  PtCalcCanvas(w, &c);
  PgSetPalette(g_palette, 0, 0, 256, 0, 0);
  PhDim_t size{800, 256};
  PgDrawImage(g_image.data(), Pg_IMAGE_PALETTE_BYTE, &c.ul, &size, 800, 0);
}

PtWidget_t* makeWindow() {
  static bool init = [] {
    setenv("TCD_HEADLESS", "1", 0);
    PtInit(nullptr);
    for (int i = 0; i < 256; ++i) g_palette[i] = PgRGB(i, 255 - i, i / 2);
    for (size_t i = 0; i < g_image.size(); ++i) g_image[i] = static_cast<unsigned char>(i * 7);
    return true;
  }();
  (void)init;
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PhArea_t a{{0, 0}, {1024, 768}};
  PtSetResource(win, Pt_ARG_AREA, &a, 0);
  return win;
}

void BM_PushPaletteImage800x256(benchmark::State& state) {
  PtWidget_t* win = makeWindow();
  PtWidget_t* raw = PtCreateWidget(PtRaw, win, 0, nullptr);
  PhArea_t a{{100, 50}, {800, 256}};
  PtSetResource(raw, Pt_ARG_AREA, &a, 0);
  PtSetResource(raw, Pt_ARG_RAW_DRAW_F, reinterpret_cast<void*>(drawImage), 0);
  PtRealizeWidget(win);
  PtFlush();
  for (auto _ : state) {
    PtDamageWidget(raw);
    PtFlush();  // draw function, window, screen frame buffer, display
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
  PtDestroyWidget(win);
  PtFlush();
}
BENCHMARK(BM_PushPaletteImage800x256);

void BM_FullRepaint1024x768(benchmark::State& state) {
  PtWidget_t* win = makeWindow();
  // A window like the monitoring window: panes of labels, buttons and bars.
  for (int p = 0; p < 4; ++p) {
    PtWidget_t* pane = PtCreateWidget(PtPane, win, 0, nullptr);
    PhArea_t pa{{short((p % 2) * 512), short((p / 2) * 384)}, {510, 382}};
    PtSetResource(pane, Pt_ARG_AREA, &pa, 0);
    PtSetResource(pane, Pt_ARG_FILL_COLOR, 0x202020, 0);
    for (int i = 0; i < 16; ++i) {
      PtWidget_t* l = PtCreateWidget(i % 4 == 3 ? PtButton : PtLabel, pane, 0, nullptr);
      PhArea_t la{{short(10 + (i % 4) * 120), short(10 + (i / 4) * 30)}, {110, 24}};
      PtSetResource(l, Pt_ARG_AREA, &la, 0);
      PtSetResource(l, Pt_ARG_TEXT_STRING, "Depth : 51 mm", 0);
      PtSetResource(l, Pt_ARG_COLOR, 0xFFFFFF, 0);
    }
    PtWidget_t* bar = PtCreateWidget(PtProgress, pane, 0, nullptr);
    PhArea_t ba{{10, 200}, {300, 16}};
    PtSetResource(bar, Pt_ARG_AREA, &ba, 0);
    PtSetResource(bar, Pt_ARG_GAUGE_VALUE, 40, 0);
  }
  PtRealizeWidget(win);
  PtFlush();
  for (auto _ : state) {
    PtDamageWidget(win);
    PtFlush();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
  PtDestroyWidget(win);
  PtFlush();
}
BENCHMARK(BM_FullRepaint1024x768);

int g_column = 0;
void drawColumn(PtWidget_t* w, PhTile_t*) {
  PhRect_t c;
  PtCalcCanvas(w, &c);
  PgSetFillColor(PgRGB(g_column % 256, 80, 160));
  const int x = c.ul.x + g_column % (c.lr.x - c.ul.x + 1);
  PgDrawIRect(x, c.ul.y, x, c.lr.y, Pg_DRAW_FILL);
}

// The background first, then one column: a spectrum's draw function.
void drawColumnOnBackground(PtWidget_t* w, PhTile_t* damage) {
  static PtWidget_t* started = nullptr;
  if (started != w) {
    started = w;
    PtSuperClassDraw(PtBasic, w, damage);
  }
  drawColumn(w, damage);
}

// One live column as the programs draw it: a raw sweep in a titled pane
// within a titled pane of a window holding a few hundred other widgets. The
// draw function paints one column over its backing; the render finds the raw
// widget, repaints what lies under the column and composes the screen there.
void BM_LiveColumnInPanes(benchmark::State& state) {
  PtWidget_t* win = makeWindow();
  for (int i = 0; i < 300; ++i) {
    PtWidget_t* l = PtCreateWidget(i % 3 == 2 ? PtButton : PtLabel, win, 0, nullptr);
    PhArea_t la{{short((i % 10) * 100), short(450 + (i / 10) * 10)}, {96, 9}};
    PtSetResource(l, Pt_ARG_AREA, &la, 0);
    PtSetResource(l, Pt_ARG_TEXT_STRING, "Vm 52", 0);
  }
  PtWidget_t* outer = PtCreateWidget(PtPane, win, 0, nullptr);
  PhArea_t oa{{2, 2}, {1020, 432}};
  PtSetResource(outer, Pt_ARG_AREA, &oa, 0);
  PtSetResource(outer, Pt_ARG_FILL_COLOR, 0x202020, 0);
  PtSetResource(outer, Pt_ARG_TITLE, "Gate 1", 0);
  PtWidget_t* inner = PtCreateWidget(PtPane, outer, 0, nullptr);
  PhArea_t ia{{4, 4}, {510, 216}};
  PtSetResource(inner, Pt_ARG_AREA, &ia, 0);
  PtSetResource(inner, Pt_ARG_FILL_COLOR, 0x000000, 0);
  PtSetResource(inner, Pt_ARG_TITLE, "Spectrum", 0);
  PtWidget_t* raw = PtCreateWidget(PtRaw, inner, 0, nullptr);
  PhArea_t ra{{60, 40}, {334, 128}};
  PtSetResource(raw, Pt_ARG_AREA, &ra, 0);
  PtSetResource(raw, Pt_ARG_RAW_DRAW_F, reinterpret_cast<void*>(drawColumn), 0);
  PtRealizeWidget(win);
  PtFlush();
  for (auto _ : state) {
    ++g_column;
    PtDamageWidget(raw);
    PtFlush();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("columns");
  PtDestroyWidget(win);
  PtFlush();
}
BENCHMARK(BM_LiveColumnInPanes);

// One live column of a spectrum drawn over a pane it covers, beside index
// panes relabelled every hundred columns with what they already show, as the
// examination window of one vessel draws it: the pane under the spectrum is
// neither filled nor titled again, the panes keep their pixels, and the
// spectrum's column is copied to the window and the screen.
void BM_LiveColumnOverAPaneWithIndexPanes(benchmark::State& state) {
  PtWidget_t* win = makeWindow();
  PtWidget_t* under = PtCreateWidget(PtPane, win, 0, nullptr);
  PhArea_t ua{{48, 46}, {858, 264}};
  PtSetResource(under, Pt_ARG_AREA, &ua, 0);
  PtSetResource(under, Pt_ARG_FILL_COLOR, 0xE5FFE7, 0);
  PtWidget_t* labels[12];
  PtWidget_t* panes[6];
  for (int k = 0; k < 6; ++k) {
    panes[k] = PtCreateWidget(PtPane, win, 0, nullptr);
    PhArea_t pa{{910, short(50 + 44 * k)}, {108, 42}};
    PtSetResource(panes[k], Pt_ARG_AREA, &pa, 0);
    PtSetResource(panes[k], Pt_ARG_FILL_COLOR, 0xD9D9D9, 0);
    for (int n = 0; n < 2; ++n) {
      PtWidget_t* l = labels[2 * k + n] = PtCreateWidget(PtLabel, panes[k], 0, nullptr);
      PhArea_t la{{short(4 + 50 * n), 20}, {48, 18}};
      PtSetResource(l, Pt_ARG_AREA, &la, 0);
    }
  }
  PtWidget_t* raw = PtCreateWidget(PtRaw, win, 0, nullptr);
  PhArea_t ra{{60, 50}, {800, 256}};
  PtSetResource(raw, Pt_ARG_AREA, &ra, 0);
  PtSetResource(raw, Pt_ARG_FILL_COLOR, Pg_BLACK, 0);
  PtSetResource(raw, Pt_ARG_RAW_DRAW_F, reinterpret_cast<void*>(drawColumnOnBackground), 0);
  PtRealizeWidget(win);
  PtFlush();
  int column = 0;
  for (auto _ : state) {
    ++g_column;
    if (++column % 100 == 0) {
      for (int k = 0; k < 12; ++k) {
        PtSetResource(labels[k], Pt_ARG_TEXT_STRING, "-----", 0);
        PtSetResource(labels[k], Pt_ARG_COLOR, Pg_BLACK, 0);
        PtSetResource(panes[k / 2], Pt_ARG_TITLE, "PI (cm/s)", 0);
      }
    }
    PtDamageWidget(raw);
    PtFlush();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("columns");
  PtDestroyWidget(win);
  PtFlush();
}
BENCHMARK(BM_LiveColumnOverAPaneWithIndexPanes);

std::atomic<int> g_seen{-1};
int inputProc(void*, int, void* msg, size_t) {
  g_seen.store(static_cast<_pulse*>(msg)->value.sival_int, std::memory_order_release);
  return 0;
}

// One pulse from the sending thread until the input procedure has run on
// the GUI thread (the loop runs in its own thread here).
void BM_PulseToInputProcedure(benchmark::State& state) {
  makeWindow();
  int chid = ChannelCreate(_NTO_CHF_UNBLOCK);
  PhChannelAttach(chid, -1, nullptr);
  PtAppAddInput(nullptr, 0, inputProc, nullptr);
  int coid = ConnectAttach(ND_LOCAL_NODE, 0, chid, _NTO_SIDE_CHANNEL, 0);
  PtLeave(0);  // the loop thread becomes the GUI thread
  std::thread loop([] { PtMainLoop(); });
  int v = 0;
  for (auto _ : state) {
    MsgSendPulse(coid, -1, 0, ++v);
    while (g_seen.load(std::memory_order_acquire) != v) {
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("pulses");
  PtQuitMainLoop();
  loop.join();
  PtEnter(0);
}
BENCHMARK(BM_PulseToInputProcedure)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
