// A drawing shaped like the route sample at any size, and the UI script that designs it: a main line along x with
// `branches` branches coming down to it 1 m apart, each 2 m long with an air terminal at its far end, and the steps
// that give every terminal its own flow and confirm the route dialog. Used by the route tests and the benchmarks.
//
// The drawing (DXF text, lines on layer VZT_POTRUBI): the main line from (1000, 0) to ((branches + 1) * 1000, 0),
// branch i from (i * 1000, 2000) to (i * 1000, 0). Reading cuts the main line where the branches meet it, so the
// route's sections are the main line's pieces 1 .. branches (piece k from x = k * 1000 on) and then the branches
// branches + 1 .. 2 * branches; the air runs from the branches' terminals along the main line to its far end, so
// main piece k carries the flows of branches 1 .. k.
#pragma once

#include <string>

namespace qor::test {

// The handle of the main line is 100 (hexadecimal); branch i has 100 + i.
inline std::string RouteBranchHandle(int i) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string text;
  for (int value = 0x100 + i; value > 0; value /= 16) text.insert(text.begin(), kDigits[value % 16]);
  return text;
}

inline std::string RouteBranchesDrawing(int branches) {
  std::string entities;
  const auto line = [&entities](int i, long x1, long y1, long x2, long y2) {
    entities += "0\nLINE\n5\n" + RouteBranchHandle(i) + "\n8\nVZT_POTRUBI\n10\n" + std::to_string(x1) + "\n20\n" +
                std::to_string(y1) + "\n30\n0\n11\n" + std::to_string(x2) + "\n21\n" + std::to_string(y2) +
                "\n31\n0\n";
  };
  line(0, 1000, 0, (branches + 1) * 1000L, 0);
  for (int i = 1; i <= branches; ++i) line(i, i * 1000L, 2000, i * 1000L, 0);
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The route's lines picked, no source entities: what opens the route dialog.
inline std::string RouteBranchesPick(int branches) {
  std::string pick = "pick handles";
  for (int i = 0; i <= branches; ++i) pick += " " + RouteBranchHandle(i);
  return pick + "\npick none\n";
}

// Each branch picked in the preview, its flow set to an own flow of `flow` m3/h (typed, then the focus moved on
// as a person does), every section lit (Select all) given round ducts, then OK.
inline std::string RouteBranchesFlows(int branches, int flow) {
  std::string steps = RouteBranchesPick(branches) + "dialog 1050\n";
  for (int i = 1; i <= branches; ++i) {
    steps += "pickname 1020 " + std::to_string(branches + i) + "\nselect 1129 #3\nfocus 1173\nset 1173 " +
             std::to_string(flow) + "\nfocus 1129\n";
  }
  return steps + "click 1037\nselect 1113 #1\nclick IDOK\n";
}

}  // namespace qor::test
