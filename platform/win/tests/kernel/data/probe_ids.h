// Identifiers shared by the probe resource library and the code that uses it.
#ifndef PROBE_IDS_H
#define PROBE_IDS_H

#define IDS_TITLE 1
#define IDS_QUOTED 2
#define IDS_CZECH 3
#define IDS_JOINED (IDS_TITLE + 15) /* 16: the first string of the second block */
#define IDS_ELSE 40
#define IDS_EMPTY 41

#define IDR_TABLE 200
#define IDB_STRIP 101
#define IDD_PROBE 1041
#define IDR_POPUP 1014

#define IDC_NAME 1000
#define IDC_KIND 1001
#define IDC_VISIBLE 1002
#define IDC_ROUND 1003
#define IDC_SQUARE 1004
#define IDC_ITEMS 1005
#define IDC_LIST 1006
#define IDC_FLAG 1007
#define IDC_SCROLL 1008

#define ID_OPEN 32834
#define ID_DELETE 32836
#define ID_SHOW 32837
#define ID_DEEP 32838

// What a resource script cannot use, and C code it skips: neither matters until used.
#define PROBE_MAX(a, b) ((a) > (b) ? (a) : (b))
#define PROBE_CHAR 'x'
static const char probeQuote = '"';
inline int ProbeTwice(int x) { return PROBE_MAX(x, 2 * x); }

#endif
