// CQvDatTabManager: the evaluations saved earlier to "itab" files that are combined with the evaluation of the
// running command, and the merged evaluation built from all of them.
//
// Every CQvDatItemsEvaluate holds one manager whose owner is the evaluation itself. The merged evaluation takes the
// owner as its first source, then the evaluations of the list in order; a source counts only when its m_included
// is true. The list of files is kept in the registry, below HKEY_CURRENT_USER, in the key named by the owner's
// m_listRegistryPath (which ends with a backslash) followed by "loadItemsEvaluateArray".
//
// Ownership: the manager owns the evaluations of its list (never its owner, which is borrowed); an evaluation
// handed to AddItemsEvaluate or an accepted InsertAtItemsEvaluate belongs to the manager from then on. The merged
// evaluation and the evaluations that LoadItemsEvaluate returns belong to the caller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluate/export.h"
#include "win/registry.h"

class CQvDatItemsEvaluate;

class QV_EXPORT CQvDatTabManager {
 public:
  // Mode 0: the tables of every evaluation stay separate; 1: tables are joined (by name for building services,
  // into one table for the other types).
  CQvDatTabManager() = default;
  // Mode and name; no owner and an empty list.
  CQvDatTabManager(const CQvDatTabManager& other);
  // Mode and name; the list and the owner stay.
  CQvDatTabManager& operator=(const CQvDatTabManager& other);
  virtual ~CQvDatTabManager();
  void SetDefault() { m_mode = 1; }

  int GetItemsEvaluateCount() const { return static_cast<int>(m_itemsEvaluates.size()); }
  CQvDatItemsEvaluate* GetItemsEvaluate(int index) const;  // null outside the list
  void SwitchItemsEvaluate(int a, int b);
  void AddItemsEvaluate(std::unique_ptr<CQvDatItemsEvaluate> evaluate);  // null is ignored
  // Inserts before an index inside the list; otherwise refused: false, and `evaluate` stays the caller's.
  bool InsertAtItemsEvaluate(int index, std::unique_ptr<CQvDatItemsEvaluate>&& evaluate);
  void RemoveAtItemsEvaluate(int index);
  // Deletes the list entry that is this object; null and the owner are ignored.
  void RemoveItemsEvaluate(const CQvDatItemsEvaluate* evaluate);
  void RemoveAllItemsEvaluate();

  // True when a's sequence index is lower than b's.
  static bool indexSequenceTabCompare(const CQvDatItemsEvaluate* a, const CQvDatItemsEvaluate* b);
  // The owner takes the columns it lacks from the evaluation (CQvDatItemsEvaluate::AddColumnsFrom); false without
  // owner or evaluation.
  bool AddColumnsToActualIE(const CQvDatItemsEvaluate* evaluate);

  // Reads one "itab" file into a new evaluation of the owner's type, profession code and paths. Null for an empty
  // path or without owner. A file that cannot be read (missing, empty, not an evaluation, of a newer version,
  // damaged) is named with the reason in a warning box (resource string 90, owned by `parent`, titled with the
  // owner's m_messageTitle), which says the evaluation goes on without it, and gives null; the file is left as it
  // is. A file of another type or profession code shows resource string 15 likewise and gives null. An accepted
  // evaluation is included, named after the path and dated with the file's creation time.
  std::unique_ptr<CQvDatItemsEvaluate> LoadItemsEvaluate(HWND parent, const char* path);
  // Lets the user choose several "itab" files (a file dialog owned by `parent`) and loads them from the last chosen
  // to the first: each accepted evaluation is appended to the list, its columns added to the owner's, and it is
  // appended to `loaded` (borrowed pointers, emptied first). `columnsAdded` tells whether the owner took columns.
  // Nothing happens without owner; a cancelled dialog loads nothing.
  void LoadItemsEvaluate(HWND parent, std::vector<CQvDatItemsEvaluate*>& loaded, bool& columnsAdded);

  // Writes the list of files to the registry (sorted by sequence index), after deleting the key with its content.
  // Nothing happens without owner or with an empty list. A list that cannot be written is told in a warning box.
  void saveItemsEvaluateArray(HWND parent) const;
  // Loads the files that the registry lists and appends those accepted (a file missing, unreadable or refused is
  // skipped, with the single-file loader's message).
  void loadItemsEvaluateArray(HWND parent);

  // The merged evaluation, owned by the caller; null without owner or for a type outside 0 .. 13. Tables without
  // a column or without an item are left out.
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate();
  // The same for the pipeline to finish (an export, a preview): the items of a building-services evaluation come
  // into its tables already lengthened and merged, as the pipeline's first two steps would leave them, one item at
  // a time, so that the copies of all equal items never stand side by side; the pipeline's merges then leave them.
  // For the other types, GetCompleteItemsEvaluate.
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluateMerged();
  // The builders it chooses from by the owner's type.
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_QOR();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Bubble();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Lintel();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Ceiling();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Blocks();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_FloorStruct();
  // The first tables of the single-table types 1, 2, 5, 11 and 13: one operation under five names.
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Facing();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_2dConcrete();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_MarkerPoints();
  std::unique_ptr<CQvDatItemsEvaluate> GetCompleteItemsEvaluate_Room();

  int m_mode = 1;
  std::string m_name;                        // name and title of the joined table of the single-table types
  CQvDatItemsEvaluate* m_owner = nullptr;    // borrowed: the evaluation that holds the manager
  std::vector<std::unique_ptr<CQvDatItemsEvaluate>> m_itemsEvaluates;

 private:
  // The evaluations that take part, the owner first.
  std::vector<const CQvDatItemsEvaluate*> CountingSources() const;
  std::unique_ptr<CQvDatItemsEvaluate> NewMergedEvaluation() const;
  // GetCompleteItemsEvaluate, the building-services items merged as they are copied where `mergeAsCopied`.
  std::unique_ptr<CQvDatItemsEvaluate> Complete(bool mergeAsCopied);
  std::unique_ptr<CQvDatItemsEvaluate> JoinBuildingServices(bool mergeAsCopied);
  // The filtered builders (bubbles, lintels, ceilings, blocks), by the evaluation type they build.
  std::unique_ptr<CQvDatItemsEvaluate> MergeFiltered(int builderType);
};

// Deletes the key `path` below `root` with all its sub-keys and values. False for a null root or path, an empty
// path, one that begins with '\' or is longer than 1023 characters, or when a key cannot be opened or deleted.
// '/' counts as '\'.
QV_EXPORT bool DeleteRegistryTree(HKEY root, const char* path);
