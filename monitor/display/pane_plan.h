// What one gate's spectrum pane is made of, in creation order: each widget
// of the layout's picture database, the container it goes into, when it is
// made, and the per-gate array that receives it.
#pragma once
#include <string>
#include <vector>

enum class PaneParent {
  Acq,        // PtPaneAcq: the gate's pane itself
  Pane,       // the gate's pane
  Group,      // the group created last
  Indices,    // the gate's index area
  IndexName,  // the index slot created last
  PaneTO,     // the patient-data pane
};

enum class PaneWhen {
  Always,
  Pulsed,            // pulsed-wave gates (depthGated non-zero)
  PulsedNotLayout1,  // the depth and gap button
  TOProbe,           // probe types 11 and 15
};

// How a failed creation is reported on the console.
enum class PaneReport {
  Gate,        // "erreur ApCreateDBWidget <array>[<gate>]"
  NoGate,      // "erreur ApCreateDBWidget <report>"
  CreateGate,  // "erreur ApCreateWidget <array>[<gate>]"
  Silent,
};

struct PaneItem {
  std::string widget;  // name in the database, with the layout's suffix
  std::string array;   // per-gate array that holds it
  PaneParent parent;
  PaneWhen when;
  bool container;      // a group or pane that receives the following items
  PaneReport report;
  std::string reportName;  // for PaneReport::NoGate
  std::string logoImage;   // label image taken from logo_dbase, if any
};

// The items of one gate's pane for layout 1, 2 or 3 (any other value: 3).
std::vector<PaneItem> spectrePanePlan(int mode_widget);
