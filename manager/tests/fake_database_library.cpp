// A stand-in of the item database library for the manager's start-up tests: the six exports of the real one,
// less the one named by QOR_FAKE_WITHOUT_<export>. Its functions make nothing.
#include "host_api/item_recordset.h"

#define QOR_EXPORT __attribute__((visibility("default")))

extern "C" {

#ifndef QOR_FAKE_WITHOUT_SmallImageList
QOR_EXPORT ItemImageListObject SmallImageList = {0, nullptr, 16, 0, nullptr};
#endif
#ifndef QOR_FAKE_WITHOUT_LargeImageList
QOR_EXPORT ItemImageListObject LargeImageList = {0, nullptr, 32, 0, nullptr};
#endif
#ifndef QOR_FAKE_WITHOUT_qor7rs_delete
QOR_EXPORT void qor7rs_delete(ItemRecordset*) {}
#endif
#ifndef QOR_FAKE_WITHOUT_qor7rs_new_c
QOR_EXPORT ItemRecordset* qor7rs_new_c(const char*, int) { return nullptr; }
#endif
#ifndef QOR_FAKE_WITHOUT_qor7rs_new_b
QOR_EXPORT ItemRecordset* qor7rs_new_b(const char*, const char*, int, int) { return nullptr; }
#endif
#ifndef QOR_FAKE_WITHOUT_qor7rs_new_a
QOR_EXPORT ItemRecordset* qor7rs_new_a() { return nullptr; }
#endif

}  // extern "C"
