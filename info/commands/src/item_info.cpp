/*
 * Reads the item data attached to picked drawing entities into a list of key and value pairs, then
 * either sends the host a follow-up command or shows the pairs in a dialog. ReadItemInfo picks,
 * walks the entities and fills the application object's ID and pair list; HandOver then derives
 * the command number from the mode and the ID's first letter. ShowItemInfo works on the list such
 * a read has left and appends the database's name and properties to it. ItemInfoLoop alternates
 * the two, with the quiet flag in theItemInfo holding the commands back.
 */
#include "info/item_info.h"

#include <cstring>

#include "host_api/host_binding.h"
#include "host_api/item_recordset.h"
#include "info/edit_item_handover.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_info_dialogs.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/pick_items.h"
#include "info/pointer_arrays.h"
#include "info/unusable_input.h"
#include "mfc/string.h"
#include "win/codepage.h"
#include "win/profile.h"

ItemInfoGlobals theItemInfo;

namespace {

// String resources of the item information.
constexpr UINT kNoDatabaseCaption = 1;
constexpr UINT kNoDatabase = 2;
constexpr UINT kCableTable = 13;
constexpr UINT kConnection = 14;
constexpr UINT kItemName = 15;
constexpr UINT kNoCommand = 29;
constexpr UINT kFinished = 47;
constexpr UINT kNoItem = 54;
constexpr UINT kOneItemOnly = 55;
// Labels for the strings of a "_PLUVEK" section, taken by position; a string beyond the last label
// is counted but not listed.
constexpr UINT kCatalogueNames[] = {62, 63, 64, 65, 66, 67, 68, 81};

constexpr char kNoItemId[] = "XXX0000-0000";
constexpr char kSelectPrompt[] = "Vyber prvek:";

void Tell(HWND owner, UINT textId, int kind) {
  CString text;
  text.LoadString(textId);
  ShowMessage(owner, text, nullptr, kind);
}

void EraseLast() {
  if (!theItemInfo.quiet && theModuleContext.ext_send != nullptr) theModuleContext.ext_send(kEraseLast);
}

// The view points into the node's own text, so it must not outlive the chain; a node without text
// reads as empty.
std::string_view TextOf(const resbuf_16* node) {
  return IsStringResbuf(node) && node->value.text != nullptr ? std::string_view(node->value.text) : "";
}

// The columns match those of the tables in FollowUpCode. The -1 doubles as the test for an unknown
// discipline letter; lower-case letters count as unknown.
int ColumnOf(char letter) {
  switch (letter) {
    case 'Z': return 0;
    case 'E': return 1;
    case 'T': return 2;
    case 'V': return 3;
    default: return -1;
  }
}

// The ID with "-" as its eighth character; empty for an ID shorter than eight characters.
std::string EditItemIdOf(std::string id) {
  // For example "Z123456_0001" becomes "Z123456-0001". The length check also keeps the write at
  // index 7 inside the string.
  if (id.size() < 8) return {};
  id[7] = '-';
  return id;
}

// The dimension key of route lines: QOR_SET.DAT [INFO] "_DIM".
std::string DimensionKey() {
  char key[64] = {};
  GetPrivateProfileStringA("INFO", "_DIM", ".", key, sizeof key, theModuleContext.setPath.c_str());
  return key;
}

// Reads one picked entity's item data into the list. False when the read is to stop with -1 (a refused cable
// table, or the text list cancelled).
enum class ReadState { kNone, kId, kKey, kValue, kInsertion, kCatalogue, kIgnore, kVmKey };

// State carried from entity to entity within one read: once idStored is set, later IDs are not
// taken over, and outside mode 5 the walk ends.
struct EntityRead {
  CInfoModuleApp& app;
  HWND owner;
  unsigned mode;
  bool idStored = false;  // the selection's item ID is known
};

// A state machine over the chain: an application name (1001) selects the state, and the strings
// (1000) and integers (1070) after it are consumed according to that state. Below "QOR_DATA" the
// first string is the ID, then keys and values alternate: "Z1", "A", "5" gives the pairs ID=Z1 and
// A=5. A key with no value after it is dropped.
bool ReadEntity(EntityRead& read, const resbuf_16* entity) {
  CInfoModuleApp& app = read.app;
  ReadState state = ReadState::kNone;
  bool named = false;  // an application name of this chain set a state
  std::string type;
  std::string key;
  int catalogueLeft = 0;
  int cataloguePosition = 0;
  for (const resbuf_16* node = entity; node != nullptr; node = node->next) {
    const std::string_view text = TextOf(node);
    if (node->code == 0) {
      type = text;
    } else if (node->code == 1001) {
      if (qor::win::EqualNoCase(text, "QOR_DATA")) {
        state = ReadState::kId;
        named = true;
        // In mode 5 a polyline's data counts if its first string starts with "E@" or if it holds a
        // non-empty dimension value. Otherwise missingDimension is raised and the state falls back
        // to kNone, so its strings are skipped and, unless a later section sets a state, the line
        // is treated as unlabelled below.
        if (read.mode == 5 && qor::win::EqualNoCase(type, "LWPOLYLINE")) {
          // The search also stops at the next application name, so that a string of another
          // application's data is not taken for the ID.
          const resbuf_16* first = node->next;
          while (first != nullptr && first->code != 1000 && first->code != 1001) first = first->next;
          if (first == nullptr || first->code != 1000 || TextOf(first).substr(0, 2) != "E@") {
            std::string dimension;
            if (ItemDataGetValue(entity, DimensionKey().c_str(), dimension) != 1 || dimension.empty()) {
              theItemInfo.missingDimension = true;
              state = ReadState::kNone;
            }
          }
        }
      } else if (qor::win::EqualNoCase(text, "QOR_INSPT")) {
        state = ReadState::kInsertion;
        named = true;
      } else if (qor::win::EqualNoCase(text, "_PLUVEK")) {
        state = ReadState::kCatalogue;
        named = true;
      } else if (qor::win::EqualNoCase(text, "VM_KEY")) {
        state = ReadState::kVmKey;
      } else if (state != ReadState::kVmKey && !named) {
        state = ReadState::kIgnore;
      }
    } else if (node->code == 1000) {
      switch (state) {
        case ReadState::kId: {
          if (!read.idStored) {
            // The precision argument limits the copy to the view's length, and snprintf cuts an
            // overlong ID to the buffer and terminates it.
            std::snprintf(app.m_itemId, sizeof app.m_itemId, "%.*s", static_cast<int>(text.size()), text.data());
            read.idStored = true;
          }
          if (std::strncmp(app.m_itemId, "E@", 2) == 0 && read.mode != 3 && read.mode != 5) {
            Tell(read.owner, kCableTable, 0);
            return false;
          }
          // Appends the stored ID, not this entity's text: in mode 5 a second item adds another
          // "ID" pair with the first item's ID.
          app.m_keyValues.Append("ID", app.m_itemId);
          state = ReadState::kKey;
          break;
        }
        case ReadState::kKey:
          key = text;
          state = ReadState::kValue;
          break;
        case ReadState::kValue:
          app.m_keyValues.Append(key, std::string(text).c_str());
          state = ReadState::kKey;
          break;
        case ReadState::kCatalogue:
          // The count from the 1070 node has to come first; strings met before it are skipped.
          // With a count of 9, eight strings get labels, the ninth is passed over, and the state
          // then turns to kIgnore.
          if (catalogueLeft > 0) {
            if (cataloguePosition < static_cast<int>(std::size(kCatalogueNames))) {
              CString name;
              name.LoadString(kCatalogueNames[cataloguePosition]);
              app.m_keyValues.Append(static_cast<const char*>(name), std::string(text).c_str());
            }
            ++cataloguePosition;
            if (--catalogueLeft == 0) state = ReadState::kIgnore;
          }
          break;
        default:
          break;
      }
    } else if (node->code == 1070) {
      const int value = node->value.int16;
      if (state == ReadState::kInsertion) {
        CString name;
        name.LoadString(kConnection);
        // 0 gives " A" and 1 gives " B"; 3 is written as "3D" instead of a letter.
        const std::string letter = value == 3 ? "3D" : std::string(" ") + static_cast<char>('A' + value);
        app.m_keyValues.Append(static_cast<const char*>(name), letter.c_str());
        state = ReadState::kValue;
      } else if (state == ReadState::kCatalogue) {
        catalogueLeft = value;
        cataloguePosition = 0;
        if (catalogueLeft <= 0) state = ReadState::kIgnore;
      }
    }
  }
  // An unlabelled route line of a rake: the user chooses its text once for the whole selection.
  const bool unlabelledLine = qor::win::EqualNoCase(type, "LWPOLYLINE") && state == ReadState::kNone;
  // ReadItemInfo empties m_itemText at the start, so a text chosen for one line suppresses the
  // question for the later lines of the same read.
  if (read.mode == 5 && unlabelledLine && app.m_itemText.empty()) {
    CItemTextListDlg list(CWnd::FromHandle(read.owner));
    if (list.DoModal() != IDOK) {
      EraseLast();
      return false;
    }
    app.m_itemText = static_cast<const char*>(list.m_text);
  }
  // Closes the drawing part of the list. What ShowItemInfo appends afterwards belongs to the
  // database part, and the dialog switches parts at this pair.
  app.m_keyValues.Append("*", "");
  return true;
}

// Sends the follow-up command unless quiet; 0.
int Send(const Export2D& host, int code) {
  // The function pointers are used unchecked here because HandOver has already tested the one that
  // this kind of host needs.
  if (theItemInfo.quiet) return 0;
  if (host.IsLT != 0) {
    theModuleContext.WriteAcadEnvStr("IDCMD", std::to_string(code).c_str());
  } else {
    theModuleContext.VMCommand(code);
  }
  return 0;
}

// The hand-over of the item read (step 6 of the read).
int HandOver(CInfoModuleApp& app, HWND owner, unsigned mode, int pickResult) {
  const Export2D* host = GetHostExports();
  if (host == nullptr) return 0;
  const bool lt = host->IsLT != 0;
  // Without the function that sends the command, the read still counts as done and ends with 0.
  if ((lt && theModuleContext.WriteAcadEnvStr == nullptr) || (!lt && theModuleContext.VMCommand == nullptr)) {
    return 0;
  }
  if (mode == 4) {
    // ReadItemInfo has already turned back an empty pick, so 0 arrives here only when no entity
    // reader is bound. A result of -2 passes there if its count is one, and ends here.
    if (pickResult == 0 || pickResult == -2) {
      Tell(owner, kFinished, 1);
      return -1;
    }
    theItemInfo.editItemId = EditItemIdOf(app.m_itemId);
    if (!WriteEditItemId(theItemInfo.editItemId.c_str())) {
      Tell(owner, kNoCommand, 1);
      return -1;
    }
  }
  const char letter = app.m_itemId[0];
  const bool known = ColumnOf(letter) >= 0;
  if ((mode == 3 || mode == 5) && !known) {
    // Mode 5 goes on without a known item: the placeholder ID is stored and the host's installed
    // discipline chooses the command instead.
    if (mode == 5) {
      std::snprintf(app.m_itemId, sizeof app.m_itemId, "%s", kNoItemId);
      const int installed = InstalledDiscipline();
      if (installed < 0) {
        EraseLast();
        return -1;
      }
      // The optional can be dereferenced unchecked: InstalledDiscipline returns one of the four
      // known letters, and row 5 has a nonzero code for each of them in both tables.
      return Send(*host, *FollowUpCode(mode, static_cast<char>(installed), lt));
    }
    EraseLast();
    if (lt) return 0;
    Tell(owner, kNoCommand, 1);
    return -1;
  }
  // On LT an unknown letter in these modes opens and closes an empty binary batch before the
  // message.
  if (lt && (mode == 1 || mode == 2) && !known) {
    if (theModuleContext.DXF_HEADER_BIN != nullptr) theModuleContext.DXF_HEADER_BIN();
    if (theModuleContext.DXF_EOF_BIN != nullptr) theModuleContext.DXF_EOF_BIN(0);
    Tell(owner, kNoCommand, 1);
    return -1;
  }
  // An ID that was never read leaves '\0' as its letter, which has no column and so ends in the
  // message below.
  const std::optional<int> code = FollowUpCode(mode, letter, lt);
  if (!code) {
    Tell(owner, kNoCommand, 1);
    return -1;
  }
  return Send(*host, *code);
}

// The "PROP" code list's names, in order.
int CollectName(const ItemCodeEntry* entry, void* context) {
  // A null code is kept as an empty name, because AppendPropertyLines matches names to lines by
  // position and a gap would shift the rest.
  static_cast<std::vector<std::string>*>(context)->push_back(entry->code != nullptr ? entry->code : "");
  return 1;
}

std::string BstrText(BSTR text) {
  // The string carries narrow characters in its bytes, so the length is taken in bytes, not in
  // wide characters.
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : "";
}

}  // namespace

void KeyValueList::Append(std::string_view key, const char* value) {
  pairs_.push_back({std::string(key), value != nullptr ? value : ""});
}

// Duplicate keys are allowed in the list, and the earliest one wins. The result points into the
// list, so take the value out before appending, as ShowItemInfo does.
const KeyValue* KeyValueList::Find(std::string_view key) const {
  for (const KeyValue& pair : pairs_) {
    if (qor::win::EqualNoCase(pair.key, key)) return &pair;
  }
  return nullptr;
}

// Pairs the n-th line with the n-th name, with "?" once the names run out. Names A and B with the
// text "1\r\n\r\n3" give A=1, an empty B and ?=3. Empty lines use up a name, but an empty rest
// after the last line end adds nothing.
void AppendPropertyLines(KeyValueList& list, const std::vector<std::string>& names, std::string_view text) {
  std::size_t next = 0;
  std::string line;
  auto append = [&] {
    list.Append(next < names.size() ? names[next] : "?", line.c_str());
    ++next;
    line.clear();
  };
  for (char c : text) {
    if (c == '\r') {
      append();
    } else if (c != '\n') {
      line += c;
    }
  }
  if (!line.empty()) append();
}

int InstalledDiscipline() {
  std::string folder = theModuleContext.hostFolder;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  char installed[256] = {};
  GetPrivateProfileStringA("SETTINGS", "Install", "", installed, sizeof installed, (folder + "\\config.ini").c_str());
  // The first known letter decides: "TE" gives 'T'. An empty or missing entry gives -1.
  for (const char* c = installed; *c != '\0'; ++c) {
    if (ColumnOf(*c) >= 0) return *c;
  }
  return -1;
}

std::optional<int> FollowUpCode(unsigned mode, char letter, bool lt) {
  // Columns Z, E, T, V.
  static constexpr int kLt[6][4] = {{2146, 2147, 2148, 2149}, {2154, 2155, 2156, 2157}, {2158, 2159, 2160, 2161},
                                    {2162, 2163, 2164, 2165}, {2139, 2140, 2141, 2142}, {2162, 2163, 2164, 2165}};
  static constexpr int kFull[6][4] = {{1003, 2002, 3002, 4003}, {0, 0, 0, 0},         {0, 0, 0, 0},
                                      {1006, 2005, 3005, 4006}, {1001, 2001, 3001, 4001}, {1006, 2005, 3005, 4006}};
  const int column = ColumnOf(letter);
  // The mode is checked before the lookup because the tables have six rows. Mode 4 with 'E' gives
  // 2140 on LT and 2001 otherwise; a 0 in the table means that there is no command, as in modes 1
  // and 2 outside LT.
  if (mode > 5 || column < 0) return std::nullopt;
  const int code = lt ? kLt[mode][column] : kFull[mode][column];
  if (code == 0) return std::nullopt;
  return code;
}

int ReadItemInfo(CInfoModuleApp& app, HWND owner, unsigned mode) {
  theItemInfo.missingDimension = false;
  theModuleContext.ownerWindow = owner;
  app.m_commandMode = static_cast<int>(mode);
  app.m_itemId[0] = '\0';
  app.m_itemText.clear();

  int pickResult = 0;
  if (const AltEntNextFn next = theModuleContext.alt_entnext; next != nullptr) {
    if (mode == 3 || mode == 5) {
      int count = 0;
      pickResult = PickItems(nullptr, &count, mode == 5);
      // In modes 3 and 5 the result 1 and negative results go on; nothing picked and results from
      // 2 upwards end the read.
      if (pickResult == 0 || pickResult >= 2) {
        Tell(owner, pickResult == 0 ? kFinished : kNoCommand, 1);
        EraseLast();
        return -1;
      }
    } else {
      int count = 0;
      pickResult = PickItems(nullptr, &count, false);
      // With -2 the number of items comes from the count argument, otherwise the result itself is
      // the number.
      const int items = pickResult == -2 ? count : pickResult;
      if (items != 1) {
        // A curve that is no item here (a LINE, also one that carries item data: items are block references and
        // polylines) is named first, so that the user knows why it was not taken.
        if (items == 0) TellPickedCurvesNotOf(owner, {"LWPOLYLINE"});
        Tell(owner, items == 0 ? kNoItem : kOneItemOnly, 1);
        return -1;
      }
      // The item is an INSERT or an item's polyline.
      TellPickedCurvesNotOf(owner, {"LWPOLYLINE"});
    }

    // Cleared only after the pick was accepted, so a refused pick leaves the previous item's pairs
    // in place.
    app.m_keyValues.Clear();
    EntityRead read{app, owner, mode};
    // Argument 1 starts the walk at the first picked entity, 0 moves on to the next.
    for (const resbuf_16* entity = next(1); entity != nullptr; entity = next(0)) {
      if (!ReadEntity(read, entity)) return -1;
      // Mode 5 reads the whole selection; the other modes stop at the first entity that yields an
      // ID.
      if (mode != 5 && read.idStored) break;
    }
    app.m_discipline = app.m_itemId[0];
  }
  return HandOver(app, owner, mode, pickResult);
}

// Takes over the caller's use of the database: it is released after the dialog closes, so the
// caller must not use it afterwards. Returns the dialog's result, or -1 without a database.
int ShowItemInfo(CInfoModuleApp& app, HWND owner, ItemRecordset* database) {
  theItemInfo.editItemId.clear();
  theModuleContext.ownerWindow = owner;
  if (database == nullptr) {
    ErrorBox(kNoDatabaseCaption, kNoDatabase, std::monostate{}, std::monostate{});
    return -1;
  }
  bool missing = false;
  if (const KeyValue* id = app.m_keyValues.Find("ID"); id != nullptr) {
    std::vector<std::string> names;
    // The property names are collected first, since the property text holds values only. If they
    // cannot be read, the dialog still opens with the drawing's pairs.
    if (database->EnumerateCodeList("PROP", CollectName, &names, 1) == 0) {
      std::string lookup = id->value;
      if (lookup.size() >= 8) lookup[7] = '-';
      if (database->GoToItemById(lookup.c_str()) != 0) {
        missing = true;
      } else {
        // Set only for an item found in the database; it is the ID that the dialog's edit button
        // hands over.
        theItemInfo.editItemId = lookup;
        BSTR name = nullptr;
        database->GetName(&name);
        CString nameKey;
        nameKey.LoadString(kItemName);
        app.m_keyValues.Append(static_cast<const char*>(nameKey), BstrText(name).c_str());
        FreeBstr(&name);
        BSTR properties = nullptr;
        database->GetProperties(&properties);
        AppendPropertyLines(app.m_keyValues, names, BstrText(properties));
        FreeBstr(&properties);
      }
    }
  }
  if (!app.m_infoDialog) app.m_infoDialog = std::make_unique<ItemInfoDialog>(app.m_keyValues, CWnd::FromHandle(owner));
  // Each run belongs to its own caller's window: the first caller's may be gone.
  app.m_infoDialog->m_pParentWnd = CWnd::FromHandle(owner);
  // Must be set before DoModal, because OnInitDialog reads it to enable or disable the edit
  // button.
  app.m_infoDialog->m_editUnavailable = missing;
  const int result = static_cast<int>(app.m_infoDialog->DoModal());
  database->Release();
  return result;
}

// Lets the user pick and view items in turn. A result of 11 from the dialog asks for another pick,
// any other result is returned; a failed selection or a missing host gives -1.
int ItemInfoLoop(CInfoModuleApp& app) {
  Export2D* host = GetHostExports();
  HWND owner = host != nullptr && host->HostWindow != nullptr ? host->HostWindow() : nullptr;
  theItemInfo.quiet = true;
  int result = -1;
  while (host != nullptr && host->Select != nullptr) {
    if (host->Select(kSelectPrompt, 1, 0, 0) != kHostOk || host->Select(kSelectPrompt, 0, 3, 0) != kHostOk) {
      result = -1;
      break;
    }
    // A refused read has already told the user why and leads back to picking, not out of the loop.
    if (ReadItemInfo(app, owner, 0) == -1) continue;
    // Opened anew in each round, as ShowItemInfo releases it and the next item may belong to
    // another discipline.
    ItemRecordset* database =
        host->OpenItemDatabase != nullptr ? host->OpenItemDatabase(static_cast<unsigned char>(app.m_discipline))
                                          : nullptr;
    result = ShowItemInfo(app, owner, database);
    if (result != 11) break;
  }
  // Cleared on the way out of the loop; left set, it would keep later reads from sending their
  // commands.
  theItemInfo.quiet = false;
  return result;
}
