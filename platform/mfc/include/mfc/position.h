// POSITION: the opaque place of an element in a list or map, used to walk it and to edit at that place.
// A position stays valid until its element is removed or its collection is emptied or destroyed; a null position
// means "none" (before the head, after the tail).
#pragma once

struct AfxPositionTag;
using POSITION = AfxPositionTag*;
