// Identifiers shared by the document program and its resource library.
#pragma once

#define IDR_DOCUMENT 128

#define ID_TEST_VIEW 32771
#define ID_TEST_DOCUMENT 32772
#define ID_TEST_FRAME 32773
#define ID_TEST_APP 32774
#define ID_TEST_ORPHAN 32775
#define ID_TEST_CLOSE_ALL 32776
#define ID_TEST_REPORT 32780
