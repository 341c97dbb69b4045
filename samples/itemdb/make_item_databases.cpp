// Builds the sample item databases, one per discipline, through the item database library's own interface:
//   QOR_V.MDB  air ducts: rectangular, round, spiral and flexible ducts with their bends, transitions, tees,
//              branch and cross pieces, offsets and dampers, and air terminals;
//   QOR_T.MDB  heating pipes: steel pipes, bends, reducers, tees, offsets, valves and radiators;
//   QOR_Z.MDB  sewer pipes: pipes, bends, junctions, reducers, manholes and gullies;
//   QOR_E.MDB  electrical: power and data cables and a distribution board.
// Usage: make_item_databases <folder>. Each file is written beside its final name and renamed over it at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_api/item_recordset.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"
#include "shapes.h"
#include "win/ole.h"

namespace qor::samples {
namespace {

using itemdb::EncodeGroups;

// Ends the program with exit code 1. std::exit does not unwind the stack, so a builder stopped
// here never reaches its CommitTrans, and the file of the final name stays untouched because main
// renames only after the builder has returned.
[[noreturn]] void Fail(const std::string& what, int result) {
  std::fprintf(stderr, "make_item_databases: %s failed (%d)\n", what.c_str(), result);
  std::exit(1);
}

// The database calls that return a result go through here, so the code after a call may rely on
// its success. The numbers in brackets in the texts are the tables, for example 16 for the code
// lists and 8 for the ranges.
void Check(int result, const std::string& what) {
  if (result != kItemDbOk) Fail(what, result);
}

// The specs below are written as braced lists and filled by position, so the order of these fields
// is part of their meaning. A field added in the middle would shift the values of each list that
// follows it.
struct ItemSpec {
  std::string id;
  std::string name;
  int type = kItemNewItemType;
  int icon = 0;
  std::string comment;
  Shape shape;
  // When false, Item stores the plain record only, without parameter table, definitions or
  // part-wizard record.
  bool hasShape = true;
  std::string parts;  // the part-wizard record's part list; empty: none
  // One value per entry of the "PROP" list, in the order CommonLists creates them: material,
  // manufacturer, standard, mass, surface. An unknown value is left as an empty string so that the
  // later ones keep their places.
  std::vector<std::string> properties;
};

// Writes records through the recordset, which keeps one current record: each method adds a record,
// sets its fields and stores it with Update before the next can begin. The ids returned are what
// later records use to refer to earlier ones, so groups come before their items, and code lists
// and ranges before whatever names them. It holds only a reference, so the recordset must outlive
// it.
class Catalogue {
 public:
  explicit Catalogue(ItemRecordset& db) : db_(db) {}

  int Code(const char* list, int number, const std::string& code, const std::string& name) {
    Check(db_.AddNew(kItemTableCodeLists), "AddNew(16)");
    Check(db_.SetCodeList(list), "SetCodeList");
    Check(db_.SetCodeText(code.c_str()), "SetCodeText");
    Check(db_.SetCodeNumber(number), "SetCodeNumber");
    Check(db_.SetCodeName(name.c_str()), "SetCodeName");
    Check(db_.Update(kItemTableCodeLists), "Update(16) " + code);
    // The id is looked up after Update, when the new entry is in the file and has the highest
    // number.
    return Last();
  }

  int Range(const std::string& title, double low, double high, const std::string& comment) {
    Check(db_.AddNew(kItemTableRanges), "AddNew(8)");
    Check(db_.SetRangeTitle(title.c_str()), "SetRangeTitle");
    // Low and high are passed by address; both are parameters of this method and live until it
    // returns.
    Check(db_.SetRangeLow(&low), "SetRangeLow");
    Check(db_.SetRangeHigh(&high), "SetRangeHigh");
    Check(db_.SetRangeStatus(0), "SetRangeStatus");
    Check(db_.SetRangeComment(comment.c_str()), "SetRangeComment");
    Check(db_.Update(kItemTableRanges), "Update(8) " + title);
    int count = 0;
    // The callback counts the entries and returns 1 each time, so the enumeration runs to the end.
    // The count equals the new range's id as long as no range is ever deleted: the first range
    // made gets 1, the second 2.
    db_.EnumerateRanges([](const ItemRangeEntry*, void* n) { return ++*static_cast<int*>(n), 1; }, &count);
    return count;  // ranges are numbered from 1 in a new file
  }

  // A parent of 0 puts the group at the top level. The id returned is the parent for its subgroups
  // and items.
  int Group(int parent, const std::string& name, const char* owner, int icon) {
    Check(db_.AddNewItem(parent, kItemTableGroup), "AddNewItem " + name);
    Check(db_.SetName(name.c_str()), "SetName " + name);
    Check(db_.SetOwnerCode(owner), "SetOwnerCode");
    Check(db_.SetIcon(icon), "SetIcon");
    Check(db_.SetType(kItemNewGroupType), "SetType");
    Check(db_.SetKind(kItemGroupKind), "SetKind");
    int id = 0;
    // The id is read while the new record is still the current one, before Update stores it.
    Check(db_.GetRecordId(&id), "GetRecordId");
    Check(db_.Update(kItemTableGroup), "Update(1) " + name);
    return id;
  }

  // Stores an item in two steps. The item record goes in first with its flags at 0; then its four
  // drawings and, if there is a part list, the part-wizard record are added, and the flags are set
  // to match what was stored.
  int Item(int parent, const char* owner, const ItemSpec& desc) {
    Check(db_.AddNewItem(parent, kItemTableItem), "AddNewItem " + desc.id);
    Check(db_.SetName(desc.name.c_str()), "SetName " + desc.id);
    Check(db_.SetOwnerCode(owner), "SetOwnerCode");
    Check(db_.SetIcon(desc.icon), "SetIcon");
    Check(db_.SetType(desc.type), "SetType");
    Check(db_.SetKind(0), "SetKind");
    Check(db_.SetItemId(desc.id.c_str()), "SetItemId " + desc.id);
    Check(db_.SetComment(desc.comment.c_str()), "SetComment");
    Check(db_.SetFlags(0), "SetFlags");
    std::string properties;
    // Each value gets its own line end, the last one too. An empty value becomes an empty line,
    // which keeps the values after it in place.
    for (const std::string& value : desc.properties) properties += value + "\r\n";
    Check(db_.SetProperties(properties.c_str()), "SetProperties");
    if (desc.hasShape) Check(db_.SetParameterTable(ParameterTable(desc.shape).c_str()), "SetParameterTable");
    int id = 0;
    Check(db_.GetRecordId(&id), "GetRecordId");
    Check(db_.Update(kItemTableItem), "Update(3) " + desc.id);
    if (!desc.hasShape) return id;

    // The definitions and the part-wizard record, stored together as the manager's wizard command stores them.
    int flags = 0;
    // No id is passed: this goes on with the item stored just above, so no other record may be
    // added in between.
    Check(db_.Edit(kItemTableDefinitions), "Edit(2)");
    // The position is the definition's number: 0 plan, 1 elevation, 2 symbol, 3 section. The same
    // number goes to SetDefinition and DefinitionFlag below, so changing the order here would
    // store the drawings under each other's kind.
    const Drawing* views[] = {&desc.shape.plan, &desc.shape.elevation, &desc.shape.symbol, &desc.shape.section};
    for (int d = 0; d < 4; ++d) {
      itemdb::Bytes bytes = EncodeGroups(views[d]->groups());
      // The encoded groups travel as a one-dimensional byte array with lower bound 0, sized to
      // hold exactly the encoded bytes.
      SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
      void* data = nullptr;
      SafeArrayAccessData(array, &data);
      std::memcpy(data, bytes.data(), bytes.size());
      // The access locks the array and has to be ended before SafeArrayDestroy, which refuses a
      // locked array.
      SafeArrayUnaccessData(array);
      int result = db_.SetDefinition(d, array);
      // The array stays this method's to free. It is freed before the result is checked, since
      // Check may not return.
      SafeArrayDestroy(array);
      Check(result, "SetDefinition " + desc.id);
      flags |= static_cast<int>(DefinitionFlag(d));
    }
    // An item without a part list, such as the radiators, gets no wizard record, and the flag for
    // it stays unset.
    if (!desc.parts.empty()) {
      Check(db_.AddNew(kItemTableWizard), "AddNew(4)");
      Check(db_.SetPartList(desc.parts.c_str()), "SetPartList");
      flags |= static_cast<int>(kItemEditedInWizard);
    }
    Check(db_.SetFlags(flags), "SetFlags");
    // The table named here has to match what was opened above: the definitions alone, or the
    // definitions and the wizard record in a single Update.
    Check(db_.Update(desc.parts.empty() ? kItemTableDefinitions : kItemTableDefinitionsAndWizard),
          "Update(6) " + desc.id);
    return id;
  }

  void Product(int item, int code, int unit, int mque, int year, int month, int day, double amount,
               const std::string& table) {
    // Fields not set stay zero, so the date carries midnight as its time.
    SYSTEMTIME when{};
    when.wYear = static_cast<WORD>(year);
    when.wMonth = static_cast<WORD>(month);
    when.wDay = static_cast<WORD>(day);
    ItemProductDate date{0, 0};
    // The conversion returns 0 for a date that does not exist, which ends the program rather than
    // storing a wrong day.
    if (!SystemTimeToVariantTime(&when, &date.date)) Fail("date", 0);
    Check(db_.AddNew(kItemTableProducts), "AddNew(32)");
    Check(db_.SetProductItem(item), "SetProductItem");
    // The code, the unit and the price list are ids returned by Code, not the numbers passed to
    // it. A price list of 0 is used where there is none.
    Check(db_.SetProductCode(code), "SetProductCode");
    // The table holds one row per supplier with the columns of the "SQUE" list: supplier, order
    // number, price. Each field ends with a carriage return, and a line feed separates one row
    // from the next.
    Check(db_.SetProductTable(table.c_str()), "SetProductTable");
    Check(db_.SetProductUnit(unit), "SetProductUnit");
    Check(db_.SetProductAmount(&amount), "SetProductAmount");
    Check(db_.SetProductMque(mque), "SetProductMque");
    Check(db_.SetProductDate(&date), "SetProductDate");
    Check(db_.Update(kItemTableProducts), "Update(32)");
  }

 private:
  // The id of the entry just stored: entries of a new file are numbered in the order they are made.
  int Last() {
    struct Finder {
      int last = 0;
    } finder;
    // Each list that Code is called with has to be named here. An entry in a list left out would
    // not be seen, and the id of an earlier entry would be returned in its place.
    for (const char* list : {"PROP", "PROD", "MJ", "TYPE", "SQUE", "MQUE"}) {
      db_.EnumerateCodeList(
          list,
          [](const ItemCodeEntry* e, void* f) {
            // The callback is a plain function pointer, so the lambda cannot capture and the
            // running maximum is handed through the void pointer.
            auto* find = static_cast<Finder*>(f);
            if (e->id > find->last) find->last = e->id;
            return 1;
          },
          &finder, 0);
    }
    return finder.last;
  }

  ItemRecordset& db_;
};

// A row of a part list: key, short name, range id, default value, current value (empty), and the rest.
std::string Part(const char* key, const char* name, int range, const std::string& value,
                 const std::string& rest = std::string()) {
  // With range 1, key "A", name "Width" and value "500", this gives "A|Width|1|500||" and a line
  // end. The empty field is the current value. A list of sizes passed as the rest follows the last
  // bar and brings bars of its own.
  return std::string(key) + "|" + name + "|" + std::to_string(range) + "|" + value + "||" + rest + "\r\n";
}

// ---- The lists every sample database shares ------------------------------------------------------------------

struct Lists {
  // These are the ids of the stored entries, as Product needs them, and not the unit or list
  // numbers.
  int piece = 0, metre = 0, kilogram = 0, runningMetre = 0;
  int priceList1 = 0, priceList2 = 0;
};

// Each builder calls this before it makes its own entries, so the shared entries are created in
// the same order in each file and ahead of the builder's product codes.
Lists CommonLists(Catalogue& c) {
  // The order here decides what each position of an item's properties means.
  for (const char* property : {"Material", "Manufacturer", "Standard", "Mass per unit [kg]", "Surface"}) {
    c.Code("PROP", 0, property, "");
  }
  Lists lists;
  // Unit numbers: the low four bits name the unit group (1 pieces, 2 lengths).
  lists.piece = c.Code("MJ", 1, "pcs", "piece");
  lists.metre = c.Code("MJ", 2, "m", "metre");
  // 17 is 16 + 1 and 18 is 16 + 2, so by the low four bits the kilogram shares a group with the
  // piece and the running metre with the metre.
  lists.kilogram = c.Code("MJ", 17, "kg", "kilogram");
  lists.runningMetre = c.Code("MJ", 18, "rm", "running metre");
  lists.priceList1 = c.Code("MQUE", 1, "2024/1", "Price list spring 2024");
  lists.priceList2 = c.Code("MQUE", 2, "2024/2", "Price list autumn 2024");
  // These three are the columns of a product's table, in the order its fields are written.
  c.Code("SQUE", 1, "Supplier", "");
  c.Code("SQUE", 2, "Order no.", "");
  c.Code("SQUE", 3, "Price", "EUR");
  struct Type {
    const char* name;
    int number;
  };
  // The item specs below repeat these numbers as literals, for example 387 for ducts, pipes and
  // cables alike. A number changed here has to be changed there as well.
  const Type kTypes[] = {{"Item", 129},          {"Straight piece", 387}, {"Bend", 899},
                         {"Transition", 8579},   {"Offset", 16771},       {"Inline piece", 33155},
                         {"Tee", 1411},          {"Branch piece", 5507},  {"Cross piece", 3459},
                         {"Terminal", 65923},    {"Chamber", 4483},       {"Gully", 65825}};
  for (const Type& t : kTypes) c.Code("TYPE", t.number, t.name, "");
  return lists;
}

itemdb::RecordsetPtr NewFile(const std::string& path, const char* name, const char* caption, const char* code,
                             int icons) {
  // Clears a leftover of an earlier run that stopped halfway. The result is ignored because there
  // is usually no such file.
  std::remove(path.c_str());
  itemdb::NewDatabase values;
  values.name = name;
  values.caption = caption;
  // Copies the letters without a terminating zero, so the code must fit into ownerCode. The
  // callers pass three letters.
  std::memcpy(values.ownerCode.data(), code, std::strlen(code));
  values.defaultIcon = icons;
  values.disciplineIcons = icons;
  std::string error;
  itemdb::RecordsetPtr db = itemdb::MakeDatabaseFile(path, values, &error);
  // Fail does not return, so the pointer handed back is never null.
  if (!db) Fail("creating " + path + ": " + error, 0);
  return db;
}

// ---- Air ducts ('V') -----------------------------------------------------------------------------------------

void AirDucts(const std::string& path) {
  // The path is the temporary name from main. The recordset is released when this function
  // returns, which has to happen before main renames the file.
  auto db = NewFile(path, "QOR_V", "Air ducts", "VPH", 7000);
  Catalogue c(*db);
  // Everything up to CommitTrans is one transaction, so a run that fails in between leaves it
  // uncommitted.
  Check(db->BeginTrans(), "BeginTrans");
  Lists lists = CommonLists(c);
  int catalogueA = c.Code("PROD", 1, "VZT-A", "Ventilation, catalogue A");
  int catalogueB = c.Code("PROD", 2, "VZT-B", "Ventilation, spiral ducts");
  // The ranges come first because the part lists below carry their ids as text. They are numbered
  // in order of creation: width 1, height 2, diameter 3 and so on up to the loss coefficient, 7.
  int width = c.Range("Duct width", 100, 2000, "rectangular ducts");
  int height = c.Range("Duct height", 100, 1200, "rectangular ducts");
  int diameter = c.Range("Duct diameter", 80, 1250, "round ducts");
  int length = c.Range("Length", 50, 6000, "straight pieces");
  int radius = c.Range("Bend radius", 50, 2000, "bends");
  int angle = c.Range("Bend angle", 1, 179, "bends at any turn short of turning back");
  int loss = c.Range("Loss coefficient", 0, 10, "fittings");
  // The sizes a diameter can be chosen from, all within the 80 to 1250 of its range. The text goes
  // in as the rest of a part row and so ends with a bar.
  const std::string kDiameters = "80|100|125|160|200|250|315|400|500|630|800|1000|1250|";

  // Record 1: the duct types the route offers, one group per family.
  int types = c.Group(0, "Duct types", "V", 7001);
  // These four families hang under the first group through its id, while the air terminals are a
  // top-level group of their own.
  int rect = c.Group(types, "Rectangular ducts", "VPH", 7001);
  int round = c.Group(types, "Round ducts", "VPS", 7001);
  int spiral = c.Group(types, "Spiral ducts", "VPK", 7001);
  int flexible = c.Group(types, "Flexible ducts", "VPF", 7001);
  int terminals = c.Group(0, "Air terminals", "VTO", 7001);

  const Section r500{500, 300};
  // A round section has its diameter first and 0 as its second size.
  const Section d200{200, 0};
  // The names after the # are the keys of the part rows, here A and B. A fitting whose second end
  // differs in size uses further keys, such as A1 and B1, and needs rows of those names in its
  // part list.
  const std::string rs = "#A/#B";
  const std::string rectParts = Part("A", "Width", width, "500") + Part("B", "Height", height, "300");
  // Every fitting's own loss coefficient; 0 lets the route derive it from the fitting's type and sizes, which it
  // reads by the names of its calculation: a reducer's outlet is "A1"/"B1" (rectangular) or "d1" (round), its
  // length "L"; a round tee's straight outlet "d1" and its branch "d2".
  const std::string vo = Part("VO", "Loss coefficient", loss, "0");
  // The empty fourth value is the mass, left open; the coating stands fifth, under the surface.
  const std::vector<std::string> galvanised = {"Galvanised steel", "Norvel", "EN 1505", "", "Z275"};

  // Taking the spec by value lets each call pass a bare braced list, which is turned into an
  // ItemSpec here.
  auto item = [&](int group, const char* owner, ItemSpec desc) { return c.Item(group, owner, desc); };
  // The id is kept because the product records at the end refer to this item. The numbers after
  // the name are its type and its icon.
  int straight = item(rect, "VPH",
                      {"VPH0000-0005", "Straight duct, rectangular", 387, 7002, "Folded seams, flanges 30 mm",
                       StraightPiece(1000, r500, rs), true,
                       rectParts + Part("L", "Length", length, "1000"), galvanised});
  // Radius and angle are given twice, as numbers for the drawing and as text for the part list,
  // and have to be kept in step by hand. The degree sign is written as a single byte, B0, and not
  // as UTF-8.
  item(rect, "VPH",
       {"VPH0000-0001", "Bend 90\xB0, rectangular", 899, 7003, "", Bend(400, 90, r500, rs), true,
        rectParts + Part("r", "Radius", radius, "400") + Part("U", "Angle", angle, "90") + vo, galvanised});
  item(rect, "VPH",
       {"VPH0000-0002", "Bend 45\xB0, rectangular", 899, 7003, "", Bend(400, 45, r500, rs), true,
        rectParts + Part("r", "Radius", radius, "400") + Part("U", "Angle", angle, "45") + vo, galvanised});
  item(rect, "VPH",
       {"VPH0000-0003", "Bend 90\xB0 with guide vanes", 899, 7003, "Vanes from 400 mm width",
        Bend(250, 90, r500, rs), true,
        rectParts + Part("r", "Radius", radius, "250") + Part("U", "Angle", angle, "90") + vo, galvanised});
  item(rect, "VPH",
       {"VPH0000-0004", "Bend 30\xB0, rectangular", 899, 7003, "", Bend(400, 30, r500, rs), true,
        rectParts + Part("r", "Radius", radius, "400") + Part("U", "Angle", angle, "30") + vo, galvanised});
  // The rectangular end keeps the label of A and B and the round end takes the key d, so the part
  // list holds the rows of both.
  item(rect, "VPH",
       {"VPH0000-0006", "Transition rectangular to round", 8579, 7004, "Round duct end",
        Transition(300, r500, d200, rs, "#d"), true,
        rectParts + Part("d", "Diameter", diameter, "200", kDiameters) + vo, galvanised});
  item(rect, "VPH",
       {"VPH0000-0007", "Reducer, rectangular", 8579, 7004, "",
        Transition(300, r500, {400, 250}, rs, "#A1/#B1"), true,
        rectParts + Part("A1", "Width 2", width, "400") + Part("B1", "Height 2", height, "250") +
            Part("L", "Length", length, "300") + vo,
        galvanised});
  item(rect, "VPH",
       {"VPH0000-0008", "Tee, rectangular", 1411, 7004, "", Branch(600, r500, {300, 250}, 90, rs, "#A3/#B3", "c"),
        true,
        rectParts + Part("A3", "Branch width", width, "300") + Part("B3", "Branch height", height, "250") + vo,
        galvanised});
  item(rect, "VPH",
       {"VPH0000-0009", "End cap, rectangular", 33155, 7002, "", EndPiece(30, r500, rs, false), true,
        rectParts + vo, galvanised});
  // The shift uses the length range, so it can be no smaller than 50.
  item(rect, "VPH",
       {"VPH0000-0012", "Offset, rectangular", 16771, 7004, "", Offset(600, 200, r500, rs), true,
        rectParts + Part("E", "Shift", length, "200") + vo, galvanised});
  item(rect, "VPH",
       {"VPH0000-0020", "Volume control damper, rectangular", 33155, 7005, "Opposed blades",
        InlinePiece(250, r500, rs), true, rectParts + vo, {"Galvanised steel", "Norvel", "EN 1751", "8.5", ""}});
  item(rect, "VPH",
       {"VPH0000-0021", "Fire damper, rectangular", 33155, 7005, "EI 90 S", InlinePiece(400, r500, rs), true,
        rectParts + vo, {"Galvanised steel", "Norvel", "EN 15650", "21", ""}});
  // Drawn by the same function as the tee above, with 45 degrees in place of 90 and a type number
  // of its own.
  item(rect, "VPH",
       {"VPH0000-0030", "Branch piece 45\xB0, rectangular", 5507, 7004, "",
        Branch(400, r500, {300, 250}, 45, rs, "#A3/#B3", "c"), true,
        rectParts + Part("A3", "Branch width", width, "300") + Part("B3", "Branch height", height, "250") + vo,
        galvanised});
  item(rect, "VPH",
       {"VPH0000-0036", "Transition rectangular to round, eccentric", 8579, 7004, "Round duct end",
        Transition(350, r500, d200, rs, "#d"), true,
        rectParts + Part("d", "Diameter", diameter, "200", kDiameters) + vo, galvanised});

  // Shared by the round, spiral and flexible families: a diameter with the list of sizes to choose
  // from.
  const std::string roundParts = Part("d", "Diameter", diameter, "200", kDiameters);
  int roundDuct = item(round, "VPS",
                       {"VPS0000-0001", "Straight duct, round", 387, 7002, "", StraightPiece(1000, d200, "#d"), true,
                        roundParts + Part("L", "Length", length, "1000"), galvanised});
  item(round, "VPS",
       {"VPS0000-0034", "Bend 90\xB0, round", 899, 7003, "Pressed", Bend(200, 90, d200, "#d"), true,
        roundParts + Part("r", "Radius", radius, "200") + Part("U", "Angle", angle, "90") + vo, galvanised});
  item(round, "VPS",
       {"VPS0000-0035", "Bend 45\xB0, round", 899, 7003, "Pressed", Bend(200, 45, d200, "#d"), true,
        roundParts + Part("r", "Radius", radius, "200") + Part("U", "Angle", angle, "45") + vo, galvanised});
  item(round, "VPS",
       {"VPS0000-0010", "Reducer, round", 8579, 7004, "", Transition(250, d200, {160, 0}, "#d", "#d1"), true,
        roundParts + Part("d1", "Diameter 2", diameter, "160", kDiameters) + Part("L", "Length", length, "250") + vo,
        galvanised});
  // Three diameters are named: d at the inlet, d1 at the straight outlet and d2 at the branch. The
  // outlet starts at 200 like the inlet, but has its own row and label and can be changed alone.
  item(round, "VPS",
       {"VPS0000-0020", "Tee 90\xB0, round", 1411, 7004, "",
        Branch(400, d200, {160, 0}, 90, "#d", "#d2", "c", "#d1"), true,
        roundParts + Part("d1", "Outlet diameter", diameter, "200", kDiameters) +
            Part("d2", "Branch diameter", diameter, "160", kDiameters) + vo,
        galvanised});
  item(round, "VPS",
       {"VPS0000-0025", "Iris damper, round", 33155, 7005, "Measuring nipples", InlinePiece(200, d200, "#d"), true,
        roundParts + vo, {"Galvanised steel", "Norvel", "EN 1751", "2.1", ""}});

  int spiralDuct = item(spiral, "VPK",
                        {"VPK0000-0001", "Spiral duct", 387, 7002, "Lengths up to 6 m",
                         StraightPiece(3000, {250, 0}, "#d"), true,
                         roundParts + Part("L", "Length", length, "3000"), galvanised});
  item(spiral, "VPK",
       {"VPK0000-0004", "Spiral duct bend 90\xB0", 899, 7003, "", Bend(250, 90, {250, 0}, "#d"), true,
        roundParts + Part("r", "Radius", radius, "250") + Part("U", "Angle", angle, "90") + vo, galvanised});
  item(spiral, "VPK",
       {"VPK0000-0020", "Spiral duct offset", 16771, 7004, "", Offset(500, 150, {250, 0}, "#d"), true,
        roundParts + Part("E", "Shift", length, "150") + vo, galvanised});

  item(flexible, "VPF",
       {"VPF0000-0001", "Flexible duct, insulated", 387, 7002, "Aluminium foil, 25 mm insulation",
        StraightPiece(1500, {160, 0}, "#d"), true, roundParts + Part("L", "Length", length, "1500"),
        {"Aluminium", "Norvel", "EN 13180", "", ""}});
  item(flexible, "VPF",
       {"VPF0000-0039", "Flexible bend", 899, 7003, "", Bend(160, 90, {160, 0}, "#d"), true,
        roundParts + Part("r", "Radius", radius, "160") + Part("U", "Angle", angle, "90") + vo, {"Aluminium", "Norvel", "EN 13180", "", ""}});

  // The id is kept for the grille's product record below.
  int grille = item(terminals, "VTO",
                    {"VTO0000-0001", "Supply grille, double deflection", 65923, 7006, "Aluminium, RAL 9010",
                     EndPiece(60, {400, 150}, rs, true), true,
                     rectParts + vo, {"Aluminium", "Norvel", "EN 12238", "1.2", "RAL 9010"}});
  item(terminals, "VTO",
       {"VTO0000-0002", "Extract grille", 65923, 7006, "", EndPiece(60, {400, 150}, rs, true), true, rectParts + vo,
        {"Aluminium", "Norvel", "EN 12238", "1.1", "RAL 9010"}});
  item(terminals, "VTO",
       {"VTO0000-0003", "Ceiling diffuser, round", 65923, 7006, "Swirl", EndPiece(120, {315, 0}, "#d", true), true,
        roundParts + vo, {"Steel", "Norvel", "EN 12238", "3.4", "RAL 9010"}});

  // Made last, so that the records made before keep their numbers.
  item(rect, "VPH",
       {"VPH0000-0032", "Cross piece, rectangular", 3459, 7004, "",
        Cross(600, r500, {300, 250}, rs, "#A3/#B3", "#A4/#B4"), true,
        rectParts + Part("A3", "Branch width", width, "300") + Part("B3", "Branch height", height, "250") +
            Part("A4", "Branch width 2", width, "300") + Part("B4", "Branch height 2", height, "250") + vo,
        galvanised});

  // Products come last, as they need the ids of items, product codes, units and price lists. This
  // one offers two suppliers, at 24.50 and 26.10.
  c.Product(straight, catalogueA, lists.metre, lists.priceList1, 2024, 3, 1, 1.0,
            "Norvel\rOV-500-300\r24.50\r\nAirline\rRD-500x300\r26.10\r");
  // A second record for the same duct under the autumn price list, where the first supplier's
  // price goes from 24.50 to 25.20.
  c.Product(straight, catalogueA, lists.metre, lists.priceList2, 2024, 9, 1, 1.0, "Norvel\rOV-500-300\r25.20\r");
  c.Product(roundDuct, catalogueA, lists.metre, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rSR-200\r9.80\r");
  // Sold by the running metre with an amount of 3, the length the duct is drawn with, and tied to
  // no price list.
  c.Product(spiralDuct, catalogueB, lists.runningMetre, 0, 2024, 3, 1, 3.0, "Spiro\rSP-250\r8.40\r");
  c.Product(grille, catalogueA, lists.piece, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rG-400x150\r38.00\r");
  Check(db->CommitTrans(), "CommitTrans");
}

// ---- Heating pipes ('T') -------------------------------------------------------------------------------------

void HeatingPipes(const std::string& path) {
  auto db = NewFile(path, "QOR_T", "Heating", "TPT", 6000);
  Catalogue c(*db);
  Check(db->BeginTrans(), "BeginTrans");
  Lists lists = CommonLists(c);
  int catalogue = c.Code("PROD", 1, "UT-A", "Heating, catalogue A");
  // The ranges are numbered anew in each file: here the nominal size is 1, the length 2, the angle
  // 3, the loss coefficient 4 and the radius 5.
  int nominal = c.Range("Nominal size", 10, 150, "DN");
  int length = c.Range("Length", 50, 6000, "straight pieces");
  int angle = c.Range("Bend angle", 1, 179, "bends at any turn short of turning back");
  int loss = c.Range("Loss coefficient", 0, 10, "fittings");
  int radius = c.Range("Bend radius", 10, 1000, "bends");
  // The first and last sizes are the limits of the nominal size range, so a new size outside 10 to
  // 150 needs a wider range too.
  const std::string kSizes = "10|15|20|25|32|40|50|65|80|100|125|150|";
  // The sizes named as the route names a round section's: "d", a reducer's outlet "d1", a tee's branch "d2".
  const std::string dn = Part("d", "Nominal size", nominal, "25", kSizes);
  const std::string vo = Part("VO", "Loss coefficient", loss, "0");
  const std::vector<std::string> steel = {"Steel", "Norvel", "EN 10255", "", "Black"};

  int pipes = c.Group(0, "Steel pipes", "TPT", 6001);
  int radiators = c.Group(0, "Radiators", "TRA", 6001);
  // Pipes are drawn with 34, while the part row carries the nominal size 25. In the same way the
  // smaller ends below are drawn with 27 and listed as 20.
  const Section p25{34, 0};
  auto item = [&](int group, const char* owner, ItemSpec desc) { return c.Item(group, owner, desc); };
  int pipe = item(pipes, "TPT",
                  {"TPT0000-0001", "Steel pipe, threaded", 387, 6002, "", StraightPiece(1000, p25, "#d"), true,
                   dn + Part("L", "Length", length, "1000"), steel});
  item(pipes, "TPT",
       {"TPT0000-0013", "Bend 90\xB0", 899, 6003, "", Bend(90, 90, p25, "#d"), true,
        dn + Part("r", "Radius", radius, "90") + Part("U", "Angle", angle, "90") + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0005", "Bend 45\xB0", 899, 6003, "", Bend(90, 45, p25, "#d"), true,
        dn + Part("r", "Radius", radius, "90") + Part("U", "Angle", angle, "45") + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0006", "Bend 30\xB0", 899, 6003, "", Bend(90, 30, p25, "#d"), true,
        dn + Part("r", "Radius", radius, "90") + Part("U", "Angle", angle, "30") + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0010", "Reducer", 8579, 6004, "", Transition(80, p25, {27, 0}, "#d", "#d1"), true,
        dn + Part("d1", "Nominal size 2", nominal, "20", kSizes) + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0015", "Tee", 1411, 6004, "", Branch(120, p25, {27, 0}, 90, "#d", "#d2", "c"), true,
        dn + Part("d2", "Branch size", nominal, "20", kSizes) + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0019", "Offset", 16771, 6004, "", Offset(300, 100, p25, "#d"), true,
        dn + Part("E", "Shift", length, "100") + vo, steel});
  item(pipes, "TPT",
       {"TPT0000-0030", "Ball valve", 33155, 6005, "PN 16", InlinePiece(90, p25, "#d"), true, dn + vo,
        {"Brass", "Norvel", "EN 13828", "0.6", ""}});

  // The degree sign and the C are two literals on purpose: C is a hexadecimal digit, and in a
  // single literal it would be read as part of the escape. The empty part list means that no
  // part-wizard record is made for a radiator.
  ItemSpec panel{"TRA0000-0001", "Panel radiator 22/600/1000", 129, 6006, "1573 W at 75/65/20 \xB0" "C",
                 EndPiece(100, {1000, 0}, "#DN", false), true, "", {"Steel", "Norvel", "EN 442", "29.5", "RAL 9016"}};
  int radiator = item(radiators, "TRA", panel);
  // The copy keeps the drawing, type and icon of the first radiator. What tells the two apart is
  // replaced: the id, the name, the comment and the properties with their own mass.
  ItemSpec small = panel;
  small.id = "TRA0000-0002";
  small.name = "Panel radiator 11/500/800";
  small.comment = "713 W at 75/65/20 \xB0" "C";
  small.properties = {"Steel", "Norvel", "EN 442", "14.1", "RAL 9016"};
  item(radiators, "TRA", small);

  c.Product(pipe, catalogue, lists.metre, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rTR-25\r6.30\r");
  c.Product(radiator, catalogue, lists.piece, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rPR22-6-10\r118.00\r");
  Check(db->CommitTrans(), "CommitTrans");
}

// ---- Sewer pipes ('Z') ---------------------------------------------------------------------------------------

void SewerPipes(const std::string& path) {
  auto db = NewFile(path, "QOR_Z", "Sewerage", "ZKA", 5000);
  Catalogue c(*db);
  Check(db->BeginTrans(), "BeginTrans");
  Lists lists = CommonLists(c);
  int catalogue = c.Code("PROD", 1, "KAN-A", "Sewerage, catalogue A");
  // Only two ranges are made, the nominal size as 1 and the length as 2, so a part list in this
  // file can refer to no others.
  int nominal = c.Range("Nominal size", 100, 600, "DN");
  int length = c.Range("Length", 500, 6000, "pipes");
  const std::string kSizes = "100|125|150|200|250|300|400|500|600|";
  // The key is DN here, where the heating pipes use d, and the labels of the drawings follow it
  // with "#DN".
  const std::string dn = Part("DN", "Nominal size", nominal, "150", kSizes);
  const std::vector<std::string> pvc = {"PVC-U", "Norvel", "EN 1401", "", "SN 8"};

  int pipes = c.Group(0, "PVC-U sewer pipes", "ZKA", 5001);
  int chambers = c.Group(0, "Manholes and chambers", "ZSA", 5001);
  int gullies = c.Group(0, "Gullies", "ZVP", 5001);
  const Section d160{160, 0};
  auto item = [&](int group, const char* owner, ItemSpec desc) { return c.Item(group, owner, desc); };
  int pipe = item(pipes, "ZKA",
                  {"ZKA0000-0001", "Sewer pipe DN 150", 387, 5002, "Socket with seal", StraightPiece(3000, d160, "#DN"),
                   true, dn + Part("L", "Length", length, "3000"), pvc});
  // The sewer bends list only their nominal size. Their angle is fixed by the item, so each angle
  // is an item of its own.
  item(pipes, "ZKA",
       {"ZKA0000-0002", "Bend 45\xB0 DN 150", 899, 5003, "", Bend(250, 45, d160, "#DN"), true, dn, pvc});
  item(pipes, "ZKA",
       {"ZKA0000-0003", "Bend 87\xB0 DN 150", 899, 5003, "", Bend(250, 87, d160, "#DN"), true, dn, pvc});
  item(pipes, "ZKA",
       {"ZKA0000-0004", "Junction 45\xB0 DN 150/150", 1411, 5004, "",
        Branch(400, d160, d160, 45, "#DN", "#DN", "C"), true, dn, pvc});
  // The small end is drawn with 110, but its row says 100: the sizes to choose from are nominal
  // ones, and 110 is not among them.
  item(pipes, "ZKA",
       {"ZKA0000-0005", "Reducer DN 150/110", 8579, 5004, "", Transition(150, d160, {110, 0}, "#DN", "#DN2"), true,
        dn + Part("DN2", "Nominal size 2", nominal, "100", kSizes), pvc});
  item(pipes, "ZKA",
       {"ZKA0000-0006", "Junction 87\xB0 DN 150/110", 3459, 5004, "",
        Branch(300, d160, {110, 0}, 90, "#DN", "#DN3", "C"), true,
        dn + Part("DN3", "Branch size", nominal, "100", kSizes), pvc});
  // The replacement item drawn in place of a drop (bounce) in the sewer profile.
  item(pipes, "ZKA",
       {"ZKA0000-0007", "Drop pipe DN 150", 387, 5002, "", StraightPiece(1000, d160, "#DN"), true,
        dn + Part("L", "Length", length, "1000"), pvc});
  // The id is kept because the manhole has a product record, priced by the piece, while the pipe
  // is priced by the metre.
  int manhole = item(chambers, "ZSA",
                     {"ZSA0000-0001", "Manhole DN 1000", 4483, 5005, "Precast concrete, cover D400",
                      Chamber(1000, d160, "#DN", true), true, dn, {"Concrete", "Norvel", "EN 1917", "2400", ""}});
  item(chambers, "ZSA",
       {"ZSA0000-0002", "Inspection chamber DN 400", 4483, 5005, "PP", Chamber(400, d160, "#DN", false), true, dn,
        {"PP", "Norvel", "EN 13598-2", "28", ""}});
  item(gullies, "ZVP",
       {"ZVP0000-0001", "Yard gully 300 x 300", 65825, 5006, "Sludge bucket, odour trap",
        EndPiece(300, {300, 300}, "#DN", true), true, dn, {"PP", "Norvel", "EN 1253", "6.5", ""}});

  c.Product(pipe, catalogue, lists.metre, lists.priceList1, 2024, 3, 1, 3.0, "Norvel\rKG-150-3000\r21.40\r");
  c.Product(manhole, catalogue, lists.piece, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rSK-1000\r640.00\r");
  Check(db->CommitTrans(), "CommitTrans");
}

// ---- Electrical ('E') ----------------------------------------------------------------------------------------

void Electrical(const std::string& path) {
  auto db = NewFile(path, "QOR_E", "Electrical", "ECA", 8000);
  Catalogue c(*db);
  Check(db->BeginTrans(), "BeginTrans");
  Lists lists = CommonLists(c);
  int catalogue = c.Code("PROD", 1, "EL-A", "Electrical, catalogue A");
  int diameter = c.Range("Outer diameter", 4, 60, "cables");
  // One part row serves all the items of this file, since the outer diameter is the only size they
  // list.
  const std::string d = Part("D", "Outer diameter", diameter, "12");
  const std::vector<std::string> copper = {"Cu", "Norvel", "IEC 60502-1", "", "PVC"};

  int cables = c.Group(0, "Cables", "ECA", 8001);
  int boards = c.Group(0, "Distribution boards", "ERO", 8001);
  const Section cable{12, 0};
  auto item = [&](int group, const char* owner, ItemSpec desc) { return c.Item(group, owner, desc); };
  // Cables are stored as straight pieces, with the same type number 387 as ducts and pipes. The B2
  // byte in the comment text is the superscript two.
  int power = item(cables, "ECA",
                   {"ECA0000-0001", "Power cable CYKY", 387, 8002, "3 x 1.5 mm\xB2", StraightPiece(1000, cable, "#D"),
                    true, d, copper});
  item(cables, "ECA",
       {"ECA0000-0002", "Power cable CYKY 5-core", 387, 8002, "5 x 2.5 mm\xB2", StraightPiece(1000, cable, "#D"),
        true, d, copper});
  item(cables, "ECA",
       {"ECA0000-0003", "Data cable UTP", 387, 8002, "Category 6", StraightPiece(1000, {7, 0}, "#D"), true, d,
        {"Cu", "Norvel", "ISO/IEC 11801", "", "LSOH"}});
  item(boards, "ERO",
       {"ERO0000-0001", "Distribution board", 197, 8005, "Wall-mounted, 24 modules",
        EndPiece(120, {400, 500}, "#D", false), true, d, {"Steel", "Norvel", "IEC 61439", "6.2", "RAL 7035"}});

  c.Product(power, catalogue, lists.metre, lists.priceList1, 2024, 3, 1, 1.0, "Norvel\rCYKY-3x1.5\r0.95\r");
  Check(db->CommitTrans(), "CommitTrans");
}

}  // namespace
}  // namespace qor::samples

namespace {

constexpr char kUsage[] =
    "usage: make_item_databases FOLDER\n"
    "Writes the sample item databases QOR_V.MDB (air ducts), QOR_T.MDB (heating pipes), QOR_Z.MDB (sewer pipes)\n"
    "and QOR_E.MDB (electrical) into FOLDER, an existing folder, each replacing the file of its name. The build\n"
    "runs it for the folder of the binaries.\n";

}  // namespace

// Returns 0 on success or after printing the help, 2 for a wrong command line and 1 when the
// folder or a file fails. Fail also leaves with 1 from inside a builder.
int main(int argc, char** argv) {
  // Stays empty unless there is exactly one argument, so the tests below can look at it without
  // touching a missing argv[1].
  const std::string argument = argc == 2 ? argv[1] : "";
  if (argument == "--help" || argument == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A leading dash is taken for an option, so a folder with such a name has to be given as
  // "./-name".
  if (argc != 2 || argument.empty() || argument[0] == '-') {
    // An argument that is not empty can get here only by starting with a dash, hence the wording
    // of the message.
    if (argc == 2 && !argument.empty()) std::fprintf(stderr, "make_item_databases: unknown option %s\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& folder = argument;
  // The overload with an error code does not throw. A path that is missing or cannot be read gives
  // false and ends in the same message.
  if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "make_item_databases: %s is not a folder\n", folder.c_str());
    return 1;
  }
  // A local pair of file name and builder, unrelated to the class of the same name that writes the
  // records.
  struct Catalogue {
    const char* file;
    void (*build)(const std::string&);
  };
  const Catalogue kCatalogues[] = {{"QOR_V.MDB", qor::samples::AirDucts},
                                   {"QOR_T.MDB", qor::samples::HeatingPipes},
                                   {"QOR_Z.MDB", qor::samples::SewerPipes},
                                   {"QOR_E.MDB", qor::samples::Electrical}};
  // The files are built and put in place one by one. If a later one fails, the earlier ones have
  // already been replaced.
  for (const Catalogue& c : kCatalogues) {
    std::string target = folder + "/" + c.file;
    // The temporary file lies in the target's own folder, so the rename stays within one volume
    // and needs no copying.
    std::string part = target + ".new";
    c.build(part);
    std::error_code error;
    // This replaces an existing file of that name. Until then the old database stays complete,
    // whatever happens while the new one is built.
    std::filesystem::rename(part, target, error);
    if (error) {
      std::fprintf(stderr, "make_item_databases: cannot write %s: %s\n", target.c_str(), error.message().c_str());
      return 1;
    }
  }
  return 0;
}
