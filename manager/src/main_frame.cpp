#include "main_frame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)
