/*
 * Holds the toggle tables and refills the "listVaisseau" widget from vesselNamesFor, one list item
 * per name.
 */
#include "common/vessels/vessel_dialog_widgets.h"

#include <string>

#include "common/vessels/vessel_editor.h"
#include "platform/gui/photon.h"

const TerritoryToggle kTerritoryToggles[8] = {
    {kTranscranial, "PtToggleTcra"},  {kCervical, "PtToggleVcerv"},    {kUpperArterial, "PtToggleAMsup"},
    {kUpperVenous, "PtToggleVMsup"},  {kLowerArterial, "PtToggleAMInf"}, {kLowerVenous, "PtToggleVMinf"},
    {kFetal, "PtToggleCfoet"},        {kGenital, "PtToggleVgen"},
};
// Index is side - 1: side 2 is "PtToggleGauche".
const char* const kSideToggles[3] = {"PtToggleDroite", "PtToggleGauche", "PtToggleSans"};

void fillVesselNameList(uint16_t territories, const char* noName) {
  PtWidget_t* list = ApWidget("listVaisseau");
  // Without the widget there is nothing to fill, so the call does nothing.
  if (!list) return;
  PtListDeleteAllItems(list);
  for (const std::string& n : vesselNamesFor(territories, noName)) {
    const char* item[] = {n.c_str()};
    PtListAddItems(list, item, 1, 0);
  }
}
