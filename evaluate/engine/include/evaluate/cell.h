// CQvDatTableCell: one value of one column in one row of an evaluation table.
//
// A cell holds a typed value (real, text or integer, or none), the additional-length mark, the summation settings
// and optional graphic data: result-buffer chains with placement values that the drawing export draws into the
// cell. The engine compares, adds, converts and formats cells while it merges, sums, sorts and exports.
//
// Ownership: an item owns its cells; a cell owns its chains. Every chain is a deep copy made when it was added and
// is freed with the cell.
//
// Memory: a table holds a cell for every column of every row, and few cells carry graphic data, so a cell keeps its
// chains and placement values in a block of their own, made when the first of them is set (a cell without one reads
// the defaults: no chains, X, Y and scale 1, extents 0). A cell is then its value and its marks.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/export.h"
#include "evaluate/table_type.h"
#include "mfc/arrays.h"

struct resbuf_16;
class CQvDatTable;
class CQvDatTableItem;

// Frees a whole result-buffer chain with its texts and byte chunks.
struct QV_EXPORT QvResbufChainFree {
  void operator()(resbuf_16* chain) const;
};
// One owned result-buffer chain.
using QvResbufChain = std::unique_ptr<resbuf_16, QvResbufChainFree>;

class QV_EXPORT CQvDatTableCell {
 public:
  using QvCellType = QvDatTableType::QvCellType;
  using QvCellVal = QvDatTableType::QvCellVal;
  using QvCharCaseType = QvDatTableType::QvCharCaseType;

  // A cell of the column with the given value type (its value fields at their defaults) and summation flag.
  CQvDatTableCell(unsigned int columnID, QvCellType type, bool summation = false);
  // Copies the value, the marks, the placement values and deep copies of the chains.
  CQvDatTableCell(const CQvDatTableCell& other);
  CQvDatTableCell& operator=(const CQvDatTableCell& other);
  virtual ~CQvDatTableCell();

  unsigned int GetColumnID() const { return m_columnID; }

  // The cell's record in the evaluation file (see items_evaluate.h for the stream rules).
  static const int m_objFileVersion;  // 3
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);

  // Values. A getter of the wrong type gives the neutral value (empty text, 0.0, 0).
  void SetCellStr(const char* text);  // null gives the empty text
  std::string GetCellStr() const;
  const char* GetCellStrPtr() const;  // null unless a text cell
  void SetCellReal(double value);
  double GetCellReal() const;
  void SetCellInt(int value);
  int GetCellInt() const;
  bool CellIsRealVal() const { return m_val.m_type == QvDatTableType::cellReal; }
  bool CellIsStrVal() const { return m_val.m_type == QvDatTableType::cellText; }
  bool CellIsIntVal() const { return m_val.m_type == QvDatTableType::cellInt; }
  // The real value in the display unit of its column in `table`; 0 when the table, the column or a real value is
  // missing.
  double GetCellRealCalcUnit(const CQvDatTable* table) const;
  void SetIsCellSummation(bool summation) { m_val.m_isSummation = summation; }

  // Same value type and value: reals within m_dwgUnits x 0.001 x 1e-6, texts byte for byte; two cells without a
  // value are equal. Columns, marks and graphic data are not compared.
  bool operator==(const CQvDatTableCell& other) const;
  // real + real and integer + integer; any other pairing leaves the cell unchanged.
  CQvDatTableCell& operator+=(const CQvDatTableCell& other);
  // Integer cell arithmetic: a result past the limits of int stays at the limit instead of wrapping round to a
  // quantity of the other sign.
  static int AddInts(int a, int b);
  static int MultiplyInts(int a, int b);
  // Adds `source` to `target`: false when the types differ or cannot be added (texts by AddValStr).
  static bool AddVal(QvCellVal& target, const QvCellVal& source);
  // Adds two texts made of a number and a unit ("1.5 m" + "2.25 m" = "3.75 m"); an empty side takes the other.
  // False, with the target unchanged, when a text has no leading number or the units differ.
  static bool AddValStr(std::string& target, const std::string& source);
  // '0' to '9', '+', ',', '-', '.'.
  static bool isValidNum(char ch);
  // Splits "12,5 m" into the number 12.5, its decimal count 1 and the unit " m". False (0.0, 0, empty) when the
  // text does not begin with a number character; an empty text gives 0.0 and true.
  static bool GetNumFromStr(const char* text, double& value, int& decimals, std::string& unit);
  // "%f" cut (not rounded) to `decimals` places; the point goes too with 0 decimals; more than six leave six.
  // Empty for a negative count.
  static std::string getStrFromDbl(double value, int decimals);

  // Pipeline steps on one cell.
  // A marked real cell receives the percentage once: value + value x 0.01 x percent; the mark is cleared.
  void CalculateLenAdditional(double percent);
  // A summation cell becomes the sum of the cells of m_summationColumnID in the item's sub-items.
  void CalculateSummationAndSet(const CQvDatTableItem* item);
  // Letter case of a text cell (1 sentence, 2 lower, 3 upper) by the code page's case rules; a letter the code page
  // lacks, held as its escape, changes as the letter it stands for (host_api/text_letters.h).
  void setCharCaseTypeData(QvCharCaseType type);

  // The unit behind the leading number of a text cell ("12.5 m2" gives "m2"); empty for other cells.
  std::string GetCellStrUnit() const;
  // The part of `text` in front of its last '/', or the whole text.
  static std::string GetSizeValStrQorDirect(const char* text);

  // Texts with CAD markup to UTF-16 for the office exports, the CAD's escapes "\U+XXXX" of letters the code page
  // lacks as those letters (host_api/text_letters.h). The result is a new buffer owned by the caller through `out`;
  // a null text leaves `out` untouched.
  // Replaces "%%c" by U+00F8, drops "%%u", turns "|[2" / "|[3" into U+00B2 / U+00B3 (dropping a following "|]"),
  // and strips font switches "{\fName;text}" to their text, noting the font name, the text's start and length.
  static void convertStrToOlechar(const char* text, std::unique_ptr<char16_t[]>& out, CStringArray& fontNames,
                                  CUIntArray& starts, CUIntArray& lengths);
  // Only the two '%' rules.
  static void convertStrAverage(const char* text, std::unique_ptr<char16_t[]>& out);
  // Only the two superscript rules.
  static void convertStrIndex(const char* text, std::unique_ptr<char16_t[]>& out);

  // Graphic data for the drawing export; the engine only keeps it.
  const std::vector<QvResbufChain>& GetRbArrayPtr() const;
  int GetRbCount() const;
  const resbuf_16* GetRb(int index) const;  // null outside 0 .. count-1
  void AddRbCpy(const resbuf_16* chain);    // appends a deep copy; null is ignored
  void AddRb(QvResbufChain chain);          // appends the chain itself, now the cell's; null is ignored
  void RemoveAllRb();
  // Removes the chain at the index (nothing outside 0 .. count-1).
  void RemoveRb(int index);
  void SetRbX(double x);
  double GetRbX() const;
  void SetRbY(double y);
  double GetRbY() const;
  void SetRbScale(double scale);
  double GetRbScale() const;
  void SetRbExtend(double a, double b, double c, double d);
  void GetRbExtend(double& a, double& b, double& c, double& d) const;

  bool m_lenAdditional = false;         // the real value still has to receive the additional-length percentage
  unsigned int m_summationColumnID = 0; // column summed over the item's sub-items; 0 = none
  unsigned int m_columnID;
  QvCellVal m_val;

 private:
  struct Graphic;
  // The graphic block, made when needed.
  Graphic& OwnGraphic();
  // The graphic block, or the defaults where there is none.
  const Graphic& GraphicOrDefaults() const;
  std::unique_ptr<Graphic> m_graphic;  // null: no chains, the default placement values
};
