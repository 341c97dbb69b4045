// The values chosen last for a parametric item, as the part lists of the modules keep them: the file "PP_Last" +
// the item ID's first character + ".dat" in the profile's data folder, a keyed record file
// (host_api/keyed_record_file.h) whose key is the item ID and whose data are "key|value|" pairs ("d|160|L|500|"). The
// part dialog opens with them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "part_request.h"

namespace qor::wizard {

// The host's profile data folder ("<profile>DAT\"); empty without a host that names its profile folder.
std::string ProfileDataFolder();

// The pairs stored for the item in the folder's last-used file, in their order; empty when there is no file, no
// record of the item, or the file is damaged before it (reading stops at the first record that does not fit).
std::vector<std::pair<std::string, std::string>> ReadLastValues(const std::string& folder, const std::string& itemId);

// Each stored value whose key the request has becomes the request's value; other keys and empty values are
// passed over.
void ApplyLastValues(PartRequest& request, const std::vector<std::pair<std::string, std::string>>& last);

}  // namespace qor::wizard
