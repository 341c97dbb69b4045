// The item data a profile reference of a cut item carries: ItemDataCopy's copy of the item's "QOR_DATA" block (up
// to the next application), its ID marked as derived (an eighth character '-' becomes 'i'), packed in one block.
#pragma once

#include "cut/packed_chain.h"

// What ItemDataCopy(chain) gives, as a packed chain: empty where it gives null (no block, or a node of an unknown
// group code inside it).
PackedChain DerivedItemData(const resbuf_16* chain);
