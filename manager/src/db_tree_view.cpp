#include "db_tree_view.h"

IMPLEMENT_DYNCREATE(DbTreeView, CTreeView)
