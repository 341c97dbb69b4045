// The CAD host as modules see it: the host record `Export2D` that the host's export `GetExport2D` returns, and the
// host functions that modules bind by name from the host module.
//
// The host is "VELMORLT.EXE" (beside the LT edition of the CAD) or "VELMOR2D.ARX" (inside the full edition). Modules
// reach the drawing only through it, on its user-interface thread. Host calls report success with 5100 (kHostOk)
// and a cancelled prompt with -5002 (kHostCancel). Callers test the record and every slot for null; a missing one
// is a failure.
//
// Ownership: chains returned by EntNext, BlkNext, GetVar, alt_entnext and alt_blknext, and texts returned by
// GetVarText, belong to the host; callers copy what they keep or change, and never free, relink or write a node,
// text or byte chunk of them. Picked entities' chains go with their pick's unlink_DXF, else at the command's end. Chains passed to EntMake, BlkMake, DrawTemp,
// alt_entmake_txt, alt_entmake_bin and alt_blkmake stay the caller's, who frees them afterwards.
#pragma once

#include <cstddef>

#include "host_api/resbuf.h"
#include "win/types.h"

// The item database interface object handed out by OpenItemDatabase (declared with the item database interface).
struct ItemRecordset;

constexpr const char* kHostModuleLT = "VELMORLT.EXE";
constexpr const char* kHostModuleFull = "VELMOR2D.ARX";

// The host's focus query sent to the modules' dialogs; every dialog answers 1.
constexpr UINT WM_HOST_KEEPFOCUS = 0x7101;

extern "C" {

// Slots of the host record. Points are three doubles.
using HostUnusedSlot = void (*)();
// (key or layer name, buffer, buffer size, 0) -> nonzero with the layer name in the buffer.
using HostLayerFromKeyFn = int (*)(const char* key, char* buffer, int size, int flag);
// (1 first / 0 next) -> the chain of the next entity of the current pick, a header node first; null at the end.
using HostEntNextFn = resbuf_16* (*)(int first);
// (chain, 0) writes the entity (or entities) the chain describes.
using HostEntMakeFn = int (*)(const resbuf_16* chain, int flag);
using HostBeginChangesFn = int (*)();
// (1 keep, -1 discard)
using HostEndChangesFn = int (*)(int keep);
using HostWindowFn = HWND (*)();
// (1 first / 0 next) -> the next record of the block table walk, a header node first; null at the end.
using HostBlkNextFn = resbuf_16* (*)(int first);
// (0, name, 1, x, y, z) begins a block definition, (1, chain) adds an entity, (2, name) ends it.
using HostBlkMakeFn = int (*)(int step, ...);
// (name, 5005) -> a node holding the value text, or null.
using HostGetVarFn = resbuf_16* (*)(const char* name, int code);
using HostGetVarTextFn = const char* (*)(const char* name);
using HostDrawingScaleFn = double (*)();
// () -> the drawing's length unit as the number of it in a metre (1000 in a millimetre drawing, 39.37007874 in an
// inch drawing).
using HostUnitsPerMetreFn = double (*)();
// (base point or null, prompt, out point) -> 5100 when a point was given.
using HostGetPointFn = int (*)(const double* base, const char* prompt, double* point);
// (point or vector in/out, direction 0 or 1) -> 5100.
using HostTransformFn = int (*)(double* point, int direction);
// (prompt or null, mode, hand-over, 0) -> 5100.
using HostSelectFn = int (*)(const char* prompt, int mode, int handOver, int reserved);
using HostRedrawFn = int (*)();
// (chain or null) temporary highlight.
using HostDrawTempFn = int (*)(const resbuf_16* chain);
// (discipline letter 'V', 'T', 'Z', 'E') -> the item database object, or null.
using HostOpenItemDatabaseFn = ItemRecordset* (*)(int letter);

}  // extern "C"

// The host record: a flag byte (nonzero under the LT host) overlapping slot 0 of an array of function pointers,
// slot n being the n-th. Unnamed slots are not used by the system.
struct Export2D {
  union {
    BYTE IsLT;
    HostUnusedSlot Slot0;
  };
  HostUnusedSlot Unused1[6];
  HostLayerFromKeyFn LayerFromKey;  // 7
  HostUnusedSlot Unused8[5];
  HostEntNextFn EntNext;  // 13
  HostUnusedSlot Unused14;
  HostEntMakeFn EntMake;  // 15
  HostUnusedSlot Unused16;
  HostBeginChangesFn BeginChanges;  // 17
  HostUnusedSlot Unused18;
  HostEndChangesFn EndChanges;  // 19
  HostWindowFn HostWindow;      // 20
  HostUnusedSlot Unused21;
  HostBlkNextFn BlkNext;  // 22
  HostUnusedSlot Unused23;
  HostBlkMakeFn BlkMake;  // 24
  HostUnusedSlot Unused25[3];
  HostGetVarFn GetVar;          // 28
  HostGetVarTextFn GetVarText;  // 29
  HostUnusedSlot Unused30[2];
  HostDrawingScaleFn DrawingScale;    // 32
  HostUnitsPerMetreFn UnitsPerMetre;  // 33
  HostGetPointFn GetPoint;            // 34
  HostTransformFn TransPoint;         // 35
  HostTransformFn TransVector;        // 36
  HostSelectFn Select;                // 37
  HostUnusedSlot Unused38[9];
  HostRedrawFn Redraw;  // 47
  HostUnusedSlot Unused48;
  HostDrawTempFn DrawTemp;  // 49
  HostUnusedSlot Unused50;
  HostOpenItemDatabaseFn OpenItemDatabase;  // 51
  HostUnusedSlot Unused52[38];
  HostTransformFn TransOrigin;  // 90
};

constexpr int kExport2DSlotCount = 91;

#define QOR_HOST_SLOT(member, n) \
  static_assert(offsetof(Export2D, member) == (n) * sizeof(void*), #member " must be slot " #n)
QOR_HOST_SLOT(LayerFromKey, 7);
QOR_HOST_SLOT(EntNext, 13);
QOR_HOST_SLOT(EntMake, 15);
QOR_HOST_SLOT(BeginChanges, 17);
QOR_HOST_SLOT(EndChanges, 19);
QOR_HOST_SLOT(HostWindow, 20);
QOR_HOST_SLOT(BlkNext, 22);
QOR_HOST_SLOT(BlkMake, 24);
QOR_HOST_SLOT(GetVar, 28);
QOR_HOST_SLOT(GetVarText, 29);
QOR_HOST_SLOT(DrawingScale, 32);
QOR_HOST_SLOT(UnitsPerMetre, 33);
QOR_HOST_SLOT(GetPoint, 34);
QOR_HOST_SLOT(TransPoint, 35);
QOR_HOST_SLOT(TransVector, 36);
QOR_HOST_SLOT(Select, 37);
QOR_HOST_SLOT(Redraw, 47);
QOR_HOST_SLOT(DrawTemp, 49);
QOR_HOST_SLOT(OpenItemDatabase, 51);
QOR_HOST_SLOT(TransOrigin, 90);
#undef QOR_HOST_SLOT
static_assert(sizeof(Export2D) == kExport2DSlotCount * sizeof(void*));

// Host functions bound by name from the host module (GetProcAddress with the function's own name).
extern "C" {

// () -> the host record, or null.
using GetExport2DFn = Export2D* (*)();
// (0, buffer, 260) fills the user's profile folder, with or without a closing separator.
using GetProfilePathFn = int (*)(int reserved, char* buffer, int size);
// alt_entnext: as Export2D::EntNext; alt_blknext: as Export2D::BlkNext.
using AltEntNextFn = resbuf_16* (*)(int first);
using AltBlkNextFn = resbuf_16* (*)(int first);
// alt_entmake_txt, alt_entmake_bin: (chain, 0) write one entity in the text or binary transfer form.
using AltEntMakeFn = int (*)(const resbuf_16* chain, int flag);
// DXF_HEADER, DXF_HEADER_BIN: () open a batch of entity writes.
using DxfHeaderFn = int (*)();
// DXF_EOF, DXF_EOF_BIN: (1 commit; 0 or -1 discard) close the batch.
using DxfEofFn = int (*)(int code);
// unlink_DXF: () drops the host's temporary transfer of the picked entities: the chains read from it go with it.
using UnlinkDxfFn = int (*)();
// ext_send: (command text) command input to the host's command line.
using ExtSendFn = int (*)(const char* text);
// alt_blkmake: as Export2D::BlkMake.
using AltBlkMakeFn = int (*)(int step, ...);
// alt_prompt: (text) shown on the host's command line.
using AltPromptFn = int (*)(const char* text);
// alt_makeblockdef: bound by the info module, never called.
using AltMakeBlockDefFn = int (*)(const char* name);
// GetAcadEnvStr: (name, buffer) copies the value of a CAD environment string, or leaves the buffer unchanged.
using GetAcadEnvStrFn = int (*)(const char* name, char* buffer);
// WriteAcadEnvStr: (name, value) sets a CAD environment string.
using WriteAcadEnvStrFn = int (*)(const char* name, const char* value);
// VMCommand: (code) runs a host command by number.
using VMCommandFn = int (*)(int code);
// SelectByItemData: (application, value, hand-over 3 or 4) makes the host's pick, without asking, every entity of
// the drawing whose extended data of the application (group 1001, its name compared without regard to case) holds
// the value as its first text (the 1000 node right after it): the CAD's selection of the whole drawing by an
// extended-data filter. Handed over as Select's second step does (3 for reading, 4 taking each entity out as it is
// read). 5100 when one was found; otherwise another value, the pick as it was.
using SelectByItemDataFn = int (*)(const char* application, const char* value, int handOver);

}  // extern "C"
