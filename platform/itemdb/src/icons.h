// The item icons: icon resources of the library's resource module ("qorDBase.vmr" beside the library), whose
// string resources of the same ids are the icons' captions, and the two image-list objects the library exports.
// Both are the library's own, one per process, made at the first open.
#pragma once

#include <vector>

#include "host_api/item_recordset.h"

namespace qor::itemdb {

// The resource module, or null when it is not there.
HMODULE ItemResourceModule();
// The ids of the icons of the resource module, ascending: the image indices of the image lists.
const std::vector<int>& ItemIconIds();
// The index of an icon in the image lists, or -1.
int ItemImageIndex(int icon);
// The exported image-list objects, filled: the icons as data and, at 16 and 32 pixels, their image lists.
ItemImageListObject* SmallImages();
ItemImageListObject* LargeImages();

}  // namespace qor::itemdb
