// Writes the fuzz targets' seed corpus from the project's samples and from what the project's own writers make,
// one folder per target: fuzz_seed_writer <source folder> <seed folder>.
// Targets that read a selector byte first get it in front of each seed.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definition_codec.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/last_temp.h"
#include "evaluate/table.h"
#include "fuzz_profile.h"
#include "host/dxf.h"
#include "registry_tree.h"
#include "route/keyed_record_file.h"
#include "variables_file.h"
#include "scene/gl_class.h"
#include "scene/gl_class_id.h"
#include "scene/gl_entity.h"
#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"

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
    // The pick window's selector: the display mode.
    for (int mode = 0; mode < 5; ++mode) {
      Write("pick_window_fuzz", p.filename().string() + "-" + std::to_string(mode) + ".qdf",
            std::string(bytes.begin(), bytes.end()), mode);
    }
  }
  for (const fs::path& p : Files(source / "resources", {".vmr", ".glr", ".rc"})) {
    Write("resource_script_fuzz", p.filename().string(), Read(p));
  }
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
  // The line-description file, once for each discipline's section and list.
  for (const fs::path& p : Files(source / "samples", {".dat"})) {
    if (p.filename() != "QOR_LIN.DAT") continue;
    for (int selector = 0; selector < 20; ++selector) {
      Write("line_data_fuzz", p.filename().string() + "-" + std::to_string(selector), Read(p), selector);
    }
  }
}

void FromWriters() {
  // The registry stand-in's file of a small tree.
  qor::win::registry::Key root;
  qor::win::registry::Key& key = root.Subkey("Software").Subkey("Qor");
  key.values.push_back({"Path", 1, std::string("C:\\DWG\\", 8)});
  key.values.push_back({"Count", 4, std::string("\x05\x00\x00\x00", 4)});
  Write("profile_files_fuzz", "registry.reg", qor::win::registry::Format(root, "seed"), 1);

  // One object of every scene class that has a stream form, as it writes itself.
  for (std::int32_t id = 0; id < kGLClassCount; ++id) {
    GLClass* record = GLObjectInit::Record(static_cast<GLClassId>(id));
    if (record == nullptr) continue;
    std::unique_ptr<GLObject> object = record->CreateObject();
    auto* entity = dynamic_cast<GLEntity*>(object.get());
    if (entity == nullptr) continue;
    std::vector<char> block(1 << 16);
    GLIstream stream(static_cast<void*>(block.data()), static_cast<std::uint32_t>(block.size()));
    if (!entity->Write(stream)) continue;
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

  // The recent-files lists and the variables file as the modules write them, in a scratch folder.
  const fs::path settings = fs::temp_directory_path() / ("qor-fuzz-seeds-" + std::to_string(::getpid()));
  const std::string folder = settings.string() + "/";
  fs::create_directories(settings / "DAT");
  CQvDatLastTemp recent;
  recent.AddPath((folder + "Template\\rooms.ttab").c_str());
  recent.AddPath("C:\\Templates\\items.ttab");
  recent.savePathArray(folder.c_str(), "Items");
  Write("settings_files_fuzz", "templateInital.ini", Read(settings / "Template" / "templateInital.ini"), 0);
  recent.m_selectedPath = folder + "chosen.stab";
  recent.saveLastFilesName(folder.c_str());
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
      file.WriteText("VPH0000-0006", "d|160|L|500|a|45|");
      file.WriteText("VPS0100-0001", "d|100|");
      file.WriteText("VPH0000-0006", "d|1|");
      file.WriteText("VPS0100-0001", "d|1000|L|2500|");
    }
  }
  Write("keyed_record_fuzz", "PP_LastV.dat", Read(lastUsed));
  fs::remove_all(settings);

  // Filters as the modules write them.
  const char* filters[] = {"ID LIKE \"VZT*\" AND (Type=3)", "(Kind = 1 OR Kind = 2) AND NOT Name = 'x'",
                           "Parent>=-5 AND Comment <> \"a\"\"b\""};
  int i = 0;
  for (const char* f : filters) Write("item_filter_fuzz", "filter-" + std::to_string(i++), f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <seed folder>\n", argv[0]);
    return 2;
  }
  qor::fuzz::UseScratchProfile();
  out = argv[2];
  fs::remove_all(out);
  FromFiles(argv[1]);
  FromWriters();
  std::printf("%d seeds written to %s\n", written, out.c_str());
  return 0;
}
