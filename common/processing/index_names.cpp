/*
 * Holds the name, unit and format tables of the index display and picks the pair of name lists for
 * a language. indexNameLists maps a code to two static tables, and GetListIndex stores that pair
 * in the two global pointers, which the display then indexes by name number. Name and unit numbers
 * are positions in these arrays, so the order of entries has to agree between the languages and
 * between the unit table and its two format tables.
 */
#include "common/processing/index_names.h"

#include <cstring>

namespace {

// Names 8 to 11 put diastolic before systolic, unlike names 1 to 4, so the order cannot be
// inferred from one group to the other. A dropped comma would join two neighbouring literals,
// shift the names after it and leave a null pointer at the end, all without a compile error.
const char* const kLongEn[kNbIndexNames] = {
    "Heart rate", "Max systolic velocity", "Mean systolic velocity", "Max diastolic velocity",
    "Mean diastolic velocity", "Resistance index RI", "Pulsatility index PI",
    "Systole/diastole ratio", "Mean diastolic frequency", "Mean systolic frequency",
    "Max diastolic frequency", "Max systolic frequency", "Mean velocity", "Mean max velocity",
    "Stroke Volume", "Flow Rate", "Stenose Index", "Systolic Vascular Res.", "Flow Time",
    "Cardiac Output TO", "Corrected Flow Time", "Velocity Peak", "Mean Acceleration",
    "Ejection Distance", "Cardiac Index"};

// German, Spanish, Italian and Slovak: English but for names 16 and 17.
const char* const kLongOther[kNbIndexNames] = {
    "Heart rate", "Max systolic velocity", "Mean systolic velocity", "Max diastolic velocity",
    "Mean diastolic velocity", "Resistance index RI", "Pulsatility index PI",
    "Systole/diastole ratio", "Mean diastolic frequency", "Mean systolic frequency",
    "Max diastolic frequency", "Max systolic frequency", "Mean velocity", "Mean max velocity",
    "Stroke Volume", "Flow Rate", "STI", "TSVR", "Flow Time", "Cardiac Output TO",
    "Corrected Flow Time", "Velocity Peak", "Mean Acceleration", "Ejection Distance",
    "Cardiac Index"};

const char* const kLongFr[kNbIndexNames] = {
    "Fréquence cardiaque", "Vitesse systolique max", "Vitesse systolique moy",
    "Vitesse diastolique max", "Vitesse diastolique moy", "Indice de résistance IR",
    "Indice de pulsatilité IP", "Systole/Diastole", "Fréq. diastolique moy",
    "Fréq. systolique moy", "Fréq. diastolique max", "Fréq. systolique max", "Vitesse moyenne",
    "Vitesse max moyenne", "Volume d'éjection", "Débit", "Indice de Sténose",
    "Rés.Vasculaire Systémique", "Temps d'éjection", "Débit Cardiaque Estimé",
    "Temps d'éjection corrigé", "Pic de Vélocité", "Accélération moyenne",
    "Distance d'éjection", "Indice Cardiaque"};

const char* const kShortEn[kNbIndexNames] = {
    "H.R", "Vs", "Vs mean", "Vd", "Vd mean", "RI", "PI", "S/D", "DFmean", "SFmean", "DFmax",
    "SFmax", "Aver", "Vm", "SVol", "Flow", "STI", "TSVR", "FlowTime", "Flow COTO", "FLTc", "PVel",
    "MAcc", "DEje", "IC"};
const char* const kShortFr[kNbIndexNames] = {
    "F.C.", "Vs", "VSmoy", "Vd", "VDmoy", "IR", "IP", "S/D", "FDmoy", "FSmoy", "FDmx", "FSmx",
    "Vmoy", "Vm", "SVol", "Debt", "STI", "TSVR", "TEj", "DCe", "TEjC", "PicV", "AcMy", "DisE",
    "IndC"};
const char* const kShortDe[kNbIndexNames] = {
    "H.R", "SSmax", "SSmean", "DSmax", "DSmean", "RI", "PI", "S/D", "DFmean", "SFmean", "DFmax",
    "SFmax", "Aver", "Xavr", "SVol", "Flow", "STI", "TSVR", "FlowTime", "FlowCOTO", "FLTc",
    "PVel", "MAcc", "DEje", "IC"};
const char* const kShortEs[kNbIndexNames] = {
    "H.R", "Vs", "VSMD", "Vd", "VDMD", "IR", "IP", "S/D", "FDMD", "FSMD", "FDMX", "SFMX",
    "Promedio", "Vm", "Vol.S", "Flujo", "STI", "TSVR", "FlowTime", "FlujoCOTO", "FLTc", "PVel",
    "MAcc", "DEje", "IC"};
const char* const kShortIt[kNbIndexNames] = {
    "F.C.", "Vs", "VSmd", "Vd", "VDmd", "RI", "PI", "S/D", "FDmy", "FSmy", "FDmx", "FSmx",
    "Vmoy", "Vm", "SVol", "Flus", "STI", "TSVR", "TEj", "FlowCOTO", "TEjC", "PicV", "AcMy",
    "DisE", "IndC"};
// Same as the German list except for name 19, which is written with a blank here.
const char* const kShortSk[kNbIndexNames] = {
    "H.R", "SSmax", "SSmean", "DSmax", "DSmean", "RI", "PI", "S/D", "DFmean", "SFmean", "DFmax",
    "SFmax", "Aver", "Xavr", "SVol", "Flow", "STI", "TSVR", "FlowTime", "Flow COTO", "FLTc",
    "PVel", "MAcc", "DEje", "IC"};

}  // namespace

// A blank string marks an index without a unit, and displayIndice tests for it. Units 2 and 5 are
// both blank and differ only in their list_prec2 format: one decimal against two.
const char* const list_unit[kNbIndexUnits] = {"cm/s", "kHz", " ",   "l/min", "BPM",   " ",     "ml",
                                              "mm",   "ms",  "cm",  "cm/s²", "ml/m",  "l/m²",  "Kdsc"};
const char* const list_prec2[kNbIndexUnits] = {"%3.0f", "%1.1f", "%1.1f", "%1.1f", "%3.0f",
                                               "%1.2f", "%1.0f", "%1.0f", "%1.0f", "%1.2f",
                                               "%1.1f", "%1.2f", "%1.2f", "%1.2f"};
// Coarser than list_prec2 for some units: one decimal instead of two for units 5, 9, 11, 12 and
// 13, and a minimum width of 2 instead of 3 for unit 4.
const char* const list_prec[kNbIndexUnits] = {"%3.0f", "%1.1f", "%1.1f", "%1.1f", "%2.0f",
                                              "%1.1f", "%1.0f", "%1.0f", "%1.0f", "%1.1f",
                                              "%1.1f", "%1.1f", "%1.1f", "%1.1f"};

// English until GetListIndex is called, so a name can be looked up before a language is chosen.
const char* const* pStr_Indice = kLongEn;
const char* const* pStr_IndiceShort = kShortEn;

IndexNameLists indexNameLists(const char* code) {
  // Tested first because strcmp must not be given a null pointer.
  if (!code) return {kLongEn, kShortEn};
  if (std::strcmp(code, "fr") == 0) return {kLongFr, kShortFr};
  if (std::strcmp(code, "de") == 0) return {kLongOther, kShortDe};
  if (std::strcmp(code, "es") == 0) return {kLongOther, kShortEs};
  if (std::strcmp(code, "it") == 0) return {kLongOther, kShortIt};
  if (std::strcmp(code, "sk") == 0) return {kLongOther, kShortSk};
  return {kLongEn, kShortEn};
}

// Only the two pointers change and the texts are static, so a name fetched earlier stays readable
// but keeps its former language.
void GetListIndex(const char* code) {
  const IndexNameLists l = indexNameLists(code);
  pStr_Indice = l.longNames;
  pStr_IndiceShort = l.shortNames;
}
