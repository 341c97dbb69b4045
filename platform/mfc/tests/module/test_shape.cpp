/*
 * Defines the runtime class record through which CTestShape is created by name.
 */
#include "test_shape.h"

IMPLEMENT_DYNCREATE(CTestShape, CObject)
