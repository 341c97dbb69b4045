// The cadhost program, run as a user runs it: a drawing, a script, the probe module's command, the report and the
// saved drawing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/drawing_changes.h"
#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qor::host {
namespace {

using test::ProgramRun;

// Runs the built programs as separate processes and checks their exit status, their two output
// streams and the files they leave. Tests put their inputs into the fixture's temporary folder,
// start cadhost with a command line and look for expected pieces in the report; saved drawings are
// read back and compared with the input. Status 0 stands for a run that went as asked, 1 for an
// input, name or output that is refused, 2 for words that do not fit, and 3 for a script that was
// not followed. Rows of one table share the folder, so what one row writes is there for the next.
class CadHostTest : public ::testing::Test {
 protected:
  ProgramRun CadHost(const std::vector<std::string>& args) { return Program("cadhost", args); }
  // A program of the bin folder, run with the arguments.
  ProgramRun Program(const std::string& name, const std::vector<std::string>& args) {
    return test::RunProgram(test::BinDir() + "/" + name, args, temp);
  }
  // The file name is the same on every call, so in a loop over rows the new script takes the place
  // of the previous one. The returned path is what goes after --script.
  std::string Script(const std::string& text) { return temp.Write("script.txt", text); }
  // This drawing lies in the source tree and is shared by the tests. A test that lets cadhost
  // replace its input must work on a copy in temp.
  static std::string Sample() { return test::SourceDir() + "/samples/drawings/route-sample.dxf"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(temp / name); }

  // The framework builds a new fixture object for each test, so tests do not share this member,
  // but the rows inside one test do.
  test::TempDir temp;
};

// The sample drawing's two duct lines, picked by handle, and the probe's question answered Yes.
constexpr const char kMarkTwoLines[] =
    "# the two duct lines, then Yes\n"
    "pick handles 33 34\n"
    "messagebox YES \"Mark 2\"\n";

// Follows one run to its end: the handles answer the pick, YES answers the question, two labels
// are added and the drawing is saved. The report is checked first and then the file itself, since
// a correct report alone would not prove a correct file.
TEST_F(CadHostTest, RunsAModuleCommandOnPickedEntitiesAndSavesTheDrawing) {
  ProgramRun run = CadHost({"--profile", temp / "profile", "--script", Script(kMarkTwoLines), Sample(), "-o",
                     temp / "out.dxf", "HOSTPROBE.crx", "ProbeMark", "MARKS"});
  // Stops the test on a failed run, since the later checks read a file that only a successful run
  // writes.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The adjacent literals form one string, so the result must come directly after the command
  // line. A "before:" section, which steps made ahead of the command would add, cannot stand
  // between them.
  EXPECT_NE(run.out.find("command: HOSTPROBE.crx ProbeMark\n"
                         "result: 2 (the number of labels written; 0 when the user said No, -1 when nothing was "
                         "selected)\n"),
            std::string::npos)
      << run.out;
  // The prompt's text is expected twice: here among the host's own messages, and below in the ui
  // section together with the answer it got.
  EXPECT_NE(run.out.find("host:\n  select: Select entities to mark:\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ui:\n"
                         "  prompt pick \"Select entities to mark:\" -> handles 33 34\n"
                         "  messagebox Probe \"Mark 2 entities?\" [YES,NO] question default=YES -> YES\n"),
            std::string::npos)
      << run.out;
  // The heading itself must be missing, because both steps of the script were used.
  EXPECT_EQ(run.out.find("unused steps"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 2 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  // The search text begins at " layer", which leaves whatever precedes it on the line open. The
  // last word is the handle of the marked line, which ties each label to its entity.
  EXPECT_NE(run.out.find(" layer MARKS QOR_DATA _MARKS 33\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" layer MARKS QOR_DATA _MARKS 34\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("saved: " + temp / "out.dxf"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_directory(temp / "profile")) << "the profile folder is made";

  // The saved drawing: the sample's entities as they were, and the two labels with their item data.
  DxfReadResult sample = ReadDxf(Sample());
  DxfReadResult saved = ReadDxf(temp / "out.dxf");
  // Both results must hold a drawing before the comparison dereferences them, so these checks end
  // the test on failure and give the reader's error.
  ASSERT_TRUE(sample) << sample.error.ToString();
  ASSERT_TRUE(saved) << saved.error.ToString();
  // The order of the arguments matters: the sample is the state before and the saved file the
  // state after. Swapped, the two labels would be counted as removed.
  DrawingChanges changes = CompareDrawings(*sample.drawing, *saved.drawing);
  EXPECT_TRUE(changes.removed.empty());
  // The call to front() is evaluated only when the expectation fails, that is, when the list has
  // at least one entry. It is therefore not reached for an empty list.
  EXPECT_TRUE(changes.changed.empty()) << DescribeEntity(changes.changed.front());
  // Ends the test on any other count, because the loop below indexes two entries.
  ASSERT_EQ(changes.added.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(changes.added[i].type, "TEXT");
    EXPECT_EQ(changes.added[i].layer, "MARKS");
    // The labels are expected in the order of the picked handles: the first holds _MARKS and 33,
    // the second _MARKS and 34.
    EXPECT_EQ(changes.added[i].itemData, (std::vector<std::string>{"_MARKS", i == 0 ? "33" : "34"}));
  }
}

// A drawing of another program, changed by a command and saved: what the host does not interpret is there as it
// was (read by ezdxf), in the release and encoding the file had, with the command's labels on their new layer.
const char kReadKeptParts[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = [doc.dxfversion, doc.encoding, "units %d" % doc.header.get("$INSUNITS", -1)]
out.append("layouts " + ",".join(sorted(doc.layouts.names())))
for name in sorted(doc.layouts.names()):
    if name != "Model":
        out.append("%s: %s" % (name, ",".join(e.dxftype() for e in doc.layouts.get(name) if e.dxftype() != "VIEWPORT")))
for group_name, group in doc.groups:
    out.append("group %s: %s" % (group_name, ",".join(e.dxf.handle for e in group)))
for obj in doc.objects.query("IMAGEDEF"):
    out.append("image " + obj.dxf.filename)
for obj in doc.objects.query("XRECORD"):
    out.append("record " + ";".join(str(v) for _, v in obj.tags))
for obj in doc.objects.query("DICTIONARYVAR"):
    if obj.dxf.value == "7":
        out.append("variable 7")
vport = doc.viewports.get("*Active")[0]
out.append("snap %g grid %g" % (vport.dxf.snap_spacing[0], vport.dxf.grid_spacing[0]))
out.append("dimstyles %d" % len(doc.dimstyles))
for text in doc.modelspace().query("TEXT"):
    out.append("text %s on %s" % (text.dxf.text, text.dxf.layer))
print("\n".join(out))
)PY";

// The expected text is not written out in full: ezdxf reads the input and the output with the same
// script, and the two readings may differ only by the labels.
TEST_F(CadHostTest, ADrawingOfAnotherProgramKeepsWhatTheHostDoesNotInterpret) {
  const std::string drawing = test::SourceDir() + "/platform/host/tests/data/objects-and-layouts.dxf";
  ProgramRun run = CadHost({"--script", Script("pick handles 60 63\nmessagebox YES \"Mark 2\"\n"), drawing, "-o",
                            temp / "out.dxf", "HOSTPROBE.crx", "ProbeMark", "MARKS"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  test::EzdxfRun read = test::RunEzdxf(kReadKeptParts, {temp / "out.dxf"});
  // The skip comes after cadhost's own exit status was checked, so a machine without ezdxf still
  // tests that the run succeeds.
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not read";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // As ezdxf reads the file the program wrote, with the two labels more.
  test::EzdxfRun original = test::RunEzdxf(kReadKeptParts, {drawing});
  ASSERT_EQ(original.exitCode, 0) << original.output;
  // The script prints the model space texts last and joins its lines with newlines, so the two
  // labels show up as two more lines at the end. A difference in any line above them means that
  // the save altered a part it should have kept.
  EXPECT_EQ(read.output, original.output + "\ntext #60 on MARKS\ntext #63 on MARKS");
  // Keeps the comparison above meaningful. If ezdxf found no layouts, group, image or record in
  // the input, both readings would lack them alike and still agree.
  EXPECT_NE(original.output.find("layouts Detail,Layout1,Model,Plan,Section\n"
                                 "Detail: TEXT\nLayout1: CIRCLE\nPlan: TEXT\nSection: TEXT\n"
                                 "group DUCTS: 60\nimage plan.png\nrecord kept as read;2.5\nvariable 7\n"
                                 "snap 2.5 grid 25\n"),
            std::string::npos)
      << original.output;
}

TEST_F(CadHostTest, TheSavedDrawingPassesTheEzdxfAudit) {
  // The layer word is left out here, which ProbeMark allows, so the audit covers a drawing whose
  // labels were written without a named layer.
  ProgramRun run = CadHost({"--script", Script(kMarkTwoLines), Sample(), "-o", temp / "out.dxf", "HOSTPROBE.crx",
                     "ProbeMark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  qor::test::ExpectCleanAudit(temp / "out.dxf");
}

// One run of ProbeMark on the sample: the script that answers it, the exit status, the command's
// own result and pieces of the report.
struct AnswerRow {
  const char* name;
  // Null runs cadhost without --script, which differs from a script that has no steps.
  const char* script;
  int exitCode;  // 3: the script was not followed
  // The text up to and including the number. The loop appends the space and bracket that follow it
  // in the report.
  const char* result;
  std::vector<const char*> lines;  // in the report, in this order
};

// The exit status and the command's result say different things. A result of -1 means that the
// command had nothing selected, while status 3 means that the script did not fit the prompts. When
// the user says No the result is 0 and the status is 0 too, because a refusal is an answer like
// any other.
TEST_F(CadHostTest, PromptsWithoutAMatchingStepAreCancelled) {
  // The FFFF row ends with 3 although its pick step was used, since a step that names a missing
  // handle counts as failed. In the window row four entities lie between -10,-10 and 4100,2600, so
  // the question says 4 and four labels name 33, 34, 3B and 42.
  const AnswerRow rows[] = {
      {"no script: the pick is cancelled and the warning takes its default button",
       nullptr,
       3,
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> cancel (no step)",
        "  messagebox Probe \"Nothing selected to mark.\" [OK] warning default=OK -> OK (default)",
        "default answers:\n  Probe: \"Nothing selected to mark.\": no step answered it, its default button was taken",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"a step of another kind answers nothing and is left over",
       "point 1 2\n",
       3,
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> cancel (no step)", "unused steps:\n  line 1: point 1 2",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"handles the drawing lacks pick nothing, and the step that named them failed",
       "pick handles FFFF\nmessagebox OK \"Nothing\"\n",
       3,
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> handles FFFF", "\"Nothing selected to mark.\"",
        "failed steps:\n  line 1: pick handles FFFF: the drawing has no entity FFFF\n",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"the user says No",
       "pick handles 33\nmessagebox NO\n",
       0,
       "result: 0",
       {"\"Mark 1 entities?\" [YES,NO] question default=YES -> NO", "drawing: 0 added, 0 removed, 0 changed"}},
      {"a pick by layer",
       "pick layer vzt_popis\nmessagebox YES\n",
       0,
       "result: 1",
       {"-> layer vzt_popis", "drawing: 1 added", "QOR_DATA _MARKS 3B"}},
      {"a pick by window: the lines, the text and the block reference lie inside, the polylines do not",
       "pick window -10 -10 4100 2600\nmessagebox YES\n",
       0,
       "result: 4",
       {"\"Mark 4 entities?\"", "drawing: 4 added", "_MARKS 33", "_MARKS 34", "_MARKS 3B", "_MARKS 42"}},
  };
  for (const AnswerRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args;
    // The option has to come before the module, because later words would be taken as the
    // command's arguments.
    if (row.script != nullptr) args = {"--script", Script(row.script)};
    args.insert(args.end(), {Sample(), "HOSTPROBE.crx", "ProbeMark"});
    ProgramRun run = CadHost(args);
    // An expectation that does not stop the test, so the report of this row is still searched and
    // the remaining rows still run.
    EXPECT_EQ(run.exitCode, row.exitCode) << "the command ran, whatever it answered: " << run.err;
    // The added " (" closes the number. Without it "result: 1" would also be found in a report
    // that says "result: 12".
    EXPECT_NE(run.out.find(std::string(row.result) + " ("), std::string::npos) << run.out;
    // Where the next search starts. Since it only moves forward, a line that stands in the report
    // but before its predecessor counts as missing.
    std::size_t at = 0;
    for (const char* line : row.lines) {
      std::size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
      // Moves on only after a hit. With npos as the start the later lines would fail too and hide
      // which one was really missing. The start is set to the beginning of the hit, not its end,
      // so the next text may overlap this one.
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(run.out.find("saved:"), std::string::npos) << "no -o, nothing saved";
  }
}

// Runs and the lines each report holds, in this order.
struct FormRow {
  const char* name;
  const char* script;  // null: none
  // The command with its arguments and any --then parts. A leading --full-host is the one word
  // that the loop takes out and puts before the drawing.
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> lines;
};

// The host's call forms of module commands, the steps it makes before a command, sessions of several commands
// and the full host, each through the probe module.
TEST_F(CadHostTest, CallFormsStepsBeforeACommandSessionsAndTheFullHost) {
  // The session has four commands and a script with two next lines. The first command gets the
  // pick of 33, the second an empty part, the third the pick of 34, and the fourth has no part
  // left, which is allowed. ProbeOwner gives 1 and later 2, a count that can only go on if the
  // module stays loaded between the commands.
  const FormRow rows[] = {
      {"an owner", nullptr, {"ProbeOwner"}, 0,
       {"result: 1 (", "host:\n  prompt: owner: the host window\n"}},
      {"a mode", nullptr, {"ProbeMode", "3"}, 0, {"result: 3 (the mode)", "prompt: owner: the host window, mode 3"}},
      {"a database by its letter", nullptr, {"ProbeDatabase", "V"}, 0,
       {"result: 1 (", "prompt: owner: the host window, database: given"}},
      {"no database", nullptr, {"ProbeDatabase", "-"}, 0, {"result: 0 (", "database: none"}},
      {"the letter of another discipline, in lower case", nullptr, {"ProbeDatabase", "z"}, 0,
       {"result: 1 (", "database: given"}},
      {"units and scale", nullptr, {"ProbeUnitsScale", "1000", "2.5"}, 0, {"result: 1000 (", "units 1000 scale 2.5"}},
      {"units, scale and a layer", nullptr, {"ProbeUnitsScaleLayer", "1000", "50", "VZT"}, 0,
       {"result: 1000 (", "units 1000 scale 50, layer VZT"}},
      {"units and scale without the layer", nullptr, {"ProbeUnitsScaleLayer", "1000", "50"}, 0, {"no layer"}},
      {"a database, units and scale", nullptr, {"ProbeDatabaseUnitsScale", "v", "1000", "100"}, 0,
       {"database: given, units 1000 scale 100"}},
      {"a database, units, scale and a layer", nullptr, {"ProbeDatabaseUnitsScaleLayer", "-", "1000", "100", "L"},
       0, {"database: none, units 1000 scale 100, layer L"}},
      {"an entity's description", nullptr, {"ProbeDescribe", "33", "%N", "a", "b"}, 0,
       {"result: 1 (1)\nsaid:\n  text: LINE mask %N a b\n  letter: V\n"}},
      {"a description without a mask", nullptr, {"ProbeDescribe", "34", "-"}, 0, {"text: LINE mask (none)\n"}},
      {"an entity the drawing lacks", nullptr, {"ProbeDescribe", "FFFF"}, 1, {}},
      {"the host's pick and a guide line before the command",
       "selected handles 33 34\ndrawn line 0 0 10 10 GUIDE\n", {"ProbePicked"}, 0,
       {"command: HOSTPROBE.crx ProbePicked\nbefore:\n  selected handles 33 34\n  drawn line 0 0 10 10 GUIDE -> ",
        "result: 2 (", "prompt: picked LINE 33\n  prompt: picked LINE 34\n", "drawing: 1 added",
        " LINE ", " layer GUIDE"}},
      {"a polyline the user drew, on the current layer", "drawn polyline 0 0 5 5 0 5\n", {"ProbePicked"}, 0,
       {"before:\n  drawn polyline 0 0 5 5 0 5 -> ", "drawing: 1 added", " LWPOLYLINE "}},
      // As a pick prompt answered by "pick handles": the entities the drawing holds are picked, and the handles it
      // lacks are named in the step's failure.
      {"a pick of handles the drawing lacks", "selected handles FFFF\n", {"ProbePicked"}, 3,
       {"result: 0 (", "failed steps:\n  line 1: selected handles FFFF: the drawing has no entity FFFF\n"}},
      {"a pick of which some handles are missing", "selected handles 33 FFFF 34 FFFE\n", {"ProbePicked"}, 3,
       {"before:\n  selected handles 33 FFFF 34 FFFE\nresult: 2 (",
        "prompt: picked LINE 33\n  prompt: picked LINE 34\n",
        "failed steps:\n  line 1: selected handles 33 FFFF 34 FFFE: the drawing has no entity FFFF FFFE\n"}},
      {"the LT host", nullptr, {"ProbeEdition"}, 0, {"result: 1 (", "prompt: LT host; VELMOR2D.ARX not loaded"}},
      {"the full host", nullptr, {"--full-host", "ProbeEdition"}, 0,
       {"result: 0 (", "prompt: full host; VELMOR2D.ARX with its exports at VELMOR2D.ARX"}},
      {"a session keeps the module and gives each command its part of the script",
       "selected handles 33\nnext\nnext\nselected handles 34\n",
       {"ProbePicked", "--then", "ProbeOwner", "--then", "ProbePicked", "--then", "ProbeOwner"}, 0,
       {"command: HOSTPROBE.crx ProbePicked\nbefore:\n  selected handles 33\nresult: 1 (",
        "command: HOSTPROBE.crx ProbeOwner\nresult: 1 (", "command: HOSTPROBE.crx ProbePicked\nbefore:\n"
        "  selected handles 34\nresult: 1 (", "prompt: picked LINE 34",
        "command: HOSTPROBE.crx ProbeOwner\nresult: 2 (", "drawing: 0 added"}},
  };
  for (const FormRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args;
    if (row.script != nullptr) args = {"--script", Script(row.script)};
    // Index of the first word that belongs after the module: 0, or 1 once --full-host has been
    // taken off the front.
    std::size_t first = 0;
    // For --full-host and ProbeEdition the line becomes --full-host, the sample, HOSTPROBE.crx,
    // ProbeEdition. Left in its place, the option would follow the module instead of preceding the
    // drawing.
    if (!row.args.empty() && row.args[0] == "--full-host") args.push_back(row.args[first++]);
    args.insert(args.end(), {Sample(), "HOSTPROBE.crx"});
    // The cast gives the offset the signed type that iterator arithmetic works with.
    args.insert(args.end(), row.args.begin() + static_cast<std::ptrdiff_t>(first), row.args.end());
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err << run.out;
    // The same forward search as for the prompts. A row with no lines, such as the description of
    // the missing entity FFFF, checks the exit status alone.
    std::size_t at = 0;
    for (const std::string& line : row.lines) {
      std::size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
      if (found != std::string::npos) at = found;
    }
  }
}

// Words that do not fit a command's form end with status 2; a script that cannot be used, or a
// command the module lacks, with status 1. In the row with ProbeNothing the unknown name comes
// second in the session, and the empty report shows that the first command did not run either.
TEST_F(CadHostTest, WordsThatDoNotFitACommandsFormAndBrokenSessionScripts) {
  const struct {
    std::vector<std::string> words;
    const char* script;
    int exitCode;
    // Messages about a script begin at ": line", because the path before it lies in the temporary
    // folder and differs from run to run.
    const char* message;
  } rows[] = {
      {{"ProbeMode"}, nullptr, 2, "cadhost: ProbeMode takes MODE\n"},
      {{"ProbeMode", "-1"}, nullptr, 2, "cadhost: ProbeMode: MODE is a whole number of at least 0, not -1\n"},
      {{"ProbeOwner", "x"}, nullptr, 2, "cadhost: ProbeOwner takes no arguments\n"},
      {{"ProbeDatabase", "VV"}, nullptr, 2,
       "cadhost: ProbeDatabase: LETTER is a discipline's letter (V, T, Z or E; - for none), not VV\n"},
      {{"ProbeDatabase", "Q"}, nullptr, 2,
       "cadhost: ProbeDatabase: LETTER is a discipline's letter (V, T, Z or E; - for none), not Q\n"},
      {{"ProbeUnitsScale", "1.5", "50"}, nullptr, 2,
       "cadhost: ProbeUnitsScale: UNITS is a whole number above 0, not 1.5\n"},
      {{"ProbeUnitsScale", "1", "x"}, nullptr, 2,
       "cadhost: ProbeUnitsScale: SCALE is a number from 0.001 to 1000000, not x\n"},
      {{"ProbeUnitsScaleLayer", "1", "2", "L", "M"}, nullptr, 2,
       "cadhost: ProbeUnitsScaleLayer takes UNITS SCALE [LAYER]\n"},
      {{"ProbeDatabaseUnitsScale", "V", "1"}, nullptr, 2,
       "cadhost: ProbeDatabaseUnitsScale takes LETTER UNITS SCALE\n"},
      {{"ProbeDescribe"}, nullptr, 2, "cadhost: ProbeDescribe takes HANDLE [MASK [WORDS...]]\n"},
      {{"ProbeDescribe", "xyz"}, nullptr, 2, "cadhost: ProbeDescribe: the entity is a handle (hexadecimal), not xyz\n"},
      {{"ProbeOwner", "--then", "ProbeNothing"}, nullptr, 1, "cadhost: ProbeNothing is not a command of HOSTPROBE.crx"},
      {{"ProbeOwner"}, "next\n", 1, ": line 1: next: there is no next command\n"},
      {{"ProbeOwner"}, "selected layer X\n", 1, ": line 1: selected takes handles H1 [H2 ...]\n"},
      {{"ProbeOwner"}, "drawn line 0 0 1 y\n", 1, ": line 1: drawn: y is not a number\n"},
      {{"ProbeOwner"}, "drawn circle 0 0 1 2\n", 1,
       ": line 1: drawn takes line X1 Y1 X2 Y2 [LAYER] or polyline X1 Y1 X2 Y2 ... [LAYER]\n"},
      {{"ProbeOwner"}, "drawn line 0 0 1 1 2 2\n", 1, ": line 1: drawn takes line X1 Y1 X2 Y2 [LAYER] or polyline"},
      {{"ProbeOwner"}, "drawn polyline 0 0 1 1 2 z\n", 1, ": line 1: drawn: z is not a number\n"},
  };
  for (const auto& row : rows) {
    // The rows have no names, so the expected message identifies the one that failed.
    SCOPED_TRACE(row.message);
    std::vector<std::string> args;
    if (row.script != nullptr) args = {"--script", Script(row.script)};
    args.insert(args.end(), {Sample(), "HOSTPROBE.crx"});
    args.insert(args.end(), row.words.begin(), row.words.end());
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    // A search and not a comparison: the script's path may come before the message and further
    // text may follow it.
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A run that must end before its command starts, with the start of what it says on standard error.
struct FailureRow {
  const char* name;
  std::vector<std::string> args;  // "{sample}", "{script}", "{broken}" and "{out}" stand for files
  int exitCode;
  const char* message;
};

// The files are made first, one for each kind of bad input, and then a single loop runs the rows
// against them. The output rows belong here too: an unusable -o is found before the command runs,
// so no work is done that could not be saved.
TEST_F(CadHostTest, WhatCannotBeHadIsReportedAndNothingIsSaved) {
  // The last text is the eighth line, counted from 1, and stands where the number of group 10
  // belongs. The expected message names both the line and the group.
  const std::string brokenDxf = temp.Write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n");
  const std::string brokenScript = temp.Write("broken.txt", "pick handles 33\n\nmessagebox MAYBE\n");
  const std::string badPick = temp.Write("badpick.txt", "# a window of three numbers\npick window 1 2 3\n");
  temp.Write("empty.dxf", "");
  // The bytes include zeros, so the length must come from sizeof; the one subtracted is the
  // literal's own terminator. Of these 20 bytes the message shows the first 16, up to IHDR, and
  // then three dots.
  const char picture[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  temp.Write("picture.dxf", std::string(picture, sizeof picture - 1));
  // The mark at the start of a binary DXF file is 22 bytes long and ends with a zero. The literal
  // spells out 21 and its terminator is the last one, so nothing is subtracted from sizeof here.
  const char binaryDxf[] = "AutoCAD Binary DXF\r\n\x1a";
  temp.Write("binary.dxf", std::string(binaryDxf, sizeof binaryDxf));
  std::filesystem::create_directories(temp / "folder.dxf");
  std::filesystem::create_directories(temp / "scripts");
  // A second path to the same file. The row that names it as the output shows that cadhost
  // recognises the drawing by the file and not by the spelling of its path.
  std::filesystem::create_symlink(Sample(), temp / "link-to-sample.dxf");
  // Zero bytes again, so the length is taken from the array. The 14 bytes fit into the message
  // whole, and no dots follow them.
  const char binaryScript[] = "pick\0\x01\x02handles";
  temp.Write("binary.txt", std::string(binaryScript, sizeof binaryScript - 1));
  temp.Write("empty.txt", "");
  ::chmod(temp.Write("protected.dxf", "kept").c_str(), 0444);
  // Paths known only at run time are written as placeholders, both in the arguments and in the
  // messages, and expand fills them in. Some rows take the path variables from above directly in
  // their arguments and use {temp} in the message for the same file.
  const FailureRow rows[] = {
      {"a module the host does not know", {"{sample}", "-o", "{out}", "NO_SUCH_MODULE.crx", "ProbeMark"}, 1,
       "cadhost: NO_SUCH_MODULE.crx is not a module cadhost knows (cadhost --help lists them)\n"},
      {"a command a module does not declare", {"{sample}", "QOR_INFO.crx", "QOR_NOTHING"}, 1,
       "cadhost: QOR_NOTHING is not a command of QOR_INFO.crx (cadhost --list QOR_INFO.crx lists them)\n"},
      {"a missing command", {"{sample}", "-o", "{out}", "HOSTPROBE.crx", "NoSuchCommand"}, 1,
       "cadhost: NoSuchCommand is not a command of HOSTPROBE.crx (cadhost --list HOSTPROBE.crx lists them)\n"},
      {"an export that is not a command", {"{sample}", "HOSTPROBE.crx", "ProbeWriteLine", "250"}, 1,
       "cadhost: ProbeWriteLine is not a command of HOSTPROBE.crx (cadhost --list HOSTPROBE.crx lists them)\n"},
      {"a command name is exact", {"{sample}", "HOSTPROBE.crx", "probemark"}, 1,
       "cadhost: probemark is not a command of HOSTPROBE.crx"},
      {"words for a command that takes none", {"{sample}", "QvItemsEvaluateLoader.crx", "TABS_QOR_V", "x"}, 2,
       "cadhost: TABS_QOR_V takes no arguments\n"},
      {"a missing drawing", {"{temp}/none.dxf", "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/none.dxf: cannot open \"{temp}/none.dxf\": No such file or directory\n"},
      {"a broken drawing, its line named", {brokenDxf, "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/broken.dxf: line 8: \"abc\" is not a number (group 10)\n"},
      {"a folder as the drawing", {"{temp}/folder.dxf", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/folder.dxf: is a folder, not a file\n"},
      {"a device as the drawing", {"/dev/null", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing /dev/null: is a device, not a file\n"},
      {"an empty drawing", {"{temp}/empty.dxf", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/empty.dxf: is empty\n"},
      {"a binary file as the drawing, its start escaped",
       {"{temp}/picture.dxf", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/picture.dxf: is not a text file (it begins "
       "\"\\x89PNG\\x0D\\x0A\\x1A\\x0A\\x00\\x00\\x00\\x0DIHDR...\")\n"},
      {"a binary DXF file", {"{temp}/binary.dxf", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/binary.dxf: is a binary DXF file; only text DXF files are read\n"},
      {"a broken script, its line named", {"--script", brokenScript, "{sample}", "-o", "{out}", "HOSTPROBE.crx",
                                            "ProbeMark"}, 1,
       "cadhost: script {temp}/broken.txt: line 3: unknown button MAYBE\n"},
      {"a host step that cannot answer, its line named", {"--script", badPick, "{sample}", "-o", "{out}",
                                                          "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: script {temp}/badpick.txt: line 2: pick window takes four numbers: x1 y1 x2 y2\n"},
      {"a missing script", {"--script", "{temp}/none.txt", "{sample}", "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"},
       1, "cadhost: script {temp}/none.txt: cannot read {temp}/none.txt\n"},
      {"a folder as the script", {"--script", "{temp}/scripts", "{sample}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: script {temp}/scripts: is a folder, not a file\n"},
      {"a device as the script", {"--script", "/dev/zero", "{sample}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: script /dev/zero: is a device, not a file\n"},
      {"a binary file as the script", {"--script", "{temp}/binary.txt", "{sample}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: script {temp}/binary.txt: is not a text file (it begins \"pick\\x00\\x01\\x02handles\")\n"},
      {"-o naming a write-protected file", {"{sample}", "-o", "{temp}/protected.dxf", "HOSTPROBE.crx", "ProbeMark"},
       1, "cadhost: output {temp}/protected.dxf: is write-protected\n"},
      {"-o naming the drawing", {"{sample}", "-o", "{sample}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: output {sample}: is the drawing itself; add --overwrite to replace it\n"},
      {"-o naming the drawing through a link", {"{sample}", "-o", "{temp}/link-to-sample.dxf", "HOSTPROBE.crx",
                                                "ProbeMark"}, 1,
       "cadhost: output {temp}/link-to-sample.dxf: is the drawing itself; add --overwrite to replace it\n"},
      {"-o naming a device", {"{sample}", "-o", "/dev/null", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: output /dev/null: is a device, not a drawing file\n"},
      {"-o naming a folder", {"{sample}", "-o", "{temp}/scripts", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: output {temp}/scripts: is a folder, not a drawing file\n"},
      {"-o in a folder that does not exist", {"{sample}", "-o", "{temp}/no/out.dxf", "HOSTPROBE.crx", "ProbeMark"},
       1, "cadhost: output {temp}/no/out.dxf: the folder {temp}/no does not exist\n"},
      {"no command", {"{sample}", "-o", "{out}", "HOSTPROBE.crx"}, 2, "cadhost: no command given\nusage: cadhost"},
      {"--list without a module", {"--list"}, 2, "cadhost: --list takes one module\nusage: cadhost"},
      {"--list of a module cadhost does not know", {"--list", "NOPE.crx"}, 1,
       "cadhost: NOPE.crx is not a module cadhost knows (cadhost --help lists them)\n"},
  };
  // Takes the text by value and returns the filled-in copy, so the rows stay as they are. It
  // serves the arguments and the expected messages alike, which keeps the paths in both the same.
  auto expand = [&](std::string text) {
    const std::pair<std::string, std::string> names[] = {{"{sample}", Sample()}, {"{out}", temp / "out.dxf"},
                                                         {"{temp}", temp.path()}};
    for (const auto& [name, value] : names) {
      // Loops because a name can occur more than once: the message for the missing drawing holds
      // {temp} twice. The search goes on behind the inserted value, so a path that happened to
      // contain the placeholder could not keep the loop running for ever.
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
      }
    }
    return text;
  };
  // Taken before the first row, since some rows name the sample as their own output. The
  // comparison after the loop then covers all the runs together.
  const std::string sampleBytes = temp.Read(Sample());
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args;
    for (const std::string& arg : row.args) args.push_back(expand(arg));
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    // Compares just the beginning, as long as the expected message, so the usage text may follow.
    // Unlike a search it also requires that nothing is printed ahead of the message.
    EXPECT_EQ(run.err.substr(0, expand(row.message).size()), expand(row.message));
    EXPECT_EQ(run.out, "") << "no report for a command that did not run";
    // All rows share the folder and none of them may save, so the file must be missing after each
    // run and needs no clean-up between rows.
    EXPECT_FALSE(Exists("out.dxf"));
    // No control character but the newline may reach the terminal, not even from the binary files
    // quoted in the messages. The cast matters where char is signed: bytes from 0x80 up would be
    // negative there and count as less than 0x20.
    for (char c : run.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a raw byte";
  }
  EXPECT_EQ(temp.Read(Sample()), sampleBytes) << "the drawing is never written unasked";
}

// An empty script is a script of no steps: the run goes on, and standard error says what the script is.
TEST_F(CadHostTest, AnEmptyScriptIsSaidAndCancelsEveryPrompt) {
  const std::string script = temp.Write("empty.txt", "");
  // With --lenient the status is 0 although the prompts went unanswered. Without it the box that
  // took its default button would end the run with 3.
  ProgramRun run = CadHost({"--script", script, "--lenient", Sample(), "HOSTPROBE.crx", "ProbeMark"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.err.starts_with("cadhost: script " + script + ": is empty; the command runs as without a script\n"))
      << run.err;
  EXPECT_NE(run.out.find("prompt pick \"Select entities to mark:\" -> cancel"), std::string::npos) << run.out;
}

// A folder the user may not write is found before the command runs (the save writes its temporary file there). The
// superuser writes every folder, so run as root (as CI runs) cadhost runs as the unprivileged user "nobody".
TEST_F(CadHostTest, AnOutputFolderThatCannotBeWrittenIsRefusedBeforeTheCommandRuns) {
  // The folder is made while it can still be written. Mode 0555 lets a user enter and list it but
  // not create files in it, and the mode is set back right after the run, before any check.
  std::filesystem::create_directories(temp / "locked");
  ::chmod(temp.path().c_str(), 0755);  // open to "nobody" on its way to the folder
  ::chmod((temp / "locked").c_str(), 0555);
  ProgramRun run = test::RunProgramWithoutSuperuserRights(
      test::BinDir() + "/cadhost", {Sample(), "-o", temp / "locked/out.dxf", "HOSTPROBE.crx", "ProbeMark"}, temp);
  ::chmod((temp / "locked").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 1);
  // The slash binds tighter than the plus, so each path is complete before the text around it is
  // joined on. The whole of standard error is compared, so no second message may follow.
  EXPECT_EQ(run.err, "cadhost: output " + temp / "locked/out.dxf" + ": the folder " + temp / "locked" +
                         " cannot be written\n");
  EXPECT_EQ(run.out, "") << "the command did not run";
}

// Drawings other readers open: one that starts with a UTF-8 byte-order mark, and a damaged one that uses a handle
// twice (the second use gets a new handle, and standard error says so).
TEST_F(CadHostTest, DrawingsOtherReadersOpenAreRead) {
  std::string sample = temp.Read(Sample());
  // Written before the handle is changed below, so this file differs from the sample only in its
  // first three bytes.
  const std::string bom = temp.Write("bom.dxf", "\xEF\xBB\xBF" + sample);
  // The text from the line end before a LINE to the start of its handle. It relies on the sample
  // having CRLF line ends and on group 5 coming directly after the entity's type.
  const std::string line = "\r\nLINE\r\n  5\r\n";
  const std::size_t first = sample.find(line) + line.size();
  // Searching from the first handle onwards finds the next LINE and not the same one again. The
  // sample must hold at least two such entities.
  const std::size_t second = sample.find(line, first) + line.size();
  // Puts the first line's handle in place of the second's, each taken up to its line end. If they
  // were 33 and 34, both would read 33 afterwards. The substr makes its own copy before replace
  // changes the string, so the source text is not disturbed.
  sample.replace(second, sample.find("\r\n", second) - second, sample.substr(first, sample.find("\r\n", first) - first));
  const std::string twice = temp.Write("twice.dxf", sample);
  // The text in err is what follows the drawing's path in the message. An empty one means that
  // standard error must stay empty.
  struct Row {
    std::string drawing;
    const char* err;
  };
  for (const Row& row : {Row{bom, ""}, Row{twice, "warning: line "}}) {
    SCOPED_TRACE(row.drawing);
    // ProbeOwner asks nothing and adds nothing, so no script is needed and the status depends on
    // reading and saving the drawing. Both rows save to the same out.dxf.
    ProgramRun run = CadHost({row.drawing, "-o", temp / "out.dxf", "HOSTPROBE.crx", "ProbeOwner"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("saved: "), std::string::npos) << run.out;
    if (*row.err == '\0')
      EXPECT_EQ(run.err, "");
    else
      EXPECT_NE(run.err.find(std::string("cadhost: drawing ") + row.drawing + ": " + row.err), std::string::npos)
          << run.err;
  }
}

// One run of ProbeMark on the sample with its options, and what it must leave on both streams and
// in the folder.
struct ScriptRow {
  const char* name;
  std::vector<std::string> options;  // before the drawing; "{script}" is the row's script, "{out}" the output
  const char* script;                // null: no script
  int exitCode;
  std::vector<const char*> out;      // in the report, in this order
  // Given without its fixed beginning, which the loop puts in front when this text is not empty.
  const char* err;                   // the whole of standard error
  // False both when the save was refused and when the row has no -o, so it has to be read together
  // with the options.
  bool saved;
};

// A script that was not followed fails the run (and saves nothing) unless the user accepts it with --lenient; the
// report names each step that failed or was not used and each message box no step answered.
TEST_F(CadHostTest, AScriptThatWasNotFollowedFailsTheRun) {
  // The beginning shared by the messages of status 3. The counts of failed steps, unused steps and
  // default answers follow it.
  const char* kNotFollowed = "cadhost: the script was not followed: ";
  // A step counts in one group only: messagebox OK on a box with YES and NO is one failed step and
  // no unused one, and the box then takes its default, which makes 1, 0 and 1. A step whose text
  // does not match is left over instead, giving 0, 1 and 1. The step "messagebox default" is a
  // real answer, so the report shows YES without "(default)" and the status is 0.
  const ScriptRow rows[] = {
      {"followed", {"-o", "{out}"}, kMarkTwoLines, 0, {"result: 2 (", "saved: {out}"}, "", true},
      {"no script: the warning took its default",
       {"-o", "{out}"},
       nullptr,
       3,
       {"default answers:\n  Probe: \"Nothing selected to mark.\": no step answered it, its default button was taken",
        "not saved: the script was not followed"},
       "0 failed steps, 0 unused steps, 1 message box answered by default (--lenient accepts this)\n",
       false},
      {"no script, lenient",
       {"--lenient", "-o", "{out}"},
       nullptr,
       0,
       {"default answers:\n  Probe: \"Nothing selected to mark.\"", "saved: {out}"},
       "",
       true},
      {"a message-box step whose text does not match is left and the box takes its default",
       {},
       "pick handles 33\nmessagebox NO \"Mark 9\"\n",
       3,
       {"\"Mark 1 entities?\" [YES,NO] question default=YES -> YES (default)",
        "unused steps:\n  line 2: messagebox NO \"Mark 9\"", "default answers:\n  Probe: \"Mark 1 entities?\"",
        "drawing: 1 added"},
       "0 failed steps, 1 unused step, 1 message box answered by default (--lenient accepts this)\n",
       false},
      {"a button the box does not have",
       {},
       "pick handles 33\nmessagebox OK\n",
       3,
       {"error messagebox OK: the box has no button OK", "failed steps:\n  line 2: messagebox OK: the box has no "
                                                         "button OK",
        "default answers:\n  Probe: \"Mark 1 entities?\""},
       "1 failed step, 0 unused steps, 1 message box answered by default (--lenient accepts this)\n",
       false},
      {"steps left at the end",
       {"-o", "{out}"},
       "pick handles 33 34\nmessagebox YES\npoint 1 2\nmessagebox OK\n",
       3,
       {"unused steps:\n  line 3: point 1 2\n  line 4: messagebox OK\n", "drawing: 2 added",
        "not saved: the script was not followed"},
       "0 failed steps, 2 unused steps, 0 message boxes answered by default (--lenient accepts this)\n",
       false},
      {"steps left at the end, lenient",
       {"--lenient", "-o", "{out}"},
       "pick handles 33 34\nmessagebox YES\npoint 1 2\n",
       0,
       {"unused steps:\n  line 3: point 1 2\n", "saved: {out}"},
       "",
       true},
      {"an explicit default answer is an answer",
       {},
       "pick handles 33\nmessagebox default\n",
       0,
       {"-> YES\n", "drawing: 1 added"},
       "",
       false},
  };
  for (const ScriptRow& row : rows) {
    SCOPED_TRACE(row.name);
    // An earlier row may have saved this file, and a row that must not save would then seem to
    // have done so. Removing a file that does not exist is no error here.
    std::filesystem::remove(temp / "out.dxf");
    // Replaces a single {out}, which is enough because no option or report line of these rows
    // holds two.
    auto expand = [&](std::string text) {
      const std::string marker = "{out}";
      std::size_t at = text.find(marker);
      if (at != std::string::npos) text.replace(at, marker.size(), temp / "out.dxf");
      return text;
    };
    std::vector<std::string> args;
    // The row's own options come first, then --script and then the drawing, so all of them stand
    // before the module.
    for (const std::string& option : row.options) args.push_back(expand(option));
    if (row.script != nullptr) args.insert(args.end(), {"--script", Script(row.script)});
    args.insert(args.end(), {Sample(), "HOSTPROBE.crx", "ProbeMark"});
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
    std::size_t at = 0;
    for (const char* line : row.out) {
      std::size_t found = run.out.find(expand(line), at);
      EXPECT_NE(found, std::string::npos) << expand(line) << "\n" << run.out;
      if (found != std::string::npos) at = found;
    }
    // Standard error is compared as a whole. A run that was followed or accepted must print
    // nothing there, and a refused one exactly the shared beginning and its counts.
    EXPECT_EQ(run.err, *row.err ? kNotFollowed + std::string(row.err) : std::string());
    EXPECT_EQ(Exists("out.dxf"), row.saved);
  }
}

// -o writes through a symbolic link to the file it names, and replaces the drawing itself only when asked.
TEST_F(CadHostTest, TheOutputIsWrittenThroughLinksAndReplacesTheDrawingOnlyWhenAsked) {
  // A copy, because the second half of the test has cadhost replace its own input.
  const std::string drawing = temp.Write("drawing.dxf", temp.Read(Sample()));
  std::filesystem::create_directories(temp / "real");
  // The link's target is relative, so it is resolved from the folder the link is in, and the file
  // does not exist yet. The save must create it through the link.
  std::filesystem::create_symlink("real/target.dxf", temp / "link.dxf");
  ProgramRun run = CadHost({"--script", Script(kMarkTwoLines), drawing, "-o", temp / "link.dxf", "HOSTPROBE.crx",
                            "ProbeMark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The report gives both the path the user typed and the file that was really written.
  EXPECT_NE(run.out.find("saved: " + temp / "link.dxf" + " (the file the link names: " + temp / "real/target.dxf" +
                         ")\n"),
            std::string::npos)
      << run.out;
  // Renaming a finished file onto the link's own path would replace the link with a plain file.
  // The rename therefore has to aim at the target.
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "link.dxf")) << "the link stays a link";
  DxfReadResult saved = ReadDxf(temp / "real/target.dxf");
  ASSERT_TRUE(saved) << saved.error.ToString();
  // The drawing itself can serve as the state before, since the first run wrote only to the link's
  // target. The temporary result of ReadDxf lives until the end of the statement, so the reference
  // into it holds during the comparison.
  EXPECT_EQ(CompareDrawings(*ReadDxf(drawing).drawing, *saved.drawing).added.size(), 2u);

  // The same script works again because the input still has no labels. This time input and output
  // are one path, which is refused without --overwrite.
  run = CadHost({"--script", Script(kMarkTwoLines), drawing, "-o", drawing, "--overwrite", "HOSTPROBE.crx",
                 "ProbeMark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DxfReadResult replaced = ReadDxf(drawing);
  ASSERT_TRUE(replaced) << replaced.error.ToString();
  // The drawing is now the output, so the untouched sample has to be the state before. Two added
  // entities show that this run started from the unlabelled drawing.
  EXPECT_EQ(CompareDrawings(*ReadDxf(Sample()).drawing, *replaced.drawing).added.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(drawing + ".qor-tmp")) << "the save renames its temporary file";
}

struct InfoRow {
  const char* name;
  std::vector<std::string> args;
  std::vector<const char*> out;  // in this order
};

// What a user learns without running a command: the help, the version and each module's commands.
TEST_F(CadHostTest, HelpVersionAndCommandListings) {
  // Module names are matched more loosely than command names: qvitemsevaluateloader finds the
  // loader without its extension and in lower case, while probemark is refused as a command
  // elsewhere in these tests. The version row fixes only the beginning of the number.
  const InfoRow rows[] = {
      {"help",
       {"--help"},
       {"usage: cadhost [OPTIONS] DRAWING.dxf MODULE COMMAND [ARGS...] [--then COMMAND [ARGS...]]...",
                            "--then COMMAND", "--script FILE", "-o OUT.dxf", "--full-host", "--lenient",
                            "The report goes to standard output", "Exit status:",
                            "  3  the command ran but the script was not followed", "Modules:\n",
                            "  QvItemsEvaluateLoader.crx\n", "  QOR_ROUTEV.crx\n",
                            "Test modules (in the tests/ folder beside cadhost):\n  HOSTPROBE.crx\n"}},
      {"-h", {"-h"}, {"usage: cadhost"}},
      {"version", {"--version"}, {"cadhost 0."}},
      {"a test module's commands", {"--list", "HOSTPROBE.crx"},
       {"HOSTPROBE.crx: a test module", "  ProbeMark [LAYER]\n",
        "      result: the number of labels written; 0 when the user said No", "  ProbeMode MODE\n",
        "  ProbeDatabaseUnitsScaleLayer LETTER UNITS SCALE [LAYER]\n", "  ProbeDescribe HANDLE [MASK [WORDS...]]\n"}},
      {"the loader's commands, by a name without its extension", {"--list", "qvitemsevaluateloader"},
       {"QvItemsEvaluateLoader.crx: the table-command loader", "  TABS_QOR_Z\n", "  TABS_QOR_V\n",
        "      the table of the air-duct database's items (V): asks for entities, evaluates their items",
        "      result: always 0", "  Qv2dConcreteWallColumnView\n"}},
      {"the route module's item picker", {"--list", "QOR_ROUTEV.crx"},
       {"QOR_ROUTEV.crx: the route module", "  selectDBItem LETTER RECORD-ID...\n",
        "      result: 1 when a record was chosen, else 0", "  selectDBItemID LETTER ITEM-ID...\n"}},
      {"a library without commands", {"--list", "ENVLOADR.dll"}, {"no commands the host calls\n"}},
  };
  for (const InfoRow& row : rows) {
    SCOPED_TRACE(row.name);
    ProgramRun run = CadHost(row.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Help and listings were asked for, so they belong on standard output; the usage text after a
    // wrong command line goes to standard error.
    EXPECT_EQ(run.err, "");
    std::size_t at = 0;
    for (const char* line : row.out) {
      std::size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
      if (found != std::string::npos) at = found;
    }
  }
}

// The program that writes the sample item databases says how it is used, and refuses what is not a folder.
TEST_F(CadHostTest, TheSampleDatabaseProgramExplainsItself) {
  // The expected texts are plain literals, so the folder's path stands in them as {temp} and is
  // filled in by the loop. The arguments are strings and can hold the real path at once.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* out;
    const char* err;
  } rows[] = {
      {{"--help"}, 0, "usage: make_item_databases FOLDER\n", ""},
      {{}, 2, "", "usage: make_item_databases FOLDER\n"},
      {{"--verbose"}, 2, "", "make_item_databases: unknown option --verbose\nusage: make_item_databases FOLDER\n"},
      {{temp / "none"}, 1, "", "make_item_databases: {temp}/none is not a folder\n"},
  };
  for (const auto& row : rows) {
    // The row without arguments has no first word to show, so the size is checked before the index
    // is used.
    SCOPED_TRACE(row.args.empty() ? "no arguments" : row.args[0]);
    ProgramRun run = Program("make_item_databases", row.args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    // Compared up to the length of the expected text, so the help may go on after its usage line.
    EXPECT_EQ(run.out.substr(0, std::string(row.out).size()), row.out);
    std::string err = row.err;
    // The 6 is the length of {temp}. Rows without the placeholder keep their text unchanged.
    if (std::size_t at = err.find("{temp}"); at != std::string::npos) err.replace(at, 6, temp.path());
    EXPECT_EQ(run.err.substr(0, err.size()), err);
  }
  // The program refuses a missing folder and does not create it, so the name must still be free
  // after the last row.
  EXPECT_FALSE(Exists("none"));
}

}  // namespace
}  // namespace qor::host
