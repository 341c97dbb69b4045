// Where a part's connections lie and which of the part's parameters their sizes name.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "host_api/resbuf.h"
#include "route/part_connections.h"
#include "route/route_dimensions.h"
#include "win/codepage.h"

namespace {

constexpr int kColourByLayer = 256;
constexpr int kConnectionColour = 7;
constexpr int kRectangular = RouteDimensions::kRectangular;

std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Walks the chain once, carrying the state of the current entity from group to group. n counts
// from 1, like the index FindConnectionByName gives. With fewer than n matching lines, out stays
// at the origin.
void GetConnectionPoint(const resbuf_16* chain, int n, Point3D& out) {
  out = Point3D(0.0, 0.0, 0.0);
  bool line = false;
  bool onDefpoints = false;
  bool colourFits = false;
  int counted = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    const char* text = node->value.text;
    switch (node->code) {
      case 0:
        line = text != nullptr && qor::win::EqualNoCase(text, "LINE");
        break;
      case 8:
        // The layer also presets the colour test, since an entity without a colour group is
        // coloured by its layer. A colour group after it overrides this.
        onDefpoints = colourFits = text != nullptr && qor::win::EqualNoCase(text, "DEFPOINTS");
        break;
      case 62:
        colourFits = node->value.int16 == kConnectionColour || node->value.int16 == kColourByLayer;
        break;
      case 10:
        // The count stands last in the condition, so a point of another entity does not use up a
        // number.
        if (line && onDefpoints && colourFits && ++counted == n) {
          out = Point3D(node->value.point[0], node->value.point[1], node->value.point[2]);
          return;
        }
        break;
      default:
        break;
    }
  }
}

// Leaves index alone when the name is not found, so callers start it at 0. Case matters: "C" and
// "c" are different connections.
void FindConnectionByName(const PartConnectionArray& connections, const std::string& name, int& index) {
  for (std::size_t k = 0; k < connections.GetCount(); ++k) {
    if (connections[k].name == name) {
      index = static_cast<int>(k) + 1;
      return;
    }
  }
}

// The leading marker is dropped first. On a rectangular pipe "#A/#B" gives "A" for side 0 and "B"
// for another side; "#D1" gives "d1" whatever the side.
std::string ParseConnectionSize(const PartConnection& connection, int pipeKind, int side) {
  if (connection.size.empty()) return "";
  const std::string rest = connection.size.substr(1);
  if (pipeKind != kRectangular || rest.find_first_of("dD") != std::string::npos) return Lower(rest);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return rest;
  if (side == 0) return rest.substr(0, slash);
  // After the slash comes the second name's marker.
  return slash + 2 <= rest.size() ? rest.substr(slash + 2) : std::string();
}

std::string ConnectionParameterName(const PartConnectionArray& connections, const std::string& name, int pipeKind,
                                    int side) {
  const PartConnection* connection = connections.Find(name);
  return connection != nullptr ? ParseConnectionSize(*connection, pipeKind, side) : std::string();
}
