// The fields of the records of the last-settings file ("stab"), listed once per class: each class names its fields
// in file order in one function template, `Fields(visitor, object)`, which the writer visits with the object to
// write it and the reader with the object to read it (text_lines.h: one value a line). A record begins with its
// version; a field that came with a later version names it, and the reader reads it only from a file of that
// version on. A record inside a record is written and read by its own class.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "byte_stream.h"
#include "text_lines.h"

namespace qor::evaluate {

// Writes every field it visits.
class LastFieldWriter {
 public:
  explicit LastFieldWriter(std::ostream& out) : out_(out), lines_(out) {}

  void Int(int value, int = 0) { lines_.Int(value); }
  void Bool(bool value, int = 0) { lines_.Bool(value); }
  void Double(double value, int = 0) { lines_.Double(value); }
  void Char(char value, int = 0) { lines_.Char(value); }
  void Text(const std::string& value, int = 0) { lines_.Text(value); }
  template <class Enum>
  void Number(Enum value, int = 0) {
    lines_.Int(static_cast<int>(value));
  }
  template <class Record>
  void Nested(const Record& record, int = 0) {
    // The stream's state, looked at once the whole file is written, tells a failed write.
    static_cast<void>(record.SaveLastToFile(out_));
  }
  // A list of records: their count, then each.
  template <class Record, std::size_t N>
  void List(const Record (&records)[N]) {
    lines_.Int(static_cast<int>(N));
    // The stream's state, looked at once the whole file is written, tells a failed write.
    for (const Record& record : records) static_cast<void>(record.SaveLastToFile(out_));
  }

 private:
  std::ostream& out_;
  LineWriter lines_;
};

// Reads every field it visits that a file of its version holds; a field it cannot read keeps its value, and so do
// the fields after it (text_lines.h).
class LastFieldReader {
 public:
  LastFieldReader(std::istream& in, int version) : in_(in), lines_(in), version_(version) {}

  void Int(int& value, int since = 0) {
    if (version_ >= since) lines_.Int(value);
  }
  void Bool(bool& value, int since = 0) {
    if (version_ >= since) lines_.Bool(value);
  }
  void Double(double& value, int since = 0) {
    if (version_ >= since) lines_.Double(value);
  }
  void Char(char& value, int since = 0) {
    if (version_ >= since) lines_.Char(value);
  }
  void Text(std::string& value, int since = 0) {
    if (version_ >= since) lines_.Text(value);
  }
  template <class Enum>
  void Number(Enum& value, int since = 0) {
    int number = static_cast<int>(value);
    if (version_ >= since && lines_.Int(number)) value = static_cast<Enum>(number);
  }
  template <class Record>
  void Nested(Record& record, int since = 0) {
    if (version_ >= since) record.LoadLastFromFile(in_);
  }
  // A list of records: the file's count of them, of which the first N are kept and the rest read past.
  template <class Record, std::size_t N>
  void List(Record (&records)[N]) {
    int count = 0;
    if (!lines_.Int(count)) return;
    for (int i = 0; i < count && in_.good(); ++i) {
      if (static_cast<std::size_t>(i) < N) {
        records[i].LoadLastFromFile(in_);
      } else {
        Record surplus;  // read and dropped, so the rest of the file stays in step
        surplus.LoadLastFromFile(in_);
      }
    }
  }

 private:
  std::istream& in_;
  LineReader lines_;
  int version_;
};

// Reads every field it visits, as LastFieldReader reads it, into a scratch value, and leaves the object alone: the
// stream's state afterwards tells whether the file reads whole, before the object takes it.
class LastFieldChecker {
 public:
  LastFieldChecker(std::istream& in, int version) : in_(in), lines_(in), version_(version) {}

  void Int(int&, int since = 0) { Scratch<int>(since, [this](int& v) { return lines_.Int(v); }); }
  void Bool(bool&, int since = 0) { Scratch<bool>(since, [this](bool& v) { return lines_.Bool(v); }); }
  void Double(double&, int since = 0) { Scratch<double>(since, [this](double& v) { return lines_.Double(v); }); }
  void Char(char&, int since = 0) { Scratch<char>(since, [this](char& v) { return lines_.Char(v); }); }
  void Text(std::string&, int since = 0) {
    Scratch<std::string>(since, [this](std::string& v) { return lines_.Text(v); });
  }
  template <class Enum>
  void Number(Enum&, int since = 0) {
    Int(scratchInt_, since);
  }
  template <class Record>
  void Nested(Record&, int since = 0) {
    if (version_ < since) return;
    Record scratch;
    scratch.LoadLastFromFile(in_);
  }
  template <class Record, std::size_t N>
  void List(Record (&)[N]) {
    int count = 0;
    if (!lines_.Int(count)) return;
    for (int i = 0; i < count && in_.good(); ++i) {
      Record scratch;
      scratch.LoadLastFromFile(in_);
    }
  }

 private:
  template <class Value, class Read>
  void Scratch(int since, Read read) {
    Value value{};
    if (version_ >= since) read(value);
  }

  std::istream& in_;
  LineReader lines_;
  int version_;
  int scratchInt_ = 0;
};

// A record of the object: its version, then the fields its list names.
template <class Object, class Fields>
[[nodiscard]] bool WriteLastRecord(std::ostream& out, int version, const Object& object, Fields fields) {
  if (!StreamUsable(out)) return false;
  LastFieldWriter writer(out);
  writer.Int(version);
  fields(writer, object);
  return true;
}

template <class Object, class Fields>
bool ReadLastRecord(std::istream& in, Object& object, Fields fields) {
  if (!StreamUsable(in)) return false;
  int version = 0;
  LineReader(in).Int(version);
  LastFieldReader reader(in, version);
  fields(reader, object);
  return true;
}

}  // namespace qor::evaluate
