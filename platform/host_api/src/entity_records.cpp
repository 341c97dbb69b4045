// An entity's chain record by record (see entity_records.h).
#include "host_api/entity_records.h"

const resbuf_16* EntityRecord::First(int code) const {
  for (const resbuf_16* node : groups) {
    if (node->code == code) return node;
  }
  return nullptr;
}

double EntityRecord::Real(int code, double otherwise) const {
  const resbuf_16* node = First(code);
  return node != nullptr ? node->value.real : otherwise;
}

int EntityRecord::Flags() const {
  const resbuf_16* node = First(70);
  return node != nullptr ? node->value.int16 : 0;
}

// Each code 0 node opens a record and later nodes join the newest one; nodes before the first code
// 0 are dropped. The groups point into the chain, so it must outlive the records.
std::vector<EntityRecord> EntityRecords(const resbuf_16* chain) {
  std::vector<EntityRecord> records;
  bool extendedData = false;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0) {
      records.push_back({node->value.text != nullptr ? node->value.text : "", {}});
      extendedData = false;
    } else if (node->code >= 1000) {
      // Once 1001 is met, lower codes are skipped too until the next code 0, so First cannot
      // return a 70 from inside extended data.
      extendedData = extendedData || node->code == 1001;
    } else if (!records.empty() && !extendedData) {
      records.back().groups.push_back(node);
    }
  }
  return records;
}
