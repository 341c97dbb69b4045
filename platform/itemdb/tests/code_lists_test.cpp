// Code lists, ranges and product records, edited as the manager's dialogs edit them.
#include "itemdb_fixture.h"

namespace qor::itemdb::test {
namespace {

// Holds its own copies of the strings, so an entry can be compared after the enumeration has
// returned.
struct Entry {
  int id;
  int number;
  std::string code;
  std::string text;
};

// The callback captures nothing, so the vector reaches it through the context pointer. A failed
// enumeration is reported as a test failure and whatever was gathered is still returned.
std::vector<Entry> Entries(ItemRecordset& db, const char* list) {
  std::vector<Entry> entries;
  EXPECT_EQ(db.EnumerateCodeList(
                list,
                [](const ItemCodeEntry* e, void* context) {
                  static_cast<std::vector<Entry>*>(context)->push_back({e->id, e->number, e->code, e->text});
                  return 1;
                },
                &entries, 1),
            kItemDbOk);
  return entries;
}

// Gives the first entry with this code, or 0 when the list has none; the tests use 0 to show that
// an entry is gone.
int EntryId(ItemRecordset& db, const char* list, const std::string& code) {
  for (const Entry& e : Entries(db, list)) {
    if (e.code == code) return e.id;
  }
  return 0;
}

class CodeLists : public SampleTest {};

// Walks one entry through AddNew, Update, Edit and Delete. The sample list has three "SQUE"
// entries, so the size goes from 3 to 4 and back to 3.
TEST_F(CodeLists, EntriesAreMadeChangedAndDeletedWithTheEditProtocol) {
  ASSERT_EQ(db->AddNew(kItemTableCodeLists), kItemDbOk);
  // An unknown list name is refused but leaves the new entry open, so the right name can be set
  // next.
  EXPECT_EQ(db->SetCodeList("NOPE"), kItemDbInvalidArgument);
  ASSERT_EQ(db->SetCodeList("SQUE"), kItemDbOk);
  ASSERT_EQ(db->SetCodeText("Delivery"), kItemDbOk);
  ASSERT_EQ(db->SetCodeNumber(4), kItemDbOk);
  ASSERT_EQ(db->SetCodeName("weeks"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetCodeText), "Delivery");  // while it is being made
  ASSERT_EQ(db->Update(kItemTableCodeLists), kItemDbOk);
  std::vector<Entry> columns = Entries(*db, "SQUE");
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns.back().code, "Delivery");
  EXPECT_EQ(columns.back().text, "weeks");

  // Edit works on the current entry, so the new one is selected by its id first.
  ASSERT_EQ(db->GoToCodeRecord(columns.back().id), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableCodeLists), kItemDbOk);
  EXPECT_EQ(db->SetCodeList("PROP"), kItemDbConflict);  // an entry stays in its list
  ASSERT_EQ(db->SetCodeNumber(5), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableCodeLists), kItemDbOk);
  int number = 0;
  // Read without selecting again: Update leaves the changed entry current.
  EXPECT_EQ(db->GetCodeNumber(&number), kItemDbOk);
  EXPECT_EQ(number, 5);
  ASSERT_EQ(db->Delete(kItemTableCodeLists), kItemDbOk);
  EXPECT_EQ(Entries(*db, "SQUE").size(), 3u);
  // Delete leaves no current entry, so reading a field fails differently from looking up the
  // deleted id.
  EXPECT_EQ(db->GetCodeNumber(&number), kItemDbNoCurrent);
  EXPECT_EQ(db->GoToCodeRecord(columns.back().id), kItemDbNotFound);
  // An entry made without a list is refused.
  ASSERT_EQ(db->AddNew(kItemTableCodeLists), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableCodeLists), kItemDbInvalidArgument);
  // The refused Update did not end the edit: a field can still be set, and the next Update fails
  // again because the list is still missing.
  EXPECT_EQ(db->SetCodeText("x"), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableCodeLists), kItemDbInvalidArgument);
}

// In mode 0 an entry with a negative number can be selected but not edited or deleted, by either
// of the two delete calls.
TEST_F(CodeLists, WithModeZeroEntriesWithNegativeNumbersAreFixed) {
  ASSERT_EQ(db->AddNew(kItemTableCodeLists), kItemDbOk);
  ASSERT_EQ(db->SetCodeList("PROD"), kItemDbOk);
  ASSERT_EQ(db->SetCodeText("SYS"), kItemDbOk);
  // The entry is made before the switch to mode 0, which would refuse its negative number, as the
  // -5 below shows.
  ASSERT_EQ(db->SetCodeNumber(-1), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableCodeLists), kItemDbOk);
  int system = EntryId(*db, "PROD", "SYS");
  ASSERT_EQ(db->SetMode(0), kItemDbOk);
  ASSERT_EQ(db->GoToCodeRecord(system), kItemDbOk);
  EXPECT_EQ(db->Edit(kItemTableCodeLists), kItemDbReadOnly);
  EXPECT_EQ(db->Delete(kItemTableCodeLists), kItemDbReadOnly);
  EXPECT_EQ(db->DeleteProductCode(system), kItemDbReadOnly);
  // Adding entries stays allowed in mode 0; only the negative number is refused, and the same open
  // entry then takes 5.
  ASSERT_EQ(db->AddNew(kItemTableCodeLists), kItemDbOk);
  EXPECT_EQ(db->SetCodeNumber(-5), kItemDbReadOnly);
  EXPECT_EQ(db->SetCodeNumber(5), kItemDbOk);
}

// Property values are kept by the position of their "PROP" entry: deleting an entry must not shift the values of
// the entries after it onto the wrong names.
TEST_F(CodeLists, DeletingAPropertyEntryKeepsEveryOtherValueUnderItsName) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0020"), kItemDbOk);
  // One value a line in the order of the "PROP" entries; "Norvel" stands second, under
  // "Manufacturer".
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), "Galvanised steel\r\nNorvel\r\nEN 1751\r\n8.5\r\n");
  ASSERT_EQ(db->GoToCodeRecord(EntryId(*db, "PROP", "Manufacturer")), kItemDbOk);
  ASSERT_EQ(db->Delete(kItemTableCodeLists), kItemDbOk);
  std::vector<Entry> names = Entries(*db, "PROP");
  ASSERT_EQ(names.size(), 4u);
  // "Standard" moves from third to second place, so "EN 1751" has to move up with it and "Norvel"
  // has to go.
  EXPECT_EQ(names[1].code, "Standard");
  ASSERT_EQ(db->GoToItemById("VPH0000-0020"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), "Galvanised steel\r\nEN 1751\r\n8.5\r\n");
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  // The empty third line is a property without a value; it keeps its line so that "Z275" stays
  // under the fourth name.
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), "Galvanised steel\r\nEN 1505\r\n\r\nZ275\r\n");
}

// Tries a unit, a price list and a product code that product records use: a plain Delete is
// refused for each of them.
TEST_F(CodeLists, EntriesThatProductRecordsNameAreNotDeletedFromUnderThem) {
  int metre = EntryId(*db, "MJ", "m");
  ASSERT_EQ(db->GoToCodeRecord(metre), kItemDbOk);
  EXPECT_EQ(db->Delete(kItemTableCodeLists), kItemDbConflict);
  int priceList = EntryId(*db, "MQUE", "2024/1");
  ASSERT_EQ(db->GoToCodeRecord(priceList), kItemDbOk);
  EXPECT_EQ(db->Delete(kItemTableCodeLists), kItemDbConflict);
  int catalogue = EntryId(*db, "PROD", "VZT-A");
  ASSERT_EQ(db->GoToCodeRecord(catalogue), kItemDbOk);
  EXPECT_EQ(db->Delete(kItemTableCodeLists), kItemDbConflict);  // only DeleteProductCode takes its records
  // The metre is an "MJ" entry, not a product code, so it is refused by kind and the records that
  // use it stay.
  EXPECT_EQ(db->DeleteProductCode(metre), kItemDbWrongKind);
  // The product code with its product records.
  int straight = IdOf("VPH0000-0005");
  ASSERT_EQ(db->DeleteProductCode(catalogue), kItemDbOk);
  EXPECT_EQ(EntryId(*db, "PROD", "VZT-A"), 0);
  // EnumerateProducts is given no item and works on the current record, so the item is selected
  // first; it still exists although its product records are gone.
  ASSERT_EQ(db->GoToRecord(straight), kItemDbOk);
  std::vector<Entry> codes;
  EXPECT_EQ(db->EnumerateProducts(
                [](const ItemCodeEntry* e, void* context) {
                  static_cast<std::vector<Entry>*>(context)->push_back({e->id, e->number, e->code, e->text});
                  return 1;
                },
                &codes, 0),
            kItemDbOk);
  EXPECT_TRUE(codes.empty());
  // With those records gone nothing names the metre any more, and it may go.
  ASSERT_EQ(db->GoToCodeRecord(metre), kItemDbOk);
  // The same Delete that gave a conflict at the start now succeeds, so it was the product records
  // that held the entry.
  EXPECT_EQ(db->Delete(kItemTableCodeLists), kItemDbOk);
}

// Reads the seven sample ranges, then makes an eighth, reads it back by id and deletes it.
TEST_F(CodeLists, RangesAreMadeAndRead) {
  // Titles and lows are filled together, so the same index in both belongs to one range.
  struct Collect {
    std::vector<std::string> titles;
    std::vector<double> lows;
  } collect;
  ASSERT_EQ(db->EnumerateRanges(
                [](const ItemRangeEntry* e, void* context) {
                  static_cast<Collect*>(context)->titles.push_back(e->title);
                  static_cast<Collect*>(context)->lows.push_back(e->low);
                  return 1;
                },
                &collect),
            kItemDbOk);
  ASSERT_EQ(collect.titles.size(), 7u);
  EXPECT_EQ(collect.titles[2], "Duct diameter");
  EXPECT_EQ(collect.lows[2], 80);

  ASSERT_EQ(db->AddNew(kItemTableRanges), kItemDbOk);
  double low = 0.5, high = 2.5;
  ASSERT_EQ(db->SetRangeTitle("Velocity"), kItemDbOk);
  ASSERT_EQ(db->SetRangeLow(&low), kItemDbOk);
  ASSERT_EQ(db->SetRangeHigh(&high), kItemDbOk);
  ASSERT_EQ(db->SetRangeStatus(12), kItemDbOk);
  ASSERT_EQ(db->SetRangeComment("m/s"), kItemDbOk);
  // A null pointer is refused without touching the value already set: the low end is still 0.5
  // when it is read back below.
  EXPECT_EQ(db->SetRangeLow(nullptr), kItemDbInvalidArgument);
  ASSERT_EQ(db->Update(kItemTableRanges), kItemDbOk);
  // The part list names ranges by id, as the route reads them.
  ASSERT_EQ(db->GoToRangeRecord(8), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetRangeTitle), "Velocity");
  double value = 0;
  int status = 0;
  EXPECT_EQ(db->GetRangeLow(&value), kItemDbOk);
  // 0.5 and 2.5 have exact binary forms, so comparing for equality is sound here.
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(db->GetRangeHigh(&value), kItemDbOk);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(db->GetRangeStatus(&status), kItemDbOk);
  EXPECT_EQ(status, 12);
  EXPECT_EQ(db->GoToRangeRecord(99), kItemDbNotFound);
  // Update ended the edit, so a setter needs a new Edit or AddNew first.
  EXPECT_EQ(db->SetRangeTitle("x"), kItemDbNotEditing);
  // The failed lookup of 99 did not change the current range: it is range 8 that is deleted, as
  // the next line shows.
  ASSERT_EQ(db->Delete(kItemTableRanges), kItemDbOk);
  EXPECT_EQ(db->GoToRangeRecord(8), kItemDbNotFound);
}

class Products : public SampleTest {};

// Steps through the records of one item under one product code, then checks every field of the
// first record found.
TEST_F(Products, TheProductRecordsOfAnItemAreWalkedByCode) {
  int item = IdOf("VPH0000-0005");
  int catalogue = EntryId(*db, "PROD", "VZT-A");
  std::vector<int> ids;
  // A first argument of 0 starts the walk and 1 goes on from the current record, which
  // GetProductId reads in between.
  int result = db->NextProduct(0, catalogue, item);
  while (result == kItemDbOk) {
    int id = 0;
    EXPECT_EQ(db->GetProductId(&id), kItemDbOk);
    ids.push_back(id);
    result = db->NextProduct(1, catalogue, item);
  }
  EXPECT_EQ(result, kItemDbNotFound);  // 3: no more records
  // The number is checked as well as the name, so giving the constant another value would fail
  // here.
  EXPECT_EQ(result, 3);
  ASSERT_EQ(ids.size(), 2u);

  ASSERT_EQ(db->GoToProduct(ids[0]), kItemDbOk);
  ItemProductDate date{};
  double amount = 0;
  int unit = 0, mque = 0;
  ASSERT_EQ(db->GetProductDate(&date), kItemDbOk);
  SYSTEMTIME when{};
  // The date is an automation date, a count of days, so it is converted before the year and month
  // are compared.
  ASSERT_TRUE(VariantTimeToSystemTime(date.date, &when));
  EXPECT_EQ(date.status, 0);
  EXPECT_EQ(when.wYear, 2024);
  EXPECT_EQ(when.wMonth, 3);
  EXPECT_EQ(db->GetProductAmount(&amount), kItemDbOk);
  EXPECT_EQ(amount, 1.0);
  EXPECT_EQ(db->GetProductUnit(&unit), kItemDbOk);
  // The unit and the price list are stored as ids of code list entries, so they are compared with
  // ids looked up by code.
  EXPECT_EQ(unit, EntryId(*db, "MJ", "m"));
  EXPECT_EQ(db->GetProductMque(&mque), kItemDbOk);
  EXPECT_EQ(mque, EntryId(*db, "MQUE", "2024/1"));
  // Each field ends with a carriage return and a line feed parts the rows: here two rows of three
  // fields, with no line feed after the last.
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProductTable), "Norvel\rOV-500-300\r24.50\r\nAirline\rRD-500x300\r26.10\r");

  // The item of another code has none; an unknown code neither.
  EXPECT_EQ(db->NextProduct(0, EntryId(*db, "PROD", "VZT-B"), item), kItemDbNotFound);
  EXPECT_EQ(db->NextProduct(0, 999, item), kItemDbNotFound);
}

// Makes a product record with a wrong unit, corrects it, then edits and deletes the record.
TEST_F(Products, ARecordIsMadeEditedAndDeleted) {
  int item = IdOf("VPS0000-0034");
  int catalogue = EntryId(*db, "PROD", "VZT-B");
  int piece = EntryId(*db, "MJ", "pcs");
  ASSERT_EQ(db->AddNew(kItemTableProducts), kItemDbOk);
  ASSERT_EQ(db->SetProductItem(item), kItemDbOk);
  ASSERT_EQ(db->SetProductCode(catalogue), kItemDbOk);
  ASSERT_EQ(db->SetProductTable("a\rb\rc\r"), kItemDbOk);
  // The setter accepts an entry of the wrong list; the unit is checked only at Update.
  ASSERT_EQ(db->SetProductUnit(EntryId(*db, "SQUE", "Price")), kItemDbOk);
  double amount = 12.5;
  ASSERT_EQ(db->SetProductAmount(&amount), kItemDbOk);
  // A price list of 0 is accepted by Update, so a record may go without one.
  ASSERT_EQ(db->SetProductMque(0), kItemDbOk);
  // Day 45000 is 15 March 2023 at midnight, counted from 30 December 1899.
  ItemProductDate date{45000.0, 0};
  ASSERT_EQ(db->SetProductDate(&date), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableProducts), kItemDbInvalidArgument);  // the unit must be an "MJ" entry
  // The refused Update kept the edit open with its other fields, so correcting the unit alone is
  // enough.
  ASSERT_EQ(db->SetProductUnit(piece), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableProducts), kItemDbOk);
  int id = 0;
  // After Update the new record is current, which is how its id is learned.
  ASSERT_EQ(db->GetProductId(&id), kItemDbOk);

  ASSERT_EQ(db->GoToRecord(item), kItemDbOk);
  std::vector<std::string> codes;
  EXPECT_EQ(db->EnumerateProducts(
                [](const ItemCodeEntry* e, void* context) {
                  static_cast<std::vector<std::string>*>(context)->push_back(e->code);
                  return 1;
                },
                &codes, 0),
            kItemDbOk);
  // One code shows that this is the item's only product record, which the last check of the test
  // relies on.
  EXPECT_EQ(codes, std::vector<std::string>{"VZT-B"});

  ASSERT_EQ(db->GoToProduct(id), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableProducts), kItemDbOk);
  EXPECT_EQ(db->SetProductItem(item + 1), kItemDbConflict);  // a record stays with its item
  amount = 3;
  ASSERT_EQ(db->SetProductAmount(&amount), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableProducts), kItemDbOk);
  ASSERT_EQ(db->GoToProduct(id), kItemDbOk);
  double read = 0;
  EXPECT_EQ(db->GetProductAmount(&read), kItemDbOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(db->GetProductDate(&date), kItemDbOk);
  // Only the amount was set in the edit, so the date must come through Update unchanged.
  EXPECT_EQ(date.date, 45000.0);
  ASSERT_EQ(db->Delete(kItemTableProducts), kItemDbOk);
  EXPECT_EQ(db->GoToProduct(id), kItemDbNotFound);
  EXPECT_EQ(db->NextProduct(0, catalogue, item), kItemDbNotFound);
}

}  // namespace
}  // namespace qor::itemdb::test
