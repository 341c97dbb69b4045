// CQvDatItemsEvaluate: one evaluation of the items of a drawing: the tables an outside table module built from
// them, every setting that decides how the tables are merged, formatted and exported, the paths of its templates
// and settings, the further evaluations merged with it (its manager) and its recent last-settings files.
//
// The table module constructs it, fills its tables, sets the library-wide statics and callbacks, calls LoadInital,
// runs the dialogs and deletes it. The export, the preview and the manager work on copies of it.
//
// Ownership: the evaluation owns its tables (an accepted AddTable or InsertAtTable hands the table over; a refused
// one leaves it with the caller), its manager with the manager's evaluations, and its option sets. Tables returned
// by GetTable stay the evaluation's.
//
// Threads: an evaluation is used by one thread at a time. The statics are process-wide: the table module writes
// them before it opens the dialogs and must not change them while a dialog of the library is open (the preview
// worker reads them meanwhile).
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/export.h"
#include "evaluate/last_temp.h"
#include "evaluate/options.h"
#include "evaluate/separate_set.h"
#include "evaluate/tab_manager.h"
#include "evaluate/table.h"
#include "evaluate/table_type.h"
#include "mfc/arrays.h"
#include "win/types.h"

class CPreviewDlg;
class CDlgWait;
class QvExportBase;

class QV_EXPORT CQvDatItemsEvaluate {
 public:
  using QvItemsEvaluateType = QvDatTableType::QvItemsEvaluateType;
  using QvTabExport = QvDatTableType::QvTabExport;
  using QvTabHelp = QvDatTableType::QvTabHelp;
  using QvCharCaseType = QvDatTableType::QvCharCaseType;

  static constexpr int kProjectRows = 5;

  // The type and six texts: profession code, registry path (below HKEY_CURRENT_USER, ending with a backslash),
  // list registry path, template root, settings folder, filter folder. A null text counts as empty. An empty
  // registry path and an empty template root are each reported with a warning box; the object is usable anyway.
  CQvDatItemsEvaluate(QvItemsEvaluateType type, const char* professionCode, const char* registryPath,
                      const char* listRegistryPath, const char* filePath, const char* settingsPath,
                      const char* filterPath);
  // Deep copies: the tables are copied, the manager takes the mode and name but not the list (its owner is the
  // copy). A copy has an empty list registry path, no option sets and an empty recent list; an assigned object
  // keeps its own three.
  CQvDatItemsEvaluate(const CQvDatItemsEvaluate& other);
  CQvDatItemsEvaluate& operator=(const CQvDatItemsEvaluate& other);
  virtual ~CQvDatItemsEvaluate();
  // Resets the dialog and export settings (the list under SetDefault in items_evaluate.cpp); the type, the
  // profession code, paths, titles, fonts, drawing options, project rows, m_mergeItems, the option block, the
  // table style, the CAD version, the sequence index and the tables stay.
  void SetDefault();

  // Tables; indices are 0-based and checked.
  int GetTableCount() const { return static_cast<int>(m_tables.size()); }
  CQvDatTable* GetTable(int index) const;          // null outside the list
  CQvDatTable* GetTable(const char* name) const;   // first exact match; null for a null or empty name
  void AddTable(std::unique_ptr<CQvDatTable> table);  // null is ignored
  // Inserts before an index inside the list (an index equal to the count is refused: false, and `table` stays the
  // caller's).
  bool InsertAtTable(int index, std::unique_ptr<CQvDatTable>&& table);
  void SwitchTable(int a, int b);
  void RemoveAtTable(int index);
  void RemoveAllTable() { m_tables.clear(); }

  // The sum over the tables of their items (types 0, 3, 10, 12, 13) or sub-items (the other valid types).
  int GetAllItemCount() const;
  // A negative index keeps m_indexSequenceTab; the value goes to every table and its items.
  void SetIndexSequenceTab(int index);
  // Types 3 and 10: each table enables the columns its items fill that no template named.
  void SetEnableColumnWithoutTemplate();

  // Adds the other evaluation's tables, by name (a table of the same name is incremented, another one copied).
  // False for null or another profession code; the types are not compared.
  bool Increment(const CQvDatItemsEvaluate* other);
  // Takes every setting the copy constructor copies, but not the tables, the manager's mode and name, nor the file
  // time; the sequence index becomes 0. Null does nothing.
  void CopyObjForTabManager(const CQvDatItemsEvaluate* other);
  // Each table of the other evaluation gives its missing columns to the table of the same name here, or is added
  // as a new table with its columns; a table that had no column loads its initial template. False for null or
  // another type; true when a column or a table was added.
  bool AddColumnsFrom(const CQvDatItemsEvaluate* other);
  // The template folder name of the type (from the resource library); empty for 0, 12 and invalid types.
  std::string GetDirectoryTemplate() const;
  // The creation time of the file the evaluation was loaded from, in local time, as "d.m. yyyy  h:m" (no leading
  // zeros); empty when there is none.
  std::string GetFileTimeStr() const;

  // The export (export_driver.cpp). ItemsEvaluateExport builds the merged evaluation, runs the pipeline on it and
  // hands it to the export plug-in of `kind` (export_base.h) loaded from the library's own folder: the plug-in's
  // answer; 1 for kind 3 (saved only); -1 for a kind outside 0 .. 7 (nothing shown), a cancelled save, a kind-3 file
  // that could not be written (told; with "save as an evaluation file too" the plug-in runs after the tell), a plug-in
  // that cannot be loaded, a plug-in without its two exports, no merged evaluation or no export object (each
  // after a warning box without owner): nothing was exported then. The second form loads the plug-in from
  // `pluginFolder` (ending with a separator) instead of the library's folder.
  int ItemsEvaluateExport(HWND parent, QvTabExport kind);
  int ItemsEvaluateExport(HWND parent, QvTabExport kind, const std::string& pluginFolder);
  // After a drawing export (kinds 4 and 6): shows each report value above 0 of the object; true when none was.
  bool TestDwgOut(HWND parent, const QvExportBase* object, QvTabExport kind) const;
  // The preview run, on the preview worker: the pipeline on the given merged copy and the drawing plug-in in mode 2,
  // with the library's resources current for the calling thread. -1 for a null evaluation or a plug-in that cannot
  // be loaded (after a warning box), else the plug-in's answer as for an export; the preview window, when there is
  // one, is then told that the run ended, the failure included. The evaluation stays the caller's.
  static int reloadPreviewDlg(CQvDatItemsEvaluate* evaluate, HWND window);

  // The preview's drawing interface for the drawing plug-in in preview mode, and the preview window's switches for
  // the main dialogs, handed to the module's dialogs (evaluation_dialogs.h). Each does nothing (false, -1) while
  // m_pDlgPreview is null or no dialogs are installed.
  // A rebuild takes the status (false), removes all, adds its lines and texts, and gives the status back (true);
  // the adding members neither wait for nor change the status.
  static void removeAllEntPreviewDialog();
  // A line from the first point to the second.
  static void addLineToPreviewDialog(double x1, double y1, double x2, double y2, int penStyle, float penWidth,
                                     int colour);
  // A text of weight 400 anchored at (x, y); a null text counts as empty.
  static void addTextToPreviewDialog(double x, double y, const char* text, double textHeight, double widthFactor,
                                     int penStyle, float penWidth, int colour,
                                     QvDatTableType::QvTabAlignment alignment);
  // false takes the preview's status flag (waiting while another thread holds it), true gives it back.
  static void setStatusPreviewDialog(bool free);
  // Whether the status flag is free.
  static bool statusPreviewDialog();
  // true makes the preview window (template 14017) with `parent` as its parent; false stops the preview worker
  // under the wait cursor and destroys the window.
  static void showPreviewDialog(HWND parent, bool show);
  // Queues a rebuild of a merged copy of the evaluation, made here under the wait cursor: 1; -1 without an
  // evaluation or when no merged copy could be made.
  static int reloadPreviewDialog(CQvDatItemsEvaluate* evaluate);
  // Saving to and adding from an "itab" file chosen in a file dialog owned by `parent`. Saving asks the name and
  // note next (InputItemsEvaluateDataDlg) and gives false when either dialog is cancelled (true, saving nothing,
  // for an empty path). Adding is AddItemsEvaluateFromPath with the chosen file; it gives true in every case, a
  // cancel or an unreadable file included.
  bool ItemsEvaluateSaveToTemp(HWND parent);
  bool AddItemsEvaluateFromTemp(HWND parent);
  // Saving as ItemsEvaluateSaveToTemp does, telling which way it ended: a file that cannot be written is named in a
  // warning box owned by `parent` ("The evaluation file could not be written to", the path), titled with
  // m_messageTitle.
  enum class ItabSaving { kSaved, kCancelled, kNotWritten };
  ItabSaving SaveToChosenItab(HWND parent);
  // The steps after the dialogs, for a chosen path. Saving: a file name without '.' gets ".itab"; false when the
  // file cannot be written. Adding: the file's evaluation is added (Increment) when it has this type and profession
  // code; a file of another kind (resource string 4) or one that cannot be read (resource string 90: the file, why
  // it was not read, and that the evaluation goes on without it) is reported in a warning box owned by `parent`,
  // titled with m_messageTitle, and gives false; nothing is changed then, the file neither.
  bool ItemsEvaluateSaveToPath(const char* path) const;
  bool AddItemsEvaluateFromPath(HWND parent, const char* path);

  // The CAD table style, through the callbacks (only for CAD versions above 2004).
  void setAcadTableStyleActual();
  void callAcadTableStyleDlg();

  // The pipeline: twelve passes over the tables, in this order (RunPipeline runs them all).
  void RunPipeline();
  void CalculateLenAdditional();
  void MergeItems();
  void CalculateAllSummationCells();
  void SortTables();
  void SortTableItems();
  void approximationGroupColumns();
  void addUnitStrToColumn();
  void MergeColumns();
  void HideEmptyColumns();
  void SetCoordinateMultiply();
  void setCharCaseTypeData();
  void AssociateBubleItemsLR();
  // The merge passes that MergeItems chooses from, and the unit pass the table modules call themselves.
  void MergeItemsQOR();
  void MergeItemsQOR_direct();
  void MergeItemsBubble();
  void MergeItemsLintel();
  void MergeItemsFacing();
  void MergeItemsCeiling();
  void MergeItemsBlocks();
  void MergeItemsFloorStruct();
  void MergeItemsMarkerPoints() { MergeItemsFloorStruct(); }
  void MergeItems2dConcrete();
  void unitFromCellToColumn();

  // The evaluation file ("itab"). The stream forms write or read one evaluation record: false, touching nothing,
  // for a stream in a failed state or a file stream without an open file. The reader also refuses (false, with the
  // evaluation unchanged) a record that is not an evaluation, that ends early, or whose counts, lengths, versions
  // or nesting are out of bounds; the tables it reads are appended.
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);
  // The file forms: the whole file is replaced atomically (false, with the old file intact, when it cannot be
  // written, a missing folder included); reading gives false for a file that cannot be opened or read.
  [[nodiscard]] bool SaveObj(const char* path) const;
  bool LoadObj(const char* path);

  // The last-settings file ("stab").
  [[nodiscard]] bool SaveLastToFile(std::ostream& out);
  bool LoadLastFromFile(std::istream& in);
  [[nodiscard]] bool SaveLastToFile(const char* path);
  bool LoadLastFromFile(const char* path);
  // Why a last-settings file cannot be read.
  enum class LastSettingsFault { kNone, kCannotRead, kNotSettings, kDamaged };
  // The last-settings file at `path`, read whole or not at all: false, the evaluation unchanged, for a null or empty
  // path, a file that cannot be opened or read, one that is no last-settings file (its first line) and one that
  // ends early or holds a value that is not of its kind; `fault` says which (kNone when read). A file of version 9
  // or less holds nothing that is read, and is read.
  bool LoadLastFromFile(const char* path, LastSettingsFault& fault);
  // Tells in a warning box (owned by `owner`, titled with m_messageTitle) that the last-settings file at `path`
  // cannot be read, why, and what is done instead: the library's string `instead`, its "%s" filled with
  // `insteadArg`.
  void TellUnreadableSettings(HWND owner, const std::string& path, LastSettingsFault fault, UINT instead,
                              const std::string& insteadArg = {}) const;
  // The automatic "LastSetting.stab" and "lastSeting.ini" in m_settingsPath + "SetingAllTabs\". Without
  // m_lastTemp.m_saveLast the "LastSetting.stab" there is deleted. False when something was not written (or not
  // deleted); what could be written is.
  //
  // Loading tells a file it cannot read (TellUnreadableSettings): the file chosen last stays the chosen one, its
  // settings not taken; a "LastSetting.stab" is kept beside under a name of its own ("LastSetting.stab.bad", else
  // "LastSetting.stab.2.bad", ...) before anything is written in its place, or, where it cannot be moved, left as it
  // is and not written over nor deleted by this evaluation.
  [[nodiscard]] bool SaveLastToFile();
  bool LoadLastFromFile();
  // Start-up: default sorts, initial templates, last settings, last templates, columns without template.
  bool LoadInital();
  void LoadInitalTemplate();
  // Tells in a warning box (owned by `owner`, titled with m_messageTitle) that the template at `path` cannot be
  // used and the table keeps its setup.
  void TellUnusableTemplate(HWND owner, const std::string& path) const;
  // Each table's last template (CQvDatTable::SaveTemplateLast); false when one was not written (the others are).
  [[nodiscard]] bool SaveTemplateLast();

  // Dialog entry points, handed to the module's dialogs (evaluation_dialogs.h). RunDialog runs the main dialog of
  // the type and gives its end code (1 OK, 2 Cancel) or -1 without a dialog. callWait with a window opens the wait
  // window (1); without one, or with one already open, it closes it (0). InputItemsEvaluateDataDlg asks the name
  // and note of a saved evaluation: false when cancelled.
  int RunDialog(HWND parent);
  int RunDialog_QOR(HWND parent);
  int RunDialog_Room(HWND parent);
  static int callWait(HWND parent);
  bool InputItemsEvaluateDataDlg(HWND parent);

  // Stored in the last-settings file (L), the evaluation file (B), the option sets (S); see SetDefault for the
  // values after construction.
  std::string m_pageHeader;                 // L B
  bool m_usePageHeader = false;             // L B
  std::string m_pageFooter;                 // L B
  bool m_usePageFooter = false;             // L B
  bool m_useFloorName = true;               // L B
  std::string m_floorName;                  // L
  bool m_exportFlag = false;                // L; kept for the export plug-ins
  double m_lenAdditionalPercent = 0.0;      // L B; additional length in percent
  bool m_mergeDirectItems = false;          // L B; directly entered items are merged in a pass of their own
  CQvDatOptionFont m_fonts;                 // L
  CQvDatOptionTabDwg m_dwgOptions;          // L
  CQvDatIESeparateSetArray m_separateSets;  // L; the settings per type and profession code
  QvTabExport m_exportKind = QvDatTableType::exportExcel;  // L
  bool m_saveToItab = false;                // L; the export also saves an "itab" file
  std::string m_professionCode;             // B; "Z" switches the separate merge of direct items off
  QvItemsEvaluateType m_type = QvDatTableType::evalBuildingServices;  // B
  std::string m_dialogTitle;
  std::string m_messageTitle;
  std::string m_registryPath;
  std::string m_listRegistryPath;
  std::string m_filePath;                   // root folder of the templates
  std::string m_filterPath;
  std::string m_settingsPath;               // folder below which "SetingAllTabs\" holds the last settings
  CQvDatProjectDataRow m_projectDataLeft[kProjectRows];   // L
  CQvDatProjectDataRow m_projectDataRight[kProjectRows];  // L
  int m_exportCounts[3] = {3, 3, 3};        // kept for the export plug-ins
  std::string m_name;                       // B
  std::string m_note;                       // B
  int m_dwgSwitch = 0;                      // L
  char m_decimalSeparator = '.';            // L; decimal separator of number texts
  double m_dwgNumberA = 1.0;                // S
  double m_dwgNumberB = 50.0;               // S
  double m_dwgNumberC = 50.0;               // S
  double m_dwgNumberD = 0.5;                // L
  bool m_dwgFlag = false;                   // S
  bool m_sortBySequence = true;             // L; items are ordered by sequence index first
  QvCharCaseType m_charCaseType = QvDatTableType::caseNone;  // S
  CQvDatTabManager m_tabManager;            // the merged evaluations
  CQvDatLastTemp m_lastTemp;                // the recent last-settings files
  bool m_included = true;                   // takes part in the merged evaluation
  std::string m_fileName;                   // file the evaluation was loaded from
  FILETIME m_fileTime = {0, 0};             // creation time of that file
  bool m_mergeItems = false;                // merging of equal items is on (by type)
  int m_exportOptions[6] = {0, 0, 0, 0, 0, 0};  // option block copied into the export plug-in's object
  double m_exportFactor = 1.0;              // kept for the export plug-ins
  std::string m_exportText = "0";           // kept for the export plug-ins
  bool m_exportSwitch = false;              // kept for the export plug-ins
  std::string m_tableStyleName;             // the CAD's current table style
  int m_cadVersion = 0;                     // version year of the CAD
  int m_indexSequenceTab = 0;               // sequence index among the merged evaluations
  int m_activePage = 0;                     // tab page the main dialog showed last
  int m_exportIndex = 0;                    // kept for the export plug-ins
  std::string m_exportMask = "*";           // kept for the export plug-ins
  std::vector<std::unique_ptr<CQvDatTable>> m_tables;  // B

  // Library-wide settings, set by the table module.
  // Drawing-unit factor, the drawing's units per metre (39.37007874 in an inch drawing): two real cell values are
  // equal when they differ by at most m_dwgUnits x 0.001 x 1e-6.
  static double m_dwgUnits;
  // Rounding step of the rectangular and circular duct share; 0 or less: none.
  static double m_QorVztRoundingT;
  // Ascending standard sizes to which rectangular duct sizes are raised.
  static CUIntArray m_tabQorVztFilterArray;
  // Callbacks of the table module; a null callback is skipped.
  static void (*CallAcadTableStyleDlgB)();
  static const char* (*SetAcadTableStyleActualB)();
  static void (*CallBackHelp)(HWND dialog, QvTabHelp help, QvItemsEvaluateType type);
  // The preview window object of the open main dialog (made, published and deleted by it), and the one wait window
  // while it exists.
  static CPreviewDlg* m_pDlgPreview;
  static CDlgWait* m_pDlgWait;

  // File names and versions.
  static const char* const m_suffixFileSaveInside;    // "itab"
  static const char* const m_suffixFileSave;          // "ttab"
  static const char* const m_suffixFileNameLastSave;  // "TemplateLast.ttab"
  static const char* const m_fileSuffixSeting;        // "stab"
  static const char* const m_fileNameSaveSeting;      // "LastSetting.stab"
  static const char* const m_pathSeting;              // "SetingAllTabs\"
  static const int m_objFileVersion;                  // 3
  static const int m_settingFileVersion;              // 11

 private:
  // "LastSetting.stab" could not be read nor moved aside: SaveLastToFile () leaves it as it is.
  bool m_lastSettingsFileKept = false;
  // The members that a copy takes (all but the tables, the manager, the list registry path, the option sets and
  // the recent list).
  void CopySettingsFrom(const CQvDatItemsEvaluate& other);
  // m_settingsPath + "SetingAllTabs\", created.
  std::string SettingsFolder() const;
  // The first table reloads its template after settings were read (types other than 0 and 12).
  void ReloadFirstTableTemplate();
};

// The class factory for modules that bind the library by name instead of linking its classes: a new evaluation
// (the constructor's arguments), and its deletion. The evaluation belongs to the caller until it is deleted.
extern "C" QV_EXPORT CQvDatItemsEvaluate* NewItemsEvaluate(int type, const char* professionCode,
                                                           const char* registryPath, const char* listRegistryPath,
                                                           const char* filePath, const char* settingsPath,
                                                           const char* filterPath);
extern "C" QV_EXPORT void DelItemsEvaluate(CQvDatItemsEvaluate* evaluate);
