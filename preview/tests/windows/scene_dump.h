// One line per scene entity, in drawing order, for comparing a converted definition with a table.
#pragma once

#include <string>
#include <vector>

class GLScene;

namespace preview_test {

std::vector<std::string> DumpScene(const GLScene& scene);

}  // namespace preview_test
