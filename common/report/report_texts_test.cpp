// Header texts of the page and letter, and the print dialog's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/report/header_texts.h"
#include "common/report/print_texts.h"

namespace {

// The record starts zeroed, so a field left unset reads as an empty string. strcpy checks no
// length: each name must leave room for its terminating zero.
FichePatient patient(const char* name, const char* first, int sex) {
  FichePatient p{};
  std::strcpy(p.Name, name);
  std::strcpy(p.FirstName, first);
  p.sexe = uint8_t(sex);
  return p;
}

// Ages 2 to 149 are printed, while 1 and 150 on either side give XXX. Sex 0 reads M; 1 and 2 both
// read F. With no first name the line stops after the name and one space, so age 64 does not
// appear.
TEST(HeaderTexts, PatientLineByAgeNamesAndSex) {
  struct Case {
    FichePatient p;
    int age;
    const char* shown;
  } cases[] = {
      {patient("MARTIN", "Anne", 1), 1, "MARTIN Anne, F, XXX years-old"},
      {patient("MARTIN", "Anne", 1), 2, "MARTIN Anne, F, 2 years-old"},
      {patient("MARTIN", "Anne", 1), 149, "MARTIN Anne, F, 149 years-old"},
      {patient("MARTIN", "Anne", 1), 150, "MARTIN Anne, F, XXX years-old"},
      {patient("DUBOIS", "Marc", 0), 64, "DUBOIS Marc, M, 64 years-old"},
      {patient("DUBOIS", "Marc", 2), 64, "DUBOIS Marc, F, 64 years-old"},
      {patient("DUBOIS", "", 0), 64, "DUBOIS "},
  };
  for (const Case& c : cases) EXPECT_EQ(patientText(c.p, c.age, "years-old"), c.shown) << c.age;
  // A name filling its whole field has no terminating zero: it is read bounded.
  FichePatient full = patient("", "Anne", 0);
  // This leaves no zero inside Name, and the 30 letters expected below are the width at which
  // reading must stop.
  std::memset(full.Name, 'A', sizeof full.Name);
  EXPECT_EQ(patientText(full, 40, "ans"), std::string(30, 'A') + " Anne, M, 40 ans");
}

TEST(HeaderTexts, ExaminerAndAddress) {
  FicheUser u{};
  std::strcpy(u.Name, "Durand");
  std::strcpy(u.FirstName, "Paul");
  std::strcpy(u.AddressL1, "1 rue Haute");
  std::strcpy(u.AddressL5, "Lyon");
  EXPECT_EQ(examinerText(u), "Durand Paul");
  EXPECT_EQ(userAddressText(u), "1 rue Haute\n\n\n\nLyon");
}

// lookup is passed as a plain function pointer and cannot capture, so its table is global. A label
// not in it yields an empty string, which getInfoParameters must treat as no text.
std::map<std::string, std::string> g_texts;
std::string lookup(const char* label) {
  auto it = g_texts.find(label);
  return it == g_texts.end() ? "" : it->second;
}

TEST(PrintTexts, EveryCustomTextComesFromItsLabel) {
  g_texts.clear();
  g_texts["PtLabelPrint_WinTitle"] = "Print parameters";
  // The refused call and the later full one share this object, so entries kept from the first
  // would show in the size check.
  PrintDialogTexts texts;
  // Missing labels: no dialog texts.
  EXPECT_EQ(getInfoParameters(texts, lookup), -1);
  for (const char* l : {"PtLabelPrint_Btn1", "PtLabelPrint_Btn2", "PtLabelPrint_Btn3", "PtLabelPrint_Name",
                        "PtLabelPrint_SendToPrinter", "PtLabelPrint_SendToFile", "PtLabelPrint_PrintPages",
                        "PtLabelPrint_PrintOrder", "PtLabelPrint_Preferences", "PtLabelPrint_File",
                        "PtLabelPrint_All", "PtLabelPrint_Selection", "PtLabelPrint_Range", "PtLabelPrint_From",
                        "PtLabelPrint_To", "PtLabelPrint_Copies", "PtLabelPrint_Reversed",
                        "PtLabelPrint_DoubleSided", "PtLabelPrint_Collated", "PtLabelPrint_NotCollated"})
    g_texts[l] = std::string("sel:") + l;
  // The prefixes sel and prop tell the two label families apart: PtLabelPropPrintPaperSize holds
  // "prop:PaperSize".
  for (const char* l : {"Cancel", "Apply", "Done", "Properties", "Paper", "Graphics", "Margins", "Printers",
                        "Defaults", "PaperSize", "PaperSource", "PaperType", "Orientation", "Portrait",
                        "Landscape", "ColorMode", "Dithering", "Resolution", "Intensity", "Darkest", "Lightest",
                        "Top", "Bottom", "Left", "Right", "Units", "Inches", "Millimeters",
                        "SavePersonalDefaults", "LoadPersonalDefaults", "LoadFactorySettings", "DefaultPrinter",
                        "CurrentPrinter", "Fontmap", "ReversedOrder", "DoubleSided", "Collated"})
    g_texts[std::string("PtLabelPropPrint") + l] = std::string("prop:") + l;
  ASSERT_EQ(getInfoParameters(texts, lookup), 0);
  EXPECT_EQ(texts.title, "Print parameters");
  // Every identifier of the dialog, once.
  ASSERT_EQ(texts.args.size(), size_t(Pt_PRINTSEL_TXT_COUNT - 1));
  std::map<int, std::string> byId;
  // emplace gives false for an identifier already in the map, so a duplicate fails here.
  for (const PtPrintSelText_t& a : texts.args) EXPECT_TRUE(byId.emplace(a.id, a.text).second) << a.id;
  EXPECT_EQ(byId[Pt_PRINTSEL_TXT_BTN1], "sel:PtLabelPrint_Btn1");
  EXPECT_EQ(byId[Pt_PRINTPROP_TXT_PAPER_SIZE], "prop:PaperSize");
  // This property identifier takes its text from a PtLabelPrint_ label, not a PtLabelPropPrint
  // one.
  EXPECT_EQ(byId[Pt_PRINTPROP_TXT_PRINT_ORDER], "sel:PtLabelPrint_PrintOrder");
}

}  // namespace
