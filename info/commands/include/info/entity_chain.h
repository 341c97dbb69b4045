// The info module's entity chains: node makers, look-ups within one entity, and the makers of the LINE and INSERT
// entities the module writes. Chains built here are the module's own and are freed with ReleaseResbufs
// (host_api/resbuf.h); chains handed out by the host are read only.
#pragma once

#include <string>

#include "host_api/resbuf.h"
#include "host_api/resbuf_chain.h"

struct InfoPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Single nodes; null when memory runs out. A text node owns a copy of the text (null gives ""). A real or a point
// that is not finite (an infinity, not a number) gives null too: no entity the module makes holds one, since every
// maker below drops the whole chain when a node is missing, so what a command computed from a number no drawing can
// hold is never written.
resbuf_16* ResbufNewString(int code, const char* text);
resbuf_16* ResbufNewInt(int code, int value);
resbuf_16* ResbufNewReal(int code, double value);
resbuf_16* ResbufNewPoint(int code, const InfoPoint& point);

// The last node; null for a null chain.
resbuf_16* ResbufChainEnd(resbuf_16* chain);
// A deep copy without the nodes of the groups 40, 41, 42 and 210.
resbuf_16* ResbufCopyWithout(const resbuf_16* chain);
// The first node with the group within the chain's first entity: the search stops at a group-0 node met after the
// third node. Null when there is none.
const resbuf_16* ResbufFindInEntity(const resbuf_16* chain, int code);
// The text of the first group-0 node; null when there is none.
const char* ResbufEntityType(const resbuf_16* chain);
// The first entity's handle (group 5), empty without one.
std::string ResbufEntityHandle(const resbuf_16* chain);
// Group 62 within the first entity; 7 when absent.
int GetEntityColor(const resbuf_16* chain);
// Group 8 within the first entity is "DEFPOINTS" (any case).
bool IsOnDefpoints(const resbuf_16* chain);
// Reverses the node order in place; the head becomes the former last node.
void ReverseChain(resbuf_16** head);
// The node whose successor is `node`; the last node when none is (null for a null chain).
resbuf_16* NodeBefore(resbuf_16* chain, const resbuf_16* node);
// The first and last group-10 nodes: 1 when both exist, 0 otherwise, -1 for a null chain.
int FirstLastPoints(const resbuf_16* chain, const resbuf_16** first, const resbuf_16** last);
// Walks the host's block table (alt_blknext) for the block of that name (any case): every group-10 node after its
// name goes to `basePoint` (the last one wins). The record (host-owned) or null.
const resbuf_16* FindBlockDefinition(InfoPoint& basePoint, const char* blockName);
// True for null, empty or white-space-only texts.
bool IsBlankText(const char* text);

// 0 "LINE", 100 "AcDbEntity", 8 layer, 62 colour (only below 256), 100 "AcDbLine", 10 start, 11 end.
resbuf_16* MakeLineChain(const char* layer, const InfoPoint& start, const InfoPoint& end, int colour);
// 0 "INSERT", 100 "AcDbEntity", 8 layer, 100 "AcDbBlockReference", 2 name, 10 point, 41, 42, 43 scales, 50 rotation.
// Builds the LINE chain, writes it with alt_entmake_txt and frees it.
void WriteLine(const char* layer, const InfoPoint& start, const InfoPoint& end, int colour);
resbuf_16* MakeInsertChain(const char* blockName, const char* layer, const InfoPoint& point, double xScale,
                           double yScale, double zScale, double rotation);
