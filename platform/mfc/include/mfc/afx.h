// The framework's base in one include: strings, collections, run-time classes, exceptions and module state.
#pragma once

#include "mfc/arrays.h"
#include "mfc/exceptions.h"
#include "mfc/lists.h"
#include "mfc/maps.h"
#include "mfc/module_state.h"
#include "mfc/object.h"
#include "mfc/position.h"
#include "mfc/string.h"
