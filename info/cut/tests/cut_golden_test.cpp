// The profile drawing against the host stand-in, on the sewer sample's pick (its POINT, the manhole and the four
// items of the line with the drop replaced by its pipe, a pipe that joins nothing and a text), compared with golden
// transcripts of every host call it makes: tests/data/draw-profile-*.txt. A transcript line is a call with the
// host's answer; an entity chain follows it one record a line ("TYPE code=value ..."), numbers with four decimals.
//
// After a deliberate change of the drawing, set QOR_WRITE_GOLDEN=1 to write the transcripts anew into the source
// tree, and read the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "host/host_control.h"
#include "info/entity_chain.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "settings_fixture.h"
#include "sewer_fixture.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace {

// The host's own functions, which the recorders call after noting the call.
struct HostFunctions {
  // The constructor of the fixture fills this struct from a braced list, which goes by position: a
  // member added or moved here has to be added or moved there too.
  AltEntNextFn entnext = nullptr;
  AltEntMakeFn entmakeTxt = nullptr;
  AltEntMakeFn entmakeBin = nullptr;
  DxfHeaderFn header = nullptr;
  DxfEofFn eof = nullptr;
  DxfHeaderFn headerBin = nullptr;
  DxfEofFn eofBin = nullptr;
  UnlinkDxfFn unlink = nullptr;
  AltBlkMakeFn blkmake = nullptr;
  // This one comes from the extension library, not from the host; its recorder copes with a null
  // and answers 0.
  PaintStripFoundationFn paint = nullptr;
};
// Global because the module's slots are plain function pointers: a recorder gets no object passed
// to it and can reach the host's functions only through here.
HostFunctions hostFunctions;
std::vector<std::string>* transcript = nullptr;  // null while nothing is recorded

// Four decimals hide differences in the last bits of a double. A tiny negative value such as
// -0.00001 prints as "-0.0000" and is turned into "0.0000", so the sign of a rounding remainder
// cannot make a transcript differ.
std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", value);
  return std::strcmp(text, "-0.0000") == 0 ? "0.0000" : text;
}

// The DXF group code alone decides which member of the node's value is read; a wrong case here
// would read another member's bytes.
std::string Value(const resbuf_16* node) {
  switch (ResbufKindOf(DxfValueType(node->code))) {
    case kResbufText: {
      std::string text;
      // A null text is written like an empty one.
      for (const char* c = node->value.text != nullptr ? node->value.text : ""; *c != '\0'; ++c) {
        // A line break inside a text is written as a backslash and an n, because a record has to
        // stay on one line: Lines and Written both work line by line.
        text += *c == '\n' ? std::string("\\n") : std::string(1, *c);
      }
      return text;
    }
    case kResbufPoint:
      return Number(node->value.point[0]) + "," + Number(node->value.point[1]) + "," + Number(node->value.point[2]);
    case kResbufReal: return Number(node->value.real);
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16: return std::to_string(node->value.int16);
    case kResbufInt32: return std::to_string(node->value.int32);
    // A kind without a case still leaves its code in the transcript, with a question mark for its
    // value.
    default: return "?";
  }
}

// The chain's records, one line each; a host header node is left out.
void NoteChain(const resbuf_16* chain) {
  std::string line;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == -1) continue;
    if (node->code == 0) {
      if (!line.empty()) transcript->push_back(line);
      // The two leading spaces tell a record from a call; Written relies on them.
      line = "  " + Value(node);
    } else {
      line += " " + std::to_string(node->code) + "=" + Value(node);
    }
  }
  // No further group 0 follows the last record, so it is pushed here; an empty chain adds nothing.
  if (!line.empty()) transcript->push_back(line);
}

void Note(const std::string& call, int answer) {
  // Called after the host has answered, so the answer fits on the same line. Outside a recording
  // the recorders still pass their calls on but leave no trace.
  if (transcript != nullptr) transcript->push_back(call + " -> " + std::to_string(answer));
}

resbuf_16* RecordEntNext(int first) {
  resbuf_16* chain = hostFunctions.entnext(first);
  if (transcript != nullptr) {
    // The host's chain starts with a header node and the entity's type comes second; type and
    // handle (group 5) are enough to identify the entity, so the rest of the chain is not written.
    const resbuf_16* type = chain != nullptr ? chain->next : nullptr;
    const resbuf_16* handle = ResbufFindInEntity(type, 5);
    transcript->push_back("alt_entnext(" + std::to_string(first) + ") -> " +
                          (type != nullptr ? Value(type) + " " + (handle != nullptr ? Value(handle) : "") : "null"));
  }
  return chain;
}
int RecordEntMakeTxt(const resbuf_16* chain, int flag) {
  // The chain is noted whatever the host answered, so a refused entity shows up in the transcript
  // as well.
  const int answer = hostFunctions.entmakeTxt(chain, flag);
  Note("alt_entmake_txt", answer);
  if (transcript != nullptr) NoteChain(chain);
  return answer;
}
int RecordEntMakeBin(const resbuf_16* chain, int flag) {
  // Noted under a name of its own, so that Written can tell the records of the binary batch from
  // those of the text batch.
  const int answer = hostFunctions.entmakeBin(chain, flag);
  Note("alt_entmake_bin", answer);
  if (transcript != nullptr) NoteChain(chain);
  return answer;
}
int RecordHeader() {
  const int answer = hostFunctions.header();
  Note("DXF_HEADER", answer);
  return answer;
}
int RecordEof(int code) {
  const int answer = hostFunctions.eof(code);
  // The code is part of the call's text, which lets a test count the lines "DXF_EOF(1) -> 5100" by
  // plain comparison.
  Note("DXF_EOF(" + std::to_string(code) + ")", answer);
  return answer;
}
int RecordHeaderBin() {
  const int answer = hostFunctions.headerBin();
  Note("DXF_HEADER_BIN", answer);
  return answer;
}
int RecordEofBin(int code) {
  const int answer = hostFunctions.eofBin(code);
  Note("DXF_EOF_BIN(" + std::to_string(code) + ")", answer);
  return answer;
}
int RecordUnlink() {
  const int answer = hostFunctions.unlink();
  Note("unlink_DXF", answer);
  return answer;
}
// The arguments depend on the step: 0 takes a name, a flag and a point, 1 takes an entity chain,
// and other steps are read as taking a name. A variadic call cannot be handed on as it is, so each
// branch reads its arguments and passes them anew with the same types.
int RecordBlkMake(int step, ...) {
  va_list args;
  va_start(args, step);
  int answer = kHostError;
  if (step == 0) {
    const char* name = va_arg(args, const char*);
    const int flag = va_arg(args, int);
    // Separate declarators are evaluated from left to right, so x, y and z are read in the order
    // they were passed. Written as arguments of one call, the three reads would have no fixed
    // order.
    const double x = va_arg(args, double), y = va_arg(args, double), z = va_arg(args, double);
    answer = hostFunctions.blkmake(0, name, flag, x, y, z);
    Note(std::string("alt_blkmake(0, ") + name + ", " + std::to_string(flag) + ", " + Number(x) + "," + Number(y) +
             "," + Number(z) + ")",
         answer);
  } else if (step == 1) {
    const resbuf_16* chain = va_arg(args, const resbuf_16*);
    answer = hostFunctions.blkmake(1, chain);
    Note("alt_blkmake(1)", answer);
    if (transcript != nullptr) NoteChain(chain);
  } else {
    const char* name = va_arg(args, const char*);
    answer = hostFunctions.blkmake(step, name);
    Note("alt_blkmake(" + std::to_string(step) + ", " + name + ")", answer);
  }
  va_end(args);
  return answer;
}
int RecordPaint(double* values, int count, double level, int flag) {
  // Noted before the call and without an answer, unlike the other host calls.
  if (transcript != nullptr) {
    transcript->push_back("PAINT_STRIP_FOUNDATION(" + std::to_string(count) + " values, " + Number(level) + ", " +
                          std::to_string(flag) + ")");
    // Eight values go on a line and an incomplete last group is left out: with a count of 20, two
    // lines show 16 values, while the call's own line still says 20.
    for (int i = 0; i + 8 <= count; i += 8) {
      std::string line = " ";
      for (int k = 0; k < 8; ++k) line += " " + Number(values[i + k]);
      transcript->push_back(line);
    }
  }
  return hostFunctions.paint != nullptr ? hostFunctions.paint(values, count, level, flag) : 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The newline that ends the text yields no empty last line: "a\nb\n" gives two lines, so a
  // golden file written by ExpectGolden splits into the very lines it was made from.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class Fn>
Fn Export(HMODULE module, const char* name) {
  // Nothing checks the type the caller names against the function exported; a wrong one shows only
  // when the function is called.
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// Puts recorders between the module and the host for the length of one test. The constructor loads
// the libraries, opens the sample and swaps the slots; Draw runs the cut window and returns the
// transcript; ExpectGolden compares it as a whole, while Written and OfType pick out records for
// single checks; the destructor puts everything back.
class DrawProfileGoldenTest : public cut_test::SettingsTest {
 protected:
  DrawProfileGoldenTest()
      : saved_(Slots()),
        savedUnits_(theModuleContext.units),
        savedScale_(theModuleContext.scale),
        savedCutKey_(theModuleContext.cutRegistryKey) {
    // Fresh copies of the sample settings replace what the profile folder holds, so the keys Draw
    // sets come on top of a known state.
    for (const char* file : {"QOR.INI", "QOR_SET.DAT", "QOR_LIN.DAT"}) {
      std::filesystem::copy_file(qor::test::SourceDir() + "/samples/profile/DAT/" + file,
                                 profile_.path() + "/DAT/" + file, std::filesystem::copy_options::overwrite_existing);
    }
    host_ = LoadLibraryA("VELMORLT.EXE");
    extension_ = LoadLibraryA("VM_9_MS.crx");
    wizard_ = LoadLibraryA("Wizard.dll");
    // Without a host the slots stay as they were and session_ stays null; Draw then reports the
    // failure, and the destructor only puts back values that have not changed.
    if (host_ == nullptr) return;
    session_ = Export<QorHostControlFn>(host_, "QorHostControl")();
    std::string error;
    EXPECT_TRUE(session_->OpenDrawing(qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", &error)) << error;
    // Filled before the slots are switched, because the recorders call through these pointers. The
    // order is that of the members of HostFunctions.
    hostFunctions = {Export<AltEntNextFn>(host_, "alt_entnext"),      Export<AltEntMakeFn>(host_, "alt_entmake_txt"),
                     Export<AltEntMakeFn>(host_, "alt_entmake_bin"),  Export<DxfHeaderFn>(host_, "DXF_HEADER"),
                     Export<DxfEofFn>(host_, "DXF_EOF"),              Export<DxfHeaderFn>(host_, "DXF_HEADER_BIN"),
                     Export<DxfEofFn>(host_, "DXF_EOF_BIN"),          Export<UnlinkDxfFn>(host_, "unlink_DXF"),
                     Export<AltBlkMakeFn>(host_, "alt_blkmake"),
                     Export<PaintStripFoundationFn>(extension_, "PAINT_STRIP_FOUNDATION")};
    ModuleContext& context = theModuleContext;
    // From here on the module's calls to these functions go through the recorders, also while
    // nothing is being recorded.
    context.alt_entnext = &RecordEntNext;
    context.alt_entmake_txt = &RecordEntMakeTxt;
    context.alt_entmake_bin = &RecordEntMakeBin;
    context.DXF_HEADER = &RecordHeader;
    context.DXF_EOF = &RecordEof;
    context.DXF_HEADER_BIN = &RecordHeaderBin;
    context.DXF_EOF_BIN = &RecordEofBin;
    context.unlink_DXF = &RecordUnlink;
    context.alt_blkmake = &RecordBlkMake;
    context.PAINT_STRIP_FOUNDATION = &RecordPaint;
    // The part wizard makes the pipe that stands in for the drop.
    context.PPGetResbufEx = Export<PPGetResbufExFn>(wizard_, "PPGetResbufEx");
    context.units = 1000;
    context.scale = 50.0;
    context.ownerWindow = nullptr;
    context.cutRegistryKey = "Software\\Norvel\\Velmor lt\\QOR_Cut";
  }
  ~DrawProfileGoldenTest() override {
    transcript = nullptr;
    // Has to come before the libraries are freed: the wizard's function sits in a slot and would
    // point into an unloaded library.
    Restore(saved_);
    theModuleContext.units = savedUnits_;
    theModuleContext.scale = savedScale_;
    theModuleContext.cutRegistryKey = savedCutKey_;
    if (session_ != nullptr) {
      session_->EndCommand();
      // An empty drawing replaces the rewritten sample, so the next test does not start from this
      // one's result. The session comes from the host library, which therefore must still be
      // loaded.
      session_->ResetDrawing(qor::host::Drawing());
    }
    if (extension_ != nullptr) FreeLibrary(extension_);
    if (wizard_ != nullptr) FreeLibrary(wizard_);
    if (host_ != nullptr) FreeLibrary(host_);
  }

  // The module's slots this test replaces.
  static std::vector<void*> Slots() {
    // The position in this list is the only link to Restore: a slot added here needs the same
    // index there, and a slot the constructor replaces without being listed would keep its
    // recorder after the test.
    const ModuleContext& c = theModuleContext;
    return {reinterpret_cast<void*>(c.alt_entnext),    reinterpret_cast<void*>(c.alt_entmake_txt),
            reinterpret_cast<void*>(c.alt_entmake_bin), reinterpret_cast<void*>(c.DXF_HEADER),
            reinterpret_cast<void*>(c.DXF_EOF),         reinterpret_cast<void*>(c.DXF_HEADER_BIN),
            reinterpret_cast<void*>(c.DXF_EOF_BIN),     reinterpret_cast<void*>(c.unlink_DXF),
            reinterpret_cast<void*>(c.alt_blkmake),     reinterpret_cast<void*>(c.PAINT_STRIP_FOUNDATION),
            reinterpret_cast<void*>(c.PPGetResbufEx)};
  }
  static void Restore(const std::vector<void*>& slots) {
    // The casts undo those of Slots, index by index from 0 to 10; a swapped pair would compile and
    // give a slot a function of the wrong type.
    ModuleContext& c = theModuleContext;
    c.alt_entnext = reinterpret_cast<AltEntNextFn>(slots[0]);
    c.alt_entmake_txt = reinterpret_cast<AltEntMakeFn>(slots[1]);
    c.alt_entmake_bin = reinterpret_cast<AltEntMakeFn>(slots[2]);
    c.DXF_HEADER = reinterpret_cast<DxfHeaderFn>(slots[3]);
    c.DXF_EOF = reinterpret_cast<DxfEofFn>(slots[4]);
    c.DXF_HEADER_BIN = reinterpret_cast<DxfHeaderFn>(slots[5]);
    c.DXF_EOF_BIN = reinterpret_cast<DxfEofFn>(slots[6]);
    c.unlink_DXF = reinterpret_cast<UnlinkDxfFn>(slots[7]);
    c.alt_blkmake = reinterpret_cast<AltBlkMakeFn>(slots[8]);
    c.PAINT_STRIP_FOUNDATION = reinterpret_cast<PaintStripFoundationFn>(slots[9]);
    c.PPGetResbufEx = reinterpret_cast<PPGetResbufExFn>(slots[10]);
  }

  // Opens the cut window on the sample's pick with these keys of section CUT, takes the options page into the cut
  // data, builds the profile and records the drawing. The window is closed afterwards.
  std::vector<std::string> Draw(const std::vector<std::pair<const char*, const char*>>& settings) {
    // The keys are in the file before the window is created and its page applied. A key that
    // cannot be written is reported by name and the run goes on.
    for (const auto& [key, value] : settings) {
      EXPECT_TRUE(WritePrivateProfileStringA("CUT", key, value, theModuleContext.iniPath.c_str())) << key;
    }
    std::vector<std::string> lines;
    if (session_ == nullptr) {
      // The callers get an empty transcript after this failure, and junction_ keeps its starting
      // values.
      ADD_FAILURE() << "no host: " << qor::win::LastLoadError();
      return lines;
    }
    // Eight handles: 0x32 is the POINT that gives the start and 0x45 the junction at the end of
    // the line; the second test looks both up again after the drawing.
    EXPECT_TRUE(session_->SetPick({0x32, 0x37, 0x39, 0x3F, 0x45, 0x47, 0x49, 0x4E}, qor::host::PickUse::Bracketed));
    // Fixed at 1 during the drawing so that the numbers of the anonymous blocks do not depend on
    // the tests that ran before; the old value returns below.
    const int savedCounter = theModuleContext.anonymousBlockCounter;
    theModuleContext.anonymousBlockCounter = 1;
    {
      CQorCutDlg dialog("KAN", nullptr);
      dialog.database = database_.get();
      // Collecting comes first, as it fills the items and the rest; ordering then works on both
      // and moves what does not join the line.
      dialog.items.CollectFromSelection(dialog.rest);
      dialog.items.OrderItems(dialog.rest);
      EXPECT_TRUE(dialog.Create(CQorCutDlg::kTemplate, nullptr));
      dialog.ApplyPage(0);
      dialog.BuildPreview(1, 0);
      // Recording spans DrawProfile alone: host calls made while the window is created or the
      // preview is built stay out of the golden files. The pointer goes back to null before the
      // local vector leaves this function.
      transcript = &lines;
      EXPECT_EQ(dialog.DrawProfile(), 0);
      transcript = nullptr;
      // Copied while the window still exists, as the items belong to it and the tests look at the
      // junction only after Draw has returned.
      const CutItem& last = *dialog.items.At(dialog.items.Count() - 1);
      junction_ = {last.entryLetter, last.bend};
      dialog.DestroyWindow();
    }
    theModuleContext.anonymousBlockCounter = savedCounter;
    return lines;
  }

  // Compares with the golden file (or writes it with QOR_WRITE_GOLDEN set); a mismatch names the first line that
  // differs and leaves the whole transcript in the test framework's temporary folder.
  void ExpectGolden(const std::vector<std::string>& lines, const std::string& name) {
    const std::string path = qor::test::SourceDir() + "/info/cut/tests/data/" + name;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    // Only the presence of the variable counts, so a value of 0 switches writing on too. Nothing
    // is compared in such a run, and only the tests' other checks can still fail.
    if (std::getenv("QOR_WRITE_GOLDEN") != nullptr) {
      // Binary mode here and when reading keeps the line ends as a single newline, so the files
      // are the same on every platform.
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    // Ends this function only; the calling test goes on with its own checks.
    ASSERT_TRUE(in) << path << " is missing";
    std::stringstream golden;
    golden << in.rdbuf();
    const std::vector<std::string> expected = Lines(golden.str());
    if (expected == lines) return;
    std::size_t at = 0;
    while (at < expected.size() && at < lines.size() && expected[at] == lines[at]) ++at;
    const std::string actual = ::testing::TempDir() + name;
    std::ofstream(actual, std::ios::binary) << text;
    ADD_FAILURE() << name << " differs at line " << at + 1 << ":\n  golden: "
                  << (at < expected.size() ? expected[at] : "<end>")
                  << "\n  actual: " << (at < lines.size() ? lines[at] : "<end>") << "\n(the whole transcript: "
                  << actual << ")";
  }

  // The records written by one kind of call ("alt_entmake_txt", "alt_blkmake(1)"), as their lines.
  static std::vector<std::string> Written(const std::vector<std::string>& lines, const std::string& call) {
    std::vector<std::string> records;
    bool inside = false;
    for (const std::string& line : lines) {
      // A line without the two leading spaces is a call and decides whether the records after it
      // are wanted. The " ->" after the name makes the whole call match, not just its beginning.
      if (line.rfind("  ", 0) != 0) {
        inside = line.rfind(call + " ->", 0) == 0;
      } else if (inside) {
        // Without its indent the record begins with its type, as OfType expects.
        records.push_back(line.substr(2));
      }
    }
    return records;
  }
  static std::vector<std::string> OfType(const std::vector<std::string>& records, const std::string& type) {
    std::vector<std::string> found;
    for (const std::string& record : records) {
      // The space after the type ends the match, so "LINE" does not find a longer name beginning
      // with it. The type may also carry the first fields of the record, as in the LWPOLYLINE
      // check, to narrow the search.
      if (record.rfind(type + " ", 0) == 0) found.push_back(record);
    }
    return found;
  }
  const qor::host::Entity* DrawingEntity(qor::host::Handle handle) const {
    // Null both without a session and for a handle the drawing does not hold, so a test that
    // expects null should first have shown that there is a session.
    return session_ != nullptr ? session_->drawing().FindEntity(handle) : nullptr;
  }

  cut_test::SewerDatabase database_;
  // The last item of the line as the profile left it.
  struct Junction {
    // A letter that is no connector the tests expect: if Draw gives up early, the check for 'C'
    // fails instead of passing on a leftover.
    char entryLetter = 'X';
    int bend = 0;
  } junction_;
  HMODULE host_ = nullptr;
  HMODULE extension_ = nullptr;
  HMODULE wizard_ = nullptr;
  // Handed out by the host library and not deleted here; it is of use only while host_ is loaded.
  qor::host::HostControl* session_ = nullptr;
  qor::win::ScriptedDriver driver_;
  // Declared after driver_, which it refers to, so it is destroyed first.
  qor::win::ScopedUiDriver driverScope_{driver_};

 private:
  std::vector<void*> saved_;
  int savedUnits_;
  double savedScale_;
  std::string savedCutKey_;
};

TEST_F(DrawProfileGoldenTest, WithoutTheTableOnlyItemsBlocksReferencesLevelMarkAndLegend) {
  // Station, title and legend are switched on although the table is off; the counts below show
  // that none of them writes a text without it.
  const std::vector<std::string> lines =
      Draw({{"IS_TAB", "0"}, {"IS_ALTITUDE", "1"}, {"IS_LEGENDA", "1"}, {"IS_STANICENI", "1"}, {"IS_TITLE", "1"},
            {"HEIGHT1", "0"}, {"ORIENTATION", "1"}});
  ExpectGolden(lines, "draw-profile-without-table.txt");

  const std::vector<std::string> written = Written(lines, "alt_entmake_txt");
  // Five sewer items go back into the plan; the pipe standing in for the drop (bounce code 100) does not.
  EXPECT_EQ(OfType(written, "INSERT").size(), 5u + 6u + 1u) << "plan items, profile references, the level mark";
  EXPECT_EQ(OfType(written, "LINE").size(), 1u) << "the level mark's line only: no comparison line or columns";
  ASSERT_EQ(OfType(written, "TEXT").size(), 1u) << "the level mark's text only: no station, title or legend texts";
  // The literal is split after \xB1 because a hex escape takes in every hex digit that follows,
  // and the zeros would become part of it.
  EXPECT_NE(OfType(written, "TEXT")[0].find(" 1=\xB1" "0.000=2.500 "), std::string::npos)
      << "the base level 0 signed \xB1, then the absolute level (levels are absolute by default)";
  int references = 0;
  for (const std::string& record : OfType(written, "INSERT")) {
    // Group 2 is the name of the inserted block. The plan's own items go through the same call, so
    // only the names beginning with *UZBJ count as references.
    if (record.find(" 2=*UZBJ") != std::string::npos) ++references;
  }
  EXPECT_EQ(references, 7) << "one per item, the replacement's too, and the level mark's";
  for (const std::string& record : OfType(written, "INSERT")) {
    // The space after the 3 keeps a name such as *UZBJ30 from matching.
    if (record.find(" 2=*UZBJ3 ") == std::string::npos) continue;
    EXPECT_NE(record.find(" 1001=QOR_DATA 1000=ZKA0000i0007 "), std::string::npos)
        << "the replacement's reference carries the data of the pipe made for it: " << record;
  }
  for (const std::string& record : Written(lines, "alt_blkmake(1)")) {
    EXPECT_EQ(record.find("DEFPOINTS"), std::string::npos) << "no construction entity in a profile block: " << record;
  }
  // The manhole's profile block holds the shaft of its elevation, two closed polylines with their classes.
  EXPECT_EQ(OfType(Written(lines, "alt_blkmake(1)"), "LWPOLYLINE 100=AcDbEntity 8=0 100=AcDbPolyline 90=4 70=1").size(),
            2u);
  // The line is compared with its answer, so a batch closed with another answer is not counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DXF_EOF(1) -> 5100"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DXF_EOF_BIN(1) -> 5100"), 1) << "the strip's batch";
}

TEST_F(DrawProfileGoldenTest, TheWholeTableInTheFirstOrientation) {
  const std::vector<std::string> lines =
      Draw({{"IS_TAB", "1"}, {"IS_TAB_MATERIAL", "1"}, {"IS_TAB_SLOPE", "1"}, {"IS_TAB_LENGTH", "1"},
            {"IS_TEREN", "1"}, {"IS_DNO_POTRUBI", "1"}, {"IS_HLOUBKA_VYKOPU", "1"}, {"IS_STANICENI", "1"},
            {"IS_STANICENI_VSECH", "1"}, {"IS_TITLE", "1"}, {"IS_LEGENDA", "1"}, {"IS_ALTITUDE", "1"},
            {"IS_RELATIVE_HEIGHT", "0"}, {"IS_SIGNS", "1"}, {"HEIGHT1", "245.5"}, {"ORIENTATION", "0"}});
  ExpectGolden(lines, "draw-profile-table.txt");

  // The junction entered through its C connector turns in the profile, which holds its fall (84.852814 mm), no
  // slope: it reads back with the slopes its item data held, as they stood ("_SLOPE" 3, "_SLOPE_C" 4).
  ASSERT_EQ(junction_.entryLetter, 'C');
  // These two are conditions for what follows: a junction entered another way, or one that does
  // not turn, would say nothing about slopes being kept, so the test stops here.
  ASSERT_NE(junction_.bend, 0);
  const qor::host::Entity* junction = DrawingEntity(0x45);
  ASSERT_NE(junction, nullptr) << "rewritten under its own handle";
  std::string slope;
  std::string slopeAtC;
  // An answer of 1 means the key was found; without that check an empty string could not be told
  // from a missing key.
  ASSERT_EQ(ItemDataGetValue(junction->chain(), "_SLOPE", slope), 1);
  ASSERT_EQ(ItemDataGetValue(junction->chain(), "_SLOPE_C", slopeAtC), 1);
  EXPECT_EQ(slope, "3");
  EXPECT_EQ(slopeAtC, "4");
  std::string level;
  EXPECT_EQ(ItemDataGetValue(junction->chain(), "_HEIGHT_END", level), 1) << "its levels are written";
  EXPECT_EQ(DrawingEntity(0x32), nullptr) << "the POINT is consumed";
  int strips = 0;
  // Each comparison adds 0 or 1. session_ needs no check here, since DrawingEntity could not have
  // found the junction without it.
  for (const qor::host::Entity& entity : session_->drawing().entities()) strips += entity.type() == "LWPOLYLINE";
  EXPECT_EQ(strips, 1) << "the foundation strip under the profile";
}

}  // namespace
