// The item databases the host hands to modules (Export2D::OpenItemDatabase) when no opener is set: one file per
// discipline letter, opened for reading through the item database library "qorDBase", loaded by name.
#pragma once

#include <string>

struct ItemRecordset;

namespace qor::host {

// The database of the discipline ('V', 'T', 'Z', 'E'; any letter case):
//  1. the file the environment variable QOR_ITEMDB_<letter> names (for example QOR_ITEMDB_V), when it is set: one
//     that is not a file that is there opens nothing, and *told says so, naming the variable and the path (the
//     user named that file: no other stands in for it);
//  2. else the first found of "<profile folder>/DAT/QOR_<letter>.MDB" and "QOR_<letter>.MDB" in the folder of the
//     host module (where the build puts the sample databases).
// Null when none opens, the letter is not a letter, or the library or its constructor is missing. The receiver
// owns the object and ends its use with ItemRecordset::Release.
ItemRecordset* OpenDisciplineDatabase(char letter, std::string* told);

}  // namespace qor::host
