// The route module's item data on drawing entities: the "QOR_DATA" texts as every module reads them
// (host_api/item_data_nodes.h), and what the route model looks up and writes besides.
#pragma once

#include <string>
#include <string_view>

#include "host_api/item_data_nodes.h"
#include "host_api/resbuf.h"
#include "route/resbuf_chain.h"

// From the node on: the first node with the group code whose text equals the key (without regard to case); the
// value is the text of the node after it when that node has group 1000 (else value is untouched). 1 when the key
// was found, else 0.
int XdataFindValue(const resbuf_16* from, int code, std::string_view key, std::string& value);

// Appends a 1000 key node and a 1000 value node after the cursor's node and advances the cursor to the value node.
// A null key or value is written as "". False, with the chain as it was, when the cursor is null or memory runs
// out.
bool XdataAppendPair(resbuf_16*& cursor, const char* key, const char* value);
// The same with the value written "%d".
bool XdataAppendInt(resbuf_16*& cursor, const char* key, int value);
// The same with the value written with that many decimals ("%.<decimals>f" in the C locale).
bool XdataAppendReal(resbuf_16*& cursor, const char* key, double value, int decimals);

// A copy of the chain in which the node after every 1000 node whose text equals the key (without regard to case)
// holds the value written "%.4f". Only a text node after the key is rewritten; every node equal to the key counts,
// a value that happens to equal the key included. Empty for a null chain, and when memory runs out.
ResbufChain XdataSetValue(const resbuf_16* chain, std::string_view key, double value);
