// Recording device contexts: every call made on the device context appended to a transcript a test can read.
//
// A transcript is a list of lines, one per call, "Name arguments". Coordinates are logical, as the caller passed
// them; colours are written #RRGGBB; texts in double quotes with \" \\ \n \r \t and \xNN escapes for other
// control bytes (bytes above 0x7F are kept as they are, in Windows-1250). Objects are described, not named by
// handle:
//   pen PS_SOLID 1 #000000           brush BS_SOLID #FFFFFF      brush BS_HATCHED HS_CROSS #0000FF     brush BS_NULL
//   font "Arial" -11 400 [width 5] [escapement 900] [italic] [underline] [strikeout]   (width and escapement when
//   not 0)          bitmap 16x16x32          region 0,0,10,10          palette 256
// The lines:
//   SelectObject <object>                    SelectClipRgn <region or null>      IntersectClipRect l,t,r,b
//   SelectPalette <palette> [background]     RealizePalette
//   SetTextColor #RRGGBB     SetBkColor #RRGGBB     SetBkMode OPAQUE|TRANSPARENT     SetTextAlign TA_LEFT|TA_TOP
//   SetROP2 <n>    SetPolyFillMode ALTERNATE|WINDING    SetStretchBltMode <n>    SetMapMode <n>
//   SetViewportOrgEx x,y     SetWindowOrgEx x,y     SaveDC     RestoreDC <n>
//   MoveToEx x,y    LineTo x,y    Rectangle l,t,r,b    Ellipse l,t,r,b    Polyline x,y x,y ...    Polygon x,y ...
//   FillRect l,t,r,b <brush>    FrameRect l,t,r,b <brush>    DrawEdge l,t,r,b EDGE_RAISED BF_RECT|BF_ADJUST
//   DrawFocusRect l,t,r,b       PatBlt x,y,w,h <rop>          SetPixel x,y #RRGGBB     SetPixelV x,y #RRGGBB
//   DrawFrameControl l,t,r,b DFC_BUTTON DFCS_BUTTONCHECK|DFCS_CHECKED|DFCS_FLAT
//   BitBlt x,y,w,h <source> sx,sy <rop>      StretchBlt x,y,w,h <source> sx,sy,sw,sh <rop>
//     (source: "bitmap WxHxB" of a memory device context, "window", "surface" or "screen"; rop: SRCCOPY and the
//      other named operations, else 0xXXXXXXXX)
//   TextOutA x,y "text"      ExtTextOutA x,y ETO_OPAQUE|ETO_CLIPPED l,t,r,b "text"   (no rectangle: "-")
//   DrawTextA l,t,r,b DT_CENTER|DT_SINGLELINE "text" [shown "line\nline"] [-> l,t,r,b]
//     ("shown" gives the lines drawn when they differ from the text: prefixes removed, ellipsis, line breaks;
//      "->" gives the rectangle DT_CALCRECT computed)
//   DrawIconEx x,y icon WxH w,h <flags>      ImageList_Draw <index> x,y <ILD flags>
//   ImageList_DrawEx <index> x,y,w,h <ILD flags>
//   SwapBuffers
// Flag sets are written as names joined by '|'; a set with no flag is written as its zero name (TA_LEFT|TA_TOP,
// DT_TOP|DT_LEFT, ILD_NORMAL, 0).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace qor::win {

// A device context with no pixels that records; its size bounds GetClipBox. DeleteDC frees it.
HDC CreateRecordingDC(int width, int height);

// Any device context can record: memory device contexts start without, the others with.
void SetRecording(HDC dc, bool on);
bool IsRecording(HDC dc);
std::vector<std::string> Transcript(HDC dc);
// The transcript so far, which is then emptied.
std::vector<std::string> TakeTranscript(HDC dc);

}  // namespace qor::win
