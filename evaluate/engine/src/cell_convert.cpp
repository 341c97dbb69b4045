// Cell texts with CAD text markup turned into UTF-16 for the office export plug-ins.
#include <string>

#include "evaluate/cell.h"
#include "host_api/text_letters.h"
#include "win/codepage.h"

namespace {

// Each flag switches one markup rule on; markup whose rule is off is copied as ordinary text.
struct Rules {
  bool percent;      // "%%c" and "%%u"
  bool superscript;  // "|[2" and "|[3"
  bool fonts;        // "{\fName;text}"
};

// Three parallel lists: entry k of each describes the same run. Starts and lengths count UTF-16
// units of the converted text, not of the source.
struct FontRuns {
  CStringArray* names;
  CUIntArray* starts;
  CUIntArray* lengths;
};

// Scans once from left to right, turning markup into output. A null text leaves `out` and the run
// lists untouched.
void Convert(const char* text, std::unique_ptr<char16_t[]>& out, Rules rules, FontRuns* runs) {
  if (text == nullptr) return;
  // The letters the code page lacks, which the text holds as the CAD's escapes, as the letters they stand for.
  const std::u16string wide = qor::host_api::LettersToUtf16(text);

  // No rule writes more units than it consumes, so the source length plus the closing zero is
  // always enough.
  auto buffer = std::make_unique<char16_t[]>(wide.size() + 1);
  size_t written = 0;
  const size_t length = wide.size();
  size_t i = 0;
  while (i < length) {
    const char16_t c = wide[i];
    // Guards the look at wide[i + 1] and wide[i + 2] in the rules below.
    const bool threeLeft = length - i >= 3;
    if (threeLeft && rules.percent && c == u'%' && wide[i + 1] == u'%') {
      const char16_t code = wide[i + 2];
      if (code == u'c' || code == u'C') {
        buffer[written++] = u'\u00F8';
        i += 3;
        continue;
      }
      if (code == u'u' || code == u'U') {
        i += 3;
        continue;
      }
    }
    if (threeLeft && rules.superscript && c == u'|' && wide[i + 1] == u'[' &&
        (wide[i + 2] == u'2' || wide[i + 2] == u'3')) {
      buffer[written++] = wide[i + 2] == u'2' ? u'\u00B2' : u'\u00B3';
      i += 3;
      // The closing "|]" is optional: "m|[2|]" and "m|[2" both give m and a superscript two.
      if (length - i >= 2 && wide[i] == u'|' && wide[i + 1] == u']') i += 2;
      continue;
    }
    if (threeLeft && rules.fonts && c == u'{' && wide[i + 1] == u'\\' && wide[i + 2] == u'f') {
      const size_t nameStart = i + 3;
      const size_t semicolon = wide.find(u';', nameStart);
      if (semicolon == std::u16string::npos) break;  // the rest of the text is consumed without output
      const size_t textStart = semicolon + 1;
      size_t close = wide.find(u'}', textStart);
      const size_t textEnd = close == std::u16string::npos ? length : close;
      const std::u16string_view name(wide.data() + nameStart, semicolon - nameStart);
      const size_t runStart = written;
      // The inner text is copied as it stands, so other markup inside the braces is not converted.
      // For "A{\fName;xy}B" the output is "AxyB", with a run starting at 1 of length 2. Without a
      // closing brace the run reaches the end of the text.
      for (size_t k = textStart; k < textEnd; ++k) buffer[written++] = wide[k];
      // A run without a name or without text is not recorded, though its text is still written.
      if (runs != nullptr && !name.empty() && textEnd > textStart) {
        runs->names->Add(CString(qor::win::FromUtf16(name).c_str()));
        runs->starts->Add(static_cast<UINT>(runStart));
        runs->lengths->Add(static_cast<UINT>(textEnd - textStart));
      }
      i = close == std::u16string::npos ? length : close + 1;
      continue;
    }
    buffer[written++] = c;
    ++i;
  }
  buffer[written] = u'\0';
  out = std::move(buffer);
}

}  // namespace

void CQvDatTableCell::convertStrToOlechar(const char* text, std::unique_ptr<char16_t[]>& out, CStringArray& fontNames,
                                          CUIntArray& starts, CUIntArray& lengths) {
  FontRuns runs{&fontNames, &starts, &lengths};
  Convert(text, out, Rules{true, true, true}, &runs);
}

void CQvDatTableCell::convertStrAverage(const char* text, std::unique_ptr<char16_t[]>& out) {
  Convert(text, out, Rules{true, false, false}, nullptr);
}

void CQvDatTableCell::convertStrIndex(const char* text, std::unique_ptr<char16_t[]>& out) {
  Convert(text, out, Rules{false, true, false}, nullptr);
}
