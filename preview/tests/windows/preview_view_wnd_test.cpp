// The preview view window.
#include "preview/preview_view_wnd.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewViewWndColor, BackgroundSchemes) {
  PreviewViewWnd wnd(false, true, false);
  // The channels start at -1, so a red of 0 must come from the call.
  double r = -1, g = -1, b = -1;
  wnd.GetBackgroundColor(r, g, b);
  EXPECT_EQ(r, 0.0);
}

}  // namespace
