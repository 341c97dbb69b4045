// DbTreeView: the tree of the database's groups and items, the manager's view of its document.
#pragma once

#include "mfc/afxwin.h"

class DbTreeView : public CTreeView {
  DECLARE_DYNCREATE(DbTreeView)
};
