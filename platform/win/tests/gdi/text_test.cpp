// Fonts and text: the face table, metrics, extents and DrawText's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/dc_record.h"
#include "win/gdi.h"

namespace {

// Checks how logical fonts map to DejaVu files and whether text metrics, extents and DrawText
// layout agree with one another. The layout tests first measure words through the device context
// and build their boxes and expected numbers from those sizes, so no glyph width is written down
// here. Logical fills a zeroed LOGFONTA, copying one character less than the face array holds so
// the name stays terminated; Use creates and selects the font on a recording device context. What
// DrawText put on show is then read from the last transcript line.
LOGFONTA Logical(LONG height, const char* face, LONG weight = FW_NORMAL, bool italic = false,
                 BYTE pitchAndFamily = 0) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfItalic = italic ? 1 : 0;
  f.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

TEST(FaceTable, MapsNamesToDejaVuFaces) {
  // The rows cover the order of the choice: a known name wins whatever its case, weight 600
  // (FW_SEMIBOLD) already takes the bold file, and an unknown name falls back to the sans face.
  // With an empty name the family or pitch bits decide.
  const std::string dir = "/usr/share/fonts/truetype/dejavu/";
  struct Row {
    LOGFONTA font;
    const char* file;
  } rows[] = {
      {Logical(-12, "Arial"), "DejaVuSans.ttf"},
      {Logical(-12, "ms sans serif"), "DejaVuSans.ttf"},
      {Logical(-12, "Tahoma", FW_BOLD), "DejaVuSans-Bold.ttf"},
      {Logical(-12, "Microsoft Sans Serif", FW_NORMAL, true), "DejaVuSans-Oblique.ttf"},
      {Logical(-12, "Times New Roman"), "DejaVuSerif.ttf"},
      {Logical(-12, "Times New Roman", FW_BOLD, true), "DejaVuSerif-BoldItalic.ttf"},
      {Logical(-12, "Courier New"), "DejaVuSansMono.ttf"},
      {Logical(-12, "Courier New", FW_SEMIBOLD), "DejaVuSansMono-Bold.ttf"},
      {Logical(-12, "Nonexistent Face"), "DejaVuSans.ttf"},
      {Logical(-12, "", FW_NORMAL, false, FF_ROMAN), "DejaVuSerif.ttf"},
      {Logical(-12, "", FW_NORMAL, false, FIXED_PITCH), "DejaVuSansMono.ttf"},
  };
  for (const Row& row : rows) EXPECT_EQ(qor::win::FontFileFor(row.font), dir + row.file) << row.font.lfFaceName;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { dc_ = qor::win::CreateRecordingDC(300, 100); }
  // The font found at the start goes back first, so that none of the fonts being deleted is still
  // selected, and the device context goes last.
  void TearDown() override {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteDC(dc_);
  }
  void Use(const LOGFONTA& log) {
    HFONT font = CreateFontIndirectA(&log);
    fonts_.push_back(font);
    HGDIOBJ old = SelectObject(dc_, font);
    // Only the first replaced font is kept. Later calls replace fonts that are already in fonts_,
    // and restoring one of those would leave a doomed font selected.
    if (previous_ == nullptr) previous_ = old;
  }
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::vector<HFONT> fonts_;
};

TEST_F(FontTest, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  TEXTMETRICA tm{};
  Use(Logical(-20, "Arial"));
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  // A height of -20 asks for 20 pixels without the internal leading, so the leading is taken off
  // the cell height before comparing.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  Use(Logical(20, "Arial"));
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH) << "set means variable pitch";
  Use(Logical(-20, "Courier New", FW_BOLD));
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a fixed-pitch face";
  EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
}

TEST_F(FontTest, ExtentsAreTheSumOfCharacterWidths) {
  Use(Logical(-13, "Tahoma"));
  const char* text = "Pr\xF9tok vzduchu";
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size));
  int widths[256] = {};
  ASSERT_TRUE(GetCharWidth32A(dc_, 0, 255, widths));
  LONG sum = 0;
  // The byte 0xF9 is negative where char is signed, so it is cast before it indexes the table.
  for (const char* p = text; *p != '\0'; ++p) sum += widths[static_cast<unsigned char>(*p)];
  EXPECT_EQ(size.cx, sum);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_GT(widths[static_cast<unsigned char>('W')], widths[static_cast<unsigned char>('i')]);
  ABC abc{};
  ASSERT_TRUE(GetCharABCWidthsA(dc_, 'W', 'W', &abc));
  // The spacings A and C may be negative while B is unsigned; the cast keeps the sum signed.
  EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, widths[static_cast<unsigned char>('W')]);
  // Characters 10 to 300 would need 291 entries, more than the array has, and 300 is no
  // single-byte character.
  EXPECT_FALSE(GetCharWidth32A(dc_, 10, 300, widths));
}

TEST_F(FontTest, FaceNameIsTheRequestedOneWhenKnown) {
  char name[LF_FACESIZE] = {};
  Use(Logical(-12, "times new roman"));
  EXPECT_EQ(GetTextFaceA(dc_, LF_FACESIZE, name), 15);
  EXPECT_STREQ(name, "Times New Roman");
  Use(Logical(-12, "Wingdings"));
  // Without a buffer the count includes the terminator: 11 characters of "DejaVu Sans" and one
  // more. With a buffer it does not, hence 15 above and 3 below.
  EXPECT_EQ(GetTextFaceA(dc_, 0, nullptr), 12) << "the length with its null";
  EXPECT_EQ(GetTextFaceA(dc_, 4, name), 3);
  EXPECT_STREQ(name, "Dej") << "cut to the buffer";
}

TEST_F(FontTest, DrawTextCalcRectMeasuresLinesAndWrapsWords) {
  Use(Logical(-12, "Arial"));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  SIZE one{};
  GetTextExtentPoint32A(dc_, "one", 3, &one);
  SIZE three{};
  GetTextExtentPoint32A(dc_, "three", 5, &three);

  // The right edge starts far too wide, so it must shrink to the longer line, and the bottom must
  // grow from 0.
  RECT r{0, 0, 500, 0};
  EXPECT_EQ(DrawTextA(dc_, "one\r\nthree", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(r.right, three.cx);
  EXPECT_EQ(r.bottom, 2 * tm.tmHeight);

  // Word breaks: "one two three" in a box just wide enough for "one two".
  SIZE oneTwo{};
  GetTextExtentPoint32A(dc_, "one two", 7, &oneTwo);
  RECT box{0, 0, oneTwo.cx, 0};
  EXPECT_EQ(DrawTextA(dc_, "one two three", -1, &box, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(box.right, oneTwo.cx);
  EXPECT_EQ(qor::win::Transcript(dc_).back(),
            "DrawTextA 0,0," + std::to_string(oneTwo.cx) + ",0 DT_LEFT|DT_WORDBREAK|DT_CALCRECT \"one two three\" " +
                "shown \"one two\\nthree\" -> 0,0," + std::to_string(oneTwo.cx) + "," +
                std::to_string(2 * tm.tmHeight));

  // A single line centred vertically reports where its text ends.
  RECT cell{0, 10, 100, 40};
  // The result counts from the top of the rectangle, not from y = 0. For a text height of 14 in
  // this 30-pixel cell it would be 8 + 14 = 22.
  EXPECT_EQ(DrawTextA(dc_, "one", 3, &cell, DT_SINGLELINE | DT_VCENTER), (30 - tm.tmHeight) / 2 + tm.tmHeight);
  EXPECT_EQ(DrawTextA(dc_, nullptr, 3, &cell, 0), 0);
}

TEST_F(FontTest, EndEllipsisFitsTheBox) {
  Use(Logical(-12, "Arial"));
  SIZE dots{};
  // The box is exactly as wide as the shortened text, so one character more would not fit.
  GetTextExtentPoint32A(dc_, "Long...", 7, &dots);
  RECT r{0, 0, dots.cx, 16};
  DrawTextA(dc_, "Long caption", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
  const std::string last = qor::win::Transcript(dc_).back();
  EXPECT_NE(last.find("shown \"Long...\""), std::string::npos) << last;
  RECT wide{0, 0, 1000, 16};
  DrawTextA(dc_, "Long caption", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(qor::win::Transcript(dc_).back().find("shown"), std::string::npos) << "fits: nothing cut";
}

}  // namespace
