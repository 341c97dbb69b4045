// Navigating, finding and searching the sample air-duct database, and walking its groups, as the route module, the
// manager and the info module do.
#include <unistd.h>

#include <algorithm>

#include "itemdb_fixture.h"

namespace qor::itemdb::test {
namespace {

// Each test works on a fresh copy of the 'V' sample, so the record ids and counts below can be
// fixed numbers even though one test adds a record.
class Navigation : public SampleTest {
 protected:
  // The record ids a filter finds, as the route's item picker collects them.
  std::vector<int> Found(const std::string& filter) {
    std::vector<int> ids;
    // The same text goes to both calls, since FindNext goes on from the last match only for an
    // unchanged filter. Any result other than kItemDbOk ends the loop, so a refused filter gives
    // an empty list just like one without matches.
    for (int result = db->FindFirst(filter.c_str()); result == kItemDbOk; result = db->FindNext(filter.c_str())) {
      int id = 0;
      EXPECT_EQ(db->GetRecordId(&id), kItemDbOk);
      ids.push_back(id);
      // The sample has 35 records, so this stops only a search that keeps finding the same ones.
      if (ids.size() > 100) break;
    }
    return ids;
  }
  std::vector<std::string> ItemIds(const std::vector<int>& ids) {
    std::vector<std::string> texts;
    for (int id : ids) {
      // Moves the current record, which is harmless because Found has finished its search by the
      // time its ids get here.
      EXPECT_EQ(db->GoToRecord(id), kItemDbOk);
      texts.push_back(TextOf(*db, &ItemRecordset::GetItemId));
    }
    return texts;
  }
};

TEST_F(Navigation, TheWalkVisitsEveryRecordOnceInRecordOrder) {
  EXPECT_TRUE(db->IsEOF());  // before MoveFirst
  std::vector<int> ids = AllRecordIds(*db);
  ASSERT_EQ(ids.size(), 35u);
  // The sample's ids run from 1 to 35 without a gap, which later tests rely on: the next record
  // added gets 36.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i + 1));
  EXPECT_EQ(db->MoveNext(), kItemDbNotFound);  // past the end
  int records = 0, groups = 0, defined = 0;
  // Groups and items add up to the records: 6 + 29 = 35 for the database and 4 + 26 = 30 for
  // module 1. The walk of record 1's branch further down finds the same 26 items.
  EXPECT_EQ(db->GetDatabaseCounts(&records, &groups, &defined), kItemDbOk);
  EXPECT_EQ(records, 35);
  EXPECT_EQ(groups, 6);
  EXPECT_EQ(defined, 29);
  EXPECT_EQ(db->GetModuleCounts(1, &records, &groups, &defined), kItemDbOk);
  EXPECT_EQ(records, 30);
  EXPECT_EQ(groups, 4);
  EXPECT_EQ(defined, 26);
  // Record 7 is no group, so it has nothing to count.
  EXPECT_EQ(db->GetModuleCounts(7, &records, &groups, &defined), kItemDbWrongKind);
}

// Climbs from an item through groups 2 and 1 to parent 0, which stands for the top level and is
// not a record itself: GoToRecord(0) finds nothing.
TEST_F(Navigation, GoingToRecordsAndTheirParents) {
  int id = 0;
  int parent = -1;
  // Opening a database makes no record current.
  EXPECT_EQ(db->GetRecordId(&id), kItemDbNoCurrent);
  ASSERT_EQ(db->GoToItemById("VPH0000-0008"), kItemDbOk);
  EXPECT_EQ(db->GetRecordId(&id), kItemDbOk);
  EXPECT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 2);
  EXPECT_EQ(db->GoToRecord(parent), kItemDbOk);
  EXPECT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 1);
  EXPECT_EQ(db->GoToRecord(1), kItemDbOk);
  EXPECT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 0);
  int kind = 0;
  EXPECT_EQ(db->GetKind(&kind), kItemDbOk);
  // A negative kind marks a group; the depth-first helpers below depend on this sign.
  EXPECT_LT(kind, 0);
  EXPECT_EQ(db->GetItemId(nullptr), kItemDbInvalidArgument);
  // Starts as a pointer that is not null, so that the null seen afterwards proves the getter
  // cleared it although it failed.
  BSTR none = reinterpret_cast<BSTR>(&kind);
  EXPECT_EQ(db->GetItemId(&none), kItemDbWrongKind);  // a group has no text ID
  EXPECT_EQ(none, nullptr);

  // A failed move keeps the record; -1 leaves none current.
  EXPECT_EQ(db->GoToRecord(9999), kItemDbNotFound);
  EXPECT_EQ(db->GoToItemById("VPH9999-9999"), kItemDbNotFound);
  EXPECT_EQ(db->GetRecordId(&id), kItemDbOk);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(db->GoToRecord(0), kItemDbNotFound);
  EXPECT_EQ(db->GoToRecord(-1), kItemDbOk);
  EXPECT_EQ(db->GetRecordId(&id), kItemDbNoCurrent);
  // Text IDs are found in any letter case.
  EXPECT_EQ(db->GoToItemById("vph0000-0008"), kItemDbOk);
}

// Matches come in record order, which need not be the order of the text IDs. ItemIds turns record
// ids into text IDs for comparison; the group query compares record ids directly, as groups have
// no text ID.
TEST_F(Navigation, FilterQueriesOfTheRouteFindTheirItemsInOrder) {
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VPH*\" AND (Type=387)")), std::vector<std::string>{"VPH0000-0005"});
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VPH*\" AND (Type=899)")),
            (std::vector<std::string>{"VPH0000-0001", "VPH0000-0002", "VPH0000-0003", "VPH0000-0004"}));
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VPH*\" AND (Type=8579)")),
            (std::vector<std::string>{"VPH0000-0006", "VPH0000-0007", "VPH0000-0036"}));
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VTO*\" AND (Type=65923)")),
            (std::vector<std::string>{"VTO0000-0001", "VTO0000-0002", "VTO0000-0003"}));
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VPH0000-0006\" ")), std::vector<std::string>{"VPH0000-0006"});
  EXPECT_EQ(ItemIds(Found("ID LIKE \"VPS*\" AND (Type=899)")),
            (std::vector<std::string>{"VPS0000-0034", "VPS0000-0035"}));
  EXPECT_EQ(ItemIds(Found("ID LIKE \"tpt*\" AND (Type=387)")), std::vector<std::string>{});
  // Record 1, "Duct types", stays out because the pattern must reach the end of the name.
  EXPECT_EQ(Found("Name LIKE \"*ducts\""), (std::vector<int>{2, 3, 4, 5}));  // groups match too
}

// The place of the search is kept apart from the current record. FindFirst stops at VPH0000-0001,
// the caller goes to record 30, and FindNext still gives VPH0000-0002 and not something after 30.
TEST_F(Navigation, FindNextGoesOnAfterItsLastMatchWhereverTheRecordWent) {
  const char* bends = "ID LIKE \"VPH*\" AND (Type=899)";
  ASSERT_EQ(db->FindFirst(bends), kItemDbOk);
  ASSERT_EQ(db->GoToRecord(30), kItemDbOk);  // the caller looks elsewhere meanwhile
  ASSERT_EQ(db->FindNext(bends), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPH0000-0002");
  // Another filter starts after the current record.
  ASSERT_EQ(db->FindNext("ID LIKE \"VPH*\" AND (Type=8579)"), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPH0000-0006");
  // No match: the current record stays.
  EXPECT_EQ(db->FindFirst("ID LIKE \"XYZ*\""), kItemDbNotFound);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPH0000-0006");
  // A text that cannot be parsed has its own code, so a caller can tell it from a search without
  // matches.
  EXPECT_EQ(db->FindFirst("ID LIKE VPH*"), kItemDbBadFilter);
  EXPECT_EQ(db->FindFirst(nullptr), kItemDbInvalidArgument);
}

TEST_F(Navigation, AFilterWithQuotesSemicolonsAndSqlMatchesLiterallyAndHarmsNothing) {
  std::vector<int> before = AllRecordIds(*db);
  // The caller doubles the quotes of a pattern that came from a drawing.
  const char* const kHostile[] = {
      "ID LIKE \"X\"\"; DROP TABLE records; --*\" AND (Type=387)",
      "ID LIKE \"VPH*' OR '1'='1\"",
      "Name = \"'); DELETE FROM records; SELECT ('\"",
      "ID LIKE \"*\"\" OR \"\"\"\"=\"\"\"",
  };
  // These are well-formed filters: the SQL stays inside the quotes and is matched as plain text,
  // hence "not found". In the last one the doubled quotes make a single pattern, *" OR ""=", and
  // no second condition.
  for (const char* filter : kHostile) EXPECT_EQ(db->FindFirst(filter), kItemDbNotFound) << filter;
  // Here the extra text stands outside the quotes, where only the filter's own grammar is
  // accepted. "OR 1=1" fails because 1 is no field.
  const char* const kRefused[] = {
      "ID LIKE \"VPH*\"; DROP TABLE records",
      "Type=387; DELETE FROM records",
      "Type=387 OR 1=1",
      "ID LIKE \"VPH*\" /* */",
  };
  for (const char* filter : kRefused) EXPECT_EQ(db->FindFirst(filter), kItemDbBadFilter) << filter;
  // The ids are the same after all the filters, found or refused.
  EXPECT_EQ(AllRecordIds(*db), before);

  // A record whose text ID holds such characters is found by exactly that text.
  ASSERT_EQ(db->AddNewItem(2, kItemTableItem), kItemDbOk);
  ASSERT_EQ(db->SetName("odd"), kItemDbOk);
  ASSERT_EQ(db->SetItemId("X\";DROP--"), kItemDbOk);
  // Completes the record begun by AddNewItem; the searches below expect it under id 36.
  ASSERT_EQ(db->Update(kItemTableItem), kItemDbOk);
  // The quote within the ID is doubled because the pattern stands in double quotes. Between single
  // quotes, as in the next search, it needs no doubling, and equality ignores letter case as LIKE
  // does.
  EXPECT_EQ(Found("ID LIKE \"X\"\";DROP--\""), std::vector<int>{36});
  EXPECT_EQ(Found("ID = 'X\";drop--'"), std::vector<int>{36});
}

// A search starts beside the given record and leaves that record out: forward from 8 gives 9,
// backward from 22 gives 11. A start of 0 means before the first record when going forward and
// after the last when going backward.
TEST_F(Navigation, TextSearchesOfTheFindWindow) {
  struct Case {
    const char* what;
    // A pointer to the search method, so that one loop can run all three.
    int (ItemRecordset::*search)(int*, const char*, int);
    const char* text;
    int from;
    int direction;
    int found;  // 0: none
  };
  const Case kCases[] = {
      {"name, forward from the start", &ItemRecordset::SearchKind1, "BEND", 0, 1, 8},
      {"name, forward from a match", &ItemRecordset::SearchKind1, "bend", 8, 1, 9},
      {"name, backward from the end", &ItemRecordset::SearchKind1, "bend", 0, 0, 31},
      {"name, backward from a match", &ItemRecordset::SearchKind1, "bend", 22, 0, 11},
      {"text ID", &ItemRecordset::SearchKind0, "0036", 0, 1, 20},
      {"comment", &ItemRecordset::SearchKind2, "vanes", 0, 1, 10},
      {"nothing after the last", &ItemRecordset::SearchKind0, "VTO", 34, 1, 0},
  };
  for (const Case& c : kCases) {
    int id = c.from;
    // The id goes in as the starting point and comes back as the match.
    int result = ((*db).*c.search)(&id, c.text, c.direction);
    if (c.found == 0) {
      EXPECT_EQ(result, kItemDbNotFound) << c.what;
    } else {
      EXPECT_EQ(result, kItemDbOk) << c.what;
      EXPECT_EQ(id, c.found) << c.what;
      // A match also becomes the current record, not just the id handed back.
      int current = 0;
      db->GetRecordId(&current);
      EXPECT_EQ(current, c.found) << c.what;
    }
  }
  int id = 0;
  // An empty text is an error here, not a match for every record.
  EXPECT_EQ(db->SearchKind1(&id, "", 1), kItemDbInvalidArgument);
  // Values of a "PROP" entry (position 2: "Standard") and cells of a "SQUE" column (position 1: "Order no.").
  id = 0;
  // Positions count from 0: in the property text "Galvanised steel", maker, "EN 1505" the standard
  // is at 2. The next call leaves id as it is and so goes on from the match just found.
  EXPECT_EQ(db->SearchByProperty(&id, "en 1751", 2, 1), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPH0000-0020");
  EXPECT_EQ(db->SearchByProperty(&id, "en 1751", 2, 1), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPS0000-0025");
  id = 0;
  EXPECT_EQ(db->SearchByProperty(&id, "EN 1751", 0, 1), kItemDbNotFound);  // not a material
  id = 0;
  EXPECT_EQ(db->SearchBySque(&id, "sr-200", 1, 1), kItemDbOk);
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetItemId), "VPS0000-0001");
  id = 0;
  EXPECT_EQ(db->SearchBySque(&id, "SR-200", 0, 1), kItemDbNotFound);  // not a supplier
  // A negative position is a wrong argument, while a valid position that lacks the text gives "not
  // found".
  EXPECT_EQ(db->SearchBySque(&id, "SR-200", -1, 1), kItemDbInvalidArgument);
}

// ---- Walks ---------------------------------------------------------------------------------------------------

struct Names {
  std::vector<std::string> names;
};

// The walk makes the visited record current before it calls, so the getters read that record.
// Returning 0 asks for the next one.
int CollectName(ItemRecordset* db, void* context) {
  static_cast<Names*>(context)->names.push_back(TextOf(*db, &ItemRecordset::GetName));
  return 0;
}

// The last two arguments choose what is visited: 0 takes the direct children and 1 the whole
// branch; -1 takes groups and items, 1 items only. Group 1 holds nothing but groups, so its items
// show up only in the branch walk.
TEST_F(Navigation, TheRouteTypesAreTheChildrenOfRecordOne) {
  Names names;
  EXPECT_EQ(db->EnumerateItems(1, CollectName, &names, 0, -1), kItemDbOk);
  EXPECT_EQ(names.names,
            (std::vector<std::string>{"Rectangular ducts", "Round ducts", "Spiral ducts", "Flexible ducts"}));
  // The callback appends, so the list is emptied before its content is compared again.
  names.names.clear();
  EXPECT_EQ(db->EnumerateItems(1, CollectName, &names, 0, 1), kItemDbOk);  // items only: none here
  EXPECT_TRUE(names.names.empty());
  EXPECT_EQ(db->EnumerateItems(1, CollectName, &names, 1, 1), kItemDbOk);  // the whole branch's items
  EXPECT_EQ(names.names.size(), 26u);
  EXPECT_EQ(db->EnumerateItems(7, CollectName, &names, 0, -1), kItemDbWrongKind);
  EXPECT_EQ(db->EnumerateItems(999, CollectName, &names, 0, -1), kItemDbNotFound);
  names.names.clear();
  EXPECT_EQ(db->EnumerateItems(0, CollectName, &names, 0, -1), kItemDbOk);  // the top level
  EXPECT_EQ(names.names, (std::vector<std::string>{"Duct types", "Air terminals"}));
}

struct Visit {
  int id = 0;
  int kind = 0;
};

// Keeps the kind beside the id, so that a finished walk can be split into groups and items without
// going back to the database.
int CollectVisit(ItemRecordset* db, void* context) {
  Visit visit;
  EXPECT_EQ(db->GetRecordId(&visit.id), kItemDbOk);
  EXPECT_EQ(db->GetKind(&visit.kind), kItemDbOk);
  static_cast<std::vector<Visit>*>(context)->push_back(visit);
  return 0;
}

// Expects the walk to succeed, so it must be given a group or 0; an item's id would be reported as
// a failure.
std::vector<Visit> Walk(ItemRecordset& db, int groupId, int branch, int which) {
  std::vector<Visit> visits;
  EXPECT_EQ(db.EnumerateItems(groupId, CollectVisit, &visits, branch, which), kItemDbOk);
  return visits;
}

// The depth-first order built from one-level walks: each record, then its own branch, then its next sibling.
void DepthFirst(ItemRecordset& db, int groupId, std::vector<int>& ids) {
  // Walk returns the finished list of one level, so the recursion below starts new walks only
  // after this one has ended. The expected order thus does not depend on nested walks.
  for (const Visit& child : Walk(db, groupId, 0, -1)) {
    ids.push_back(child.id);
    // Only groups are entered, as an item cannot be walked. The id was added before this call,
    // which puts a group ahead of its own records.
    if (child.kind < 0) DepthFirst(db, child.id, ids);
  }
}

std::vector<int> IdsOf(const std::vector<Visit>& visits, bool itemsOnly) {
  std::vector<int> ids;
  for (const Visit& visit : visits) {
    if (!itemsOnly || visit.kind >= 0) ids.push_back(visit.id);
  }
  return ids;
}

// Checks the branch walk three ways: against the plain walk for completeness, against DepthFirst
// for order, and against its own items for the items-only choice. Then each top-level group's
// branch is checked alone.
TEST_F(Navigation, TheBranchWalkFromTheTopGivesEveryRecordOfEachSampleDatabaseDepthFirst) {
  Database others[] = {OpenB(Copy('T'), 1), OpenB(Copy('Z'), 1)};
  for (ItemRecordset* sample : {db.get(), others[0].get(), others[1].get()}) {
    ASSERT_NE(sample, nullptr);
    SCOPED_TRACE(sample->GetDatabaseName());
    const std::vector<Visit> walk = Walk(*sample, 0, 1, -1);
    std::vector<int> everyRecord = AllRecordIds(*sample);
    std::vector<int> walked = IdsOf(walk, false);
    // Record order and depth-first order differ, so both lists are sorted first. Sorting keeps
    // duplicates, so a record visited twice would still show.
    std::sort(walked.begin(), walked.end());
    std::sort(everyRecord.begin(), everyRecord.end());
    EXPECT_EQ(walked, everyRecord) << "each record once";

    std::vector<int> expected;
    DepthFirst(*sample, 0, expected);
    EXPECT_EQ(IdsOf(walk, false), expected);
    EXPECT_EQ(IdsOf(Walk(*sample, 0, 1, 1), false), IdsOf(walk, true)) << "items only, in the same order";
    for (const Visit& group : Walk(*sample, 0, 0, -1)) {
      if (group.kind >= 0) continue;
      std::vector<int> branch;
      DepthFirst(*sample, group.id, branch);
      // The branch of a group leaves out the group itself, just as DepthFirst adds only what lies
      // below its starting point.
      EXPECT_EQ(IdsOf(Walk(*sample, group.id, 1, -1), false), branch) << "the branch of " << group.id;
    }
  }
}

TEST_F(Navigation, AWalkStopsAtTheFirstCallbackResultOtherThanZero) {
  int calls = 0;
  // Counts through the context because a lambda used as a plain function pointer cannot capture.
  // The third call returns 42, and the walk must hand back exactly that number without a fourth
  // call.
  auto stopAtThird = [](ItemRecordset*, void* context) { return ++*static_cast<int*>(context) == 3 ? 42 : 0; };
  EXPECT_EQ(db->EnumerateItems(2, stopAtThird, &calls, 0, 1), 42);
  EXPECT_EQ(calls, 3);
}

// A walk of the rectangular ducts whose callback walks a code list, another group and the products of each item,
// and moves the current record, as the manager's and the route's callbacks may.
struct Nested {
  // What the outer callback saw, one entry per visited item, in the order of the visits.
  std::vector<std::string> itemIds;
  std::vector<int> propertyCounts;
  std::vector<int> innerWalks;
  std::vector<std::string> propertyTexts;
};

int CountEntry(const ItemCodeEntry*, void* context) {
  ++*static_cast<int*>(context);
  // Code list callbacks go on with a value other than zero and stop at zero, the reverse of the
  // item callbacks.
  return 1;
}

int Inner(ItemRecordset*, void* context) {
  ++*static_cast<int*>(context);
  return 0;
}

int Outer(ItemRecordset* db, void* context) {
  auto* seen = static_cast<Nested*>(context);
  seen->itemIds.push_back(TextOf(*db, &ItemRecordset::GetItemId));
  int properties = 0;
  EXPECT_EQ(db->EnumerateCodeList("PROP", CountEntry, &properties, 1), kItemDbOk);
  seen->propertyCounts.push_back(properties);
  int products = 0;
  EXPECT_EQ(db->EnumerateProducts(CountEntry, &products, 0), kItemDbOk);
  // Read after two inner enumerations, so it also shows that they left the outer walk's record
  // current.
  seen->propertyTexts.push_back(TextOf(*db, &ItemRecordset::GetProperties));
  int inner = 0;
  EXPECT_EQ(db->EnumerateItems(3, Inner, &inner, 0, 1), kItemDbOk);
  seen->innerWalks.push_back(inner);
  // Leaves the current record on a group far from the walk. The outer walk must find its next item
  // by its own place, or the 15 visits expected would not come about.
  EXPECT_EQ(db->GoToRecord(1), kItemDbOk);
  return 0;
}

// Every one of the 15 outer visits must see full inner walks: 5 "PROP" entries and the 6 items of
// group 3. The first items also show that a group's order is not that of the text IDs, as
// VPH0000-0005 comes before VPH0000-0001.
TEST_F(Navigation, AnEnumerationRunsInsideAnotherOnesCallback) {
  Nested seen;
  ASSERT_EQ(db->EnumerateItems(2, Outer, &seen, 0, 1), kItemDbOk);
  ASSERT_EQ(seen.itemIds.size(), 15u);
  EXPECT_EQ(seen.itemIds.front(), "VPH0000-0005");
  EXPECT_EQ(seen.itemIds[1], "VPH0000-0001");
  EXPECT_EQ(seen.itemIds.back(), "VPH0000-0032");
  for (int count : seen.propertyCounts) EXPECT_EQ(count, 5);
  for (int count : seen.innerWalks) EXPECT_EQ(count, 6);
  // Five lines for the five "PROP" entries, each closed by a line break; an entry without a value
  // keeps its empty line, so positions do not shift.
  EXPECT_EQ(seen.propertyTexts.front(), "Galvanised steel\r\nNorvel\r\nEN 1505\r\n\r\nZ275\r\n");
}

TEST_F(Navigation, ACodeListCallbackThatReturnsZeroStopsWithTen) {
  int calls = 0;
  // The second call returns 0, so two calls are made. Unlike an item walk, which hands back the
  // callback's own number, the list answers with the fixed code kItemDbStopped.
  auto stop = [](const ItemCodeEntry*, void* context) { return ++*static_cast<int*>(context) == 2 ? 0 : 1; };
  EXPECT_EQ(db->EnumerateCodeList("TYPE", stop, &calls, 0), kItemDbStopped);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(db->EnumerateCodeList("NOPE", stop, &calls, 0), kItemDbNotFound);
  struct Entry {
    int number;
    std::string code, text;
  };
  std::vector<Entry> units;
  EXPECT_EQ(db->EnumerateCodeList(
                "MJ",
                [](const ItemCodeEntry* e, void* context) {
                  // Copies code and text into strings of its own, so nothing depends on how long
                  // the entry lives after the callback.
                  static_cast<std::vector<Entry>*>(context)->push_back({e->number, e->code, e->text});
                  return 1;
                },
                &units, 0),
            kItemDbOk);
  // Ends the test on a wrong size, since the second element is read next.
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[1].code, "m");
  EXPECT_EQ(units[1].number, 2);
  EXPECT_EQ(units[1].text, "metre");
}

}  // namespace
}  // namespace qor::itemdb::test
