// Drawing files made at random, as the releases of the CAD write them: for properties over what the host reads and
// saves (a drawing read and saved comes back record for record; a damaged one is refused naming its line or comes
// back with every record it holds, each mend told).
//
// A generated drawing is a description (GeneratedDrawing) written out by DxfText: release 12 to 2018 in a code page
// (Windows-1250, ANSI_1251, ANSI_1252; UTF-8 from 2007 on), the tables LAYER, LTYPE, STYLE, DIMSTYLE, APPID and VPORT
// with entries of their own (and the block records of a release with handles), blocks, and entities of many kinds
// (LINE, ARC, CIRCLE, LWPOLYLINE, POLYLINE with its VERTEX records and SEQEND, TEXT, MTEXT, INSERT with ATTRIBs and
// SEQEND, HATCH, SPLINE; an older release only the kinds it has) with extended data, placed by gen::placement() and
// drawn in its unit. Texts hold letters of Czech, Russian and Western European words and a few symbols, written as
// the file's encoding writes them: a letter its code page lacks as the escape "\U+XXXX". Handles start anywhere from
// low up to the very top of 64 bits ($HANDSEED FFFFFFFFFFFFFFFF where the last record has the last handle).
//
// A damaged drawing is a sound one with one fault: a table without its ENDTAB, a section without its ENDSEC, a block
// without its ENDBLK, a polyline or insert without its SEQEND, or a NUL byte inside a text.
//
// Every generator shrinks towards an empty drawing (no entries, no blocks, no entities), release 2000, plain ASCII,
// low handles.
#pragma once

#include <rapidcheck.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/generators/placement.h"

namespace qor::test {

// A group as the generator writes it: its code and its value (a text in UTF-8; the writer encodes it).
struct GenGroup {
  int code = 0;
  std::string value;
  bool text = false;  // a text of the drawing, encoded as the file's texts are
};

// A record: its type and groups, subclass markers among them (left out in release 12), without handle and owner,
// which the writer adds as its release has them; and its extended data.
struct GenRecord {
  std::string type;
  std::vector<GenGroup> groups;
  std::vector<GenGroup> extendedData;  // from its 1001
};

// An entity, with the records that follow it (VERTEX or ATTRIB records; their SEQEND is written by DxfText).
struct GenEntity {
  GenRecord record;
  std::vector<GenRecord> children;
};

struct GenBlock {
  std::string name;  // UTF-8
  double baseX = 0, baseY = 0;
  std::vector<GenEntity> entities;
};

struct GenTable {
  std::string name;  // "VPORT", "LTYPE", "LAYER", "STYLE", "APPID", "DIMSTYLE"
  std::vector<GenRecord> entries;
};

enum class DrawingDamage : int {
  kNone = 0,
  kMissingEndtab = 1,
  kMissingEndsec = 2,
  kMissingEndblk = 3,
  kMissingSeqend = 4,
  kNulInText = 5,
};

struct GeneratedDrawing {
  int release = 2000;                  // 12, 13, 14, 2000, 2004, 2007, 2010, 2013, 2018
  std::string codePage = "ANSI_1250";  // $DWGCODEPAGE
  DrawingUnit unit = kMillimetres;
  std::uint64_t firstHandle = 0x20;    // of the first record with a handle; the others follow one by one
  std::vector<GenTable> tables;
  std::vector<GenBlock> blocks;
  std::vector<GenEntity> entities;
  DrawingDamage damage = DrawingDamage::kNone;
  std::size_t damageAt = 0;            // which of the places the damage can take (taken modulo their number)

  bool HasHandles() const { return release >= 13; }
  bool Utf8() const { return release >= 2007; }
};

void showValue(const GeneratedDrawing& drawing, std::ostream& os);

// The drawing as its file: the text, and where the damage lies.
struct GeneratedFile {
  std::string text;  // LF line ends
  // The line where the record stands that the missing end marker would have stood before (a missing ENDTAB: the
  // next TABLE or the ENDSEC), or the line of the value holding the NUL; 0 for a sound drawing.
  int damageLine = 0;
  std::uint64_t lastHandle = 0;  // the highest handle the file's records have (0 for none)
};

// The text of the drawing's file.
GeneratedFile DxfText(const GeneratedDrawing& drawing);

// The $ACADVER of a release.
std::string AcadVersion(int release);

namespace gen {

// A sound drawing.
rc::Gen<GeneratedDrawing> dxfDrawing();
// A drawing with one fault of structure or text (DrawingDamage other than kNone).
rc::Gen<GeneratedDrawing> damagedDxfDrawing();

}  // namespace gen
}  // namespace qor::test
