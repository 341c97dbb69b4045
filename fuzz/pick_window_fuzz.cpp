// The pick window's walk of a drawing definition: the first byte picks the display mode (0 to 4), the rest are
// definition bytes as the item database stores them. The chain is converted into scene entities (lines, circles,
// arcs, ellipses, polylines, hatches, solids, texts and the parts of the DEFPOINTS lines), fitted into the view and
// drawn; the parts are numbered 1 to their count, each found by its number, and loading an empty chain afterwards
// leaves none.
// reads: preview/src/preview_pick_convert.cpp
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "itemdb/definition_codec.h"
#include "mfc/wnd.h"
#include "preview/preview_pick_wnd.h"
#include "scene/gl_scene.h"

namespace {

constexpr int kModes = 5;

// The parent and one window of each display mode, made once: a window is slow to make and each load replaces
// everything the last one left.
struct Windows {
  CWnd parent;
  std::unique_ptr<PreviewPickWnd> pick[kModes];
};

Windows* windows = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  windows = new Windows;  // lives as long as the process
  FUZZ_CHECK(windows->parent.CreateEx(0, nullptr, "Item list", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  for (int mode = 0; mode < kModes; ++mode) {
    windows->pick[mode] = std::make_unique<PreviewPickWnd>(mode, false, 0, 0);
    FUZZ_CHECK(windows->pick[mode]->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110),
                                           &windows->parent, 1001 + mode));
    FUZZ_CHECK(windows->pick[mode]->GetScene() != nullptr);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor::itemdb;
  if (size == 0) return 0;
  const std::optional<Groups> groups = DecodeGroups(data + 1, size - 1);
  if (!groups) return 0;
  const ChainPtr chain = ChainOfGroups(*groups);
  PreviewPickWnd& wnd = *windows->pick[data[0] % kModes];
  wnd.LoadEntities(chain.get(), false);
  wnd.GetScene()->Render();
  int count = 0;
  wnd.GetPartCount(count);
  for (int number = 1; number <= count && number <= 8; ++number) {
    wnd.SelectPartAndRedraw(number);
    Point3D point;
    FUZZ_CHECK(wnd.GetSelectedPart() == number && wnd.GetSelectedPartPoint(point));
  }
  wnd.LoadEntities(nullptr, false);
  wnd.GetPartCount(count);
  FUZZ_CHECK(count == 0);
  return 0;
}
