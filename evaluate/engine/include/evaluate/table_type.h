// The enumerations of the evaluation library and the value record of a table cell, all in the scope
// QvDatTableType. Every value that reaches a file or a table module has its number written out; values without a
// name (free column types, unit codes of the table modules) are valid too and pass through unchanged.
#pragma once

#include <string>

#include "evaluate/export.h"

struct QV_EXPORT QvDatTableType {
  // The kind of an evaluation; values above 13 are not valid and every type switch ignores them.
  enum QvItemsEvaluateType : int {
    evalBuildingServices = 0,
    evalRooms = 1,
    evalFloorStructure = 2,
    evalBubbles = 3,
    evalLintels = 4,
    evalFacing = 5,
    evalCeiling6 = 6,
    evalCeiling7 = 7,
    evalCeiling8 = 8,
    evalCeiling9 = 9,
    evalBlocks = 10,
    evalMarkerPoints = 11,
    evalBuildingServicesSeparate = 12,
    eval2dConcrete = 13,
  };

  // The export target of an evaluation: the plug-in that writes it (3 only saves the evaluation to a file).
  enum QvTabExport : int {
    exportExcel = 0,
    exportWord = 1,
    exportText = 2,
    exportItabOnly = 3,
    exportDrawing = 4,
    exportTextMode1 = 5,
    exportDrawingMode4 = 6,
    exportOpenOffice = 7,
  };

  // The dialog that asks the table module for help (CallBackHelp).
  enum QvTabHelp : int {
    helpMainDialogs = 0,
    helpProjectData = 1,
    helpTableDefinition = 2,
    helpSumRow = 3,
  };

  // Units of column values. Within a family a value converts by the ratio of the two units' sizes (UnitFactor).
  enum QvColumnUnit : int {
    unitNone = 0,
    unitMillimetre = 1,
    unitCentimetre = 2,
    unitDecimetre = 3,
    unitMetre = 4,
    unitKilometre = 5,
    unitSquareMillimetre = 20,
    unitSquareCentimetre = 21,
    unitSquareDecimetre = 22,
    unitSquareMetre = 23,
    unitSquareKilometre = 24,
    unitCubicMillimetre = 40,
    unitCubicCentimetre = 41,
    unitCubicDecimetre = 42,
    unitCubicMetre = 43,
    unitCubicKilometre = 44,
    unitOwn = 100,
    unitGram = 140,
    unitKilogram = 141,
    unitQuintal = 142,
    unitTonne = 143,
    unitOwn160 = 160,
    unitOwn170 = 170,
    unitOwn180 = 180,
    unitOwn190 = 190,
    unitOwn200 = 200,
    unitOwn210 = 210,
  };

  // The kind of a column; the values named here have a fixed role in the engine, the others are the table modules'.
  enum QvColumnType : int {
    colDefault = 0,
    colQuantity = 1,         // added when items merge; its sum table takes rows of group 1 only
    colCount = 2,            // number of elements
    colQuantityAdded = 3,    // added when items merge; base of the rectangular-duct share
    colPerPiece = 4,         // quantity of one element, multiplied by the row's count in sum tables
    colFloor = 5,            // floor of bubble tables
    colNeverJoined = 6,      // never joined by MergeColumns
    colDirectText = 7,       // compared text of directly entered items
    colDirectSize = 9,       // size text of directly entered items
    colUser = 10,            // user column
    colLintelA = 11,         // lintel quantities
    colLintelB = 12,
    colPercent = 13,         // share of duct tables
    colSquarePart = 14,      // part of rectangular duct tables
    colCircularPart = 15,    // part of circular duct tables
    colSquareSize = 16,      // size of rectangular ducts
    colCircularSize = 17,    // compared size of circular ducts
    colDuctText = 18,        // text compared beside the duct size
    colCircularBase = 19,    // base quantity of circular ducts
    colJoinedBySpace = 20,   // joined with one blank when the table asks for it
  };

  // A second, independent kind of a column.
  enum QvColumnTypeEx : int {
    colExDefault = 0,
    colExFilter = 1,             // first filter column; key of the left/right pairing
    colExStaysOnParent = 2,      // left/right pairing: the value stays on the parent row
    colExBlockAttribute13 = 13,  // with 1 and 14: no attribute of a block
    colExStaysOnSubRows = 14,    // left/right pairing: the value stays on the two sub-rows
    colExFloorCount = 15,        // as 14; also the per-floor counts of bubble tables
    colExSecondFilter = 17,      // second filter column of bubble tables
    colExCeiling100 = 100,       // 100 to 114: columns of ceiling tables
    colExCeiling101 = 101,
    colExCeiling102 = 102,
    colExCeiling103 = 103,
    colExCeiling104 = 104,
    colExCeiling105 = 105,
    colExCeiling106 = 106,
    colExCeiling107 = 107,
    colExCeiling108 = 108,
    colExCeiling109 = 109,
    colExCeiling111 = 111,
    colExCeiling114 = 114,
    colExCoordinateX = 202,      // negated by SetCoordinateMultiply
    colExCoordinateY = 203,
  };

  // The value type of a cell; any other value, 0 included, means the cell holds no value.
  enum QvCellType : int {
    cellNone = 0,
    cellReal = 1,
    cellText = 2,
    cellInt = 3,
  };

  // Letter case applied to text cells.
  enum QvCharCaseType : int {
    caseNone = 0,
    caseSentence = 1,
    caseLower = 2,
    caseUpper = 3,
  };

  // Where a preview text stands against its anchor point, the top of the text at its left end, middle or right end.
  enum QvTabAlignment : int {
    alignLeft = 0,
    alignCenter = 1,
    alignRight = 2,
  };

  // The value of a cell. Setting one kind of value writes m_type and that field only; the other two keep what they
  // held, invisible through the cell's accessors, and are copied with the cell all the same.
  struct QvCellVal {
    QvCellType m_type = cellNone;
    bool m_isSummation = false;
    double m_real = 0.0;
    std::string m_str;
    int m_int = 0;
  };
};
