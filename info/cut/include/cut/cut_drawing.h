// What the profile drawing writes back into the plan: each sewer item with its new levels, slopes and fixed-level
// flags in its item data.
#pragma once

#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/entity_chain.h"

class BorrowedChain;
struct CutItem;

// A copy of the chain without the cut's own keys ("_SLOPE", "_SLOPE_C", "_HEIGHT_START", "_HEIGHT_END",
// "_FIXED_LO", "_FIXED_HI", compared without regard to case) and the value after each; empty for null.
ResbufChain StripCutKeys(const resbuf_16* chain);
// The item's entity (without the host's header node) with its cut keys written anew at the end of its "QOR_DATA"
// section, before the sections of other applications, put together in `chain` from the entity's own nodes; false
// (an empty chain) for an item without an entity. The keys written are those the cut computes: the levels and their
// flags, and the slope in per cent the item is laid at ("_SLOPE_C" for an item entered through its C, else
// "_SLOPE"); every other key stays as it stands, the other slope among them. A bend has no slope of its own: it
// keeps the slopes it holds, and only its levels are written.
bool RewriteCutItem(const CutItem& item, BorrowedChain& chain);
// The foundation strip's eight values of an item, when its plan has its A and its entry connection: the entry's
// x and y, the profile start, A's x and y, the profile end.
void AppendStripValues(const CutItem& item, const InfoPoint& start, const InfoPoint& end, std::vector<double>& strip);
