// The script's top-level statements: STRINGTABLE, resources by name and type (DIALOG/DIALOGEX, MENU, ICON, CURSOR,
// BITMAP, RCDATA, DLGINIT, TOOLBAR, ACCELERATORS and custom types), and LANGUAGE, which means nothing here.
#include <cctype>

#include "image_files.h"
#include "resources/resource_script.h"
#include "script_dialog.h"
#include "script_names.h"
#include "script_preprocessor.h"
#include "script_reader.h"

namespace qor::res {

ScriptError::ScriptError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + message),
      file_(std::move(file)),
      line_(line),
      message_(message) {}

namespace script {
namespace {

// Writes the low byte first and drops what lies above 16 bits: 0x12345 is stored as 45 23.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low word goes first, so 0x12345678 is stored as 78 56 34 12.
void PutDword(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutWord(out, v & 0xFFFF);
  PutWord(out, v >> 16);
}

// Reads one statement after another from in_ and collects the results in library_. The helpers
// that read a block start after the words their caller consumed and take the closing END
// themselves. A parser serves one Run, since that gives library_ away. The reader is held by
// reference and must outlive the parser.
class ScriptParser {
 public:
  explicit ScriptParser(ScriptReader& in) : in_(in) {}

  ResourceLibrary Run() {
    while (!in_.AtEnd()) Statement();
    // Must follow the last statement: the string blocks can be packed only when all string tables
    // have been read, and the address records have to cover every resource.
    library_.Finish();
    return std::move(library_);
  }

 private:
  // Reads one whole statement. Apart from STRINGTABLE and LANGUAGE a statement begins with a name
  // and a type, and the type decides which helper fills r. The resource joins the library only
  // after its body has been read without error.
  void Statement() {
    if (in_.AcceptWord("STRINGTABLE")) {
      StringTable();
      return;
    }
    // AtWord leaves the word in place, because SkipOptionalStatements reads the LANGUAGE statement
    // from its keyword on.
    if (in_.AtWord("LANGUAGE")) {
      in_.SkipOptionalStatements();
      return;
    }
    // Kept so that a duplicate found after the body has been read is reported at the resource's
    // name.
    Token nameAt = in_.Peek();
    ResourceId name = ResourceName();
    Token typeAt = in_.Next();
    if (typeAt.kind == TokenKind::End) FailAt(typeAt, "expected a resource type after " + name.Text());

    Resource r;
    r.name = name;
    if (typeAt.IsWord("DIALOG") || typeAt.IsWord("DIALOGEX")) {
      r.type = TypeId(ResourceType::Dialog);
      r.object = ParseDialog(in_, typeAt.IsWord("DIALOGEX"));
    } else if (typeAt.IsWord("MENU")) {
      r.type = TypeId(ResourceType::Menu);
      in_.SkipMemoryOptions();
      in_.SkipOptionalStatements();
      MenuTemplate menu;
      in_.ExpectBegin("of the menu");
      // The BEGIN is consumed here and the matching END inside MenuItems.
      menu.items = MenuItems();
      r.object = std::move(menu);
    } else if (typeAt.IsWord("ICON")) {
      Image(r, ImageKind::Icon, ResourceType::GroupIcon, ".ico");
    } else if (typeAt.IsWord("CURSOR")) {
      Image(r, ImageKind::Cursor, ResourceType::GroupCursor, ".cur");
    } else if (typeAt.IsWord("BITMAP")) {
      Image(r, ImageKind::Bitmap, ResourceType::Bitmap, ".bmp");
    } else if (typeAt.IsWord("RCDATA")) {
      r.type = TypeId(ResourceType::RcData);
      Data(r.bytes);
    } else if (typeAt.IsWord("DLGINIT")) {
      r.type = TypeId(ResourceType::DialogInit);
      Data(r.bytes);
    } else if (typeAt.IsWord("TOOLBAR")) {
      r.type = TypeId(ResourceType::Toolbar);
      Toolbar(r.bytes);
    } else if (typeAt.IsWord("ACCELERATORS")) {
      r.type = TypeId(ResourceType::Accelerator);
      Accelerators(r.bytes);
    } else if (typeAt.IsWord("MENUEX") || typeAt.IsWord("VERSIONINFO") || typeAt.IsWord("MESSAGETABLE") ||
               typeAt.IsWord("FONT") || typeAt.IsWord("STRINGTABLE")) {
      // Refused by name, since these words would otherwise reach CustomType and be stored as
      // custom types.
      FailAt(typeAt, typeAt.text + " resources are not supported");
    } else {
      r.type = CustomType(typeAt);
      Data(r.bytes);
    }
    // The type's text is taken before r is moved into Add, because the error message below still
    // needs it.
    std::string typeText = typeAt.kind == TokenKind::Identifier ? typeAt.text : r.type.Text();
    if (!library_.Add(std::move(r))) {
      FailAt(nameAt, typeText + " resource " + name.Text() + " is defined twice");
    }
  }

  // A number, or a name: an identifier nothing defines, or a string.
  ResourceId ResourceName() {
    const Token& t = in_.Peek();
    if (t.kind == TokenKind::String) {
      Token s = in_.Next();
      if (s.text.empty() || s.isWide) FailAt(s, "a resource name must be a plain, non-empty string");
      return ResourceId::Name(s.text);
    }
    if (t.kind == TokenKind::Identifier && !BuiltinConstant(t.text)) return ResourceId::Name(in_.Next().text);
    if (t.kind != TokenKind::Number && !t.IsPunct("(") && !t.IsPunct("-") && t.kind != TokenKind::Identifier) {
      in_.Expected("a resource name or number");
    }
    // Expression consumes the token, so its place is copied first for the range error.
    Token at = t;
    std::uint32_t v = in_.Expression().value;
    // Negative numbers fail here as well: -1 has wrapped to 4294967295.
    if (v > 0xFFFF) FailAt(at, "resource number " + std::to_string(v) + " does not fit in 16 bits");
    return ResourceId::Number(static_cast<std::uint16_t>(v));
  }

  ResourceId CustomType(const Token& t) {
    if (t.kind == TokenKind::String) {
      if (t.text.empty() || t.isWide) FailAt(t, "a resource type must be a plain, non-empty string");
      return ResourceId::Name(t.text);
    }
    if (t.kind == TokenKind::Identifier && !BuiltinConstant(t.text)) return ResourceId::Name(t.text);
    if (t.kind != TokenKind::Number && t.kind != TokenKind::Identifier) {
      FailAt(t, "expected a resource type but found " + t.Describe());
    }
    // An identifier that gets this far is a built-in constant, as the other identifiers returned
    // above, so the optional holds a value.
    std::uint32_t v = t.kind == TokenKind::Number ? t.value : *BuiltinConstant(t.text);
    // RCDATA may also be written as a number, and this test has to come before the one that
    // refuses the numbers up to GroupIcon.
    if (v == static_cast<std::uint32_t>(ResourceType::RcData)) return TypeId(ResourceType::RcData);
    if (v == 0 || v > 0xFFFF || v <= static_cast<std::uint32_t>(ResourceType::GroupIcon) ||
        v == static_cast<std::uint32_t>(ResourceType::DialogInit) ||
        v == static_cast<std::uint32_t>(ResourceType::Toolbar)) {
      FailAt(t, "resource type " + std::to_string(v) + " must be written with its keyword or is not allowed");
    }
    return ResourceId::Number(static_cast<std::uint16_t>(v));
  }

  // Adds strings straight to the library instead of making a resource; Finish groups them into
  // blocks later. Numbers are therefore checked for duplicates across all string tables of the
  // script, not just within one.
  void StringTable() {
    in_.SkipMemoryOptions();
    in_.SkipOptionalStatements();
    in_.ExpectBegin("of the string table");
    while (!in_.AcceptEnd()) {
      if (in_.AtEnd()) in_.Expected("END of the string table");
      Token at = in_.Peek();
      std::uint32_t id = in_.Expression().value;
      if (id > 0xFFFF) FailAt(at, "string number " + std::to_string(id) + " does not fit in 16 bits");
      // The comma between number and text is optional.
      in_.AcceptPunct(",");
      std::string text = in_.String("for string " + std::to_string(id));
      // The length word that Finish writes for a string has 16 bits.
      if (text.size() > 0xFFFF) FailAt(at, "string " + std::to_string(id) + " is longer than 65535 characters");
      if (!library_.AddString(static_cast<std::uint16_t>(id), std::move(text))) {
        FailAt(at, "string " + std::to_string(id) + " is defined twice");
      }
    }
  }

  // BEGIN items END, or a file beside the script.
  void Data(std::vector<std::uint8_t>& out) {
    in_.SkipMemoryOptions();
    in_.SkipOptionalStatements();
    // A string before BEGIN is the name of a file whose bytes become the data; inside the block a
    // string is data itself.
    if (in_.AtString()) {
      std::string bytes = ReadFile("for the resource's data");
      out.assign(bytes.begin(), bytes.end());
      return;
    }
    in_.ExpectBegin("of the resource's data, or a file name");
    while (!in_.AcceptEnd()) {
      if (in_.AtEnd()) in_.Expected("END of the resource's data");
      if (in_.AtString()) {
        Token s = in_.Next();
        // A wide string is stored as 16-bit units, low byte first, and a plain one byte for byte.
        // No terminator is added here, so a script that needs one must write it.
        if (s.isWide) {
          for (char16_t u : s.wide) PutWord(out, u);
        } else {
          out.insert(out.end(), s.text.begin(), s.text.end());
        }
      } else {
        Value v = in_.Expression();
        // The L suffix chooses the width: 1 is stored as 01 00 and 1L as 01 00 00 00.
        if (v.isLong) {
          PutDword(out, v.value);
        } else {
          PutWord(out, v.value);
        }
      }
      // Items need a comma between them. One comma before END is accepted too, because the loop
      // tests for END again after it.
      if (in_.AcceptEnd()) break;
      in_.ExpectComma("between data items");
    }
  }

  // Reads the file named at the cursor, looked up with the help of the name's token. A missing
  // file is an error at that token, so a returned string holds the contents even when it is empty.
  // The optional outputs let Image report a bad file at the same place.
  std::string ReadFile(const char* context, Token* atOut = nullptr, std::string* nameOut = nullptr) {
    Token at;
    std::string name = in_.FileName(context, &at);
    std::optional<std::string> bytes = in_.preprocessor().ReadBeside(at, name);
    if (!bytes) FailAt(at, "cannot open file \"" + name + "\"");
    if (atOut) *atOut = at;
    if (nameOut) *nameOut = name;
    return std::move(*bytes);
  }

  // An icon or cursor resource is its whole file; a bitmap resource is the file without its file header.
  void Image(Resource& r, ImageKind kind, ResourceType type, const char* extension) {
    r.type = TypeId(type);
    in_.SkipMemoryOptions();
    Token at;
    std::string file;
    std::string bytes = ReadFile("of the image", &at, &file);
    ImageResource image;
    try {
      // The decoder knows no script position, so its exception is caught and raised again as an
      // error at the file name.
      image = DecodeImageFile(kind, bytes);
    } catch (const std::invalid_argument& e) {
      FailAt(at, "file \"" + file + "\" is not a valid " + extension + " file: " + e.what());
    }
    image.name = r.name.Text();
    image.file = file;
    // The decoder has already refused a bitmap shorter than its headers, so skipping 14 bytes
    // stays inside the data. Frame offsets count from the start of the file and therefore fit
    // image.bytes; in r.bytes a bitmap's frame begins at 0.
    std::size_t skip = kind == ImageKind::Bitmap ? kBitmapFileHeaderSize : 0;
    r.bytes.assign(bytes.begin() + static_cast<long>(skip), bytes.end());
    r.object = std::move(image);
  }

  // Reads items up to and including END. A POPUP calls this again for its own items, so the
  // innermost list takes the first END and the nesting of the script becomes the nesting of the
  // items.
  std::vector<MenuItem> MenuItems() {
    std::vector<MenuItem> items;
    while (!in_.AcceptEnd()) {
      if (in_.AtEnd()) in_.Expected("END of the menu");
      MenuItem item;
      if (in_.AcceptWord("MENUITEM")) {
        if (in_.AcceptWord("SEPARATOR")) {
          item.flags = kMenuSeparator;
        } else {
          item.text = in_.String("for the menu item's text");
          in_.ExpectComma("after the menu item's text");
          item.id = in_.Id16("of the menu item");
          item.flags = MenuOptions();
        }
      } else if (in_.AcceptWord("POPUP")) {
        item.text = in_.String("for the popup's text");
        // The popup bit is added here because MenuOptions returns only the bits of the words it
        // finds.
        item.flags = MenuOptions() | kMenuPopup;
        in_.ExpectBegin("of the popup's items");
        item.items = MenuItems();
      } else {
        in_.Expected("MENUITEM, POPUP or END");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  // Options follow the item, separated by commas or blanks.
  std::uint32_t MenuOptions() {
    static const std::pair<const char*, std::uint32_t> kOptions[] = {
        {"CHECKED", kMenuChecked},     {"GRAYED", kMenuGrayed},   {"INACTIVE", kMenuInactive},
        {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak}, {"HELP", kMenuHelp}};
    std::uint32_t flags = 0;
    for (;;) {
      // Remembered because a comma promises another option: with one, an unknown word is an error,
      // and without one it belongs to the next item and ends the list.
      bool comma = in_.AcceptPunct(",");
      bool found = false;
      for (const auto& [word, flag] : kOptions) {
        if (in_.AcceptWord(word)) {
          flags |= flag;
          found = true;
          break;
        }
      }
      if (found) continue;
      if (comma) in_.Expected("a menu option (CHECKED, GRAYED, INACTIVE, MENUBARBREAK, MENUBREAK, HELP)");
      return flags;
    }
  }

  // Version 1, button width and height, the count, then each button's command (0 for a separator).
  void Toolbar(std::vector<std::uint8_t>& out) {
    in_.SkipMemoryOptions();
    int cx = in_.Int();
    in_.ExpectComma("after the toolbar's button width");
    int cy = in_.Int();
    // The buttons are collected first because their count is written ahead of them. A 16 by 15
    // toolbar with button 100, a separator and button 101 gives the words 1, 16, 15, 3, 100, 0,
    // 101; the separator is counted too.
    std::vector<int> ids;
    in_.ExpectBegin("of the toolbar's buttons");
    while (!in_.AcceptEnd()) {
      if (in_.AtEnd()) in_.Expected("END of the toolbar");
      if (in_.AcceptWord("SEPARATOR")) {
        ids.push_back(0);
      } else if (in_.AcceptWord("BUTTON")) {
        ids.push_back(in_.Id16("of the button"));
      } else {
        in_.Expected("BUTTON, SEPARATOR or END");
      }
    }
    PutWord(out, 1);
    PutWord(out, static_cast<std::uint32_t>(cx));
    PutWord(out, static_cast<std::uint32_t>(cy));
    PutWord(out, static_cast<std::uint32_t>(ids.size()));
    for (int id : ids) PutWord(out, static_cast<std::uint32_t>(id));
  }

  // Each entry: flags, key, command and a padding word (16 bits each); the last entry's flags carry 0x80.
  void Accelerators(std::vector<std::uint8_t>& out) {
    constexpr std::uint32_t kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kAlt = 0x10;
    constexpr std::uint32_t kLast = 0x80;
    in_.SkipMemoryOptions();
    in_.SkipOptionalStatements();
    in_.ExpectBegin("of the accelerator table");
    std::size_t lastAt = 0;
    while (!in_.AcceptEnd()) {
      if (in_.AtEnd()) in_.Expected("END of the accelerator table");
      Token at = in_.Peek();
      std::uint32_t key = 0;
      bool controlChar = false;
      if (in_.AtString()) {
        std::string s = in_.String("for the accelerator's key");
        if (s.size() == 2 && s[0] == '^' && std::isalpha(static_cast<unsigned char>(s[1]))) {
          // Gives the control character's code, so "^C" and "^c" both become 'C' - 'A' + 1 = 3.
          key = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(s[1])) - 'A' + 1);
          controlChar = true;
        } else if (s.size() == 1) {
          key = static_cast<unsigned char>(s[0]);
        } else {
          FailAt(at, "an accelerator's key is one character or ^ and a letter");
        }
      } else {
        key = in_.Expression().value & 0xFFFF;
      }
      in_.ExpectComma("after the accelerator's key");
      int command = in_.Id16("of the accelerator's command");
      std::uint32_t flags = 0;
      for (;;) {
        bool comma = in_.AcceptPunct(",");
        if (in_.AcceptWord("VIRTKEY")) flags |= kVirtKey;
        else if (in_.AcceptWord("ASCII")) flags &= ~kVirtKey;
        else if (in_.AcceptWord("NOINVERT")) flags |= kNoInvert;
        else if (in_.AcceptWord("SHIFT")) flags |= kShift;
        else if (in_.AcceptWord("CONTROL")) flags |= kControl;
        else if (in_.AcceptWord("ALT")) flags |= kAlt;
        else if (comma) in_.Expected("an accelerator option (VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL, ALT)");
        else break;
      }
      // Tested after all options are read, because VIRTKEY comes later in the entry than the key;
      // a control character's code is not a virtual key code.
      if ((flags & kVirtKey) && controlChar) FailAt(at, "a ^ key cannot be VIRTKEY");
      if ((flags & kVirtKey) && key < 0x80) key = static_cast<std::uint32_t>(std::toupper(static_cast<int>(key)));
      // Remembers where this entry's flags begin, as it is not known yet whether another entry
      // follows.
      lastAt = out.size();
      PutWord(out, flags);
      PutWord(out, key);
      PutWord(out, static_cast<std::uint32_t>(command) & 0xFFFF);
      PutWord(out, 0);
    }
    // The flags' low byte comes first, so 0x80 can be set in that one byte. With two entries of 8
    // bytes lastAt is 8; an empty table has no entry to mark and stays empty.
    if (!out.empty()) out[lastAt] = static_cast<std::uint8_t>(out[lastAt] | kLast);
  }

  ScriptReader& in_;
  ResourceLibrary library_;
};

}  // namespace
}  // namespace script

// Chains the stages that turn text into a library: the preprocessor feeds the reader, and the
// reader feeds the parser. The script is pushed before parsing starts so that there are tokens to
// read. Each stage refers to the one before it, which the order of the local variables keeps alive
// until Run has returned.
ResourceLibrary ParseResourceScript(std::string_view text, const std::string& fileName, const FileReader& readFile) {
  script::Preprocessor pp(readFile);
  pp.PushFile(fileName, "", std::string(text));
  script::ScriptReader in(pp);
  script::ScriptParser parser(in);
  return parser.Run();
}

}  // namespace qor::res
