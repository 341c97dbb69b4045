/*
 * Defines the one tolerance record that comparisons use by default.
 */
#include "acge/tol.h"

// Its initial values are constants, so it is ready before any dynamic initialisation runs.
AcGeTol AcGeContext::gTol;
