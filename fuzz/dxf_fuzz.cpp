// The CAD host's DXF reader, and writing back what it read: a drawing written reads again, with as many entities
// and blocks. The item database's DXF import takes each entity's groups into definition bytes, which decode to the
// same groups.
// reads: platform/host/src/dxf_numbers.cpp
// reads: platform/host/src/dxf_numbers.h
// reads: platform/host/src/dxf_reader.cpp
// reads: platform/host/src/dxf_text.cpp
// reads: platform/host/src/dxf_text.h
// reads: platform/host/src/dxf_writer.cpp
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/dxf.h"
#include "itemdb/definition_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor::host;
  const DxfReadResult read = ParseDxf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  for (const Entity& entity : read.drawing->entities()) {
    const std::optional<qor::itemdb::Groups> groups = qor::itemdb::GroupsOfChain(entity.chain());
    if (!groups) continue;
    const std::optional<qor::itemdb::Groups> decoded = qor::itemdb::DecodeGroups(qor::itemdb::EncodeGroups(*groups));
    FUZZ_CHECK(decoded && *decoded == *groups);
  }
  std::string written;
  if (FormatDxf(*read.drawing, written)) return 0;  // a drawing the writer refuses (a value it cannot write)
  const DxfReadResult back = ParseDxf(written);
  FUZZ_CHECK(back);
  FUZZ_CHECK(back.drawing->entities().size() == read.drawing->entities().size());
  FUZZ_CHECK(back.drawing->blocks().size() == read.drawing->blocks().size());
  std::string again;
  FUZZ_CHECK(!FormatDxf(*back.drawing, again));
  return 0;
}
