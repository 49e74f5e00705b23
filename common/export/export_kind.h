// The export kinds of the export dialog "dialog_export": the value kept in
// typeExportData and stored as "typeExport" in fileDialog.cfg, so the numbers
// never change. Each kind has one toggle (exportKindToggle) and one writer
// slot in ExportProgram.
#pragma once

enum ExportKind : int {
  EXPORT_NO_KIND = 0,   // tcdhome's dialog, which acts by its mode alone
  EXPORT_ENVELOPE = 1,  // "Doppler envelop": the envelope text file
  EXPORT_TRENDS = 2,    // "Trend indices"
  EXPORT_PREVIEW = 3,   // the preview page as ".jpg"
  EXPORT_VIDEO = 4,     // the video made before as ".mpg"
  EXPORT_BTB = 5,       // "Data BTB": the beat-to-beat text file
  EXPORT_SOUND = 6,     // the sound made before as ".wav"
  EXPORT_FCA = 7,       // the archive file "FCA"
  EXPORT_FCR = 8,       // the result file "FCR"
};
constexpr int kExportKindFirst = EXPORT_ENVELOPE;
constexpr int kExportKindLast = EXPORT_FCR;

// Whether `kind` names something to write (the dialogs show any other
// value as Preview).
constexpr bool isExportKind(int kind) { return kind >= kExportKindFirst && kind <= kExportKindLast; }
