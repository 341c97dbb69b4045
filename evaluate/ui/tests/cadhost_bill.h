// What the tests of bills made through cadhost share: drawings written as the releases write them (Dxf, from
// support/dxf_drawing.h), and the fixture that runs a table command of the loader on one with a UI script and reads
// the export back: the text file (its TABs shown as '|', its CR LF as '\n'), or the TEXT entities the drawing export
// wrote into the saved drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/dxf_drawing.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::evaluate::ui::test {

// The pick of every entity of the drawing.
inline constexpr const char* kPickAll = "pick window -1000000 -1000000 1000000 1000000\n";

using qor::test::G;
using qor::test::Point;
using qor::test::Vertex;
using Dxf = qor::test::DxfDrawing;

// Item data of the application "QOR_DATA": the ID and the key "_TYPE".
inline std::string ItemData(const std::string& id, const std::string& type) {
  return G(1001, "QOR_DATA") + G(1000, id) + G(1000, "_TYPE") + G(1000, type);
}

// Item data of the application "QOR_DATA": the ID and the keys with their values, in order.
inline std::string KeyedItem(const std::string& id, const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string data = G(1001, "QOR_DATA") + G(1000, id);
  for (const auto& [key, value] : keys) data += G(1000, key) + G(1000, value);
  return data;
}

// ---- running cadhost ----

class CadHostBill : public ::testing::Test {
 protected:
  // Runs cadhost with the arguments; its exit code, its standard output and error in out_.
  int CadHost(const std::vector<std::string>& args) {
    qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
    out_ = run.out + run.err;
    return run.exitCode;
  }
  // Runs the table command on the drawing with the script in a fresh profile (or the last one, `again`); more
  // arguments (an output drawing) before the drawing's.
  int Run(const std::string& command, const std::string& drawing, const std::string& script, bool again = false,
          const std::vector<std::string>& more = {}) {
    if (!again) std::filesystem::remove_all(temp_ / "profile");
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script)};
    args.insert(args.end(), more.begin(), more.end());
    for (const std::string& word : {temp_.Write("bill.dxf", drawing), std::string("QvItemsEvaluateLoader.crx"),
                                    command}) {
      args.push_back(word);
    }
    return CadHost(args);
  }
  // The text export's file as shown: TABs as '|', without the CRs.
  std::string Exported() const {
    std::string shown;
    for (char ch : temp_.Read(temp_ / "profile/DAT/Evaluation.txt")) {
      if (ch == '\t') shown += '|';
      else if (ch != '\r') shown += ch;
    }
    return shown;
  }
  // Runs the command on the drawing, confirms the dialog and the export's notice; the exported text.
  std::string Bill(const std::string& command, const std::string& drawing, const std::string& steps = "") {
    const std::string dialog = command.rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    EXPECT_EQ(Run(command, drawing, kPickAll + ("dialog " + dialog + "\n" + steps + "click IDOK\nmessagebox OK\n")), 0)
        << out_;
    return Exported();
  }
  // The texts (group 1) of the TEXT entities of a saved drawing, read as pairs of lines: a group code, its value.
  std::vector<std::string> DrawnTexts(const std::string& path) const {
    std::istringstream saved(temp_.Read(path));
    std::vector<std::string> texts;
    std::string code, value, entity;
    while (std::getline(saved, code) && std::getline(saved, value)) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      const int group = std::stoi(code);
      if (group == 0) entity = value;
      if (group == 1 && entity == "TEXT") texts.push_back(value);
    }
    return texts;
  }
  bool Shown(const std::string& line) const { return out_.find(line) != std::string::npos; }
  // Runs the command and saves the drawing export (the target "Drawing", the table at 0, 0) as out.dxf after the
  // steps; its path.
  std::string DrawingExport(const std::string& command, const std::string& drawing, const std::string& steps = "") {
    const std::string dialog = command.rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    EXPECT_EQ(Run(command, drawing,
                  kPickAll + ("dialog " + dialog + "\nselect 14061 \"Drawing\"\n" + steps + "click IDOK\npoint 0 0\n"),
                  false, {"-o", temp_ / "out.dxf"}),
              0)
        << out_;
    return temp_ / "out.dxf";
  }
  // The entities of a saved drawing as ezdxf reads them, one a line: "TEXT <x> <y> <text>" (the left end of its
  // baseline; the text in UTF-8) and "LINE <x1> <y1> <x2> <y2>", numbers with up to four decimals. Empty where
  // ezdxf is missing (EzdxfMissing).
  std::vector<std::string> EzdxfEntities(const std::string& path) const {
    static const char kScript[] = R"PY(
import sys, ezdxf
def n(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s
out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "TEXT":
        out.append("TEXT %s %s %s" % (n(e.dxf.insert.x), n(e.dxf.insert.y), e.dxf.text))
    elif e.dxftype() == "LINE":
        out.append("LINE %s %s %s %s" % (n(e.dxf.start.x), n(e.dxf.start.y), n(e.dxf.end.x), n(e.dxf.end.y)))
sys.stdout.buffer.write("\n".join(out).encode("utf-8"))
)PY";
    return EzdxfLines(kScript, path);
  }
  // The lines an ezdxf script prints for the drawing; none where ezdxf is missing.
  static std::vector<std::string> EzdxfLines(const char* script, const std::string& path) {
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(script, {path});
    if (!read.available) return {};
    EXPECT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> printed;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    return printed;
  }
  // The texts alone (UTF-8), in the drawing's order.
  std::vector<std::string> EzdxfTexts(const std::string& path) const {
    std::vector<std::string> texts;
    for (const std::string& entity : EzdxfEntities(path)) {
      if (entity.rfind("TEXT ", 0) != 0) continue;
      const std::size_t x = entity.find(' ', 5), y = entity.find(' ', x + 1);
      texts.push_back(entity.substr(y + 1));
    }
    return texts;
  }
  static bool EzdxfMissing() { return !qor::test::RunEzdxf("import ezdxf", {}).available; }

  qor::test::TempDir temp_;
  std::string out_;
};

// A figure as the bill shows it, with two decimals.
inline std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace qor::evaluate::ui::test
