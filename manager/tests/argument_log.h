// A wrapper of the document's database for the manager's tests that notes the arguments of the definition
// operations, each with the record it was made on ("RepairDefinition 7 0", "SetDefinition 7 2",
// "ChangeColours 7 LINE 7>3 256>5"). Its own
// calls go to the log it is given, away from the fixture's.
#pragma once

#include <string>
#include <vector>

#include "support/recording_recordset.h"
#include "tree_commands_fixture.h"

namespace qor::test {

class ArgumentLog : public RecordingRecordset {
 public:
  ArgumentLog(ItemRecordset* inner, std::vector<std::string>* calls)
      : RecordingRecordset(inner, [](ItemRecordset* db) { db->Release(); }, calls) {}

  int RepairDefinition(int definition) override {
    Note("RepairDefinition " + std::to_string(definition));
    return RecordingRecordset::RepairDefinition(definition);
  }
  int CompressDefinition(int definition) override {
    Note("CompressDefinition " + std::to_string(definition));
    return RecordingRecordset::CompressDefinition(definition);
  }
  // "SetDefinition 7 0": the definition stored, with the record it was stored on.
  int SetDefinition(int definition, SAFEARRAY* bytes) override {
    Note("SetDefinition " + std::to_string(definition));
    return RecordingRecordset::SetDefinition(definition, bytes);
  }
  // The record is the one passed.
  int ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) override {
    std::string note = "ChangeColours " + std::to_string(recordId) + " " + mask;
    for (int i = 0; i < count; ++i) {
      note += " " + std::to_string(map[i].oldColour) + ">" + std::to_string(map[i].newColour);
    }
    notes.push_back(note);
    return RecordingRecordset::ChangeColours(recordId, mask, map, count);
  }

  // The callback gets this wrapper as its database (the library hands over its own object), so that what the
  // callback does is noted too.
  int EnumerateItems(int groupId, ItemEnumCallback callback, void* context, int branch, int which) override {
    struct Relay {
      ArgumentLog* self;
      ItemEnumCallback callback;
      void* context;
    } relay{this, callback, context};
    return RecordingRecordset::EnumerateItems(
        groupId,
        [](ItemRecordset*, void* data) {
          auto* r = static_cast<Relay*>(data);
          return r->callback(r->self, r->context);
        },
        &relay, branch, which);
  }

  std::vector<std::string> notes;

 private:
  // "name record rest" with the current record.
  void Note(const std::string& call) {
    const std::string::size_type space = call.find(' ');
    int record = 0;
    RecordingRecordset::GetRecordId(&record);
    notes.push_back(call.substr(0, space) + " " + std::to_string(record) + call.substr(space));
  }
};

// The tree's commands with the document's database wrapped in an ArgumentLog from the first use of Arguments().
class ArgumentLogTest : public TreeCommandTest {
 protected:
  ArgumentLog& Arguments() {
    if (arguments_ == nullptr) {
      arguments_ = new ArgumentLog(doc_->m_pDatabase, &calls_);
      doc_->m_pDatabase = arguments_;
    }
    return *arguments_;
  }

  ArgumentLog* arguments_ = nullptr;  // owned by the document
  std::vector<std::string> calls_;
};

}  // namespace qor::test
