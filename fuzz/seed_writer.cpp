// Writes the fuzz targets' seed corpus from the project's samples and from what the project's own writers make,
// one folder per target: fuzz_seed_writer <source folder> <seed folder>.
// Targets that read a selector byte first get it in front of each seed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/last_temp.h"
#include "evaluate/options.h"
#include "evaluate/table.h"
#include "fuzz_desktop.h"
#include "fuzz_profile.h"
#include "host/dxf.h"
#include "mfc/app.h"
#include "itemdb/definition_codec.h"
#include "registry_tree.h"
#include "host_api/keyed_record_file.h"
#include "route/resbuf_chain.h"
#include "route/route_air_data.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "scene/gl_camera.h"
#include "scene/gl_class.h"
#include "scene/gl_class_id.h"
#include "scene/gl_entity.h"
#include "scene/gl_istream.h"
#include "scene/gl_light.h"
#include "scene/gl_material.h"
#include "scene/gl_object_init.h"
#include "scene/gl_texture.h"
#include "settings/reg_key_helper.h"
#include "settings/settings_store_ini.h"
#include "variables_file.h"
#include "win/dde.h"
#include "win/desktop_socket.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/profile_folder.h"
#include "win/window.h"
#include "win/window_styles.h"
#include "win/profile_folder.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

fs::path out;
int written = 0;

void Write(const std::string& target, const std::string& name, const std::string& bytes, int selector = -1) {
  const fs::path folder = out / target;
  fs::create_directories(folder);
  std::ofstream file(folder / name, std::ios::binary);
  if (selector >= 0) file.put(static_cast<char>(selector));
  file << bytes;
  ++written;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file below `folder` whose extension is one of `extensions` (lower case, with the dot).
std::vector<fs::path> Files(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
      it.disable_recursion_pending();  // the repository's own data and build folders
      continue;
    }
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& e : extensions) {
      if (ext == e) found.push_back(entry.path());
    }
  }
  return found;
}

// The info commands' item-data target's selectors: the readers 1 to 5 and the item information (reader 0) in its
// modes 0 to 5 (the selector / 8 modulo 6).
constexpr int kInfoItemDataSelectors[] = {1, 2, 3, 4, 5, 0, 12, 18, 24, 36, 42};

void FromFiles(const fs::path& source) {
  // Drawings of other programs the host's tests keep: objects and layouts, embedded objects, release 12, other
  // code pages.
  for (const fs::path& p : Files(source / "platform/host/tests/data", {".dxf"})) {
    Write("dxf_fuzz", p.filename().string(), Read(p));
  }
  for (const fs::path& p : Files(source / "samples", {".dxf"})) {
    const std::string text = Read(p);
    Write("dxf_fuzz", p.filename().string(), text);
    // The item database's import of the drawing: its entities' groups as definition bytes.
    const qor::host::DxfReadResult read = qor::host::ParseDxf(text);
    if (!read) continue;
    qor::itemdb::Groups groups;
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (auto g = qor::itemdb::GroupsOfChain(entity.chain())) groups.insert(groups.end(), g->begin(), g->end());
    }
    const qor::itemdb::Bytes bytes = qor::itemdb::EncodeGroups(groups);
    Write("definition_fuzz", p.filename().string() + ".qdf", std::string(bytes.begin(), bytes.end()));
    Write("route_reading_fuzz", p.filename().string() + ".qdf", std::string(bytes.begin(), bytes.end()));
    Write("table_item_data_fuzz", p.filename().string() + ".qdf", std::string(bytes.begin(), bytes.end()));
    for (int selector : kInfoItemDataSelectors) {
      Write("info_item_data_fuzz", p.filename().string() + "-" + std::to_string(selector) + ".qdf",
            std::string(bytes.begin(), bytes.end()), selector);
    }
    // The pick window's selector: the display mode.
    for (int mode = 0; mode < 5; ++mode) {
      Write("pick_window_fuzz", p.filename().string() + "-" + std::to_string(mode) + ".qdf",
            std::string(bytes.begin(), bytes.end()), mode);
    }
  }
  // The resource scripts, each also with the files it names (all of them one file: the first icon, cursor or
  // bitmap of its images, or a header).
  for (const fs::path& p : Files(source / "deliverable_resources", {".vmr", ".glr", ".rc"})) {
    Write("resource_script_fuzz", p.filename().string(), Read(p));
    for (const char* extension : {".ico", ".cur", ".bmp"}) {
      const std::vector<fs::path> images = Files(source / "deliverable_resources", {extension});
      if (!images.empty()) Write("resource_script_fuzz", p.filename().string() + extension, Read(p) + '\x1A' + Read(images[0]));
    }
  }
  Write("resource_script_fuzz", "include.rc",
        "#include \"ids.h\"\r\nSTRINGTABLE\r\nBEGIN\r\n  IDS_FIRST \"first\"\r\nEND\r\n\x1A#define IDS_FIRST 100\r\n");
  // The image decoder's selector: 0 bitmap, 1 icon, 2 cursor.
  const std::pair<const char*, int> images[] = {{".bmp", 0}, {".ico", 1}, {".cur", 2}};
  for (const auto& [extension, kind] : images) {
    for (const fs::path& p : Files(source, {extension})) Write("image_fuzz", p.filename().string(), Read(p), kind);
  }
  for (const fs::path& p : Files(source / "samples" / "scripts", {".txt"})) {
    Write("ui_script_fuzz", p.filename().string(), Read(p));
    Write("codepage_fuzz", p.filename().string(), Read(p));
  }
  for (const fs::path& p : Files(source / "samples", {".ini", ".dat"})) {
    Write("profile_files_fuzz", p.filename().string(), Read(p), 0);
  }
  // The settings files the modules read: the route module's (its size lists in ROUTEV.INI, its radii in QOR.INI).
  for (const fs::path& p : Files(source / "samples" / "profile", {".ini"})) {
    Write("settings_files_fuzz", p.filename().string() + "-route", Read(p), 3);
  }
  // The info module's settings files as the sewer cut reads them.
  for (const char* name : {"QOR.INI", "QOR_SET.DAT"}) {
    Write("settings_files_fuzz", std::string(name) + "-cut", Read(source / "samples" / "profile" / "DAT" / name), 5);
  }
  // The manager's settings file.
  Write("settings_files_fuzz", "qormgr.ini",
        "[Database]\r\nPassword1=first\r\nPassword2=\r\nPassword4=\"quoted one\"\r\nUserCodeCheck=0x1F2E\r\n", 4);
  // The line-description file, once for each discipline's section and list.
  for (const fs::path& p : Files(source / "samples", {".dat"})) {
    if (p.filename() != "QOR_LIN.DAT") continue;
    for (int selector = 0; selector < 20; ++selector) {
      Write("line_data_fuzz", p.filename().string() + "-" + std::to_string(selector), Read(p), selector);
    }
  }
}

// A value as the item database target reads it: a kind byte, then the value (little-endian).
void PutValue(std::string& out, sqlite3_stmt* row, int column) {
  auto number = [&](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(row, column);
      if (value >= -128 && value <= 127) {
        out += '\x02';
        number(static_cast<std::uint64_t>(value), 1);
      } else {
        out += '\x01';
        number(static_cast<std::uint64_t>(value), 8);
      }
      return;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(row, column);
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      out += '\x03';
      number(bits, 8);
      return;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const bool text = sqlite3_column_type(row, column) == SQLITE_TEXT;
      const void* data = text ? static_cast<const void*>(sqlite3_column_text(row, column)) : sqlite3_column_blob(row, column);
      const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(sqlite3_column_bytes(row, column)), 0xFFFF);
      out += text ? '\x04' : '\x05';
      number(size, 2);
      if (size > 0) out.append(static_cast<const char*>(data), size);
      return;
    }
    default: out += '\x00'; return;
  }
}

// The rows of a query, each as the target reads a row of the table numbered `table`.
void PutRows(std::string& out, sqlite3* db, int table, const std::string& sql) {
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    out += static_cast<char>(table);
    for (int column = 0; column < sqlite3_column_count(rows); ++column) PutValue(out, rows, column);
  }
  sqlite3_finalize(rows);
}

// The sample item databases as rows: per database the rows of its values and lists with the records of one top
// group each (with their definitions, properties, part lists and products), and a filter after the rows.
void FromItemDatabases(const fs::path& binaries) {
  const char* filters[] = {"ID LIKE \"V*\" AND (Type>0)", "Kind < 0 OR Name LIKE \"*a*\"", "NOT Flags = 0"};
  int n = 0;
  for (const fs::path& p : Files(binaries, {".mdb"})) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      continue;
    }
    std::vector<long long> groups;
    sqlite3_stmt* top = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM records WHERE parent_id IS NULL ORDER BY id", -1, &top, nullptr) == SQLITE_OK) {
      while (sqlite3_step(top) == SQLITE_ROW) groups.push_back(sqlite3_column_int64(top, 0));
    }
    sqlite3_finalize(top);
    for (long long group : groups) {
      std::string out;
      PutRows(out, db, 0, "SELECT * FROM database_info");
      PutRows(out, db, 5, "SELECT * FROM code_lists");
      PutRows(out, db, 6, "SELECT * FROM ranges");
      PutRows(out, db, 8, "SELECT * FROM owner_codes");
      const std::string branch = "(WITH RECURSIVE b(id) AS (SELECT " + std::to_string(group) +
                                 " UNION SELECT r.id FROM records r JOIN b ON r.parent_id = b.id) SELECT id FROM b)";
      PutRows(out, db, 1, "SELECT * FROM records WHERE id IN " + branch);
      PutRows(out, db, 2, "SELECT * FROM definitions WHERE record_id IN " + branch);
      PutRows(out, db, 3, "SELECT * FROM properties WHERE record_id IN " + branch);
      PutRows(out, db, 4, "SELECT * FROM wizard_records WHERE record_id IN " + branch);
      PutRows(out, db, 7, "SELECT * FROM products WHERE record_id IN " + branch);
      out += '\xFF';
      out += filters[n % 3];
      Write("item_database_fuzz", p.filename().string() + "-" + std::to_string(group), out);
      ++n;
    }
    sqlite3_close(db);
  }
}

void FromWriters() {
  // The registry stand-in's file of a small tree.
  qor::win::registry::Key root;
  qor::win::registry::Key& key = root.Subkey("Software").Subkey("Qor");
  key.values.push_back({"Path", 1, std::string("C:\\DWG\\", 8)});
  key.values.push_back({"Count", 4, std::string("\x05\x00\x00\x00", 4)});
  Write("profile_files_fuzz", "registry.reg", qor::win::registry::Format(root, "seed"), 1);
  // The same as the current user's registry file, its values read through the settings store; with a list of
  // numbers and a combo history in text form.
  key.values.push_back({"Sizes", 1, std::string("100;200;315", 12)});
  key.values.push_back({"#1001_CB_HST", 3, std::string("first\0second\0", 13)});
  Write("profile_files_fuzz", "HKCU.reg", qor::win::registry::Format(root, "seed"), 3);
  // A window's registry histories as the history combo boxes save them: a count and the numbered entries.
  qor::win::registry::Key& window = key.Subkey("CQorCutDlg");
  window.values.push_back({"C4P1H_Count", 4, std::string("\x02\x00\x00\x00", 4)});
  window.values.push_back({"C4P1H_0", 1, std::string("1:100", 6)});
  window.values.push_back({"C4P1H_1", 1, std::string("1:50", 5)});
  window.values.push_back({"C4P3H_Count", 4, std::string("\x05\x00\x00\x00", 4)});
  window.values.push_back({"C4P3H_0", 1, std::string("2.500", 6)});
  Write("profile_files_fuzz", "HKCU-histories.reg", qor::win::registry::Format(root, "seed"), 3);
  // The single values the scene and the layer-settings module read, as they are written: the scene's hardware flag
  // (one byte), the common files folder, the layer names' order (a REG_DWORD).
  qor::win::registry::Key single;
  single.Subkey("Software").Subkey("Norvel").Subkey("OpenGL").values.push_back({"UseHardware", 3, "\x01"});
  single.Subkey("Software").Subkey("Norvel").Subkey("LYRSET").values.push_back(
      {"NameFirst", 4, std::string("\x01\x00\x00\x00", 4)});
  single.Subkey("Software").Subkey("Microsoft").Subkey("Windows").Subkey("CurrentVersion").values.push_back(
      {"CommonFilesDir", 1, std::string("C:\\Program Files\\Common Files\0", 30)});
  Write("profile_files_fuzz", "single-values.reg", qor::win::registry::Format(single, "seed"), 5);

  // One object of every scene class that has a stream form (entities, cameras, lights, materials, textures), as it
  // writes itself.
  for (std::int32_t id = 0; id < kGLClassCount; ++id) {
    GLClass* record = GLObjectInit::Record(static_cast<GLClassId>(id));
    if (record == nullptr) continue;
    std::unique_ptr<GLObject> object = record->CreateObject();
    std::vector<char> block(1 << 16);
    GLIstream stream(static_cast<void*>(block.data()), static_cast<std::uint32_t>(block.size()));
    bool wrote = false;
    if (auto* o = dynamic_cast<GLEntity*>(object.get())) wrote = o->Write(stream);
    if (auto* o = dynamic_cast<GLCamera*>(object.get())) wrote = o->Write(stream);
    if (auto* o = dynamic_cast<GLLight*>(object.get())) wrote = o->Write(stream);
    if (auto* o = dynamic_cast<GLMaterial*>(object.get())) wrote = o->Write(stream);
    if (auto* o = dynamic_cast<GLTexture*>(object.get())) wrote = o->Write(stream);
    if (!wrote) continue;
    Write("scene_stream_fuzz", "class-" + std::to_string(id), std::string(block.data(), stream.GetPosition()), id);
  }

  // The evaluation files of an evaluation with one table.
  CQvDatItemsEvaluate evaluate(QvDatTableType::evalBuildingServices, "V", "Software\\Qor\\Tabs\\",
                               "Software\\Qor\\List\\", "C:\\Templates\\", "C:\\", "Filter");
  evaluate.AddTable(std::make_unique<CQvDatTable>("Items"));
  std::ostringstream itab, ttab, stab;
  if (evaluate.SaveObj(itab)) Write("evaluate_files_fuzz", "evaluation.itab", itab.str(), 0);
  if (evaluate.GetTable(0)->SaveTemplate(ttab)) Write("evaluate_files_fuzz", "template.ttab", ttab.str(), 1);
  if (evaluate.SaveLastToFile(stab)) Write("evaluate_files_fuzz", "last.stab", stab.str(), 2);
  // The table setup's filter history.
  Write("evaluate_files_fuzz", "TabsBubble.ini",
        "[Filter]\r\nnr=3\r\n0=1.NP\r\n1=*\r\n2=(all floors)\r\n3=stale\r\n", 3);

  // The settings store's section as the dialogs leave it: numbers, lists, a combo history and a block, in text
  // and in binary mode.
  {
    const fs::path file = fs::temp_directory_path() / ("qor-fuzz-store-" + std::to_string(::getpid()) + ".ini");
    settingsStoreIni store;
    if (store.Open(file.c_str(), "Settings")) {
      const int sizes[] = {100, 200, 315};
      const double factors[] = {1.5, -0.25};
      const char* history[] = {"VPH0000-0005", "duct 200", ""};
      const BYTE block[] = {0, 1, 0xFE, 0xFF};
      // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
      static_cast<void>(store.WriteInt("Count", 7));
      static_cast<void>(store.WriteDouble("Factor", 1.25));
      static_cast<void>(store.WriteIntList("Sizes", sizes, 3));
      static_cast<void>(store.WriteDoubleList("Factors", factors, 2));
      static_cast<void>(store.WriteString("#1001_CB_ACT", "duct 200"));
      static_cast<void>(store.WriteStringList("#1001_CB_HST", history, 3));
      static_cast<void>(store.WriteBinary("Block", block, 4));
      store.SetTextMode(false);
      // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
      static_cast<void>(store.WriteInt("BinaryCount", 7));
      static_cast<void>(store.WriteIntList("BinarySizes", sizes, 3));
      static_cast<void>(store.WriteDoubleList("BinaryFactors", factors, 2));
      store.Close();
      Write("profile_files_fuzz", "settings-store.ini", Read(file), 2);
    }
    fs::remove(file);
  }
  // The combo boxes' histories as they save them: in text and in binary mode, with their active texts.
  {
    const fs::path file = fs::temp_directory_path() / ("qor-fuzz-history-" + std::to_string(::getpid()) + ".ini");
    settingsStoreIni store;
    if (store.Open(file.c_str(), "Settings")) {
      const char* pipes[] = {"VPH0000-0005", "duct 200", "Duct 200", "b", "a"};
      const char* layers[] = {"*", "POP1", "KAN"};
      // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
      static_cast<void>(store.WriteStringList("Pipe", pipes, 5));
      static_cast<void>(store.WriteString("Pipe active", "duct 200"));
      store.SetTextMode(false);
      // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
      static_cast<void>(store.WriteStringList("Layer", layers, 3));
      static_cast<void>(store.WriteString("Layer active", "KAN"));
      store.Close();
      Write("profile_files_fuzz", "histories.ini", Read(file), 4);
    }
    fs::remove(file);
  }

  // The recent-files lists and the variables file as the modules write them, in a scratch folder.
  const fs::path settings = fs::temp_directory_path() / ("qor-fuzz-seeds-" + std::to_string(::getpid()));
  const std::string folder = settings.string() + "/";
  fs::create_directories(settings / "DAT");
  CQvDatLastTemp recent;
  recent.AddPath((folder + "Template\\rooms.ttab").c_str());
  recent.AddPath("C:\\Templates\\items.ttab");
  // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
  static_cast<void>(recent.savePathArray(folder.c_str(), "Items"));
  Write("settings_files_fuzz", "templateInital.ini", Read(settings / "Template" / "templateInital.ini"), 0);
  recent.m_selectedPath = folder + "chosen.stab";
  // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
  static_cast<void>(recent.saveLastFilesName(folder.c_str()));
  Write("settings_files_fuzz", "lastSeting.ini", Read(settings / "lastSeting.ini"), 1);
  const std::string variables = folder + "DAT/VARIABLE.DAT";
  char first[] = "C:\\Projects\\";
  char second[] = "1:50";
  qor::entry::ReadOrWriteVariable(variables, "PROJECT", first, 0);
  qor::entry::ReadOrWriteVariable(variables, "SCALE", second, 0);
  Write("settings_files_fuzz", "VARIABLE.DAT", Read(variables), 2);

  // A parametric part's last-used file: two items, one rewritten shorter (slack left) and one longer (moved).
  const std::string lastUsed = folder + "PP_LastV.dat";
  {
    KeyedRecordFile file;
    if (file.Open(lastUsed)) {
      // A seed short of a record is a seed all the same: the fuzzer starts from whatever the file holds.
      static_cast<void>(file.WriteText("VPH0000-0006", "d|160|L|500|a|45|") &&
                        file.WriteText("VPS0100-0001", "d|100|") && file.WriteText("VPH0000-0006", "d|1|") &&
                        file.WriteText("VPS0100-0001", "d|1000|L|2500|"));
    }
  }
  Write("keyed_record_fuzz", "PP_LastV.dat", Read(lastUsed));
  fs::remove_all(settings);

  // Every step kind once, in the dialog the target shows (caption "Settings": an edit 1001, a check
  // box 1002, a combo box 1003, a list box 1004, OK and Cancel), then the boxes and prompts a command asks.
  Write("ui_script_fuzz", "every-step.txt",
        "dialog caption:Settings\r\nset 1001 \"duct 200\"\r\ntype 1001 \"x y\"\r\ncheck 1002\r\ncheck 1002 off\r\n"
        "select 1003 0\r\nselect 1004 \"second\"\r\nfocus 1001\r\nkey 1001 ctrl+shift+TAB\r\nkey 1001 ENTER\r\nkeydown ctrl\r\nkeyup ctrl\r\n"
        "click 1002 5 5\r\ndblclick 1004\r\ndrag 1004 0 0 10 10\r\nwheel 1004 -120\r\npress 1004 1 1\r\n"
        "move 1004 2 2\r\nrelease 1004\r\nclick IDOK\r\nmessagebox IDYES\r\nmessagebox IDNO \"Go on?\"\r\n"
        "menu first\r\nfile \"C:\\DWG\\a.dxf\"\r\nfiles C:\\DWG a.dxf b.dxf\r\nfolder /tmp\r\ncolor 255 128 0\r\n"
        "color #FF8000\r\npick handles 1 2\r\npick layer 0\r\npick window 0 0 50 50\r\npick none\r\npick cancel\r\n"
        "point 10 20\r\npoint 1 2 3\r\npoint cancel\r\nwindow \"Settings\"\r\nclose\r\n");

  // The host's command words: lines, an erase, a script file running itself (a few deep).
  Write("ui_script_fuzz", "command-words.scr",
        "_LINE\r\n0,0\r\n100,0\r\n100,50\r\n\r\nERASE\r\nL\r\nFILEDIA\r\n0\r\nSCRIPT\r\n\"script.scr\"\r\n");

  // Filters as the modules write them.
  const char* filters[] = {"ID LIKE \"VZT*\" AND (Type=3)", "(Kind = 1 OR Kind = 2) AND NOT Name = 'x'",
                           "Parent>=-5 AND Comment <> \"a\"\"b\""};
  int i = 0;
  for (const char* f : filters) Write("item_filter_fuzz", "filter-" + std::to_string(i++), f);
}

// The part parameters target's input for each item of the sample air database with a part list: a selector, then
// the item ID, its part list, its parameter table, item data and the route's sizes, separated by 0x1A.
void FromPartLists(const fs::path& binaries) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((binaries / "QOR_V.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* rows = nullptr;
  const char* sql = "SELECT r.item_id, w.part_list, r.parameters FROM records r JOIN wizard_records w "
                    "ON w.record_id = r.id WHERE r.item_id IS NOT NULL ORDER BY r.id";
  int n = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      const auto text = [&](int column) {
        const unsigned char* value = sqlite3_column_text(rows, column);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
      };
      const std::string id = text(0);
      const std::string input = id + '\x1A' + text(1) + '\x1A' + text(2) + '\x1A' +
                                "_PTS\n2\nA\n400\nB\n250\nd\n200\nL\n1000\nr\n200\nU\n90" + '\x1A' +
                                "1500\n400\n250\n200\n500\n300\n315\n630\n315\n250";
      // Every node kind of the position once, with both pipe kinds, sides and flow senses among them.
      const int selector = (n % 4) | ((n & 4) != 0 ? 4 : 0) | ((n & 8) != 0 ? 8 : 0) | ((n & 16) != 0 ? 64 : 0);
      Write("part_parameters_fuzz", id + ".parts", input, selector);
      // A branch fitting's as one with two branches, whose sizes come from a cross.
      if (id == "VPH0000-0008" || id == "VPS0000-0020") {
        for (const char* type : {"3459", "1073807489"}) {
          Write("part_parameters_fuzz", id + "-" + type + ".parts", input + '\x1A' + type, 0x20 | (n % 4));
        }
      }
      ++n;
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
}

// What the route commands write on the samples, as the route reading target reads it: each UI script of a route
// command run by the host program (beside the seed writer) on its sample drawing, the drawing it saved encoded as
// definition bytes. Nothing when the host program is not built.
void FromRouteRuns(const fs::path& source, const fs::path& binaries) {
  const fs::path host = binaries / "cadhost";
  if (!fs::exists(host)) return;
  const fs::path folder = fs::temp_directory_path() / ("qor-fuzz-routes-" + std::to_string(::getpid()));
  struct Run {
    const char* command;
    const char* script;
    std::string drawing;
    const char* out;
  };
  const fs::path drawings = source / "samples" / "drawings";
  const Run runs[] = {
      {"RouteV", "route-v.txt", (drawings / "route-sample.dxf").string(), "route-v.dxf"},
      {"RouteV", "route-v-crossing.txt", (drawings / "route-sample.dxf").string(), "route-v-crossing.dxf"},
      {"RouteT", "route-t.txt", (drawings / "route-sample.dxf").string(), "route-t.dxf"},
      {"EditRouteV", "edit-route-v.txt", (drawings / "route-edit.dxf").string(), "edit-route-v.dxf"},
      // The route editor on what RouteV wrote: the divided ducts written again.
      {"EditRouteV", "edit-route-v-editor.txt", (folder / "route-v.dxf").string(), "edit-route-v-editor.dxf"},
  };
  for (const Run& run : runs) {
    const fs::path profile = folder / "profile";
    fs::remove_all(profile);
    fs::create_directories(profile);
    fs::copy(source / "samples" / "profile", profile, fs::copy_options::recursive);
    const std::string script = (source / "samples" / "scripts" / run.script).string();
    const std::string out = (folder / run.out).string();
    std::vector<std::string> arguments = {host.string(), "--profile", profile.string(), "--script", script, "-o",
                                          out, run.drawing, "QOR_ROUTEV.crx", run.command};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    // The drawing is what counts: a report of the sanitizers at the host's exit changes nothing in it.
    const bool ran = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child;
    posix_spawn_file_actions_destroy(&actions);
    if (!ran || !fs::exists(out)) {
      std::fprintf(stderr, "fuzz_seed_writer: %s %s gave no drawing\n", run.command, run.script);
      continue;
    }
    const qor::host::DxfReadResult read = qor::host::ParseDxf(Read(out));
    if (!read) continue;
    qor::itemdb::Groups groups;
    const auto add = [&groups](const resbuf_16* chain) {
      if (auto g = qor::itemdb::GroupsOfChain(chain)) groups.insert(groups.end(), g->begin(), g->end());
    };
    for (const qor::host::Entity& entity : read.drawing->entities()) add(entity.chain());
    // The block definitions after the entities, as the route editor walks them for the block references.
    for (const qor::host::Block& block : read.drawing->blocks()) {
      add(block.begin.get());
      for (const qor::host::Entity& entity : block.entities) add(entity.chain());
      add(block.end.get());
    }
    const qor::itemdb::Bytes bytes = qor::itemdb::EncodeGroups(groups);
    Write("route_reading_fuzz", std::string(run.out) + ".qdf", std::string(bytes.begin(), bytes.end()));
    // The settings the run left: its histories and last values, and the person-type table.
    const bool heating = std::string_view(run.command).ends_with('T');
    for (int box = 0; box < 8; ++box) {
      Write("route_settings_fuzz", std::string(run.out) + "-QOR.INI-" + std::to_string(box),
            Read(profile / "DAT" / "QOR.INI"), (heating ? 3 : 2) + 5 * box);
    }
    Write("route_settings_fuzz", std::string(run.out) + "-ROUTEV.INI", Read(profile / "DAT" / "ROUTEV.INI"), 0);
  }
  fs::remove_all(folder);
}

// The route module's settings: the profile's "ROUTEV.INI" (also as the module's defaults), the module's own
// defaults, "QOR.INI" for the air-duct and the heating route, and the person-type table's column widths in the
// current user's registry as the table saves them.
void RouteSettings(const fs::path& source) {
  const fs::path profile = source / "samples" / "profile" / "DAT";
  Write("route_settings_fuzz", "ROUTEV.INI", Read(profile / "ROUTEV.INI"), 0);
  Write("route_settings_fuzz", "ROUTEV.INI-defaults", Read(profile / "ROUTEV.INI"), 1);
  Write("route_settings_fuzz", "QOR_ROUTEV.INI", Read(source / "deliverable_resources" / "QOR_ROUTEV.INI"), 1);
  // "QOR.INI" of either route kind with each of the dialog's eight number boxes (the selector's rest after 5).
  for (int box = 0; box < 8; ++box) {
    Write("route_settings_fuzz", "QOR.INI-V-" + std::to_string(box), Read(profile / "QOR.INI"), 2 + 5 * box);
    Write("route_settings_fuzz", "QOR.INI-T-" + std::to_string(box), Read(profile / "QOR.INI"), 3 + 5 * box);
  }
  qor::win::registry::Key root;
  qor::win::registry::Key& table =
      root.Subkey("Software").Subkey("Norvel").Subkey("VELMOR LT").Subkey("CQorRouteV");
  const char* widths[] = {"150", "40", "70", "55"};
  for (int column = 0; column < 4; ++column) {
    const std::string width = widths[column];
    table.values.push_back({"TAB_COLUMN" + std::to_string(column), 1, width + '\0'});
  }
  Write("route_settings_fuzz", "HKCU-column-widths.reg", qor::win::registry::Format(root, "seed"), 4);
}

// Axes of a route as the route dialog reads them back, drawn by hand: a polyline with an arc between its straight
// runs (a bulge), one drawn with its extrusion pointing down, and a label of the route.
void RouteAxesDrawnByHand() {
  using namespace qor::itemdb;
  const auto axis = [](Groups& groups, const std::vector<std::array<double, 3>>& vertices, bool down) {
    groups.push_back(TextGroup(0, "LWPOLYLINE"));
    groups.push_back(TextGroup(8, "VZT_OSY"));
    groups.push_back(IntGroup(90, static_cast<std::int64_t>(vertices.size())));
    groups.push_back(IntGroup(70, 0));
    for (const auto& [x, y, bulge] : vertices) {
      groups.push_back(PointGroup(10, x, y, 0));
      if (bulge != 0.0) groups.push_back(RealGroup(42, bulge));
    }
    if (down) groups.push_back(PointGroup(210, 0, 0, -1));
    groups.push_back(TextGroup(1001, "QOR_DATA"));
    for (const char* text : {"VPO0000-0001", "_QSEGMENT", "500", "_QBY", "3", "_TYPEPIPE", "38", "_DIAM", "200"}) {
      groups.push_back(TextGroup(1000, text));
    }
    groups.push_back(TextGroup(1001, "VM_LT_ALTITUDEPARS"));
    groups.push_back(TextGroup(1000, "463700500000000"));
  };
  Groups groups;
  axis(groups, {{0, 0, 0}, {3000, 0, 0.41421356}, {4000, 1000, 0}, {4000, 3000, 0}}, false);
  // A route of four straight axes whose item data the segments wrote, one for each way of giving the air (a room,
  // persons, a list of person types, an own flow), the rectangular ones sized from either side.
  RouteDesign owner(1000);
  owner.LastW = "5";
  owner.LastT = "20";
  owner.LastRo = "1.2";
  for (int i = 0; i < 4; ++i) {
    RouteSegment segment(&owner, i, nullptr);
    RouteAirData& air = *segment.Air.Get();
    switch (i) {
      case 0:
        air.FlowMethod = RouteAirData::kRoom;
        air.SetRoomArea("24.5");
        air.SetRoomHeight("3.0");
        air.SetAirChanges("4");
        break;
      case 1:
        air.FlowMethod = RouteAirData::kPersons;
        air.SetPersons("6");
        air.SetFlowPerPerson("50");
        break;
      case 2:
        air.AppendListEntry("office", "4", "50");
        air.AppendListEntry("meeting", "10", "30");
        break;
      default:
        air.FlowMethod = RouteAirData::kOwnFlow;
        air.SetOwnFlow("600");
        break;
    }
    air.SetFlow(300.0 + 100.0 * i);
    if (i % 2 == 0) {
      segment.Dimensions->PipeType = RouteDimensions::kRectangular;
      segment.Dimensions->FixedSide = i == 0 ? 1 : 0;
      for (int variant : {0, 1}) {
        segment.Dimensions->SetWidth("400", variant);
        segment.Dimensions->SetHeight("250", variant);
      }
    } else {
      segment.Dimensions->PipeType = 38;
      segment.Dimensions->SetDiameter("315", 0);
      segment.Dimensions->SetDiameter("315", 1);
    }
    const ResbufChain data = segment.WriteXdata();
    const std::optional<Groups> written = GroupsOfChain(data.get());
    if (!written) continue;
    groups.push_back(TextGroup(0, "LWPOLYLINE"));
    groups.push_back(TextGroup(8, "VZT_OSY"));
    groups.push_back(IntGroup(90, 2));
    groups.push_back(PointGroup(10, 10000.0 + 3000.0 * i, 0, 0));
    groups.push_back(PointGroup(10, 13000.0 + 3000.0 * i, 0, 0));
    groups.insert(groups.end(), written->begin(), written->end());
    groups.push_back(TextGroup(1001, "VM_LT_ALTITUDEPARS"));
    groups.push_back(TextGroup(1000, "463700500000000"));
  }
  axis(groups, {{4000, 3000, 0}, {6000, 3000, -0.41421356}, {7000, 4000, 0}}, true);
  groups.push_back(TextGroup(0, "TEXT"));
  groups.push_back(TextGroup(8, "VZT_POPIS"));
  groups.push_back(PointGroup(10, 1000, 100, 0));
  groups.push_back(TextGroup(1, "1"));
  groups.push_back(TextGroup(1001, "VM_LT_ALTITUDEPARS"));
  groups.push_back(TextGroup(1000, "463700500000000"));
  const Bytes bytes = EncodeGroups(groups);
  Write("route_reading_fuzz", "axes-with-arcs.qdf", std::string(bytes.begin(), bytes.end()));
}

// A sewer item as the cut picks it: the INSERT, its connections (QOR_INSPT) and its item data (QOR_DATA).
void AddSewerItem(qor::itemdb::Groups& groups, const char* id, double x, double length, const char* slope,
                  const std::vector<std::string>& more = {}) {
  using namespace qor::itemdb;
  groups.push_back(TextGroup(0, "INSERT"));
  groups.push_back(TextGroup(8, "KAN"));
  groups.push_back(TextGroup(2, std::string("QOR_") + id));
  groups.push_back(PointGroup(10, x, 0, 0));
  groups.push_back(TextGroup(1001, "QOR_INSPT"));
  groups.push_back(IntGroup(1070, 0));
  groups.push_back(PointGroup(1010, 0, 0, 0));
  groups.push_back(PointGroup(1010, -1, 0, 0));
  groups.push_back(PointGroup(1010, length, 0, 0));
  groups.push_back(PointGroup(1010, length + 1, 0, 0));
  groups.push_back(TextGroup(1001, "QOR_DATA"));
  groups.push_back(TextGroup(1000, id));
  groups.push_back(TextGroup(1000, "_PTS"));
  groups.push_back(TextGroup(1000, "2\n150\n1\n3\nA\n150\n1\n3\nB"));
  groups.push_back(TextGroup(1000, "_SLOPE"));
  groups.push_back(TextGroup(1000, slope));
  for (const std::string& text : more) groups.push_back(TextGroup(1000, text));
}

// The evaluation's registry as its writers leave it: the table fonts, three project data rows and the list of
// evaluations combined with the running one (files of the target's folder, one of them missing) and the histories
// of the colour and project data dialogs, for the readers of the current user's registry; the OpenOffice.org
// runtime's keys of the local machine for reader 4.
void EvaluationRegistry() {
  const fs::path folder = qor::win::ProfileFolder();
  fs::remove(folder / "HKCU.reg");
  fs::remove(folder / "HKLM.reg");
  CQvDatOptionFont fonts;
  fonts.Title.m_size = 14.5;
  fonts.Title.m_bold = true;
  fonts.Total.m_italic = true;
  // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
  static_cast<void>(fonts.SaveLastToReg("Software\\Qor\\Tabs\\"));
  for (int row = 0; row < 3; ++row) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    const CQvDatProjectDataRow data(("Name " + std::to_string(row)).c_str(), "Value");
    static_cast<void>(data.SaveLastToReg("Software\\Qor\\Tabs\\", row));
  }
  RegKeyHelper list("Software\\Qor\\List\\", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (list.Open("loadItemsEvaluateArray")) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    static_cast<void>(list.WriteDword("itemsEvaluateCount", 3));
    static_cast<void>(list.WriteString("itemsEvaluate_0", "first.itab"));
    static_cast<void>(list.WriteString("itemsEvaluate_1", "missing.itab"));
    static_cast<void>(list.WriteString("itemsEvaluate_2", "first.itab"));
    list.Close();
  }
  // The histories of the colour and project data dialogs, as their history boxes keep them.
  RegKeyHelper dialogs("Software\\Qor\\Tabs\\", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (dialogs.Open("COtherColorDlg")) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    static_cast<void>(dialogs.WriteDword("ComboIndexCount", 2));
    static_cast<void>(dialogs.WriteString("ComboIndex0", "12"));
    static_cast<void>(dialogs.WriteString("ComboIndex1", "3"));
    static_cast<void>(dialogs.WriteString("ComboIndex_LastVal", "7"));
    dialogs.Close();
  }
  if (dialogs.Open("CCprojectDataDlg")) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    static_cast<void>(dialogs.WriteDword("ComboNameLeft1Count", 2));
    static_cast<void>(dialogs.WriteString("ComboNameLeft10", "Investor"));
    static_cast<void>(dialogs.WriteString("ComboNameLeft11", "Builder"));
    static_cast<void>(dialogs.WriteDword("ComboValRight2Count", 1));
    static_cast<void>(dialogs.WriteString("ComboValRight20", "2026"));
    dialogs.Close();
  }
  const std::string user = Read(folder / "HKCU.reg");
  for (int selector : {0, 1, 2, 3, 5, 6}) {
    Write("evaluate_registry_fuzz", "HKCU-" + std::to_string(selector) + ".reg", user, selector);
  }
  const std::pair<const char*, const char*> machine[] = {
      {"SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", "UREINSTALLLOCATION"},
      {"Software\\OpenOffice.org\\UNO\\InstallPath", nullptr}};
  for (const auto& [path, name] : machine) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) continue;
    const char folderText[] = "C:\\Program Files\\OpenOffice.org\\URE\\";
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folderText), sizeof folderText);
    RegCloseKey(key);
  }
  Write("evaluate_registry_fuzz", "HKLM.reg", Read(folder / "HKLM.reg"), 4);
}

// The info module's commands on their picks, each after the settings file it reads and the byte 0x1A: the sample
// profile's "QOR.INI", and the same asking for the description dialog, with histories of the line dialog's boxes.
// The description of the item beside its guide line and of a rake across route lines; the line description of an
// air duct's polylines and of the electric line with its cable table; the heights of the item.
void InfoCommandPicks(const fs::path& source, const std::string& item, const std::string& cable) {
  using namespace qor::itemdb;
  const std::string sample = Read(source / "samples" / "profile" / "DAT" / "QOR.INI");
  const std::string dialog = sample + "[DESC]\r\nDIALOG=1\r\nHIST_UNDERLINE=,under,over\r\nLAST_HEIGHT=2.5\r\n" +
                             "[TEXT_BEHIND]\r\nTEXT=m\r\n";
  Groups ducts;
  for (const char* handle : {"2A", "2B"}) {
    for (const Group& group : {TextGroup(0, "LWPOLYLINE"), TextGroup(5, handle), TextGroup(8, "DUCTS"),
                               IntGroup(90, 2), PointGroup(10, 0, 0, 0), PointGroup(10, 3, 0, 0),
                               TextGroup(1001, "QOR_DATA"), TextGroup(1000, "VPS0000-0001"), TextGroup(1000, "_NAME"),
                               TextGroup(1000, "Straight duct, round"), TextGroup(1000, "_DIM"),
                               TextGroup(1000, "200")}) {
      ducts.push_back(group);
    }
  }
  Groups rake = {TextGroup(0, "LINE"), TextGroup(8, "0"), PointGroup(10, 1, -1, 0), PointGroup(11, 1, 3, 0)};
  rake.insert(rake.end(), ducts.begin(), ducts.end());
  const Bytes ductBytes = EncodeGroups(ducts), rakeBytes = EncodeGroups(rake);
  const std::pair<const char*, const std::string*> settings[] = {{"sample", &sample}, {"dialog", &dialog}};
  for (const auto& [name, ini] : settings) {
    const std::string head = *ini + '\x1A';
    Write("info_commands_fuzz", std::string("describe-item-") + name, head + item, 0);
    Write("info_commands_fuzz", std::string("describe-rake-") + name, head + std::string(rakeBytes.begin(), rakeBytes.end()), 0);
    Write("info_commands_fuzz", std::string("lines-air-") + name, head + std::string(ductBytes.begin(), ductBytes.end()), 1);
    Write("info_commands_fuzz", std::string("lines-electric-") + name, head + cable, 2);
    Write("info_commands_fuzz", std::string("heights-") + name, head + item, 3);
  }
}

// What the info commands read: a guide line, an item with its connections, level and catalogue strings, a leader
// polyline and another guide line (the height mark takes the first, the flange mark the last, the shelf the
// leader); a rake's route line without item data; an electric line's cable table with equal rows.
void InfoItemPicks(const fs::path& source) {
  using namespace qor::itemdb;
  Groups groups = {TextGroup(0, "LINE"), TextGroup(8, "0"), PointGroup(10, 0, 1, 0), PointGroup(11, 1, 2, 0)};
  AddSewerItem(groups, "VPH0000-0001", 0, 3, "2", {"_ZLEVEL", "2.750", "_LABEL", "12", "_NAME", "Duct", "OZ", "7"});
  groups.push_back(TextGroup(1001, "_PLUVEK"));
  groups.push_back(IntGroup(1070, 3));
  for (const char* text : {"Norvel", "D1", "400.5/200"}) groups.push_back(TextGroup(1000, text));
  groups.push_back(TextGroup(0, "LWPOLYLINE"));
  groups.push_back(TextGroup(8, "0"));
  for (double x : {0.0, 2.0, 5.0}) groups.push_back(PointGroup(10, x, x / 2, 0));
  groups.push_back(TextGroup(0, "LINE"));
  groups.push_back(TextGroup(8, "0"));
  groups.push_back(PointGroup(10, 3, 0.5, 0));
  groups.push_back(PointGroup(11, 3, 2, 0));
  Bytes bytes = EncodeGroups(groups);
  const std::string item(bytes.begin(), bytes.end());
  Write("table_item_data_fuzz", "info-item.qdf", std::string(bytes.begin(), bytes.end()));
  for (int selector : kInfoItemDataSelectors) {
    Write("info_item_data_fuzz", "item-" + std::to_string(selector) + ".qdf", std::string(bytes.begin(), bytes.end()),
          selector);
  }
  groups = {TextGroup(0, "LWPOLYLINE"), TextGroup(8, "E_POWER"), PointGroup(10, 0, 0, 0), TextGroup(1001, "QOR_DATA"),
            TextGroup(1000, "E@3x10")};
  for (int row = 0; row < 3; ++row) {
    for (const char* text : {"ECA0000-0001", row < 2 ? "Power cable" : "Data cable", "A", "Cu", "3x1.5", "", "", "", "",
                             "under"}) {
      groups.push_back(TextGroup(1000, text));
    }
  }
  for (const char* text : {"_HEIGHT", "2500", "IZ", "none", "_TYPE", "128"}) groups.push_back(TextGroup(1000, text));
  bytes = EncodeGroups(groups);
  for (int selector : kInfoItemDataSelectors) {
    Write("info_item_data_fuzz", "cable-table-" + std::to_string(selector) + ".qdf",
          std::string(bytes.begin(), bytes.end()), selector);
  }
  const std::string cable(bytes.begin(), bytes.end());
  InfoCommandPicks(source, item, cable);
}

// The sewer cut's pick: a start point, then a chain of three pipes and an entity that is no item.
void SewerPicks() {
  using namespace qor::itemdb;
  Groups groups = {TextGroup(0, "POINT"), TextGroup(8, "0"), PointGroup(10, 0, 0, 0)};
  AddSewerItem(groups, "ZKA0000-0001", 0, 3, "2", {"_HEIGHT_START", "1.500", "_FIXED_HI", "1"});
  AddSewerItem(groups, "ZKA0000-0001", 3, 4.5, "1.5", {"_BOUNCE_CODE", "3", "_BOUNCE_LENGTH", "0,5"});
  AddSewerItem(groups, "ZKA0000-0002", 7.5, 2, "3", {"_HEIGHT_END", "1.200", "_FIXED_LO", "1", "_TYPE", "899"});
  groups.push_back(TextGroup(0, "LINE"));
  groups.push_back(TextGroup(8, "0"));
  groups.push_back(PointGroup(10, 1, 1, 0));
  const Bytes bytes = EncodeGroups(groups);
  Write("definition_fuzz", "sewer-pick.qdf", std::string(bytes.begin(), bytes.end()));
  Write("cut_pages_fuzz", "sewer-pick.qdf", std::string(bytes.begin(), bytes.end()), 0);
  groups.push_back(TextGroup(0, "POINT"));
  AddSewerItem(groups, "ZKA0000-0003", 9.5, 3, "2", {"_BRANCH", "Branch 12", "_LABEL", "K1", "_DIM", "150"});
  const Bytes branch = EncodeGroups(groups);
  Write("cut_pages_fuzz", "sewer-pick-branch.qdf", std::string(branch.begin(), branch.end()), 0);
}

// The sewer cut window's histories as its pages keep them, and the settings window's: the registry histories of
// their boxes, the title's in "QOR.INI".
void CutHistories(const fs::path& source) {
  const fs::path folder = qor::win::ProfileFolder();
  fs::remove(folder / "HKCU.reg");
  RegKeyHelper keys("Software\\Norvel\\Velmor lt\\", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open("CQorCutDlg")) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    static_cast<void>(keys.WriteDword("ComboRulerCount", 2));
    static_cast<void>(keys.WriteString("ComboRuler0", "250.500"));
    static_cast<void>(keys.WriteString("ComboRuler1", "-1.25"));
    static_cast<void>(keys.WriteDword("ComboHeight1Count", 1));
    static_cast<void>(keys.WriteString("ComboHeight10", "1.500"));
    static_cast<void>(keys.WriteDword("AbsolutniVyskaCount", 1));
    static_cast<void>(keys.WriteString("AbsolutniVyska0", "312.000"));
    keys.Close();
  }
  if (keys.Open("CQorSetDlg")) {
    // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
    static_cast<void>(keys.WriteDword("P1ComboDistCount", 2));
    static_cast<void>(keys.WriteString("P1ComboDist0", "2.5"));
    static_cast<void>(keys.WriteString("P1ComboDist1", "5"));
    static_cast<void>(keys.WriteDword("P2Combo3Count", 1));
    static_cast<void>(keys.WriteString("P2Combo30", "12"));
    keys.Close();
  }
  Write("cut_pages_fuzz", "HKCU-histories.reg", Read(folder / "HKCU.reg"), 1);
  Write("cut_pages_fuzz", "QOR.INI", Read(source / "samples" / "profile" / "DAT" / "QOR.INI"), 2);
  Write("cut_pages_fuzz", "QOR-histories.INI",
        "[CUT]\r\nC4P3H_=K2\r\nC4P3H_1=K1\r\nC4P3H_2=Branch\r\nC4P3H_3=K1\r\nC4P3H_4=K7\r\nIS_TAB=1\r\n"
        "#1001_CB_HST=KAN_POPIS;KAN\r\n",
        2);
}

}  // namespace

// The manager's inputs (selector 0 requests, 1 command lines, 2 the user's code with the settings file): the
// requests its windows send (a definition of the sample databases, as the items page sends it, an item's record id,
// a database's path), the command lines its tests run it with, and the user's codes they store.
void ManagerInputs(const fs::path& binaries) {
  auto word = [](std::uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
    return bytes;
  };
  const std::string path = (binaries / "QOR_V.MDB").string();
  Write("manager_inputs_fuzz", "is-open", '\x00' + path + '\0', 0);
  Write("manager_inputs_fuzz", "open", '\x01' + path + '\0', 0);
  Write("manager_inputs_fuzz", "bring-forward", std::string(1, '\x04'), 0);
  Write("manager_inputs_fuzz", "without-data", '\x09' + word(4096), 0);
  Write("manager_inputs_fuzz", "not-ours", '\x05' + word(0xF1A7E003) + "a" + '\0', 0);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    const char* sql = "SELECT record_id, groups FROM definitions ORDER BY record_id, slot LIMIT 4";
    if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) == SQLITE_OK) {
      for (int n = 0; sqlite3_step(rows) == SQLITE_ROW; ++n) {
        const auto id = static_cast<std::uint32_t>(sqlite3_column_int64(rows, 0));
        const auto* groups = static_cast<const char*>(sqlite3_column_blob(rows, 1));
        const std::string definition(groups != nullptr ? groups : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(rows, 1)));
        Write("manager_inputs_fuzz", "definition-" + std::to_string(n), '\x02' + definition, 0);
        Write("manager_inputs_fuzz", "select-" + std::to_string(n), '\x03' + word(id), 0);
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);

  const std::vector<std::vector<std::string>> commandLines = {{},
                                                              {"C:\\DB\\Items.mdb"},
                                                              {"/tmp/my items.mdb"},
                                                              {"--help"},
                                                              {"a.mdb", "-h"},
                                                              {"a.mdb", "b.mdb"},
                                                              {"--frob"},
                                                              {"-x", "a.mdb"},
                                                              {"", "a.mdb"},
                                                              {"/qor-no-such-database.mdb"},
                                                              {path}};
  int n = 0;
  for (const std::vector<std::string>& args : commandLines) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) line += (i > 0 ? std::string(1, '\0') : std::string()) + args[i];
    Write("manager_inputs_fuzz", "command-line-" + std::to_string(n++), line, 1);
  }

  struct Code {
    const char* name;
    std::uint32_t series, user, check;
    const char* settings;
  };
  const Code codes[] = {
      {"user-0", 77, 0, 77 ^ 0x1234, "[Database]\nUserCodeCheck=0x1234\n"},
      {"user-3", 77, 3, 77 ^ 3 ^ 0x1234, "[Database]\nUserCodeCheck=0x1234\n"},
      {"bad-check", 77, 0, 77, "[Database]\nUserCodeCheck=0x1234\n"},
      {"no-constant", 42, 7, 42 ^ 7, ""},
      {"with-passwords", 5, 2, 5 ^ 2 ^ 0x1F2E,
       "[Database]\r\nPassword1=first\r\nPassword2=\r\nPassword4=\"quoted one\"\r\nUserCodeCheck=0x1F2E\r\n"},
  };
  for (const Code& c : codes) {
    const std::string value = word(c.series) + word(c.user) + word(c.check);
    Write("manager_inputs_fuzz", std::string("user-code-") + c.name, "\x03\x0C" + value + c.settings, 2);
  }

  // The windows' values as the manager writes them (REG_BINARY 3, REG_DWORD 4), and the CAD LT's chain (REG_SZ 1).
  auto frame = [&word](std::uint32_t show, std::uint32_t width) {
    std::string bytes = word(44) + word(0) + word(show);
    for (int i = 0; i < 4; ++i) bytes += word(0xFFFFFFFFu);
    for (std::uint32_t at : {10u, 20u, 810u, 620u}) bytes += word(at);
    return bytes + word(width) + word(0);
  };
  Write("manager_inputs_fuzz", "frame-pos-maximized", std::string("\x00\x03") + frame(3, 220), 3);
  Write("manager_inputs_fuzz", "frame-pos-normal", std::string("\x00\x03") + frame(1, 300), 3);
  Write("manager_inputs_fuzz", "list-mode-report", std::string("\x01\x04") + word(1), 3);
  Write("manager_inputs_fuzz", "settings", std::string("\x02\x04") + word(0x8003), 3);
  Write("manager_inputs_fuzz", "props-pos", std::string("\x03\x03") + word(120) + word(80), 3);
  Write("manager_inputs_fuzz", "product-dlg-pos", std::string("\x05\x03") + frame(1, 0).substr(0, 44), 3);
  Write("manager_inputs_fuzz", "lt-profile-chain", std::string("\x04\x01R9", 4) + '\0' + "Profile1" + '\0', 3);
}

// What an application of the framework writes to its settings file and to the registry, the command lines and
// the drops of its tests.
void FrameworkInputs() {
  const std::string folder = qor::fuzz::ScratchFolder("framework-seeds");
  if (folder.empty()) return;
  CWinApp app("FuzzApp");
  std::free(const_cast<char*>(app.m_pszProfileName));
  app.m_pszProfileName = strdup((folder + "FUZZAPP.INI").c_str());
  // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
  static_cast<void>(app.WriteProfileInt("Route", "Count", -3));
  static_cast<void>(app.WriteProfileString("Route", "Layer", "DUCTS \x8A"));
  static_cast<void>(app.WriteProfileString("Recent Files", "File1", "C:\\DWG\\plan.dxf"));
  Write("framework_inputs_fuzz", "settings.ini", Read(folder + "FUZZAPP.INI"), 0);
  // The recent-file list as the framework writes it, four files opened one after another.
  app.LoadStdProfileSettings(4);
  for (const char* file : {"/home/user/d.mdb", "C:\\DB\\c.mdb", "/home/user/b.mdb", "a.mdb"}) {
    app.AddToRecentFileList(file);
  }
  Write("framework_inputs_fuzz", "recent-files.ini", Read(folder + "FUZZAPP.INI"), 4);
  app.SetRegistryKey("Norvel");
  // A seed short of a value is a seed all the same: the fuzzer starts from whatever the file holds.
  static_cast<void>(app.WriteProfileInt("Route", "Count", 12));
  static_cast<void>(app.WriteProfileString("Route", "Layer", "PIPES"));
  static_cast<void>(app.WriteProfileString("Settings", "Folder", "C:\\Projects"));
  Write("framework_inputs_fuzz", "HKCU.reg", Read(qor::win::ProfileFolder() + "/HKCU.reg"), 1);
  for (const char* file : {"/home/user/plan.dxf", "/home/user/PLAN.DXF", "/tmp/x y.mdb", "C:\\DWG\\route.dxf"}) {
    app.AddToRecentFileList(file);
  }
  Write("framework_inputs_fuzz", "HKCU-recent-files.reg", Read(qor::win::ProfileFolder() + "/HKCU.reg"), 5);
  const char* const lines[] = {"notes.txt", "/r notes.txt", "-x \"a b\" c", "\"C:\\Program Files\\plan.dxf\" /dde",
                               "/home/user/plan.dxf -acceptdrops", ""};
  int i = 0;
  for (const char* line : lines) Write("framework_inputs_fuzz", "command-line-" + std::to_string(++i), line, 2);
  Write("framework_inputs_fuzz", "drop", std::string("\x40\x30/home/user/a.txt\0C:\\DWG\\b.dxf", 31), 3);
  Write("framework_inputs_fuzz", "drop-outside", std::string("\xF0\x05z.txt", 7), 3);
}

// cadhost's command lines of its tests (words separated by zero bytes), the first bytes of drawings, scripts and
// files it refuses, the item database's environment values, and what the DDE client sends its service.
void CadhostInputs(const fs::path& source) {
  const std::vector<std::vector<std::string>> lines = {
      {"a.dxf", "M.crx", "Cmd"},
      {"-o", "o.dxf", "a.dxf", "M", "C"},
      {"a.dxf", "--script", "s", "M", "C", "1", "-o", "--script"},
      {"--full-host", "--lenient", "--overwrite", "a.dxf", "M", "C", "1", "--then", "D", "--then", "E", "x"},
      {"--profile", "P", "a.dxf", "M", "C", "--then", ""},
      {"--list", "M.crx"},
      {"--help"},
      {"--dde-serve", "AutoCAD.r16.DDE", "--profile", "P"},
      {"--register", "--full-host"},
  };
  int i = 0;
  for (const std::vector<std::string>& words : lines) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : std::string(1, '\0')) + word;
    Write("cadhost_inputs_fuzz", "command-line-" + std::to_string(++i), line, 0);
  }
  Write("cadhost_inputs_fuzz", "drawing", Read(source / "samples" / "drawings" / "line-sample.dxf").substr(0, 6000), 1);
  Write("cadhost_inputs_fuzz", "script", Read(source / "samples" / "scripts" / "choose-item.txt"), 1);
  Write("cadhost_inputs_fuzz", "binary-dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x01", 24), 1);
  Write("cadhost_inputs_fuzz", "control", std::string("LINE\n\x01\x02\\x", 9), 1);
  // The item database's environment values: the sample beside the programs, a Windows path, a name alone.
  Write("cadhost_inputs_fuzz", "itemdb-sample", (fs::current_path() / "QOR_V.MDB").string(), 3);
  Write("cadhost_inputs_fuzz", "itemdb-windows-path", "C:\\Velmor\\DAT\\QOR_V.MDB", 3);
  Write("cadhost_inputs_fuzz", "itemdb-name", "qor_v.mdb", 3);
  // The frames the DDE client writes: a connection on the topic "System", two execute strings and one on another
  // topic, as a server that takes everything records them.
  qor::win::DesktopListener listener;
  std::string error;
  if (!listener.Open(qor::win::DdeSocketName("Seed.DDE"), &error)) return;
  for (const char* topic : {"System", "Drawing"}) {
    std::vector<std::string> frames;
    std::thread server([&] {
      qor::win::DesktopConnection client = listener.Accept(-1, 10000);
      for (std::string frame; client.Read(&frame, std::chrono::steady_clock::now() + std::chrono::seconds(10));) {
        frames.push_back(frame);
        if (!client.Write("A")) break;  // the client is gone: its conversation is over
      }
    });
    DWORD instance = 0;
    DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0);
    HSZ service = DdeCreateStringHandleA(instance, "Seed.DDE", CP_WINANSI);
    HSZ name = DdeCreateStringHandleA(instance, topic, CP_WINANSI);
    if (HCONV conversation = DdeConnect(instance, service, name, nullptr)) {
      for (std::string command : {std::string("\x1bME_Z\n", 6), std::string("\x1b\x1b_LINE 0,0 10,10\n\0", 19)}) {
        DdeClientTransaction(reinterpret_cast<LPBYTE>(command.data()), static_cast<DWORD>(command.size()),
                             conversation, nullptr, 0, XTYP_EXECUTE, 5000, nullptr);
      }
      DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, name);
    DdeUninitialize(instance);
    server.join();
    Write("cadhost_inputs_fuzz", std::string("dde-") + topic, qor::fuzz::Wire(frames), 2);
  }
}

// What the window transport writes to a peer's windows (handles of the seeds' process, as the target reads them)
// and what a DDE server answers its client.
void DesktopFrames() {
  qor::win::DesktopListener peer;
  std::string error;
  HWND own = CreateWindowExA(0, "STATIC", "Seeds", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (own == nullptr || !peer.Open("win-" + std::to_string(qor::fuzz::kSeedProcess), &error)) return;
  std::vector<std::string> requests;
  std::thread listener([&] {
    for (;;) {
      qor::win::DesktopConnection request = peer.Accept(-1, 2000);
      std::string frame;
      if (!request.IsOpen()) return;
      if (!request.Read(&frame, std::chrono::steady_clock::now() + std::chrono::seconds(5))) continue;
      requests.push_back(frame);
      // A peer that cannot take the answer has stopped waiting for it: the seed is the request it sent.
      static_cast<void>(request.Write(std::string(8, '\0')));
    }
  });
  auto window = [](std::uint64_t serial) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(qor::fuzz::kSeedProcess << 32 | serial));
  };
  char bytes[] = "copied data";
  COPYDATASTRUCT data{7, sizeof bytes, bytes};
  IsWindow(window(0));
  SendMessageA(window(1), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  SendMessageA(window(0), RegisterWindowMessageA("QOR_SEED_MESSAGE"), 1, 2);
  SendMessageA(window(2), WM_USER + 5, 3, 4);
  PostMessageA(window(0), WM_CLOSE, 0, 0);
  PostMessageA(window(1), WM_COMMAND, 100, 0);
  GetAncestor(window(2), GA_ROOT);
  IsIconic(window(0));
  ShowWindow(window(0), SW_MINIMIZE);
  SetFocus(window(1));
  SetForegroundWindow(window(0));
  EnumChildWindows(window(0), [](HWND, LPARAM) { return TRUE; }, 0);
  EnumWindows([](HWND, LPARAM) { return TRUE; }, 0);
  listener.join();
  DestroyWindow(own);
  int i = 0;
  for (const std::string& frame : requests) {
    Write("desktop_frames_fuzz", "request-" + std::to_string(++i) + "-" + frame.substr(0, 1), qor::fuzz::Wire({frame}),
          0);
  }
  // The lists of windows, which this process asks only of a peer that answers that its window exists.
  std::string below = "D";
  for (int b = 0; b < 8; ++b) below.push_back(static_cast<char>((qor::fuzz::kSeedProcess << 32) >> (8 * b)));
  Write("desktop_frames_fuzz", "request-E", qor::fuzz::Wire({"E"}), 0);
  Write("desktop_frames_fuzz", "request-D", qor::fuzz::Wire({below}), 0);
  // A DDE server's answers: the topic taken, then the execute strings.
  qor::win::DdeServer server;
  if (!server.Open("Seed.Server", &error)) return;
  std::thread conversation([&] { server.Serve([](const std::string&) { return true; }, [](const std::string&) {}); });
  qor::win::DesktopConnection client = qor::win::ConnectDesktopSocket(qor::win::DdeSocketName("Seed.Server"));
  qor::fuzz::SendAndClose(client, qor::fuzz::Wire({"CSystem", "Xfirst", "Xsecond"}));
  Write("desktop_frames_fuzz", "dde-answers", qor::fuzz::Wire(qor::fuzz::Answers(client, std::chrono::seconds(10))),
        1);
  conversation.join();
  Write("desktop_frames_fuzz", "dde-refused", qor::fuzz::Wire({"N"}), 1);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <seed folder>\n", argv[0]);
    return 2;
  }
  qor::fuzz::UseScratchProfile();
  out = argv[2];
  fs::remove_all(out);
  FromFiles(argv[1]);
  ManagerInputs(fs::current_path());
  FromItemDatabases(fs::current_path());
  FromWriters();
  SewerPicks();
  InfoItemPicks(argv[1]);
  EvaluationRegistry();
  CutHistories(argv[1]);
  FromPartLists(fs::current_path());
  RouteAxesDrawnByHand();
  RouteSettings(argv[1]);
  FromRouteRuns(argv[1], fs::current_path());
  qor::fuzz::UseScratchRuntimeFolder();
  FrameworkInputs();
  CadhostInputs(argv[1]);
  DesktopFrames();
  std::printf("%d seeds written to %s\n", written, out.c_str());
  return 0;
}
