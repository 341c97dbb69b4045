// The evaluation-file records of the table classes as members: each reader reads into a copy and takes it over
// only when the whole record was read, so a damaged or cut record leaves the object as it was.
#include "record_stream.h"

using qor::evaluate::ByteReader;
using qor::evaluate::ByteWriter;
using qor::evaluate::StreamUsable;

const int CQvDatTableCell::m_objFileVersion = 3;
const int CQvDatChart::m_objFileVersion = 1;
const int CQvDatTableColumn::m_objFileVersion = 8;
const int CQvDatTableItem::m_objFileVersion = 4;
const int CQvDatTable::m_objFileVersion = 14;

bool CQvDatTableCell::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { qor::evaluate::WriteCellRecord(writer, *this); });
}

bool CQvDatTableCell::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  CQvDatTableCell read(*this);
  if (!qor::evaluate::ReadCellRecord(reader, read)) return false;
  *this = std::move(read);
  return true;
}

bool CQvDatChart::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { qor::evaluate::WriteChartRecord(writer, *this); });
}

bool CQvDatChart::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  CQvDatChart read(*this);
  if (!qor::evaluate::ReadChartRecord(reader, read)) return false;
  *this = std::move(read);
  return true;
}

bool CQvDatTableColumn::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { qor::evaluate::WriteColumnRecord(writer, *this); });
}

bool CQvDatTableColumn::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  CQvDatTableColumn read(*this);
  if (!qor::evaluate::ReadColumnRecord(reader, read)) return false;
  *this = read;
  return true;
}

bool CQvDatTableItem::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { qor::evaluate::WriteItemRecord(writer, *this); });
}

bool CQvDatTableItem::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  CQvDatTableItem read(*this);
  if (!qor::evaluate::ReadItemRecord(reader, read)) return false;
  *this = read;
  return true;
}

bool CQvDatTable::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { qor::evaluate::WriteTableRecord(writer, *this); });
}

bool CQvDatTable::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  // The settings and charts as they are (the record replaces the columns and items and appends charts).
  CQvDatTable read;
  read.CopySettingsFrom(*this);
  for (const auto& chart : m_charts) {
    if (chart != nullptr) read.m_charts.push_back(std::make_unique<CQvDatChart>(*chart));
  }
  if (!qor::evaluate::ReadTableRecord(reader, read)) return false;
  CopySettingsFrom(read);
  m_columns = std::move(read.m_columns);
  m_items = std::move(read.m_items);
  m_charts = std::move(read.m_charts);
  return true;
}
