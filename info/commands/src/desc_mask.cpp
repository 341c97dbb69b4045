#include "info/desc_mask.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "host_api/number_text.h"
#include "info/entity_chain.h"
#include "info/item_data.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/texts.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

constexpr const char* kDefaultMask = "#2-#1-#3";
// A stored mask is read into 255 bytes, the alias of a key into 256.
constexpr DWORD kStoredMaskSize = 255;
constexpr DWORD kAliasSize = 256;

// The item-data key of a mask code; null when the character is no code of the table.
const char* CodeKey(char code) {
  switch (code) {
    case '1': return "_MATERIAL";
    case '2': return "_LABEL";
    case '3': return "_NAME";
    case '4': return "_DIM";
    case 'A': return "_ANGLE";
    case 'C': return "_DESC";
    case 'D': return "_DIAMETER";
    case 'G': return "_GROUP";
    case 'H': return "_HEIGHT";
    case 'L': return "_LENGTH";
    case 'M': return "_MEASUREMENT";
    case 'O': return "_SLOPE";
    case 'P': return "_QPROD";
    case 'S': return "_SUBSCRIPT";
    case 'T': return "_QTYPE";
    case 'W': return "_WEIGHT";
    default: return nullptr;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsDigitsAndPoints(const std::string& value) {
  for (char c : value) {
    if (!IsDigit(c) && c != '.') return false;
  }
  return true;
}

std::string ReadStoredMask(const std::string& itemId) {
  char mask[kStoredMaskSize] = {};
  GetPrivateProfileStringA("DESC", DescMaskKey(itemId), kDefaultMask, mask, kStoredMaskSize,
                           theModuleContext.iniPath.c_str());
  return mask;
}

std::string ReadAlias(const std::string& key) {
  char alias[kAliasSize] = {};
  GetPrivateProfileStringA("INFO", key.c_str(), ".", alias, kAliasSize, theModuleContext.setPath.c_str());
  return alias;
}

// The two forms differ in their limits, in #E and in how "&" values are reprinted.
struct MaskForm {
  bool entity;
  std::size_t fieldLimit;  // mask, key names and values
  int argc;
  char** argv;
};

class MaskInterpreter {
 public:
  MaskInterpreter(const DescMaskRecord& values, const MaskForm& form, std::vector<std::string>* unusable)
      : values_(values), form_(form), unusable_(unusable) {}

  std::string Run(std::string_view mask) {
    mask = mask.substr(0, std::min(mask.size(), form_.fieldLimit));
    std::size_t at = 0;
    while (at < mask.size() && result_.size() < kDescTextLimit) {
      const char c = mask[at++];
      if (c == '#') {
        at = Code(mask, at);
      } else if (c == '&') {
        at = Ampersand(mask, at);
      } else {
        Append(std::string(1, c));
      }
    }
    return CutText(result_, kDescTextLimit);
  }

 private:
  // The mask text after "#" from `at`; the position after what the code took.
  std::size_t Code(std::string_view mask, std::size_t at) {
    if (at >= mask.size() || mask[at] == ' ') {
      if (!lastKey_.empty()) LookUp(lastKey_, lastCode_);
      return at;
    }
    const char code = mask[at];
    if (const char* key = CodeKey(code)) {
      Remember(key, code);
      LookUp(key, code);
      return at + 1;
    }
    if (code == 'R') return Pluvek(mask, at + 1);
    if (code == 'E' && form_.entity) {
      if (at + 1 >= mask.size() || !IsDigit(mask[at + 1])) {
        if (!lastKey_.empty()) LookUp(lastKey_, lastCode_);
        return at + 1;
      }
      std::size_t end = at + 1;
      long long index = 0;
      while (end < mask.size() && IsDigit(mask[end])) {
        if (index < 1000000) index = index * 10 + (mask[end] - '0');
        ++end;
      }
      if (index < form_.argc && form_.argv != nullptr && form_.argv[index] != nullptr) Append(form_.argv[index]);
      return end;
    }
    const std::size_t space = mask.find(' ', at);
    const std::size_t end = space == std::string_view::npos ? mask.size() : space;
    const std::string key(mask.substr(at, end - at));
    Remember(key, 0);
    LookUp(key, 0);
    return end;
  }

  std::size_t Pluvek(std::string_view mask, std::size_t at) {
    int index = 0;
    if (at < mask.size()) {
      if (IsDigit(mask[at])) index = mask[at] - '0';
      ++at;
    }
    std::string value;
    if (values_.PluvekString(index, value)) Append(CutText(value, form_.fieldLimit));
    return at;
  }

  std::size_t Ampersand(std::string_view mask, std::size_t at) {
    std::size_t end = at;
    while (end < mask.size() && IsIdentifierChar(mask[end])) ++end;
    if (end == at) return at;
    const std::string key = CutText(std::string(mask.substr(at, end - at)), form_.fieldLimit);
    int decimals = 0;
    if (form_.entity && end < mask.size() && mask[end] == '.') {
      ++end;
      while (end < mask.size() && IsDigit(mask[end])) {
        if (decimals < 100) decimals = decimals * 10 + (mask[end] - '0');
        ++end;
      }
    }
    std::string value;
    if (!values_.KeyValue(key, value)) value.clear();
    value = CutText(value, form_.fieldLimit);
    if (!value.empty()) {
      // Only a whole number is reprinted: "1.2.3" is a text of digits and points, kept as it stands.
      if (!qor::win::EqualNoCase(key, "OZ") && IsDigitsAndPoints(value)) {
        if (const ItemNumber number = ReadItemReal(true, value); number.usable()) {
          value = qor::FormatFixed(number.value, form_.entity ? decimals : 0);
        }
      }
      Append(value);
      return end;
    }
    if (end < mask.size()) ++end;
    if (!result_.empty() && result_.back() == ' ') result_.pop_back();
    return end;
  }

  // The value of the key, or of its alias; converted as the code asks. An empty value appends nothing.
  void LookUp(const std::string& key, char code) {
    std::string value;
    if (!values_.KeyValue(key, value)) {
      value.clear();
      if (!values_.KeyValue(CutText(ReadAlias(key), form_.fieldLimit), value)) value.clear();
    }
    value = CutText(value, form_.fieldLimit);
    // A height or a slope the item does not hold is shown as none, not as a 0 of its own: a bend, which falls by
    // its shape, has no slope.
    if (value.empty()) return;
    // A height or a slope is converted only when its whole text is a number: one that is not (letters, "25OO",
    // "1e400") gives nothing, as a value not held, and is named among the values the label could not use.
    const bool converted = (code == 'H' && values_.IsPolyline()) || code == 'O';
    if (converted) {
      const ItemNumber number = ReadItemReal(true, value);
      if (!number.usable()) {
        if (unusable_ != nullptr) unusable_->push_back(values_.ItemId() + " " + UnusableValue(key, value));
        return;
      }
      value = code == 'H' ? qor::FormatFixed(number.value * 0.001, 2) : qor::FormatFixed(number.value, 2) + "%";
    }
    Append(value);
  }

  void Remember(const std::string& key, char code) {
    lastKey_ = CutText(key, form_.fieldLimit);
    lastCode_ = code;
  }

  void Append(const std::string& text) {
    if (result_.size() < kDescTextLimit) result_.append(text, 0, kDescTextLimit - result_.size());
  }

  const DescMaskRecord& values_;
  const MaskForm form_;
  std::vector<std::string>* unusable_;  // borrowed; may be null
  std::string result_;
  std::string lastKey_;
  char lastCode_ = 0;
};

// The entity form's values: the item data of the value entity, keys compared without regard to case.
class EntityValues : public DescMaskRecord {
 public:
  EntityValues(const resbuf_16* typeEntity, const resbuf_16* valueEntity)
      : typeEntity_(typeEntity), valueEntity_(valueEntity) {}

  std::string ItemId() const override {
    std::string id;
    ItemDataGetValue(typeEntity_, "ID", id);
    return id;
  }
  bool KeyValue(const std::string& key, std::string& value) const override {
    return ItemDataGetValue(valueEntity_, key.c_str(), value) == 1;
  }
  bool PluvekString(int index, std::string& value) const override {
    return PluvekValue(valueEntity_, index, value) == 1;
  }
  bool IsPolyline() const override {
    const char* type = ResbufEntityType(typeEntity_);
    return type != nullptr && qor::win::EqualNoCase(type, "LWPOLYLINE");
  }

 private:
  const resbuf_16* typeEntity_;
  const resbuf_16* valueEntity_;
};

}  // namespace

const char* DescMaskKey(const std::string& itemId) {
  switch (itemId.empty() ? '\0' : itemId.front()) {
    case 'E': return "MASK_ELEKTRO";
    case 'T': return "MASK_TOP";
    case 'V': return "MASK_VZDUCH";
    default: return "MASK_ZDRAVO";
  }
}

std::string BuildItemDescText(const resbuf_16* typeEntity, const resbuf_16* valueEntity, std::string* itemId,
                              const char* mask, int argc, char** argv, std::vector<std::string>* unusable) {
  const EntityValues values(typeEntity, valueEntity);
  const std::string id = values.ItemId();
  if (itemId != nullptr) *itemId = id;
  const std::string text = mask != nullptr ? std::string(mask) : ReadStoredMask(id);
  return MaskInterpreter(values, {true, kDescTextLimit, argc, argv}, unusable).Run(text);
}

std::string BuildRecordDescText(const DescMaskRecord& record, std::vector<std::string>* unusable) {
  return MaskInterpreter(record, {false, 255, 0, nullptr}, unusable).Run(ReadStoredMask(record.ItemId()));
}
