// The host module's exports: GetExport2D with the host record, GetProfilePath, the host functions that modules
// bind by name, and the control entry. No exception leaves them: a failure answers -5001 (or null).
#include <cstdarg>
#include <new>
#include <stdexcept>

#include "host_session.h"

// C linkage keeps each name unmangled, so a module can look it up by the plain name. Default
// visibility exports the symbol even when the build hides the rest.
#define QOR_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using qor::host::HostSession;

// Callers below mostly use this inside the lambda they pass to Guarded, so an exception thrown
// while the instance is being obtained is turned into the failure value too.
HostSession& Host() { return HostSession::Instance(); }

// Result is deduced from the failure value. Callers that fail with nullptr therefore name the
// pointer type themselves, as nullptr alone would deduce std::nullptr_t, which the call's pointer
// does not convert to.
template <typename Result, typename Call>
Result Guarded(Result failure, Call call) {
  try {
    return call();
  } catch (const std::exception&) {
    // The exception's text is dropped here; the caller sees the failure value and nothing else.
    return failure;
  }
}

// Fails with 0 where most int slots fail with kHostError. The last parameter is there for the
// slot's signature and is ignored.
int SlotLayerFromKey(const char* key, char* buffer, int size, int) {
  return Guarded(0, [&] { return Host().LayerFromKey(key, buffer, size); });
}
resbuf_16* SlotEntNext(int first) {
  return Guarded<resbuf_16*>(nullptr, [&] { return Host().EntNext(first); });
}
// The second argument is ignored, so a call through the record, alt_entmake_txt and
// alt_entmake_bin all make the entity the same way.
int SlotEntMake(const resbuf_16* chain, int) {
  return Guarded(kHostError, [&] { return Host().EntMake(chain); });
}
int SlotBeginChanges() {
  return Guarded(kHostError, [&] { return Host().BeginChanges(); });
}
int SlotEndChanges(int keep) {
  return Guarded(kHostError, [&] { return Host().EndChanges(keep); });
}
HWND SlotHostWindow() { return Host().HostWindow(); }
resbuf_16* SlotBlkNext(int first) {
  return Guarded<resbuf_16*>(nullptr, [&] { return Host().BlkNext(first); });
}
// va_start must run in the variadic function itself, not in the lambda, which takes the started
// list by reference. Guarded returns normally after a std::exception, so va_end is still reached.
int SlotBlkMake(int step, ...) {
  va_list args;
  va_start(args, step);
  int result = Guarded(kHostError, [&] { return Host().BlkMake(step, args); });
  va_end(args);
  return result;
}
resbuf_16* SlotGetVar(const char* name, int code) {
  return Guarded<resbuf_16*>(nullptr, [&] { return Host().GetVar(name, code); });
}
const char* SlotGetVarText(const char* name) {
  return Guarded<const char*>(nullptr, [&] { return Host().GetVarText(name); });
}
double SlotDrawingScale() { return Host().DrawingScale(); }
double SlotUnitsPerMetre() { return Host().UnitsPerMetre(); }
int SlotGetPoint(const double* base, const char* prompt, double* point) {
  return Guarded(kHostError, [&] { return Host().GetPoint(base, prompt, point); });
}
// One function fills three slots of the record: TransPoint, TransVector and TransOrigin. The
// session gets no sign of which one was called, only the direction.
int SlotTransform(double* point, int direction) { return Host().Transform(point, direction); }
int SlotSelect(const char* prompt, int mode, int handOver, int reserved) {
  return Guarded(kHostError, [&] { return Host().Select(prompt, mode, handOver, reserved); });
}
int SlotRedraw() { return Host().Redraw(); }
int SlotDrawTemp(const resbuf_16* chain) {
  return Guarded(kHostError, [&] { return Host().DrawTemp(chain); });
}
ItemRecordset* SlotOpenItemDatabase(int letter) {
  return Guarded<ItemRecordset*>(nullptr, [&] { return Host().OpenItemDatabase(letter); });
}

// The braces initialise the whole record first, so a member not assigned here holds no garbage.
// IsLT starts as 1, so the host counts as LT until SetEdition says otherwise.
Export2D MakeRecord() {
  Export2D record{};
  record.IsLT = 1;
  record.LayerFromKey = SlotLayerFromKey;
  record.EntNext = SlotEntNext;
  record.EntMake = SlotEntMake;
  record.BeginChanges = SlotBeginChanges;
  record.EndChanges = SlotEndChanges;
  record.HostWindow = SlotHostWindow;
  record.BlkNext = SlotBlkNext;
  record.BlkMake = SlotBlkMake;
  record.GetVar = SlotGetVar;
  record.GetVarText = SlotGetVarText;
  record.DrawingScale = SlotDrawingScale;
  record.UnitsPerMetre = SlotUnitsPerMetre;
  record.GetPoint = SlotGetPoint;
  record.TransPoint = SlotTransform;
  record.TransVector = SlotTransform;
  record.Select = SlotSelect;
  record.Redraw = SlotRedraw;
  record.DrawTemp = SlotDrawTemp;
  record.OpenItemDatabase = SlotOpenItemDatabase;
  record.TransOrigin = SlotTransform;
  return record;
}

}  // namespace

// The record is built once, on the first call, and keeps its address for the life of the process.
// A module may hold the pointer and will see a later SetEdition through it.
QOR_HOST_EXPORT Export2D* GetExport2D() {
  static Export2D record = MakeRecord();
  return &record;
}

// The edition lives in the host record, which modules read.
void qor::host::HostSession::SetEdition(bool lt) { GetExport2D()->IsLT = lt ? 1 : 0; }
// Reads the same field modules see, with no copy in the session, so the two cannot disagree.
bool qor::host::HostSession::IsLT() const { return GetExport2D()->IsLT != 0; }

// The first argument is ignored.
QOR_HOST_EXPORT int GetProfilePath(int, char* buffer, int size) {
  return Guarded(kHostError, [&] { return Host().ProfilePath(buffer, size); });
}

// Goes through the slot function, so binding by name and calling through the record give the same
// behaviour and the same null on failure.
QOR_HOST_EXPORT resbuf_16* alt_entnext(int first) { return SlotEntNext(first); }
QOR_HOST_EXPORT resbuf_16* alt_blknext(int first) { return SlotBlkNext(first); }
QOR_HOST_EXPORT int alt_entmake_txt(const resbuf_16* chain, int flag) { return SlotEntMake(chain, flag); }
QOR_HOST_EXPORT int alt_entmake_bin(const resbuf_16* chain, int flag) { return SlotEntMake(chain, flag); }

// The flag passed to OpenBatch must match the one its closing export passes to CloseBatch: false
// for DXF_HEADER and DXF_EOF, true for the two _BIN exports.
QOR_HOST_EXPORT int DXF_HEADER() {
  return Guarded(kHostError, [] { return Host().OpenBatch(false); });
}
QOR_HOST_EXPORT int DXF_EOF(int code) {
  return Guarded(kHostError, [&] { return Host().CloseBatch(false, code); });
}
QOR_HOST_EXPORT int DXF_HEADER_BIN() {
  return Guarded(kHostError, [] { return Host().OpenBatch(true); });
}
QOR_HOST_EXPORT int DXF_EOF_BIN(int code) {
  return Guarded(kHostError, [&] { return Host().CloseBatch(true, code); });
}
QOR_HOST_EXPORT int unlink_DXF() { return Host().UnlinkDxf(); }

QOR_HOST_EXPORT int SelectByItemData(const char* application, const char* value, int handOver) {
  return Guarded(kHostError, [&] { return Host().SelectByItemData(application, value, handOver); });
}

QOR_HOST_EXPORT int ext_send(const char* text) {
  return Guarded(kHostError, [&] { return Host().ExtSend(text); });
}

// Repeats the body of SlotBlkMake because C++ cannot pass the arguments behind an ellipsis on to
// another variadic function; only a va_list can travel.
QOR_HOST_EXPORT int alt_blkmake(int step, ...) {
  va_list args;
  va_start(args, step);
  int result = Guarded(kHostError, [&] { return Host().BlkMake(step, args); });
  va_end(args);
  return result;
}

QOR_HOST_EXPORT int alt_prompt(const char* text) {
  return Guarded(kHostError, [&] { return Host().Prompt(text); });
}
// Answers kHostError for any name and never reaches the session.
QOR_HOST_EXPORT int alt_makeblockdef(const char*) { return kHostError; }

QOR_HOST_EXPORT int GetAcadEnvStr(const char* name, char* buffer) {
  return Guarded(kHostError, [&] { return Host().GetEnv(name, buffer); });
}
QOR_HOST_EXPORT int WriteAcadEnvStr(const char* name, const char* value) {
  return Guarded(kHostError, [&] { return Host().SetEnv(name, value); });
}
QOR_HOST_EXPORT int VMCommand(int code) {
  return Guarded(kHostError, [&] { return Host().RunCommand(code); });
}

// Hands out the one session under its HostControl interface. The caller does not own it and must
// not delete it.
QOR_HOST_EXPORT qor::host::HostControl* QorHostControl() { return &Host(); }
