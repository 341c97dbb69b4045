// A sample drawing with entities a test adds to it, written where the test runs cadhost on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/chain.h"
#include "host/dxf.h"
#include "host_api/resbuf_chain.h"
#include "support/temp_dir.h"

namespace info_test {

// samples/drawings/<sample> with the entities (their groups after the type, with no handle; the subclass markers
// an entity of its kind needs included) added in order, each under the next handle, written to `path`; their
// handles in order. The last one stands for what the user drew last.
inline std::vector<std::string> WriteSampleWith(const std::string& sample, const std::string& path,
                                                const std::vector<ResbufChain>& entities) {
  qor::host::DxfReadResult read = qor::host::ReadDxf(qor::test::SourceDir() + "/samples/drawings/" + sample);
  EXPECT_TRUE(read) << read.error.ToString();
  std::vector<std::string> handles;
  if (!read) return handles;
  for (const ResbufChain& groups : entities) {
    const std::string handle = qor::host::FormatHandle(read.drawing->NewHandle());
    qor::host::Chain chain = qor::host::CopyChain(groups.get());
    resbuf_16* handleNode = ResbufNewString(5, handle.c_str());
    handleNode->next = chain->next;
    chain->next = handleNode;
    EXPECT_TRUE(read.drawing->AddEntity(qor::host::Entity(std::move(chain))));
    handles.push_back(handle);
  }
  EXPECT_FALSE(qor::host::WriteDxf(*read.drawing, path));
  return handles;
}

}  // namespace info_test
