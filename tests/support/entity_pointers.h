// Entities pointed at in every way a drawing points at an entity, for the tests of the commands that remove
// entities: a drawing is given, with ezdxf, records pointing at chosen entities; once a command has removed them and
// the drawing is saved, what is left of those pointers is read back with ezdxf.
#pragma once

#include <string>
#include <vector>

#include "support/ezdxf.h"

namespace qor::test {

// Writes to `out` the drawing `in` with records pointing at the entities of `handles` (hexadecimal, as the file
// writes them), far from every other entity (around -5000, -5000): a group "POINTED" of them and a circle; an
// extension dictionary on each holding a record "QOR_NOTE"; an associative hatch bounded by them (their reactors
// naming it); a leader whose annotation is the first; the circle's extended data "QOR_LINK" naming the first
// (1005); a dictionary "QOR_LINKS" whose entry "axis" names the first; the model space's draw order giving the first
// and the circle sort handles; a viewport of the first paper layout clipped by the first.
EzdxfRun PointAtEntities(const std::string& in, const std::string& out, const std::vector<std::string>& handles);

// What is left in the saved drawing `path` of the pointers PointAtEntities made, one line each, once the entities of
// `handles` are gone; kPointersLeftOnceGone is what a drawing that names none of them gives.
EzdxfRun PointersLeft(const std::string& path, const std::vector<std::string>& handles);
inline constexpr char kPointersLeftOnceGone[] =
    "entities left: none\n"
    "group: CIRCLE\n"
    "hatch: associative 0, sources 0\n"
    "leader: annotation 0\n"
    "circle's data: 1005 0\n"
    "dictionary: \n"
    "draw order: the circle\n"
    "viewport: clip 0";

}  // namespace qor::test
