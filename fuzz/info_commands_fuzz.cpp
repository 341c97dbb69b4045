// The info module's line and description commands and its heights dialog, run as the host runs them on what they
// are given: the picked entities and the module's settings file "QOR.INI". The input is a byte that picks the
// command, the text of "QOR.INI" up to the first byte 0x1A, then definition bytes whose records (each with the
// VERTEX and SEQEND records after it) are the entities of the pick, read through the module's alt_entnext. Every
// dialog the commands open is confirmed (OK, once) and cancelled when it stays open. Commands (the first byte
// modulo 4):
// - 0: the description command after its pick (QOR_DESC): the first line picked is the guide line, the item beside
//   it is labelled (through the description dialog when the settings ask for it) or the route lines it crosses are
//   described in a rake, with the masks, layers and text settings of "QOR.INI";
// - 1, 2: the line-description command (QOR_LIN) with the air (1) or the electric (2) sample database: the picked
//   lines' item data offered in the line dialog of the discipline, which reads its histories and the last values
//   of "QOR.INI" (the module's settings sections, read as profile sections), and every picked line rewritten;
// - 3: the heights dialog (QOR_ZLEVEL2) on the picked item, its level read from the item data.
// Checks: whatever a command writes to the drawing is a chain the drawing can hold (texts without a zero byte,
// finite reals); a command that confirmed its dialog gives every picked entity back, once (rewritten or as it
// was), and one that was cancelled none.
// What it cannot reach: the host's own checks of what is written (the host tests), the sewer and electric cable
// tables (info_item_data_fuzz reads those), the item database's records beyond the sample's.
// reads: info/commands/src/description_command.cpp
// reads: info/commands/src/line_command.cpp
// reads: info/commands/src/line_dialog.cpp
// reads: info/commands/src/heights_dialog.cpp
// reads: settings/src/profile_section.cpp
// not reading: profileSection::Write|WriteText|OnHelp|OnKeepFocus|PreTranslateMessage
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_modules.h"
#include "fuzz_pick.h"
#include "fuzz_profile.h"
#include "info/description_command.h"
#include "info/heights_dialog.h"
#include "info/info_module_app.h"
#include "info/line_command.h"
#include "info/module_context.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"
#include "mfc/module_state.h"
#include "win/messages.h"
#include "win/module.h"
#include "win/ui_driver.h"
#include "win/window.h"

namespace {

using qor::fuzz::PickCursor;

constexpr std::size_t kMostEntities = 32;

std::string scratch;          // a folder of this run's own, with a closing "/"
std::filesystem::path binaries;  // the folder of the target, where the sample databases lie
int written = 0;              // entities the command wrote to the drawing

// A chain written: an entity, or a record of a complex entity written record by record (its VERTEX and SEQEND
// records count with the entity they follow).
int Written(const resbuf_16* chain, int) {
  FUZZ_CHECK(qor::itemdb::GroupsOfChain(chain));
  const resbuf_16* type = chain;
  while (type != nullptr && type->code != 0) type = type->next;
  const std::string_view name = type != nullptr && type->value.text != nullptr ? type->value.text : "";
  if (name != "VERTEX" && name != "SEQEND") ++written;
  return 5100;
}

int Sent(const char* text) {
  FUZZ_CHECK(text != nullptr);
  return 1;
}

// Confirms each dialog once (its OK, as a click would give it) and cancels one that stays open; message boxes get
// their default button. Tells whether the last dialog ended confirmed.
class ConfirmingDriver : public qor::win::UiDriver {
 public:
  bool Idle(HWND modal) override {
    if (modal == nullptr || !confirmed_.insert(modal).second) return false;
    PostMessageA(modal, WM_COMMAND, IDOK, 0);
    return true;
  }
  void ModalEnded(const qor::win::ModalInfo&, INT_PTR result) override { lastOk = result == IDOK; }
  void Reset() {
    confirmed_.clear();
    lastOk = false;
  }

  bool lastOk = false;

 private:
  std::set<HWND> confirmed_;
};

ConfirmingDriver* driver = nullptr;

// The sample database of the discipline, as the host opens it for the command (which releases it).
ItemRecordset* Database(const char* file) {
  return qor::itemdb::OpenDatabaseFile((binaries / file).string(), qor::itemdb::OpenMode::ReadOnly).release();
}

void Description() {
  RunDescription(nullptr, Database("QOR_V.MDB"), 1000, 50.0, "0", false);
}

void Lines(const char* file) {
  const int result = DescribeLines(nullptr, Database(file), 1000, 50.0, 1);
  // A confirmed dialog writes every picked entity again, once: the lines of the discipline rewritten, the rest as
  // they were (an electric item without geometry through the host's own bracket, which this target has not).
  if (result == 1 && driver->lastOk && written > 0) {
    FUZZ_CHECK(written == static_cast<int>(PickCursor::Entities().size()));
  }
  if (!driver->lastOk) FUZZ_CHECK(written == 0);
}

void Heights() {
  EditItemHeights(nullptr);
  if (driver->lastOk) {
    FUZZ_CHECK(written == static_cast<int>(PickCursor::Entities().size()));
  } else {
    FUZZ_CHECK(written == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("info-commands");
  if (scratch.empty()) return 0;
  new CInfoModuleApp;  // the module's application object, as long as the process lives
  binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // The line types the line dialog offers, as the sample profile has them.
  qor::fuzz::PutFile(scratch + "QOR_LIN.DAT",
                     "[MODULE_V]\r\n0=VPS0000-0001;Straight duct, round;VZT_KRUH\r\n"
                     "1=VPH0000-0005;Straight duct, rectangular;VZT_HRAN\r\n[MODULE_E]\r\n"
                     "0=ECA0000-0001;Power cable CYKY;E_SILNO;Cu;3x1.5\r\nMAT0=Cu\r\nDIM0=3x1.5;3x2.5\r\n"
                     "LAYER=E_KABELY\r\n");
  qor::fuzz::PutFile(scratch + "QOR_SET.DAT", "[INFO]\r\n_DIM=_DIM\r\n_NAME=_NAZEV\r\n_TYPE=Type\r\n");
  theModuleContext.iniPath = scratch + "QOR.INI";
  theModuleContext.setPath = scratch + "QOR_SET.DAT";
  theModuleContext.linPath = scratch + "QOR_LIN.DAT";
  theModuleContext.hostFolder = scratch;
  theModuleContext.units = 1000;
  theModuleContext.alt_entnext = &PickCursor::Next;
  theModuleContext.alt_entmake_txt = &Written;
  theModuleContext.alt_entmake_bin = &Written;
  theModuleContext.ext_send = &Sent;
  // The module's strings and dialog templates.
  HINSTANCE resources = LoadLibraryA((binaries / "QOR_INFO.vmr").c_str());
  FUZZ_CHECK(resources != nullptr);
  AfxSetResourceHandle(resources);
  qor::fuzz::KeepModulesLoaded({"LYRSET.CRX", "Wizard.dll", "VM_9_MS.crx"});
  driver = new ConfirmingDriver;
  qor::win::SetUiDriver(driver);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\x1A');
  if (split == std::string_view::npos) return 0;
  qor::fuzz::PutFile(theModuleContext.iniPath, rest.substr(0, split));
  const std::string_view definition = rest.substr(split + 1);
  const std::optional<qor::itemdb::Groups> groups =
      qor::itemdb::DecodeGroups(reinterpret_cast<const std::uint8_t*>(definition.data()), definition.size());
  if (!groups) return 0;
  PickCursor::Set(qor::fuzz::PickedEntities(*groups, kMostEntities));
  written = 0;
  driver->Reset();
  switch (data[0] % 4) {
    case 0: Description(); break;
    case 1: Lines("QOR_V.MDB"); break;
    case 2: Lines("QOR_E.MDB"); break;
    default: Heights(); break;
  }
  PickCursor::Set({});
  return 0;
}
