/*
 * Checks the host through the record GetExport2D returns, its exported functions and its DXF
 * reading and writing, mostly against the three lines of the fixture. A typical test picks
 * entities, reads their chains with EntNext or alt_entnext and compares handles and records with
 * the drawing; others change the drawing by command text or replace it whole. The host is one
 * object shared by the process, so what a test sets in it and nothing resets lasts into later
 * tests.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/dxf.h"
#include "host_fixture.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

TEST_F(HostTest, RecordIsTheLtHostsWithEveryNamedSlot) {
  EXPECT_NE(record->IsLT, 0);
  EXPECT_EQ(GetExport2D(), record) << "the same record at every call";
  const void* named[] = {
      reinterpret_cast<const void*>(record->LayerFromKey),     reinterpret_cast<const void*>(record->EntNext),
      reinterpret_cast<const void*>(record->EntMake),          reinterpret_cast<const void*>(record->BeginChanges),
      reinterpret_cast<const void*>(record->EndChanges),       reinterpret_cast<const void*>(record->HostWindow),
      reinterpret_cast<const void*>(record->BlkNext),          reinterpret_cast<const void*>(record->BlkMake),
      reinterpret_cast<const void*>(record->GetVar),           reinterpret_cast<const void*>(record->GetVarText),
      reinterpret_cast<const void*>(record->DrawingScale),     reinterpret_cast<const void*>(record->UnitsPerMetre),
      reinterpret_cast<const void*>(record->GetPoint),         reinterpret_cast<const void*>(record->TransPoint),
      reinterpret_cast<const void*>(record->TransVector),      reinterpret_cast<const void*>(record->Select),
      reinterpret_cast<const void*>(record->Redraw),           reinterpret_cast<const void*>(record->DrawTemp),
      reinterpret_cast<const void*>(record->OpenItemDatabase), reinterpret_cast<const void*>(record->TransOrigin)};
  for (const void* slot : named) EXPECT_NE(slot, nullptr);
  EXPECT_EQ(record->Unused14, nullptr);
  EXPECT_EQ(record->Unused52[0], nullptr);
}

// Variable names are matched without regard to case, and an unknown name gives null instead of an
// empty text. GetVar returns a node that carries the code the caller passed, here 5005. A count of
// 7 units per metre is refused with false.
TEST_F(HostTest, VariablesUnitsAndScale) {
  host->drawing().SetCurrentLayer("VZT_POTRUBI");
  host->drawing().SetDrawingScale(50.0);
  ASSERT_TRUE(host->drawing().SetUnitsPerMetre(1000));
  EXPECT_STREQ(record->GetVarText("CLAYER"), "VZT_POTRUBI");
  EXPECT_STREQ(record->GetVarText("textstyle"), "STANDARD");
  EXPECT_EQ(record->GetVarText("NO_SUCH_VARIABLE"), nullptr);
  resbuf_16* style = record->GetVar("TEXTSTYLE", 5005);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->code, 5005);
  EXPECT_STREQ(style->value.text, "STANDARD");
  EXPECT_EQ(record->GetVar("NO_SUCH_VARIABLE", 5005), nullptr);
  host->SetVariable("USERS1", "abc");
  EXPECT_STREQ(record->GetVarText("USERS1"), "abc");
  EXPECT_EQ(record->DrawingScale(), 50.0);
  EXPECT_EQ(record->UnitsPerMetre(), 1000);
  EXPECT_FALSE(host->drawing().SetUnitsPerMetre(7));
}

// Each length unit $INSUNITS names reaches the commands as the number of it in a metre (Export2D::UnitsPerMetre),
// from its definition: an inch 0.0254 m, a foot 0.3048 m, a yard 0.9144 m, a mile 1609.344 m, the US survey foot
// 1200/3937 m and inch 100/3937 m. A drawing without units, or with 0 (none), is a millimetre drawing; a value that
// names no unit is told (with the line of its value, the 12th), and measured so. Saved, the drawing keeps the value it
// was read with.
TEST_F(HostTest, EveryLengthUnitReachesTheCommandsAsUnitsPerMetre) {
  struct Row {
    const char* insUnits;  // "" for a drawing without the variable
    double unitsPerMetre;
    bool told;
  };
  // The expected values are written as the quotients themselves because the comparison below is
  // exact: 3937.0 / 1200 for the survey foot, and 39.37, which is 3937 / 100, for the survey inch.
  const Row rows[] = {{"1", 1 / 0.0254, false},         {"2", 1 / 0.3048, false},    {"3", 1 / 1609.344, false},
                      {"4", 1000, false},               {"5", 100, false},           {"6", 1, false},
                      {"7", 0.001, false},              {"10", 1 / 0.9144, false},   {"13", 1e6, false},
                      {"14", 10, false},                {"21", 3937.0 / 1200, false}, {"22", 39.37, false},
                      {"0", 1000, false},               {"", 1000, false},           {"25", 1000, true},
                      {"-1", 1000, true}};
  // Checks the table itself against rounded figures, so that an inverted quotient in it would not
  // pass unnoticed.
  EXPECT_NEAR(rows[0].unitsPerMetre, 39.37008, 5e-6) << "inches";
  EXPECT_NEAR(rows[1].unitsPerMetre, 3.28084, 5e-6) << "feet";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("$INSUNITS ") + row.insUnits);
    const std::string header = *row.insUnits == '\0' ? "" : "  9\n$INSUNITS\n 70\n" + std::string(row.insUnits) + "\n";
    DxfReadResult read = ParseDxf("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n" + header +
                                  "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    ASSERT_TRUE(read) << read.error.ToString();
    ASSERT_EQ(read.warnings.size(), row.told ? 1u : 0u);
    if (row.told) {
      EXPECT_EQ(read.warnings[0].ToString(), "line 12: $INSUNITS " + std::string(row.insUnits) +
                                                 " names no length unit: the drawing is measured in millimetres");
    }
    std::string saved;
    // FormatDxf returns its error, so a false result means success. The text is read with bare
    // line feeds and written with CR LF, which is why the searches below differ from the input.
    ASSERT_FALSE(FormatDxf(*read.drawing, saved));
    EXPECT_EQ(saved.find("$INSUNITS\r\n 70\r\n") != std::string::npos, *row.insUnits != '\0');
    if (*row.insUnits != '\0') {
      EXPECT_NE(saved.find("$INSUNITS\r\n 70\r\n" + std::string(row.insUnits) + "\r\n"), std::string::npos);
    }
    host->ResetDrawing(std::move(*read.drawing));
    EXPECT_EQ(record->UnitsPerMetre(), row.unitsPerMetre);
  }
}

// The size counts the closing zero: M-DUCT has 6 characters, so 6 is too small and 7 is just
// enough. Keys and layer names are matched without regard to case, and a layer found comes back in
// the drawing's own spelling, as EXISTING gives Existing.
TEST_F(HostTest, LayerFromKey) {
  host->SetLayerKey("VZT_POTRUBI_KEY", "M-DUCT");
  host->drawing().EnsureLayer("Existing");
  struct Row {
    const char* key;
    int size;
    int result;
    const char* text;
  } rows[] = {
      {"vzt_potrubi_key", 100, 1, "M-DUCT"},  // a key the host knows
      {"EXISTING", 100, 1, "Existing"},       // a layer of the drawing is its own key
      {"Unknown", 100, 0, "Unknown"},         // unknown: false, the key stays in the buffer
      {"VZT_POTRUBI_KEY", 6, 0, ""},          // the name does not fit: false and an empty buffer
      {"VZT_POTRUBI_KEY", 7, 1, "M-DUCT"},
  };
  for (const Row& row : rows) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(record->LayerFromKey(row.key, buffer, row.size, 0), row.result) << row.key << " " << row.size;
    EXPECT_STREQ(buffer, row.text) << row.key << " " << row.size;
  }
}

TEST_F(HostTest, HandOverWithoutASelectionFails) {
  EXPECT_EQ(record->Select(nullptr, 0, 4, 0), kHostError);
  EXPECT_EQ(record->EntNext(1), nullptr);
  EXPECT_EQ(alt_entnext(1), nullptr);
}

TEST_F(HostTest, PickedChainsStartWithAHeaderNodeAndHoldTheWholeEntity) {
  Pick({line2}, 3);
  const resbuf_16* chain = alt_entnext(1);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->code, -1);
  EXPECT_EQ(HeaderHandle(chain), line2);
  EXPECT_TRUE(ChainsEqual(chain->next, host->drawing().FindEntity(line2)->chain()));
}

// Both readers share one position. After line1 comes a single null, and the next call with 0
// begins again at line3, so a loop that goes on past the null would read the pick over and over.
TEST_F(HostTest, ReadingAgainAfterTheEndStartsAtTheFirstPickedEntity) {
  Pick({line3, line1}, 3);
  EXPECT_EQ(HeaderHandle(alt_entnext(1)), line3);
  EXPECT_EQ(HeaderHandle(alt_entnext(0)), line1);
  EXPECT_EQ(alt_entnext(0), nullptr);
  EXPECT_EQ(HeaderHandle(alt_entnext(0)), line3);
  EXPECT_EQ(HeaderHandle(record->EntNext(0)), line1) << "EntNext and alt_entnext walk the same pick";
}

// A pick's chains stay readable until unlink_DXF drops the pick or the command ends: a pick replaced by the next
// one keeps its chains (the address sanitizer checks the reads).
TEST_F(HostTest, ChainsOfAReplacedPickStayReadableAndUnlinkDropsThePick) {
  Pick({line1}, 3);
  const resbuf_16* first = alt_entnext(1);
  ASSERT_NE(first, nullptr);
  Pick({line2, line3}, 3);
  const resbuf_16* second = alt_entnext(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(HeaderHandle(first), line1);
  EXPECT_EQ(RecordType(first->next), "LINE");
  EXPECT_EQ(TextOf(FindInRecord(first->next, 8)), "VZT");
  // From here on second must not be read: its pick is the one dropped, while first belongs to the
  // earlier pick.
  EXPECT_EQ(unlink_DXF(), kHostOk);
  EXPECT_EQ(alt_entnext(1), nullptr);
  EXPECT_EQ(record->EntNext(0), nullptr);
  EXPECT_EQ(HeaderHandle(first), line1) << "the replaced pick's chains stay until the command ends";
  Pick({line3}, 3);
  EXPECT_EQ(HeaderHandle(alt_entnext(1)), line3) << "a pick after the drop is read again";
}

// The chains handed out hold the values a copy of the entity's records holds (16-bit numbers sign-extended, byte
// chunks, texts), whether their texts are read in place from the drawing's records (a drawing read from a file keeps
// them in shared chunks) or copied beside the nodes (the fixture's entities each own their records). A transfer pick
// takes the entities out of the drawing as they are read; committed, the drawing no longer holds their records, and
// the chains, texts included, stay readable (the address sanitizer checks it).
TEST_F(HostTest, HandedChainsHoldTheRecordsValuesAndOutliveTheEntities) {
  // The first line carries the cases that need care: a negative colour in group 62, and extended
  // data with a text in 1000 and three bytes in 1004, written as 0A0B0C. The second has plain
  // records only.
  const std::string file =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n2A\n  8\nDUCTS\n 62\n-3\n 10\n1.5\n 20\n2.5\n 30\n0\n 11\n4\n 21\n5\n 31\n0\n"
      "1001\nQOR_DATA\n1000\nVPH0000-0006\n1004\n0A0B0C\n"
      "  0\nLINE\n  5\n2B\n  8\nPIPES\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "records read from a file" : "records of their own");
    if (fromFile) {
      DxfReadResult parsed = ParseDxf(file);
      ASSERT_TRUE(parsed) << parsed.error.ToString();
      host->ResetDrawing(std::move(*parsed.drawing));
    } else {
      Drawing drawing;
      const std::int32_t listMode = 0;
      const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
      for (const char* layer : {"DUCTS", "PIPES"}) {
        const std::string handle = FormatHandle(drawing.NewHandle());
        ASSERT_TRUE(drawing.AddEntity(
            Entity(Chain(BuildResbufs(&listMode, 0, "LINE", 5, handle.c_str(), 8, layer, 10, a, 11, b, -9)))));
      }
      host->ResetDrawing(std::move(drawing));
    }
    const std::vector<Handle> handles = DrawingHandles();
    // Copied before the transfer, because the commit takes the records out of the drawing and
    // nothing would be left to compare with.
    std::vector<Chain> copies;
    for (Handle handle : handles) copies.push_back(host->drawing().FindEntity(handle)->records().Copy());
    // Use 4 is the transfer pick: reading it between BeginChanges and EndChanges(1) removes the
    // entities, and the 1 commits the removal.
    Pick(handles, 4);
    ASSERT_EQ(record->BeginChanges(), kHostOk);
    std::vector<const resbuf_16*> read;
    for (const resbuf_16* chain = alt_entnext(1); chain != nullptr; chain = alt_entnext(0)) read.push_back(chain);
    ASSERT_EQ(read.size(), handles.size());
    ASSERT_EQ(record->EndChanges(1), kHostOk);
    EXPECT_TRUE(DrawingHandles().empty()) << "the transfer took every entity out";
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(HeaderHandle(read[i]), handles[i]);
      EXPECT_TRUE(ChainsEqual(read[i]->next, copies[i].get())) << DescribeChain(read[i]->next);
    }
    // The entities built in code have no group 62 or 1004, so the checks that follow apply to the
    // file alone.
    if (!fromFile) continue;
    const resbuf_16* colour = FindInRecord(read[0]->next, 62);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->value.int32, -3) << "a 16-bit number is handed out sign-extended";
    const resbuf_16* chunk = read[0]->next;
    while (chunk != nullptr && chunk->code != 1004) chunk = chunk->next;
    ASSERT_NE(chunk, nullptr);
    // Stops on a wrong length, so that memcmp does not read past the chunk.
    ASSERT_EQ(chunk->value.binary.length, 3);
    EXPECT_EQ(std::memcmp(chunk->value.binary.bytes, "\x0A\x0B\x0C", 3), 0);
    EXPECT_EQ(TextOf(FindInRecord(read[1]->next, 8)), "PIPES");
  }
}

// Each DrawTemp call with a chain adds it to a sequence, here the guide and two copies, hence the
// count of 3; the call with null ends the sequence, clears the highlight and makes the sequence
// the pick. The guide has no header, so the host supplies one, while the copies still give the
// handles of line2 and line3.
TEST_F(HostTest, DrawTempSequenceBecomesThePickInTheOrderShown) {
  Pick({line2, line3}, 3);
  std::vector<Chain> copies;
  for (const resbuf_16* chain = record->EntNext(1); chain != nullptr; chain = record->EntNext(0)) {
    copies.push_back(CopyChain(chain));  // with the header node, as a module copies it
  }
  Chain guide = LineChain("0", 0, 0, 500, 500);
  EXPECT_EQ(record->Redraw(), kHostOk);
  EXPECT_EQ(record->DrawTemp(guide.get()), kHostOk);
  for (const Chain& copy : copies) EXPECT_EQ(record->DrawTemp(copy.get()), kHostOk);
  EXPECT_EQ(host->highlightCount(), 3u);
  EXPECT_EQ(record->DrawTemp(nullptr), kHostOk);
  EXPECT_EQ(host->highlightCount(), 0u);

  const resbuf_16* first = alt_entnext(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->code, -1);
  EXPECT_TRUE(ChainsEqual(first->next, guide.get()));
  EXPECT_EQ(HeaderHandle(alt_entnext(0)), line2);
  EXPECT_EQ(HeaderHandle(alt_entnext(0)), line3);
  EXPECT_EQ(alt_entnext(0), nullptr);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3})) << "the sequence is only looked at";

  // A sequence begun and then given up: Redraw clears the highlight without the closing null.
  EXPECT_EQ(record->DrawTemp(guide.get()), kHostOk);
  EXPECT_EQ(record->Redraw(), kHostOk);
  EXPECT_EQ(host->highlightCount(), 0u);
}

// The three functions share a signature, so one loop covers them in both directions. The point has
// to come back exactly as it went in; a null point is an error.
TEST_F(HostTest, TransformsLeavePointsAsTheyAre) {
  for (HostTransformFn transform : {record->TransPoint, record->TransVector, record->TransOrigin}) {
    for (int direction : {0, 1}) {
      double point[3] = {1.5, -2.5, 3};
      EXPECT_EQ(transform(point, direction), kHostOk);
      EXPECT_EQ(point[0], 1.5);
      EXPECT_EQ(point[1], -2.5);
      EXPECT_EQ(point[2], 3.0);
    }
    EXPECT_EQ(transform(nullptr, 0), kHostError);
  }
}

// The buffer's 42 bytes set the limit: 41 characters and the closing zero fit, and a value of 42
// characters is refused when it is written, not when it is read. Names are matched without regard
// to case, as IDCMD and idcmd show.
TEST_F(HostTest, EnvironmentStringsFitTheCallersBuffer) {
  EXPECT_EQ(WriteAcadEnvStr("IDCMD", "2149"), kHostOk);
  char buffer[42] = "1.0";
  EXPECT_EQ(GetAcadEnvStr("idcmd", buffer), kHostOk);
  EXPECT_STREQ(buffer, "2149");
  std::strcpy(buffer, "1.0");
  EXPECT_EQ(GetAcadEnvStr("QOR_OFFSET", buffer), kHostError);
  EXPECT_STREQ(buffer, "1.0") << "an unset value leaves the buffer unchanged";
  EXPECT_EQ(WriteAcadEnvStr("LONG", std::string(42, 'x').c_str()), kHostError);
  EXPECT_EQ(WriteAcadEnvStr("FITS", std::string(41, 'x').c_str()), kHostOk);
  EXPECT_EQ(GetAcadEnvStr("FITS", buffer), kHostOk);
  EXPECT_EQ(std::strlen(buffer), 41u);
  EXPECT_EQ(host->EnvironmentValue("IDCMD"), "2149");
  EXPECT_EQ(host->transcript(), (std::vector<std::string>{"env IDCMD = 2149", "env FITS = " + std::string(41, 'x')}))
      << "only the values stored are recorded";
}

TEST_F(HostTest, TheEditionIsTheRecordsFlag) {
  ASSERT_TRUE(host->IsLT());
  host->SetEdition(false);
  EXPECT_EQ(GetExport2D()->IsLT, 0);
  EXPECT_FALSE(host->IsLT());
  // Puts the flag back, since SetUp does not set the edition and other tests expect the LT host.
  host->SetEdition(true);
  EXPECT_EQ(GetExport2D()->IsLT, 1);
}

TEST_F(HostTest, ProfilePathFromTheSettingsRule) {
  const char* saved = std::getenv("QOR_PROFILE");
  // Copied at once, because the setenv calls below may invalidate the pointer from getenv; saved
  // serves afterwards only to tell whether the variable was set.
  std::string previous = saved != nullptr ? saved : "";
  ::setenv("QOR_PROFILE", "/tmp/qor-profile", 1);
  char buffer[260];
  EXPECT_EQ(GetProfilePath(0, buffer, sizeof buffer), kHostOk);
  EXPECT_STREQ(buffer, "/tmp/qor-profile");
  // Too small for the 16 characters of the path: the call fails and the buffer is emptied rather
  // than left with part of it.
  char small[8] = "x";
  EXPECT_EQ(GetProfilePath(0, small, sizeof small), kHostError);
  EXPECT_STREQ(small, "");
  ::unsetenv("QOR_PROFILE");
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(GetProfilePath(0, buffer, sizeof buffer), kHostOk);
  EXPECT_STREQ(buffer, "/tmp/xdg/qor");
  ::unsetenv("XDG_CONFIG_HOME");
  if (saved != nullptr) ::setenv("QOR_PROFILE", previous.c_str(), 1);
}

// Line ends in the text of ext_send are recorded as a backslash and n, which keeps the call on one
// transcript line. The refused alt_makeblockdef adds nothing to the transcript or the drawing.
TEST_F(HostTest, CommandLineAndHostCommandsAreRecorded) {
  EXPECT_EQ(VMCommand(4003), kHostOk);
  EXPECT_EQ(ext_send("FILEDIA\n0\n"), kHostOk);
  EXPECT_EQ(alt_prompt("Hello"), kHostOk);
  EXPECT_EQ(alt_makeblockdef("X"), kHostError);
  EXPECT_EQ(host->transcript(),
            (std::vector<std::string>{"VMCommand 4003", "command: FILEDIA\\n0\\n", "prompt: Hello"}));
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3}));
}

// An empty line ends a line command, and each point after the first draws a segment from the one
// before: three points give two entities, the two points of the second command one more, so 3 + 3
// = 6 in all. A script that cannot be opened makes ext_send fail.
TEST_F(HostTest, ScriptsRunTheirLinesAndDrawLines) {
  qor::test::TempDir folder;
  const std::string script = folder.Write("rastr", "_line\n0,0\n10,0\n20,5\n\nline\n1.5,2\n3,4\n\n");
  EXPECT_EQ(ext_send(("FILEDIA\n0\n_script\n\"" + script + "\"\nFILEDIA\n1\n").c_str()), kHostOk);
  const std::vector<Handle> handles = DrawingHandles();
  ASSERT_EQ(handles.size(), 6u) << "three lines more";
  std::vector<std::string> lines;
  for (std::size_t i = 3; i < handles.size(); ++i) {
    const Entity* line = host->drawing().FindEntity(handles[i]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type(), "LINE");
    const resbuf_16* start = nullptr;
    const resbuf_16* end = nullptr;
    for (const resbuf_16* node = line->chain(); node != nullptr; node = node->next) {
      if (node->code == 10) start = node;
      if (node->code == 11) end = node;
    }
    ASSERT_TRUE(start != nullptr && end != nullptr);
    char text[80];
    std::snprintf(text, sizeof text, "%g,%g-%g,%g", start->value.point[0], start->value.point[1],
                  end->value.point[0], end->value.point[1]);
    lines.push_back(text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"0,0-10,0", "10,0-20,5", "1.5,2-3,4"}));
  EXPECT_EQ(ext_send("_script\n\"/no/such/file\"\n"), kHostError);
}

// Last means the end of the drawing order, so line3 goes first and line2 next. DXF_EOF(0) discards
// the batch opened by DXF_HEADER, which undoes the erase although the drawing already read as
// empty.
TEST_F(HostTest, EraseLastEntity) {
  EXPECT_EQ(ext_send("_erase\n_L\n\n"), kHostOk);
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2}));
  EXPECT_EQ(ext_send("ERASE\nLAST\n\n"), kHostOk);
  EXPECT_EQ(DrawingHandles(), std::vector<Handle>{line1});
  // Inside a batch that is then discarded, the erased entity comes back.
  DXF_HEADER();
  EXPECT_EQ(ext_send("_erase\n_L\n\n"), kHostOk);
  EXPECT_TRUE(DrawingHandles().empty());
  DXF_EOF(0);
  EXPECT_EQ(DrawingHandles(), std::vector<Handle>{line1});
}

TEST_F(HostTest, ItemDatabaseComesFromTheOpener) {
  EXPECT_EQ(record->OpenItemDatabase('X'), nullptr);  // no database of that letter anywhere
  char asked = 0;
  // Only an address to compare; it must never be read through, as no recordset stands behind it.
  auto* fake = reinterpret_cast<ItemRecordset*>(&asked);
  // The function refers to the local variable asked, so it must not be called after the test body;
  // TearDown removes it from the host.
  host->SetItemDatabaseOpener([&](char letter) {
    asked = letter;
    return letter == 'Z' ? fake : nullptr;
  });
  EXPECT_EQ(record->OpenItemDatabase('Z'), fake);
  EXPECT_EQ(asked, 'Z');
  EXPECT_EQ(record->OpenItemDatabase('T'), nullptr);
}

TEST_F(HostTest, OpenDrawingRefusesABrokenFileAndKeepsTheDrawing) {
  qor::test::TempDir dir;
  std::string sample = dir.Read(qor::test::SourceDir() + "/samples/drawings/route-sample.dxf");
  // Cut before the first line that reads TEXT, so the file stops in the middle, without its end
  // marker. The refusal has to come before the current drawing is replaced, as the handles checked
  // below show.
  std::string broken = dir.Write("broken.dxf", sample.substr(0, sample.find("\r\nTEXT\r\n")));
  std::string error;
  EXPECT_FALSE(host->OpenDrawing(broken, &error));
  EXPECT_NE(error.find("line "), std::string::npos) << error;
  EXPECT_EQ(DrawingHandles(), (std::vector<Handle>{line1, line2, line3})) << "nothing of the file is loaded";

  std::string good = dir.Write("good.dxf", sample);
  ASSERT_TRUE(host->OpenDrawing(good, &error)) << error;
  EXPECT_EQ(host->drawing().entities().size(), 17u);
  std::string saved = dir / "saved.dxf";
  ASSERT_TRUE(host->SaveDrawing(saved, &error)) << error;
  EXPECT_FALSE(dir.Read(saved).empty());
}

}  // namespace
}  // namespace qor::host
