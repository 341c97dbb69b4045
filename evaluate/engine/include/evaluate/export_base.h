// The interface of the export plug-ins: libraries found beside the evaluation library and chosen by the export
// target (QvTabExport): "QvEvaluateExpExcel.dll", "QvEvaluateExpWord.dll", "QvEvaluateExpTxt.dll",
// "QvEvaluateExpDwg.dll" and "QvEvaluateExpOOo.dll".
//
// A plug-in exports two plain C functions, looked up by name:
//   NewExportBase(QvExportBase** out, CQvDatItemsEvaluate* evaluation)
//     creates the plug-in's export object for the merged, finished evaluation and stores it in *out (it may store
//     null: nothing is exported). The evaluation stays the caller's and lives until DelExportBase has run.
//   DelExportBase(QvExportBase** object)
//     deletes the object the plug-in made and sets *object to null.
// The object is created, owned and deleted by the plug-in; the library only fills its option block and its two
// text buffers, calls DoExport once and reads the two report values afterwards.
//
// The whole interface is inline: a plug-in needs no symbol of the evaluation library to implement it, and reads
// the evaluation's tables through their public members.
#pragma once

#include <cstddef>

#include "win/types.h"

class CQvDatItemsEvaluate;

class QvExportBase {
 public:
  static constexpr int kOptionCount = 6;

  QvExportBase() = default;
  QvExportBase(const QvExportBase&) = delete;
  QvExportBase& operator=(const QvExportBase&) = delete;
  virtual ~QvExportBase() = default;

  // Exports the evaluation given to NewExportBase. `parent` owns whatever the plug-in shows (it may be null);
  // `mode` is the mode of the export target (0, 1 or 4) or 2 for the preview. The answer becomes the export's.
  virtual int DoExport(HWND parent, int mode) = 0;

  // The evaluation's m_exportOptions, copied in by the library before DoExport.
  int m_options[kOptionCount] = {0, 0, 0, 0, 0, 0};
  // Report values of a drawing export, read by the library after DoExport (TestDwgOut): above 0, each is shown.
  double m_reportFirst = 0.0;
  double m_reportSecond = 0.0;
  // Two text buffers of the plug-in, or null. The library copies its two texts for the plug-ins into them,
  // truncated to capacity - 1 bytes and always zero-terminated; a null buffer or a capacity of 0 is left alone.
  char* m_textFirst = nullptr;
  std::size_t m_textFirstCapacity = 0;
  char* m_textSecond = nullptr;
  std::size_t m_textSecondCapacity = 0;
};

extern "C" {
using NewExportBaseFn = void (*)(QvExportBase** out, CQvDatItemsEvaluate* evaluation);
using DelExportBaseFn = void (*)(QvExportBase** object);
}

// The export names a plug-in must have.
inline constexpr const char* kNewExportBaseName = "NewExportBase";
inline constexpr const char* kDelExportBaseName = "DelExportBase";
