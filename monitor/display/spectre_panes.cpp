#include "monitor/display/spectre_panes.h"

#include <cstdio>
#include <vector>

#include "common/processing/param_spectre.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/pane_plan.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/display/spectre_draw.h"
#include "platform/gui/ap_runtime.h"

namespace {

// Kept open once opened: the label images set on the panes belong to it.
ApDBase_t* logoDBase() {
  static ApDBase_t* db = ApOpenDBase("logo_dbase");
  return db;
}

void destroyChildren(PtWidget_t* parent) {
  std::vector<PtWidget_t*> children;
  for (PtWidget_t* c = PtWidgetChildFront(parent); c != nullptr; c = PtWidgetBrotherBehind(c))
    children.push_back(c);
  for (PtWidget_t* c : children) PtDestroyWidget(c);
}

bool isGroup(const PaneItem& it) { return it.container && it.parent == PaneParent::Pane && it.widget.rfind("PtGroup", 0) == 0; }

bool made(const PaneItem& it, const DoppGate& d, int mode_widget) {
  switch (it.when) {
    case PaneWhen::Always: return true;
    case PaneWhen::Pulsed: return d.depthGated != 0;
    case PaneWhen::PulsedNotLayout1: return d.depthGated != 0 && mode_widget != 1;
    case PaneWhen::TOProbe: return isTOProbe(d.probeType);
  }
  return false;
}

void report(const PaneItem& it, int gate) {
  switch (it.report) {
    case PaneReport::Gate: std::printf("erreur ApCreateDBWidget %s[%d]\n", it.array.c_str(), gate); break;
    case PaneReport::NoGate: std::printf("erreur ApCreateDBWidget %s\n", it.reportName.c_str()); break;
    case PaneReport::CreateGate: std::printf("erreur ApCreateWidget %s[%d]\n", it.array.c_str(), gate); break;
    case PaneReport::Silent: break;
  }
}

// The containers of one gate's pane as they are made.
struct GateContainers {
  PtWidget_t* pane = nullptr;
  PtWidget_t* group = nullptr;
  PtWidget_t* indices = nullptr;
  PtWidget_t* indexName = nullptr;
  PtWidget_t* paneTO = nullptr;

  PtWidget_t* parentOf(const PaneItem& it, PtWidget_t* acq) const {
    switch (it.parent) {
      case PaneParent::Acq: return acq;
      case PaneParent::Pane: return pane;
      case PaneParent::Group: return group;
      case PaneParent::Indices: return indices;
      case PaneParent::IndexName: return indexName;
      case PaneParent::PaneTO: return paneTO;
    }
    return nullptr;
  }
  void keep(const PaneItem& it, PtWidget_t* w) {
    if (!it.container) return;
    if (it.parent == PaneParent::Acq) pane = w;
    else if (it.array == "paneIndices") indices = w;
    else if (it.array == "paneTO") paneTO = w;
    else if (it.parent == PaneParent::Indices) indexName = w;
    else group = w;
  }
};

void buildGate(const std::vector<PaneItem>& plan, ApDBase_t* db, int mode_widget, int config, int gate,
               PtWidget_t* acq) {
  const DoppGate& d = *pCurrentDopp[gate];
  const PaneLayout& layout = paneLayout(mode_widget);
  // No automatic resizing: the widgets keep the database's sizes.
  PtArg_t noResize;
  PtSetArg(&noResize, Pt_ARG_RESIZE_FLAGS, 0, 0x1000);

  GateContainers box;
  PtWidget_t* pendingGroup = nullptr;  // realized once its members are made
  for (const PaneItem& it : plan) {
    if (pendingGroup != nullptr && it.parent != PaneParent::Group) {
      PtRealizeWidget(pendingGroup);
      pendingGroup = nullptr;
    }
    if (!made(it, d, mode_widget)) continue;
    PtWidget_t** entries = spectrePaneArray(it.array);
    PtWidget_t* parent = box.parentOf(it, acq);
    PtWidget_t* w = nullptr;
    if (parent != nullptr) {
      PhPoint_t pos{};
      const PhPoint_t* at = nullptr;
      if (it.parent == PaneParent::Acq) {
        const int slot = config >= 0 && config < 12 ? tab_config_aff[config][gate] : gate;
        const PanePos p = paneSlotPosition(layout, slot);
        pos = {short(p.x), short(p.y)};
        at = &pos;
      } else if (it.array == "ptGroupTIC" && d.freqCode != 1 && d.freqCode != 2) {
        pos = {short(kPanePark.x), short(kPanePark.y)};  // out of sight
        at = &pos;
      }
      const bool group = isGroup(it);
      w = ApCreateDBWidget(db, it.widget.c_str(), parent, at, group ? 0 : 1, group ? nullptr : &noResize);
    }
    if (entries != nullptr) keepPaneWidget(entries[gate], w);
    box.keep(it, w);
    if (w == nullptr) {
      report(it, gate);
      if (it.parent == PaneParent::Acq) {
        // Without its pane the gate's widgets would land elsewhere in the window.
        std::printf("gate %d: no spectrum pane, its widgets are not made\n", gate);
        return;
      }
      continue;
    }
    if (!it.logoImage.empty())
      if (PhImage_t* img = ApGetImageRes(logoDBase(), it.logoImage.c_str()))
        PtSetResource(w, Pt_ARG_LABEL_IMAGE, img, 0);
    if (it.array == "ptRawSpectre") PtSetResource(w, Pt_ARG_RAW_DRAW_F, &rawDrawSpectre, 0);
    if (isGroup(it))
      pendingGroup = w;
    else
      PtRealizeWidget(w);
  }
  if (pendingGroup != nullptr) PtRealizeWidget(pendingGroup);
}

}  // namespace

int buildSpectrePanes(int mode_widget, const char* dbase, int config, PtWidget_t* parent) {
  ApDBase_t* db = ApOpenDBase(dbase);
  if (db == nullptr) {
    std::printf("erreur ApOpenDBase %s\n", dbase);
    return -1;
  }
  logoDBase();
  destroyChildren(parent);
  // The arrays pointed into the panes just destroyed.
  clearSpectrePaneArrays();
  const std::vector<PaneItem> plan = spectrePanePlan(mode_widget);
  for (int g = 0; g < 4; ++g) {
    std::printf("i=%d\n", g);
    // New spectrum widgets start without their background.
    damage_spectre_ok[g] = 0;
    if (pCurrentDopp[g] == nullptr || pCurrentDopp[g]->probeType == 0) continue;
    buildGate(plan, db, mode_widget, config, g, parent);
  }
  return ApCloseDBase(db);
}

int setWidgetPres(int config, PtWidget_t* parent) { return buildSpectrePanes(3, "Spectre", config, parent); }
int setWidgetPres2(int config, PtWidget_t* parent) { return buildSpectrePanes(2, "Spectre2", config, parent); }
int setWidgetPres1(int config, PtWidget_t* parent) { return buildSpectrePanes(1, "Spectre1", config, parent); }

void setWidgetPresentation(int config, int layout) {
  PtWidget_t* acq = ApWidget("PtPaneAcq");
  if (acq == nullptr) {
    std::printf("setWidgetPresentation: no PtPaneAcq\n");
    return;
  }
  if (layout == 1)
    setWidgetPres1(config, acq);
  else if (layout == 2)
    setWidgetPres2(config, acq);
  else
    setWidgetPres(config, acq);
}
