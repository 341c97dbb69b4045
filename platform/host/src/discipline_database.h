// The item databases the host hands to modules (Export2D::OpenItemDatabase) when no opener is set: one file per
// discipline letter, opened for reading through the item database library "qorDBase", loaded by name.
#pragma once

struct ItemRecordset;

namespace qor::host {

// The database of the discipline ('V', 'T', 'Z', 'E'; any letter case), the first file found of:
//  1. the path in the environment variable QOR_ITEMDB_<letter> (for example QOR_ITEMDB_V);
//  2. "<profile folder>/DAT/QOR_<letter>.MDB";
//  3. "QOR_<letter>.MDB" in the folder of the host module (where the build puts the sample databases).
// Null when none opens, the letter is not a letter, or the library or its constructor is missing. The receiver
// owns the object and ends its use with ItemRecordset::Release.
ItemRecordset* OpenDisciplineDatabase(char letter);

}  // namespace qor::host
