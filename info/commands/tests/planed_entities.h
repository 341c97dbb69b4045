// Entities of the info module's cadhost tests that lie in planes of their own: what their reference or vertices
// hold so that they lie in plan where a plain twin does.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "chain_fixture.h"

namespace info_test {

// The tilt: 30 degrees about the world's X axis. A plane of normal (0, -sin 30, cos 30) has the X axis as its own
// x axis (the arbitrary axis rule: Z x normal) and (0, cos 30, sin 30) as its y axis; a world point (x, y, 0) lies
// in it at (x, y cos 30) at the elevation -y sin 30.
inline const double kSin = 0.5;
inline const double kCos = std::sqrt(3.0) / 2;
inline const InfoPoint kDown{0, 0, -1};
inline const InfoPoint kTilted{0, -kSin, kCos};

// A duct item (the sample's block) with its connections A at the block's origin leaving along -X and B 1000 along
// +X, each of size 150, placed so that A lies at (5000, 5000) in plan and the duct runs along +X: plainly (inserted
// at (5000, 5000)); with its normal pointing down (inserted at (-5000, 5000), x scale -1); tilted about its own
// axis (inserted at (5000, 5000 cos 30) at the elevation -5000 sin 30).
inline ResbufChain FlangeItem(const InfoPoint& extrusion) {
  const bool down = extrusion.z < 0;
  const bool tilted = extrusion.y != 0;
  const InfoPoint at = down ? InfoPoint{-5000, 5000, 0}
                            : tilted ? InfoPoint{5000, 5000 * kCos, -5000 * kSin} : InfoPoint{5000, 5000, 0};
  return MakeChain({{0, "INSERT"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbBlockReference"},
                    {2, "QOR_VPH0000-0005"}, {10, at}, {41, down ? -1.0 : 1.0}, {42, 1.0}, {43, 1.0}, {50, 0.0},
                    {210, extrusion}, {1001, "QOR_INSPT"}, {1070, 0},
                    {1010, InfoPoint{0, 0, 0}}, {1010, InfoPoint{-50, 0, 0}},
                    {1010, InfoPoint{1000, 0, 0}}, {1010, InfoPoint{1050, 0, 0}},
                    {1001, "QOR_DATA"}, {1000, "VPH0000-0005"}, {1000, "_PTS"},
                    {1000, "2\n150\n1\n2\nA\n150\n1\n2\nB"}});
}

// A LINE from `from` to `to`: the guide line the user drew.
inline ResbufChain GuideLine(const InfoPoint& from, const InfoPoint& to) {
  return MakeChain({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, from}, {11, to}});
}

// The entities a test adds to a sample drawing (WriteSampleWith), in order.
template <class... Chains>
std::vector<ResbufChain> Entities(Chains... chains) {
  std::vector<ResbufChain> entities;
  (entities.push_back(std::move(chains)), ...);
  return entities;
}

}  // namespace info_test
