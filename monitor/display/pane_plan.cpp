/*
 * Builds a flat list of widgets in which position carries meaning: an item whose parent is a group
 * or an index slot belongs to the latest one listed before it, so moving a line can change its
 * container. Builder appends the items, giving each the layout's suffix and an array name without
 * it. Differences between layouts are settled while the list grows. A last pass over the finished
 * list then sets the exceptional console reports and the sound button's logo, finding items by
 * array name.
 */
#include "monitor/display/pane_plan.h"

#include <cctype>

#include "monitor/state/pane_layout.h"

namespace {

struct Builder {
  std::string suffix;
  std::vector<PaneItem> items;

  // Array name: the widget's name with a lower-case "pt".
  static std::string arrayOf(const std::string& widget) {
    std::string a = widget;
    // Only the first letter changes: PtLabelGate gives ptLabelGate. The name must not be empty.
    a[0] = char(std::tolower(a[0]));
    return a;
  }

  // The reference returned points into the vector and holds only until the next add, which may
  // move the items. Callers finish their changes to an item before adding another.
  PaneItem& add(const std::string& widget, PaneParent parent, PaneWhen when = PaneWhen::Always,
                bool container = false) {
    items.push_back({widget + suffix, arrayOf(widget), parent, when, container, PaneReport::Gate, "", ""});
    return items.back();
  }
  // A group in the pane with its members.
  void group(const std::string& name, std::initializer_list<const char*> members,
             PaneWhen when = PaneWhen::Always) {
    add(name, PaneParent::Pane, when, true);
    // Members take the group's own condition, so a member is not planned for a case in which its
    // group is absent.
    for (const char* m : members) add(m, PaneParent::Group, when);
  }
};

}  // namespace

std::vector<PaneItem> spectrePanePlan(int mode_widget) {
  const PaneLayout& layout = paneLayout(mode_widget);
  // Tests the layout that was found, not the argument, so a value outside 1 to 3 follows the same
  // layout as the suffix.
  const bool large = layout.modeWidget == 1;
  Builder b{layout.suffix, {}};

  PaneItem& pane = b.add("PtPaneSpectre", PaneParent::Acq, PaneWhen::Always, true);
  pane.array = "paneSpectre";
  b.add("PtRawSpectre", PaneParent::Pane);
  b.add("PtLabelSonde", PaneParent::Pane);
  b.add("PtLabelUnitResolDopp", PaneParent::Pane);
  b.add("PtLabelSignPlus", PaneParent::Pane);
  b.add("PtLabelSignMoins", PaneParent::Pane);
  b.add("PtSliderSpeedValue", PaneParent::Pane);
  b.add("PtProgressFilter", PaneParent::Pane);
  const std::string filterLogo = std::string("PtButtonFilterLogo") + layout.suffix;
  if (large) {
    b.add("PtLabelFilterUpDown", PaneParent::Pane).logoImage = filterLogo;
    b.add("PtLabelFilter", PaneParent::Pane);
    // The item before the last is PtLabelFilterUpDown. It is reached by index because the second
    // add may have moved it.
    b.items[b.items.size() - 2].report = PaneReport::CreateGate;
    b.items.back().report = PaneReport::CreateGate;
  } else {
    b.add("PtLabelFilter", PaneParent::Pane);
    b.add("PtLabelFilterUpDown", PaneParent::Pane).logoImage = filterLogo;
  }
  b.group("PtGroupDepth", {"PtLabelDepth", "PtLabelDepthValue"}, PaneWhen::Pulsed);
  if (!large) b.add("PtButtonDepthGap", PaneParent::Pane, PaneWhen::PulsedNotLayout1);
  b.group("PtGroupGate", {"PtLabelGate", "PtLabelGateValue"}, PaneWhen::Pulsed);
  b.group("PtGroupPower", {"PtLabelPower", "PtLabelPowerValue"}, PaneWhen::Pulsed);
  b.group("PtGroupTIC", {"PtLabelTIC", "PtLabelTICValue"}, PaneWhen::Pulsed);
  b.group("PtGroupGain", {"PtLabelGain", "PtProgressGainValue"});
  b.group("PtGroupAngle", {"PtLabelAngle", "PtLabelAngleValue"});
  b.group("PtGroupVesselName", {"PtLabelVesselName", "PtButtonNameVessel", "PtLabelSide"});
  b.group("PtGroupSound", {"PtButtonSetSound", "PtLineSoundOff1", "PtLineSoundOff2"});
  b.group("PtGroupGridResol", {"PtLineVertical", "PtGridResol"});
  // These nine labels go into PtGroupGridResol, the latest group, so they must stay ahead of the
  // next group call.
  for (int i = 0; i <= 8; ++i) b.add("PtLabelRes" + std::to_string(i), PaneParent::Group);
  b.add("PtTextSpeedValue", PaneParent::Pane);
  b.add("PtLineSpeedValue", PaneParent::Pane);
  b.group("PtGroupGridSpeed", {"PtLineHorizontal", "PtGridSpeed"});
  for (int i = 0; i < layout.speedLabels; ++i) b.add("PtLabelSpeed" + std::to_string(i), PaneParent::Group);

  PaneItem& indices = b.add("PtPaneIndices", PaneParent::Pane, PaneWhen::Always, true);
  indices.array = "paneIndices";
  // Each slot comes just before its two labels, as IndexName means the latest slot:
  // PtLabelIndexValue2 goes into PtPaneIndexName2.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    b.add("PtPaneIndexName" + n, PaneParent::Indices, PaneWhen::Always, true);
    b.add("PtLabelIndexValue" + n, PaneParent::IndexName);
    b.add("PtLabelIndexValueN" + n, PaneParent::IndexName).report = PaneReport::Silent;
  }
  PaneItem& to = b.add("PtPaneTO", PaneParent::Pane, PaneWhen::TOProbe, true);
  to.array = "paneTO";
  for (const char* w : {"PtLabelAge", "PtLabelWeight", "PtLabelHeight", "PtLabelWeightUnit", "PtLabelHeightUnit",
                        "PtTextAge", "PtTextWeight", "PtTextHeight", "PtLabelPressure", "PtLabelPressureUnit",
                        "PtTextPressure", "PtLabelPressureTime"})
    b.add(w, PaneParent::PaneTO, PaneWhen::TOProbe);

  // Reports that name the widget without its gate, and the silent ones.
  for (PaneItem& it : b.items) {
    auto noGate = [&](const char* name) {
      it.report = PaneReport::NoGate;
      it.reportName = name;
    };
    if (it.array == "ptLabelPower") noGate("PtLabelPower");
    if (it.array == "ptLabelTIC") noGate("ptLabelTIC");
    if (it.array == "ptLabelAngle") noGate("ptLabelAngle");
    if (it.array == "paneIndices") noGate("paneIndices");
    if (it.array == "paneTO") noGate("paneTO");
    if (it.array == "ptLineSoundOff1" || it.array == "ptLineSoundOff2") it.report = PaneReport::Silent;
    if (it.array == "ptButtonSetSound") it.logoImage = "PtButtonAudioLogo";
  }
  return b.items;
}
