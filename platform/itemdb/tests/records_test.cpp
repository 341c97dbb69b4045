// Groups and items: making them as the manager's commands do, their fields and text IDs, the edit protocol and
// transactions.
#include <climits>

#include "itemdb_fixture.h"
#include "sqlite_db.h"

namespace qor::itemdb::test {
namespace {

// Every row of every table of a database file, read through a connection of its own (what is committed).
std::string Snapshot(const std::string& path) {
  // A connection apart from the tested object's sees none of its uncommitted changes, so a
  // snapshot can be taken while a transaction is still open.
  Connection c(path, SQLITE_OPEN_READONLY);
  std::string text;
  for (const char* table : {"database_info", "records", "definitions", "properties", "wizard_records", "code_lists",
                            "ranges", "products", "owner_codes"}) {
    // Without ORDER BY, SQLite promises no row order, and two snapshots of the same data could
    // differ as text. A table name cannot be bound as a parameter, so it is joined in from the
    // fixed list above.
    std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
    auto s = c.Prepare(sql.c_str());
    int columns = s.ColumnCount();
    text += std::string(table) + ":\n";
    while (s.Step()) {
      for (int i = 0; i < columns; ++i) {
        // Values are appended by their byte range, not as C strings, so a zero byte inside one
        // does not hide what follows it from the comparison.
        Bytes bytes = s.Blob(i);
        text.append(bytes.begin(), bytes.end());
        text += '|';
      }
      text += '\n';
    }
  }
  return text;
}

class Records : public SampleTest {};

// Follows the manager's order of calls: begin the record, set its fields, read its number, update.
// The object is then freed and the file opened again, so the final checks read what was stored and
// not what the object still held.
TEST_F(Records, NewGroupAndItemAsTheManagerMakesThem) {
  // New group under "Rectangular ducts" (record 2).
  ASSERT_EQ(db->AddNewItem(2, kItemTableGroup), kItemDbOk);
  ASSERT_EQ(db->SetName("New group"), kItemDbOk);
  ASSERT_EQ(db->SetOwnerCode("VPH"), kItemDbOk);
  ASSERT_EQ(db->SetIcon(7001), kItemDbOk);
  ASSERT_EQ(db->SetType(kItemNewGroupType), kItemDbOk);
  ASSERT_EQ(db->SetKind(kItemGroupKind), kItemDbOk);
  int group = 0;
  // The number is given out by AddNewItem, before Update, so a caller can note it at once. The
  // sample holds 35 records, which makes the new one 36.
  ASSERT_EQ(db->GetRecordId(&group), kItemDbOk);
  EXPECT_EQ(group, 36);
  ASSERT_EQ(db->Update(kItemTableGroup), kItemDbOk);

  // New item in it, with a text ID the database proposes.
  BSTR proposed = nullptr;
  // No ID of series 9999 is in use yet, so the count starts at 1: "VPH", 9999 and '-' give
  // VPH9999-0001.
  ASSERT_EQ(db->NewItemId("VPH", &proposed, 9999, '-'), kItemDbOk);
  std::string id = Take(proposed);
  EXPECT_EQ(id, "VPH9999-0001");
  ASSERT_EQ(db->AddNewItem(group, kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("New item"), kItemDbOk);
  ASSERT_EQ(db->SetOwnerCode("VPH"), kItemDbOk);
  ASSERT_EQ(db->SetIcon(7002), kItemDbOk);
  ASSERT_EQ(db->SetType(kItemNewItemType), kItemDbOk);
  ASSERT_EQ(db->SetKind(0), kItemDbOk);
  ASSERT_EQ(db->SetItemId(id.c_str()), kItemDbOk);
  ASSERT_EQ(db->SetFlags(0), kItemDbOk);
  int item = 0;
  ASSERT_EQ(db->GetRecordId(&item), kItemDbOk);
  // Before the update the values read are the ones set.
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "New item");
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);

  db.reset();
  db = OpenB(path, 1);
  ASSERT_EQ(db->GoToItemById("VPH9999-0001"), kItemDbOk);
  // Kind starts at -1 because 0 is the expected answer; starting from 0, a getter that wrote
  // nothing would pass.
  int parent = 0, type = 0, kind = -1, icon = 0;
  EXPECT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, group);
  EXPECT_EQ(db->GetType(&type), kItemDbOk);
  EXPECT_EQ(type, 129);
  EXPECT_EQ(db->GetKind(&kind), kItemDbOk);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(db->GetIcon(&icon), kItemDbOk);
  EXPECT_EQ(icon, 7002);
  // An owner code is read back as four bytes, here three letters and a zero. The explicit length
  // keeps that zero in the expected string.
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetOwnerCode), std::string("VPH\0", 4));
  // Proposing an ID works on an object opened for reading only too. The stored item now holds
  // 0001, so the next free number is 0002.
  EXPECT_EQ(db->NewItemId("VPH", &proposed, 9999, '-'), kItemDbOk);
  EXPECT_EQ(Take(proposed), "VPH9999-0002");
}

// Sets fields in one edit, mixes in calls that must be refused, and reads everything back from a
// reopened file. The refused calls neither end the edit nor disturb the values already set: the
// name found at the end is the one from before the 81-character attempt.
TEST_F(Records, FieldsRoundTripThroughEditAndUpdate) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  // The two bytes above 127 must come back unchanged, with no conversion on the way in or out.
  EXPECT_EQ(db->SetName("Straight duct \x9A\xE8"), kItemDbOk);
  EXPECT_EQ(db->SetComment("line 1\r\nline 2"), kItemDbOk);
  EXPECT_EQ(db->SetType(33155), kItemDbOk);
  // 0x87000000 has its top bit set and does not fit a positive int, so it travels as a negative
  // number and is cast back to unsigned for the comparison.
  EXPECT_EQ(db->SetFlags(static_cast<int>(0x87000000u)), kItemDbOk);
  EXPECT_EQ(db->SetIcon(7005), kItemDbOk);
  EXPECT_EQ(db->SetParameterTable("1\r\n#d\r\n1\r\n2\r\nA\r\n0\r\n0\r\n0\r\n"), kItemDbOk);
  EXPECT_EQ(db->SetKind(kItemGroupKind), kItemDbWrongKind);  // an item stays an item
  EXPECT_EQ(db->SetName(std::string(81, 'n').c_str()), kItemDbInvalidArgument);
  // Five characters are one more than the four an owner code may have.
  EXPECT_EQ(db->SetOwnerCode("VPHXX"), kItemDbInvalidArgument);
  // A duplicate text ID is reported by the setter itself, without waiting for Update.
  EXPECT_EQ(db->SetItemId("VPH0000-0001"), kItemDbConflict);  // another item has it
  EXPECT_EQ(db->SetItemId("VPH0000-0005"), kItemDbOk);        // its own
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  db.reset();
  db = OpenB(path, 1);
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "Straight duct \x9A\xE8");
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetComment), "line 1\r\nline 2");
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetParameterTable), "1\r\n#d\r\n1\r\n2\r\nA\r\n0\r\n0\r\n0\r\n");
  int flags = 0, type = 0, icon = 0;
  // The results go unchecked here, but the variables start at 0 and none of the expected values is
  // 0, so a failed read still shows below.
  db->GetFlags(&flags);
  db->GetType(&type);
  db->GetIcon(&icon);
  EXPECT_EQ(static_cast<unsigned>(flags), 0x87000000u);
  EXPECT_EQ(type, 33155);
  EXPECT_EQ(icon, 7005);
}

// Edit opens one part of the current record. Setters work only on the part that is open, and
// Update must name that same part.
TEST_F(Records, TheEditProtocolIsKept) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  // Being on a record is not enough: without a preceding Edit, both setting and updating are
  // refused.
  EXPECT_EQ(db->SetName("x"), kItemDbNotEditing);
  EXPECT_EQ(db->Update(kItemTableItem), kItemDbNotEditing);
  EXPECT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  EXPECT_EQ(db->SetName("x"), kItemDbNotEditing);  // only the definitions (and flags) are open
  EXPECT_EQ(db->SetFlags(0), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableItem), kItemDbNotEditing);
  // Moving the cursor drops what was set.
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("changed"), kItemDbOk);
  // Going to the record that is already current counts as a move as well, so the open edit is
  // lost.
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableItem), kItemDbNotEditing);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetName), "Straight duct, rectangular");
  // A group cannot take an item's parts; a new record's kind follows its table.
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  EXPECT_EQ(db->Edit(kItemTableDefinitions), kItemDbWrongKind);
  // The refused Edit opened nothing, so this fails for want of an edit. Once the group is open,
  // the same call fails because of the record's kind: the missing edit is checked first.
  EXPECT_EQ(db->SetItemId("VPH0000-0077"), kItemDbNotEditing);
  ASSERT_EQ(db->Edit(kItemTableGroup), kItemDbOk);
  EXPECT_EQ(db->SetItemId("VPH0000-0077"), kItemDbWrongKind);
  EXPECT_EQ(db->AddNewItem(7, kItemTableItem), kItemDbWrongKind);  // an item is no parent
  EXPECT_EQ(db->AddNewItem(999, kItemTableItem), kItemDbNotFound);
  EXPECT_EQ(db->AddNewItem(2, kItemTableDefinitions), kItemDbInvalidArgument);
  ASSERT_EQ(db->AddNewItem(2, kItemTableItem), kItemDbOk);
  // A new record is open here, so the mismatch is reported as a wrong kind, not as a missing edit.
  EXPECT_EQ(db->Update(kItemTableGroup), kItemDbWrongKind);
  // An item begun and dropped leaves nothing.
  EXPECT_EQ(db->DeleteItem(), kItemDbOk);
  // 35 is the number of records in the untouched sample.
  EXPECT_EQ(AllRecordIds(*db).size(), 35u);
}

// Changes many tables inside one transaction and compares the whole file before, during and after
// it. A new kind of change that escaped the transaction would show up as a difference in the
// snapshots.
TEST_F(Records, ATransactionRolledBackLeavesNothing) {
  db.reset();
  std::string before = Snapshot(path);
  db = OpenB(path, 0);
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  // A new group and item, a changed item, a deleted branch, a new code entry, range and product, new definitions.
  ASSERT_EQ(db->AddNewItem(0, kItemTableGroup), kItemDbOk);
  ASSERT_EQ(db->SetName("temporary"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableGroup), kItemDbOk);
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("renamed"), kItemDbOk);
  ASSERT_EQ(db->SetProperties("steel\r\n"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  ASSERT_EQ(db->SetDefinition(0, nullptr), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);
  ASSERT_EQ(db->GoToRecord(3), kItemDbOk);
  ASSERT_EQ(db->DeleteItem(), kItemDbOk);
  ASSERT_EQ(db->AddNew(kItemTableCodeLists), kItemDbOk);
  ASSERT_EQ(db->SetCodeList("TYPE"), kItemDbOk);
  ASSERT_EQ(db->SetCodeText("temporary"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableCodeLists), kItemDbOk);
  ASSERT_EQ(db->AddNew(kItemTableRanges), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableRanges), kItemDbOk);
  ASSERT_EQ(db->ChangeColour(7, "*", 256, 1), kItemDbOk);
  ASSERT_EQ(db->SetVersion(9), kItemDbOk);
  // Nested: the inner commit belongs to the outer transaction.
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(db->SetDatabaseText("inner"), kItemDbOk);
  // This succeeds yet stores nothing by itself; the snapshot taken below, before the rollback,
  // still equals the first one.
  ASSERT_EQ(db->CommitTrans(), kItemDbOk);
  // An edit left open is dropped too.
  ASSERT_EQ(db->GoToItemById("VPH0000-0001"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("open edit"), kItemDbOk);
  EXPECT_EQ(Snapshot(path), before);  // nothing is committed yet
  // One Rollback is enough, since the inner level was already closed by its commit. The two calls
  // after the refused Update find no transaction left at either level.
  ASSERT_EQ(db->Rollback(), kItemDbOk);
  EXPECT_EQ(db->Update(kItemTableItem), kItemDbNotEditing);
  EXPECT_EQ(db->CommitTrans(), kItemDbNoTransaction);
  EXPECT_EQ(db->Rollback(), kItemDbNoTransaction);
  // The object is freed before the last comparison, so anything written while closing would be
  // caught too.
  db.reset();
  EXPECT_EQ(Snapshot(path), before);
}

// Update inside a transaction makes the record current, but the rollback removes its row, so the
// cursor must let go of it instead of pointing at a record that is gone.
TEST_F(Records, ARecordMadeInARolledBackTransactionIsNoLongerCurrent) {
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(db->AddNewItem(2, kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("gone"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  int id = 0;
  ASSERT_EQ(db->GetRecordId(&id), kItemDbOk);
  ASSERT_EQ(db->Rollback(), kItemDbOk);
  EXPECT_EQ(db->GetRecordId(&id), kItemDbNoCurrent);
  // Uses the number read before the rollback, which the failed GetRecordId must have left in
  // place.
  EXPECT_EQ(db->GoToRecord(id), kItemDbNotFound);
}

TEST_F(Records, AnObjectFreedInsideATransactionDiscardsIt) {
  db.reset();
  std::string before = Snapshot(path);
  db = OpenB(path, 0);
  ASSERT_EQ(db->BeginTrans(), kItemDbOk);
  ASSERT_EQ(db->SetDatabaseText("never committed"), kItemDbOk);
  db.reset();
  EXPECT_EQ(Snapshot(path), before);
}

// Record 1 goes with 30 others, leaving four of the 35. No transaction was begun, so the deletion
// is committed on its own and a second connection can count what remains.
TEST_F(Records, DeletingAGroupDeletesItsBranchWithEverythingOfIt) {
  ASSERT_EQ(db->GoToRecord(1), kItemDbOk);
  ASSERT_EQ(db->DeleteItem(), kItemDbOk);
  EXPECT_EQ(AllRecordIds(*db), (std::vector<int>{6, 32, 33, 34}));
  db.reset();
  Connection c(path, SQLITE_OPEN_READONLY);
  // The counts cover records 1 to 31. Record 6 survives but lies in that range, so the zeros also
  // rely on its having no rows in these tables.
  for (const char* sql :
       {"SELECT count(*) FROM definitions WHERE record_id < 32", "SELECT count(*) FROM products WHERE record_id < 32",
        "SELECT count(*) FROM wizard_records WHERE record_id < 32",
        "SELECT count(*) FROM properties WHERE record_id < 32"}) {
    auto s = c.Prepare(sql);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Int(0), 0) << sql;
  }
}

// One call of NewItemId and its outcome. The separator is an int that carries a character code.
struct IdCase {
  const char* prefix;
  int series;
  int separator;
  const char* expected;  // null: refused
};

// A proposal reserves nothing, so the cases do not affect one another: VPH9999-0001 is expected
// four times in a row of calls that never store it.
TEST_F(Records, NewTextIdsFromPrefixes) {
  // Series and number are padded to four digits, so 5 becomes 0005 and 12 becomes 0012. That is
  // why 9999 is accepted and 10000 refused. Lower case is raised, as "vps" shows, and a digit
  // cannot serve as separator.
  const IdCase kCases[] = {
      {"VPH", 0, '-', "VPH0000-0037"},  // one above the highest in use
      {"VPH", 9999, '-', "VPH9999-0001"},
      {"vps", 0, '-', "VPS0000-0036"},
      {"VPH12", 9999, '-', "VPH9999-0001"},  // an old ID of another form: its letters
      {"VPH0000-0006", 9999, '-', "VPH9999-0001"},
      {"V", 9999, '-', "VPH9999-0001"},  // completed from the database's code
      {"", 5, '-', "VPH0005-0001"},
      {"VQX", 12, '.', "VQX0012.0001"},
      {"T", 9999, '-', nullptr},  // not this database's letter
      {"VPH", 10000, '-', nullptr},
      {"VPH", -1, '-', nullptr},
      {"VPH", 0, '7', nullptr},
      {"9PH", 0, '-', "VPH0000-0037"},  // no letters: the database's code
  };
  for (const IdCase& c : kCases) {
    BSTR id = nullptr;
    int result = db->NewItemId(c.prefix, &id, c.series, c.separator);
    if (c.expected == nullptr) {
      // Any failure code will do for a refused case, but the text must stay null.
      EXPECT_NE(result, kItemDbOk) << c.prefix;
      EXPECT_EQ(id, nullptr);
    } else {
      EXPECT_EQ(result, kItemDbOk) << c.prefix;
      EXPECT_EQ(Take(id), c.expected) << c.prefix;
    }
  }
}

// The result is a yes or no, non-zero for a usable ID, and not a kItemDb code. The accepted form
// is three capitals, four digits, a hyphen and four digits. Unlike NewItemId, this check does not
// raise lower case.
TEST_F(Records, CheckingTextIds) {
  int own = IdOf("VPH0000-0005");
  EXPECT_NE(db->CheckItemId("VPH0000-0005", own), 0);
  // The second argument names the record the ID is meant for; only that record may already hold
  // it.
  EXPECT_EQ(db->CheckItemId("VPH0000-0005", own + 1), 0);  // another record has it
  EXPECT_NE(db->CheckItemId("VPH1234-5678", own), 0);
  EXPECT_EQ(db->CheckItemId("vph1234-5678", own), 0);
  EXPECT_EQ(db->CheckItemId("VPH12345678", own), 0);
  // Eleven characters, one digit short. The next case has the full twelve, but its hyphen stands
  // one place too far right.
  EXPECT_EQ(db->CheckItemId("VPH1234-567", own), 0);
  EXPECT_EQ(db->CheckItemId("VPH12345-678", own), 0);
  EXPECT_EQ(db->CheckItemId(nullptr, own), 0);
}

// Properties are lines of text, brought to one form when stored: lines over 255 characters are
// cut, empty lines at the end are dropped, and the last line gets its line end. Empty lines in
// between stay, because they keep the later values in their places.
TEST_F(Records, PropertiesAreKeptInTheirStoredForm) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  std::string longValue(300, 'x');
  std::string text = "a\r\n\r\nc\r\n" + longValue + "\r\n\r\nsixth\r\nseventh\r\n\r\n\r\n";
  // Nine lines go in and seven are kept: the 300-character value shrinks to 255, and the two empty
  // lines after "seventh" disappear.
  ASSERT_EQ(db->SetProperties(text.c_str()), kItemDbOk);
  std::string stored = "a\r\n\r\nc\r\n" + std::string(255, 'x') + "\r\n\r\nsixth\r\nseventh\r\n";
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), stored);  // while the edit is open
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), stored);
  ASSERT_EQ(db->Edit(kItemTableItem), kItemDbOk);
  // The new text replaces the whole list; none of the seven earlier lines remains behind the two
  // new ones.
  ASSERT_EQ(db->SetProperties("a\r\nb"), kItemDbOk);  // a last line without its end
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), "a\r\nb\r\n");
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetProperties), "<error 13>");  // groups have none
}

TEST_F(Records, OwnerCodesAreHandedDownAndListed) {
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableGroup), kItemDbOk);
  ASSERT_EQ(db->SetOwnerCode("VQQ"), kItemDbOk);
  // Handing the code down leaves the group's own edit open, so the Update that follows still
  // succeeds.
  ASSERT_EQ(db->PropagateOwnerCode(2, "VQQ"), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableGroup), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetOwnerCode), std::string("VQQ\0", 4));
  ASSERT_EQ(db->GoToItemById("VPH0000-0036"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetOwnerCode), std::string("VQQ\0", 4));
  // This item keeps VPS, which shows that the change did not reach every item in the database.
  ASSERT_EQ(db->GoToItemById("VPS0000-0001"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetOwnerCode), std::string("VPS\0", 4));
  EXPECT_EQ(db->PropagateOwnerCode(7, "VQQ"), kItemDbWrongKind);

  std::vector<std::string> codes;
  ASSERT_EQ(db->EnumerateTypes(
                [](const ItemOwnerCodeEntry* e, void* context) {
                  static_cast<std::vector<std::string>*>(context)->push_back(e->code);
                  return 1;
                },
                &codes),
            kItemDbOk);
  // The comparison depends on order: the codes must come sorted, with the newly assigned VQQ in
  // its place.
  EXPECT_EQ(codes, (std::vector<std::string>{"V", "VPF", "VPH", "VPK", "VPS", "VQQ", "VTO"}));
}

TEST_F(Records, EveryTextOutParameterIsNullAfterAFailure) {
  // The variable is filled with its own address, a value that is not null and is never read as
  // text, so a null afterwards can only come from the call. It is refilled before each getter,
  // since the one before has cleared it.
  BSTR text = reinterpret_cast<BSTR>(&text);
  EXPECT_EQ(db->GetName(&text), kItemDbNoCurrent);
  EXPECT_EQ(text, nullptr);
  text = reinterpret_cast<BSTR>(&text);
  EXPECT_EQ(db->GetDefinitionA(&text), kItemDbNoCurrent);
  EXPECT_EQ(text, nullptr);
  text = reinterpret_cast<BSTR>(&text);
  EXPECT_EQ(db->GetCodeText(&text), kItemDbNoCurrent);
  EXPECT_EQ(text, nullptr);
  // There is no current record here either, yet the missing pointer is what gets reported, so
  // arguments are checked first.
  EXPECT_EQ(db->GetName(nullptr), kItemDbInvalidArgument);
  // Numbers follow another rule than texts: a failed getter leaves the caller's variable as it
  // was.
  int value = INT_MIN;
  EXPECT_EQ(db->GetType(&value), kItemDbNoCurrent);
  EXPECT_EQ(value, INT_MIN);
}

}  // namespace
}  // namespace qor::itemdb::test
