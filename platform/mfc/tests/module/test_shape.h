// A creatable class in a static library that both test modules link.
#pragma once

#include "mfc/object.h"

class CTestShape : public CObject {
  DECLARE_DYNCREATE(CTestShape)

 public:
  int m_corners = 4;
};
