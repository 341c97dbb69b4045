// The graphic block of a cell (evaluate/cell.h): its result-buffer chains and placement values.
#pragma once

#include <vector>

#include "evaluate/cell.h"

struct CQvDatTableCell::Graphic {
  std::vector<QvResbufChain> chains;  // owned deep copies
  double x = 1.0;
  double y = 1.0;
  double scale = 1.0;
  double extend[4] = {0.0, 0.0, 0.0, 0.0};

  Graphic() = default;
  // Deep copies of the chains.
  Graphic(const Graphic& other);
  Graphic& operator=(const Graphic&) = delete;
};
