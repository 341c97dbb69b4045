// The evaluation: construction, copies and defaults, the table list, counts, combining evaluations, the CAD table
// style, and the library-wide statics.
#include "evaluate/items_evaluate.h"

#include <algorithm>

#include "warning_box.h"

double CQvDatItemsEvaluate::m_dwgUnits = 1.0;
double CQvDatItemsEvaluate::m_QorVztRoundingT = 0.0;
CUIntArray CQvDatItemsEvaluate::m_tabQorVztFilterArray;
// Both table style hooks start null, and setAcadTableStyleActual and callAcadTableStyleDlg test
// them before calling.
void (*CQvDatItemsEvaluate::CallAcadTableStyleDlgB)() = nullptr;
const char* (*CQvDatItemsEvaluate::SetAcadTableStyleActualB)() = nullptr;
void (*CQvDatItemsEvaluate::CallBackHelp)(HWND, QvTabHelp, QvItemsEvaluateType) = nullptr;
CPreviewDlg* CQvDatItemsEvaluate::m_pDlgPreview = nullptr;
CDlgWait* CQvDatItemsEvaluate::m_pDlgWait = nullptr;

const char* const CQvDatItemsEvaluate::m_suffixFileSaveInside = "itab";
const char* const CQvDatItemsEvaluate::m_suffixFileSave = "ttab";
const char* const CQvDatItemsEvaluate::m_suffixFileNameLastSave = "TemplateLast.ttab";
const char* const CQvDatItemsEvaluate::m_fileSuffixSeting = "stab";
const char* const CQvDatItemsEvaluate::m_fileNameSaveSeting = "LastSetting.stab";
const char* const CQvDatItemsEvaluate::m_pathSeting = "SetingAllTabs\\";
const int CQvDatItemsEvaluate::m_objFileVersion = 3;
// SaveLastToFile writes this number into the last-settings file, and the reader compares it with
// its own limits: the direct-merge flag is expected from version 11 on. A field added to that file
// needs a higher number here, or older files would be read as if they held it.
const int CQvDatItemsEvaluate::m_settingFileVersion = 11;

namespace {

using T = QvDatTableType;

// Building a std::string from a null pointer is undefined, so null becomes the empty text. The
// constructor's checks for empty paths therefore catch null as well.
std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Merging of equal items is on by default for these types.
bool MergesByDefault(T::QvItemsEvaluateType type) {
  switch (type) {
    case T::evalBuildingServices:
    case T::evalBubbles:
    case T::evalLintels:
    case T::evalFacing:
    case T::evalCeiling6:
    case T::evalCeiling7:
    case T::evalCeiling8:
    case T::evalCeiling9:
    case T::evalBlocks:
    case T::eval2dConcrete:
      return true;
    // Rooms, floor structures, marker points and separate building services end here, as does a
    // number outside the enumeration, which NewItemsEvaluate casts without a check.
    default:
      return false;
  }
}

// The first match in list order wins when two tables share a name. The list keeps ownership of the
// result.
CQvDatTable* FindTableNamed(const std::vector<std::unique_ptr<CQvDatTable>>& tables, const std::string& name) {
  for (const auto& table : tables) {
    if (table != nullptr && table->m_name == name) return table.get();
  }
  return nullptr;
}

}  // namespace

CQvDatItemsEvaluate::CQvDatItemsEvaluate(QvItemsEvaluateType type, const char* professionCode,
                                         const char* registryPath, const char* listRegistryPath,
                                         const char* filePath, const char* settingsPath, const char* filterPath)
    : m_professionCode(TextOrEmpty(professionCode)),
      m_type(type),
      m_registryPath(TextOrEmpty(registryPath)),
      m_listRegistryPath(TextOrEmpty(listRegistryPath)),
      m_filePath(TextOrEmpty(filePath)),
      m_filterPath(TextOrEmpty(filterPath)),
      m_settingsPath(TextOrEmpty(settingsPath)) {
  m_tabManager.m_owner = this;
  if (m_type == T::evalBuildingServicesSeparate) m_tabManager.m_mode = 0;
  SetDefault();
  // A missing path only warns; construction goes on and leaves the member empty.
  if (m_registryPath.empty()) qor::evaluate::ShowWarningBox("Error\nNot set \"registryPath\"!", "CQvDatItemsEvaluate");
  if (m_filePath.empty()) qor::evaluate::ShowWarningBox("Error\nNot set \"filePath\"!", "CQvDatItemsEvaluate");
  // SetDefault does not touch the factor, the text, the style name or the merge flag, so they get
  // their start values here. A later SetDefault leaves these four as they are.
  m_exportFactor = 1.0;
  m_exportText.assign(1, '0');
  m_tableStyleName.clear();
  m_mergeItems = MergesByDefault(m_type);
  m_exportIndex = 0;
  m_exportMask.assign(1, '*');
}

// Starts without tables and leaves the deep copy to the assignment, so that both ways of copying
// share one list of fields.
CQvDatItemsEvaluate::CQvDatItemsEvaluate(const CQvDatItemsEvaluate& other) : m_type(other.m_type) {
  m_tabManager.m_owner = this;
  *this = other;
}

CQvDatItemsEvaluate& CQvDatItemsEvaluate::operator=(const CQvDatItemsEvaluate& other) {
  if (this == &other) return *this;
  // The copies are built in a local list first: if copying a table throws, the evaluation still
  // has its old tables. Null entries are dropped, so {A, null, B} arrives as {A, B} and B moves
  // from index 2 to 1.
  std::vector<std::unique_ptr<CQvDatTable>> tables;
  for (const auto& table : other.m_tables) {
    if (table != nullptr) tables.push_back(std::make_unique<CQvDatTable>(*table));
  }
  m_tables = std::move(tables);
  CopySettingsFrom(other);
  m_tabManager = other.m_tabManager;  // mode and name; the list and the owner stay
  m_tabManager.m_owner = this;
  return *this;
}

CQvDatItemsEvaluate::~CQvDatItemsEvaluate() = default;

// Shared by the assignment and CopyObjForTabManager. Tables and the tab manager are left to the
// caller, and a new setting must be added here to be carried over by either. The type is copied
// too, which changes how items are counted and which dialog runs.
void CQvDatItemsEvaluate::CopySettingsFrom(const CQvDatItemsEvaluate& other) {
  m_pageHeader = other.m_pageHeader;
  m_usePageHeader = other.m_usePageHeader;
  m_pageFooter = other.m_pageFooter;
  m_usePageFooter = other.m_usePageFooter;
  m_useFloorName = other.m_useFloorName;
  m_floorName = other.m_floorName;
  m_exportFlag = other.m_exportFlag;
  m_lenAdditionalPercent = other.m_lenAdditionalPercent;
  m_mergeDirectItems = other.m_mergeDirectItems;
  m_fonts = other.m_fonts;
  m_dwgOptions = other.m_dwgOptions;
  m_exportKind = other.m_exportKind;
  m_saveToItab = other.m_saveToItab;
  m_professionCode = other.m_professionCode;
  m_type = other.m_type;
  m_dialogTitle = other.m_dialogTitle;
  m_messageTitle = other.m_messageTitle;
  m_registryPath = other.m_registryPath;
  m_filePath = other.m_filePath;
  m_filterPath = other.m_filterPath;
  m_settingsPath = other.m_settingsPath;
  std::copy(std::begin(other.m_projectDataLeft), std::end(other.m_projectDataLeft), std::begin(m_projectDataLeft));
  std::copy(std::begin(other.m_projectDataRight), std::end(other.m_projectDataRight), std::begin(m_projectDataRight));
  std::copy(std::begin(other.m_exportCounts), std::end(other.m_exportCounts), std::begin(m_exportCounts));
  m_name = other.m_name;
  m_note = other.m_note;
  m_dwgSwitch = other.m_dwgSwitch;
  m_decimalSeparator = other.m_decimalSeparator;
  m_dwgNumberA = other.m_dwgNumberA;
  m_dwgNumberB = other.m_dwgNumberB;
  m_dwgNumberC = other.m_dwgNumberC;
  m_dwgNumberD = other.m_dwgNumberD;
  m_dwgFlag = other.m_dwgFlag;
  m_sortBySequence = other.m_sortBySequence;
  m_charCaseType = other.m_charCaseType;
  m_included = other.m_included;
  m_fileName = other.m_fileName;
  m_fileTime = other.m_fileTime;
  m_mergeItems = other.m_mergeItems;
  std::copy(std::begin(other.m_exportOptions), std::end(other.m_exportOptions), std::begin(m_exportOptions));
  m_exportFactor = other.m_exportFactor;
  m_exportText = other.m_exportText;
  m_exportSwitch = other.m_exportSwitch;
  m_tableStyleName = other.m_tableStyleName;
  m_cadVersion = other.m_cadVersion;
  m_indexSequenceTab = other.m_indexSequenceTab;
  m_activePage = other.m_activePage;
  m_exportIndex = other.m_exportIndex;
  m_exportMask = other.m_exportMask;
}

// Resets settings only: the tables, type, paths, fonts and drawing options keep their values.
void CQvDatItemsEvaluate::SetDefault() {
  m_exportKind = T::exportExcel;
  m_saveToItab = false;
  m_pageHeader.clear();
  m_usePageHeader = false;
  m_pageFooter.clear();
  m_usePageFooter = false;
  m_lenAdditionalPercent = 0.0;
  m_mergeDirectItems = false;
  std::fill(std::begin(m_exportCounts), std::end(m_exportCounts), 3);
  m_useFloorName = true;
  m_floorName.clear();
  m_exportFlag = false;
  m_included = true;
  m_fileName.clear();
  m_name.clear();
  m_note.clear();
  m_exportIndex = 0;
  m_exportMask.assign(1, '*');
  m_dwgSwitch = 0;
  m_dwgNumberA = 1.0;
  m_dwgNumberB = 50.0;
  m_dwgNumberC = 50.0;
  m_dwgNumberD = 0.5;
  m_dwgFlag = false;
  m_activePage = 0;
  m_charCaseType = T::caseNone;
  m_decimalSeparator = '.';
  m_sortBySequence = true;
}

// Tables.

CQvDatTable* CQvDatItemsEvaluate::GetTable(int index) const {
  // With three tables, 0 to 2 are valid, while -1 and 3 give null. The evaluation still owns the
  // table, so the pointer ends with RemoveAtTable or an assignment to the evaluation.
  if (index < 0 || static_cast<size_t>(index) >= m_tables.size()) return nullptr;
  return m_tables[static_cast<size_t>(index)].get();
}

CQvDatTable* CQvDatItemsEvaluate::GetTable(const char* name) const {
  // An empty name finds nothing here, even if a table has one; Increment calls FindTableNamed
  // directly and does match such tables.
  if (name == nullptr || name[0] == '\0') return nullptr;
  return FindTableNamed(m_tables, name);
}

void CQvDatItemsEvaluate::AddTable(std::unique_ptr<CQvDatTable> table) {
  if (table != nullptr) m_tables.push_back(std::move(table));
}

bool CQvDatItemsEvaluate::InsertAtTable(int index, std::unique_ptr<CQvDatTable>&& table) {
  // The index must name an existing table, so inserting at the end is refused: with three tables,
  // index 3 returns false and AddTable is the way to append. The table comes by reference, so
  // after a refusal the caller still owns it.
  if (table == nullptr || index < 0 || static_cast<size_t>(index) >= m_tables.size()) return false;
  m_tables.insert(m_tables.begin() + index, std::move(table));
  return true;
}

void CQvDatItemsEvaluate::SwitchTable(int a, int b) {
  const int count = GetTableCount();
  if (a < 0 || b < 0 || a >= count || b >= count) return;
  // Only the owning pointers change places: pointers from GetTable stay valid, but the indexes now
  // name the other table.
  std::swap(m_tables[static_cast<size_t>(a)], m_tables[static_cast<size_t>(b)]);
}

void CQvDatItemsEvaluate::RemoveAtTable(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_tables.size()) return;
  // Destroys the table and moves the later ones down by one index.
  m_tables.erase(m_tables.begin() + index);
}

// Counts and per-table passes.

int CQvDatItemsEvaluate::GetAllItemCount() const {
  int count = 0;
  for (const auto& table : m_tables) {
    if (table == nullptr) continue;
    // The evaluation's type picks the counting method, the same for each table, and a type not
    // listed adds 0. The split differs from RunDialog: bubbles, blocks and 2D concrete are counted
    // with building services here, but go to the room dialog there.
    switch (m_type) {
      case T::evalBuildingServices:
      case T::evalBubbles:
      case T::evalBlocks:
      case T::evalBuildingServicesSeparate:
      case T::eval2dConcrete:
        count += table->GetAllItemCount_QOR();
        break;
      case T::evalRooms:
      case T::evalFloorStructure:
      case T::evalLintels:
      case T::evalFacing:
      case T::evalCeiling6:
      case T::evalCeiling7:
      case T::evalCeiling8:
      case T::evalCeiling9:
      case T::evalMarkerPoints:
        count += table->GetAllItemCount_Room();
        break;
      default:
        break;
    }
  }
  return count;
}

void CQvDatItemsEvaluate::SetIndexSequenceTab(int index) {
  // A negative index keeps the stored one and just hands it to the tables again. With 2 stored, a
  // call with -1 gives each table 2, which suits tables added since the last call.
  if (index >= 0) m_indexSequenceTab = index;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->SetIndexSequenceTab(m_indexSequenceTab);
  }
}

void CQvDatItemsEvaluate::SetEnableColumnWithoutTemplate() {
  if (m_type != T::evalBubbles && m_type != T::evalBlocks) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->SetEnableColumnWithoutTemplate(this);
  }
}

// Combining evaluations.

bool CQvDatItemsEvaluate::Increment(const CQvDatItemsEvaluate* other) {
  // Only the profession codes must agree; the types are not compared. On false nothing has
  // changed.
  if (other == nullptr || other->m_professionCode != m_professionCode) return false;
  // Merging with itself goes through a copy, since otherwise a table could be handed itself as the
  // source while it changes. The copy has another address, so the nested call does not come back
  // here.
  if (other == this) {
    const CQvDatItemsEvaluate copy(*this);
    return Increment(&copy);
  }
  for (const auto& table : other->m_tables) {
    if (table == nullptr) continue;
    // Tables pair up by name: {A, C} merged into {A, B} gives {A, B, C}, with A incremented and C
    // copied. The search includes tables appended in this loop, so a second C in the source is
    // merged into the first one.
    if (CQvDatTable* own = FindTableNamed(m_tables, table->m_name)) {
      own->Increment(table.get());
    } else {
      auto copy = std::make_unique<CQvDatTable>();
      *copy = *table;
      m_tables.push_back(std::move(copy));
    }
  }
  return true;
}

void CQvDatItemsEvaluate::CopyObjForTabManager(const CQvDatItemsEvaluate* other) {
  if (other == nullptr || other == this) return;
  // CopySettingsFrom overwrites the file time, so this evaluation's own is kept aside and put
  // back.
  const FILETIME fileTime = m_fileTime;
  CopySettingsFrom(*other);
  m_fileTime = fileTime;
  // Set directly rather than through SetIndexSequenceTab, so the tables are not told and keep
  // their index.
  m_indexSequenceTab = 0;
  m_tabManager.m_owner = this;
}

// The CAD table style.

void CQvDatItemsEvaluate::setAcadTableStyleActual() {
  // Cleared first, so that no name from an earlier call remains when the hook is missing, the
  // version is too old or the hook returns null.
  m_tableStyleName.clear();
  // The version must be above 2004: 2004 itself returns here, 2005 goes on. callAcadTableStyleDlg
  // has the same limit.
  if (SetAcadTableStyleActualB == nullptr || m_cadVersion <= 2004) return;
  const char* name = SetAcadTableStyleActualB();
  if (name != nullptr) m_tableStyleName = name;
}

void CQvDatItemsEvaluate::callAcadTableStyleDlg() {
  if (CallAcadTableStyleDlgB != nullptr && m_cadVersion > 2004) CallAcadTableStyleDlgB();
}

// The class factory.

CQvDatItemsEvaluate* NewItemsEvaluate(int type, const char* professionCode, const char* registryPath,
                                      const char* listRegistryPath, const char* filePath, const char* settingsPath,
                                      const char* filterPath) {
  // No exception leaves the factory: a failed allocation or constructor gives null, which the
  // caller must test for. The object is released through DelItemsEvaluate, which also accepts
  // null.
  try {
    return new CQvDatItemsEvaluate(static_cast<QvDatTableType::QvItemsEvaluateType>(type), professionCode,
                                   registryPath, listRegistryPath, filePath, settingsPath, filterPath);
  } catch (...) {
    return nullptr;
  }
}

void DelItemsEvaluate(CQvDatItemsEvaluate* evaluate) { delete evaluate; }
