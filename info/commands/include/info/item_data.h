// Item data on drawing entities, as the info module reads it: the "QOR_DATA" block (item ID or table marker, then
// key/value pairs), the connection points of an INSERT item ("QOR_INSPT" with the "_PTS" records) and the number
// syntax of stored values. Key look-ups go through the host interface library's item-data reader, so every module
// reads the same keys the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "info/entity_chain.h"

// One connection of an item.
struct ItemConnector {
  InfoPoint point;      // connection point
  InfoPoint direction;  // a second point on the connection's axis
  char size[32] = {};   // size text
  std::int32_t code1 = 0;
  std::int32_t code2 = 0;
  char letter = 0;  // 'A', 'B' or 'C' (either case)
};

// The key's value in the chain's "QOR_DATA" block ("ID" gives the first string). -1 null chain, 1 found, 0 not
// (value untouched). The block ends at the next application's 1001 node.
int ItemDataGetValue(const resbuf_16* chain, const char* key, std::string& value);
// The first string of the "QOR_DATA" block: the item ID or a table marker ("E@3x10"); empty without one.
std::string ItemDataFirstString(const resbuf_16* chain);
// The first 1000 node anywhere in the chain whose text equals the key: value := the next node's text ("" when it
// has none). -1 null chain, 1 found, 0 not.
int ResbufFindKeyValue(const resbuf_16* chain, const char* key, std::string& value);
// Unlinks and frees the key's node and its value node in the chain's "QOR_DATA" block (the first occurrence at a
// key position, found as ItemDataGetValue finds it). 1 removed, 0 not found, -1 null chain.
int ItemDataRemoveValue(resbuf_16* chain, const char* key);
// Removes the key and its value from the item data (as ItemDataRemoveValue); without a value that is all, and the
// result is 2. Otherwise inserts the key and the value right after the first string of the first "QOR_DATA" block
// whose first string is not a table marker: 1, or 0 when there is no such block (the key is gone then).
int ItemDataSetValue(resbuf_16* chain, const char* key, const char* value);
// Unlinks and frees the "QOR_DATA" block (its 1001 node up to the next 1001 node or the end). 1 removed, 0 none
// (or it is the first node), -1 null chain.
int ItemDataRemove(resbuf_16* chain);
// A deep copy of the "QOR_DATA" block up to the next 1001 node; an ID whose eighth character is '-' gets 'i' there
// in the copy. Null when there is no block.
resbuf_16* ItemDataCopy(const resbuf_16* chain);
// The values of one column of the block's table joined by "|" (with withNext > 1, column 3 also gets a blank and
// the next value of its row). The row count; 0 when the first string is no table marker or a table of no cells (out
// untouched), -2 for a marker that cannot be read (host_api/item_data_nodes.h: out untouched), -1 for a null chain.
int TableColumnText(const resbuf_16* chain, int column, std::string& out, int withNext);
// The index-th value node (from 0) of the "_PLUVEK" block as text. 1 found, 0 not (also when the chain ends
// inside the block), -1 null chain.
int PluvekValue(const resbuf_16* chain, int index, std::string& out);
// A polyline item of the line-description commands. Presets the outs (ID "XXX0000-0000", chains emptied), then:
// handle (group 5) and layer (group 8); the geometry from the first group 90 (the vertex count, then the 70, 10,
// 40, 41, 42 and 43 nodes: flags, vertices, their widths and bulges, the constant width) up to the first 1001 node, each vertex at the polyline's elevation (group 38: its z) and the
// polyline's extrusion (group 210) last when it has one, so that the line keeps its place; the ID (first 1000 of
// "QOR_DATA", at most 12 characters) and a data chain of 1001 "QOR_DATA", the ID and copies of the block's later
// 1000 nodes. 2 at once when the ID's first
// letter is not `discipline`; else 1 when an entity other than LWPOLYLINE was met, else 0; -1 for a null chain.
int ReadLineItem(const resbuf_16* chain, char discipline, std::string& handle, std::string& layer,
                 std::string& itemId, ResbufChain& geometry, ResbufChain& data);
// -1 null chain; 1 INSERT and 2 LWPOLYLINE whose ID starts with E, T, V or Z (either case); 3 an LWPOLYLINE without
// (or with an empty) ID when askPolyline is set; 0 otherwise.
int ItemEntityKind(const resbuf_16* chain, bool askPolyline);
// Connection i of an INSERT item, points transformed into the drawing when its "_PTS" record exists: scaled (41, 42,
// 43), turned (50) and moved (10) as the reference places its block in its own plane, then taken from that plane
// (its extrusion, 210: info/entity_plane.h) into the world. 1 found, 0 not (or a node other than 1010 inside the
// block), -1 null chain.
int ReadItemConnector(const resbuf_16* chain, int* kindValue, int index, ItemConnector& connector);
// Every connection record (at most 130) into the array, which is emptied first; the count.
int ReadItemConnectors(const resbuf_16* chain, std::vector<ItemConnector>& connectors, int* kindValue);
const ItemConnector* ConnectorFind(char letter, const std::vector<ItemConnector>& connectors);
int ConnectorCopyByLetter(const std::vector<ItemConnector>& connectors, ItemConnector& out, char letter);
// Record `index` of group `group` of a "_PTS" text; true when its letter line was reached.
bool ParseConnectorText(const char* text, int group, int index, ItemConnector& connector);
// A stored number: the decimal conversion of the text, then, for every comma before the first character outside
// 32..127, the conversion with that comma alone made a point (the last one wins). 0 for null, for letters ("nan",
// "inf") and for a number beyond the range of a double: the result is always finite.
double ParseNumber(const char* text);
