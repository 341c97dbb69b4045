/*
 * Keeps an item's list of parts, with their ranges, defaults and values, between the database, the
 * caller and a file of last used values. LoadText turns the lines of the database text into
 * PartItems and fills in title, status and limits from the range record that the line names.
 * SaveLast and LoadLast then carry the values over from one use to the next, matching them to
 * parts by list order, so the list has to be loaded before LoadLast. Find is the shared lookup
 * behind reading a value and setting one or several.
 */
#include "route/part_list.h"

#include <algorithm>
#include <cstring>

#include "contract/contract.h"
#include "host_api/item_recordset.h"
#include "host_api/keyed_record_file.h"
#include "route/number_text.h"
#include "win/codepage.h"

using qor::route::TextToDouble;
using qor::route::TextToInt;

namespace {

// The text of a BSTR the database gave, freed.
std::string TakeText(BSTR text) {
  std::string result;
  if (text != nullptr) {
    // The BSTR holds narrow characters, so its length is taken in bytes and not in wide
    // characters.
    result.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
    SysFreeString(text);
  }
  return result;
}

// The characters from the position up to the terminator (or CR, or the end); the position passes the terminator.
std::string Field(const std::string& text, std::size_t& position, char terminator) {
  // A CR ends the field but is not passed. On a line with too few fields, further calls therefore
  // return empty text instead of running into the next line.
  const std::size_t end = std::min(text.find_first_of(std::string(1, terminator) + "\r", position), text.size());
  std::string field = text.substr(position, end - position);
  position = end < text.size() && text[end] == terminator ? end + 1 : end;
  return field;
}

// SaveLast and LoadLast must skip the same parts, or the stored pairs would shift against the
// list.
bool Remembered(const PartItem& part) { return (part.RangeStatus & PartItem::kNotRemembered) == 0; }

}  // namespace

const char* PartItem::GetText(int i) const {
  QOR_EXPECTS(i >= 0 && i < kTextCount);
  if (!texts_[static_cast<std::size_t>(i)]) return nullptr;
  return texts_[static_cast<std::size_t>(i)]->c_str();
}

bool PartItem::SetText(int i, const char* text) {
  QOR_EXPECTS(i >= 0 && i < kTextCount);
  auto& slot = texts_[static_cast<std::size_t>(i)];
  slot = text != nullptr ? std::make_unique<std::string>(text) : nullptr;
  return true;
}

// Without a list the limits are those of the range record. With one they are the smallest and
// largest number in it: "3|10|5" gives 3 and 10. An empty list leaves both arguments as they were.
bool PartItem::GetRange(const char* list, double& minimum, double& maximum) const {
  if (list == nullptr) {
    minimum = RangeLow;
    maximum = RangeHigh;
    return true;
  }
  const std::string text = list;
  bool any = false;
  for (std::size_t position = 0; position < text.size();) {
    const double value = TextToDouble(Field(text, position, '|'));
    minimum = any ? std::min(minimum, value) : value;
    maximum = any ? std::max(maximum, value) : value;
    any = true;
  }
  return true;
}

bool PartList::Load() {
  if (database_ == nullptr) return true;
  BSTR text = nullptr;
  if (database_->GetPartList(&text) != 0 || text == nullptr) {
    // The text is freed here too when the call failed but still gave one.
    TakeText(text);
    return true;
  }
  return LoadText(TakeText(text));
}

// Appends to the list without clearing it. When it returns false, the parts read so far stay in
// the list, the last of them partly filled.
bool PartList::LoadText(const std::string& text) {
  std::size_t position = 0;
  while (position < text.size()) {
    auto part = std::make_unique<PartItem>();
    PartItem& p = *part;
    AddTail(std::move(part));
    p.SetText(PartItem::kKey, Field(text, position, '|').c_str());
    p.SetText(PartItem::kShortName, Field(text, position, '|').c_str());
    p.RangeId = TextToInt(Field(text, position, '|'));
    // The calls below take no ID, so the range record has to be selected before they read from it.
    if (database_ == nullptr || database_->GoToRangeRecord(p.RangeId) != 0) return false;
    BSTR title = nullptr;
    if (database_->GetRangeTitle(&title) != 0) {
      TakeText(title);
      return false;
    }
    p.SetText(PartItem::kRangeTitle, TakeText(title).c_str());
    int status = 0;
    if (database_->GetRangeStatus(&status) != 0) return false;
    p.RangeStatus = status;
    database_->GetRangeLow(&p.RangeLow);
    database_->GetRangeHigh(&p.RangeHigh);
    p.SetText(PartItem::kDefault, Field(text, position, '|').c_str());
    p.SetText(PartItem::kValue, Field(text, position, '|').c_str());
    const std::string key = p.GetText(PartItem::kKey);
    if (qor::win::EqualNoCase(key, "MA") || qor::win::EqualNoCase(key, "IZ")) p.Kind = 2;
    // What is left of the line is kept as one text, bars included. A line that ends here leaves
    // kRest unset.
    if (position < text.size() && text[position] != '\r') {
      const std::size_t end = std::min(text.find_first_of("\r\n", position), text.size());
      p.SetText(PartItem::kRest, text.substr(position, end - position).c_str());
      position = end;
    }
    if (position < text.size() && text[position] == '\r') ++position;
    if (position < text.size() && text[position] == '\n') ++position;
  }
  return true;
}

// IDs with the same first character share a file: "B12" and "B7" both lead to "PP_LastB.dat". No
// separator is added, so DataFolder must end with its own.
std::string PartList::LastUsedPath(const std::string& itemId) const {
  return DataFolder + "PP_Last" + itemId.substr(0, 1) + ".dat";
}

// Frees the ID it is given. The record is built completely before the file is opened, so a refused
// text leaves the stored record untouched.
bool PartList::SaveLast(BSTR itemId) {
  const std::string id = TakeText(itemId);
  std::string data;
  for (NodeList* node = GetHead(); node != nullptr; node = node->GetNext()) {
    const auto& part = static_cast<const PartItem&>(*node);
    if (!Remembered(part)) continue;
    const char* key = part.GetText(PartItem::kKey);
    const char* value = part.GetText(PartItem::kValue);
    const std::string keyText = key != nullptr ? key : "";
    const std::string valueText = value != nullptr ? value : "";
    if (keyText.size() > kMaxRememberedText || valueText.size() > kMaxRememberedText) return false;
    // A field of the record ends at "|" or CR: a key or value holding either would read back as other fields.
    if (keyText.find_first_of("|\r") != std::string::npos || valueText.find_first_of("|\r") != std::string::npos) {
      return false;
    }
    data += keyText + "|" + valueText + "|";
  }
  KeyedRecordFile file;
  if (!file.Open(LastUsedPath(id))) return false;
  return file.Put(id.data(), id.size(), data.data(), data.size());
}

bool PartList::LoadLast(BSTR itemId) {
  const std::string id = TakeText(itemId);
  // This check comes after TakeText so that the ID is freed for an empty list as well.
  if (GetCount() == 0) return true;
  KeyedRecordFile file;
  if (!file.Open(LastUsedPath(id))) return false;
  // The whole record, as long as SaveLast made it (up to the file's record size), under the whole ID as SaveLast
  // keys it; read up to its first NUL.
  std::size_t length = 0;
  // The first Get passes no buffer and asks for the length alone; the second fills a buffer of
  // that size.
  const bool found = file.Get(id.data(), id.size(), nullptr, &length);
  std::string data(found ? length : 0, '\0');
  if (found && length > 0 && !file.Get(id.data(), id.size(), data.data(), &length)) return false;
  file.Close();
  if (!found) return true;
  data.resize(std::strlen(data.c_str()));
  std::size_t position = 0;
  for (NodeList* node = GetHead(); node != nullptr; node = node->GetNext()) {
    auto& part = static_cast<PartItem&>(*node);
    if (!Remembered(part)) continue;
    // A record with fewer pairs than the list has parts is accepted; the remaining parts keep
    // their values.
    if (position >= data.size()) return true;
    const std::string key = Field(data, position, '|');
    const char* expected = part.GetText(PartItem::kKey);
    // A different key means the list no longer matches the record. Values set before this point
    // stay set.
    if (expected == nullptr || key != expected) return false;
    part.SetText(PartItem::kValue, Field(data, position, '|').c_str());
  }
  return true;
}

// Compares case-sensitively and returns the first match, so a later part with the same key is not
// reached.
PartItem* PartList::Find(const std::string& key) {
  for (NodeList* node = GetHead(); node != nullptr; node = node->GetNext()) {
    auto& part = static_cast<PartItem&>(*node);
    const char* text = part.GetText(PartItem::kKey);
    if (text != nullptr && key == text) return &part;
  }
  return nullptr;
}

bool PartList::GetTextById(const std::string& key, char* buffer, std::size_t size) {
  const PartItem* part = Find(key);
  if (part == nullptr || buffer == nullptr || size == 0) return false;
  const char* text = part->GetText(PartItem::kValue);
  // An empty value counts as not set and gives way to the default.
  if (text == nullptr || text[0] == '\0') text = part->GetText(PartItem::kDefault);
  if (text == nullptr) return false;
  // Longer text is cut to leave room for the terminator: with a size of 4, "12345" becomes "123".
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return true;
}

// Sets the value without a range check and marks the part as Kind 2. An unknown key is ignored and
// still returns true.
bool PartList::SetValue(const std::string& key, const char* value) {
  if (PartItem* part = Find(key)) {
    part->Kind = 2;
    part->SetText(PartItem::kValue, value);
  }
  return true;
}

// Unlike SetValue, this checks the range and leaves Kind alone. Pairs are taken up to the shorter
// of the two vectors, and unknown keys are skipped without counting as refused.
bool PartList::SetValues(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                         std::vector<std::string>* refused) {
  bool allTaken = true;
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    PartItem* part = Find(keys[i]);
    if (part == nullptr) continue;
    double minimum = 0.0;
    double maximum = 0.0;
    const double number = TextToDouble(values[i]);
    // Both limits belong to the range: with 10 to 20, "20" is taken, while "20.5" is refused and
    // the old value stays. The kNotChecked flag lets a value outside the limits through.
    const bool inRange = !part->GetRange(nullptr, minimum, maximum) ||
                         (part->RangeStatus & PartItem::kNotChecked) != 0 || (minimum <= number && number <= maximum);
    if (inRange) {
      part->SetText(PartItem::kValue, values[i].c_str());
    } else {
      allTaken = false;
      if (refused != nullptr) refused->push_back(keys[i]);
    }
  }
  return allTaken;
}
