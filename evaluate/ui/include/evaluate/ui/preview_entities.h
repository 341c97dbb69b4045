// The preview's picture: the lines and texts the drawing export plug-in describes while it rebuilds the preview, in
// drawing units, kept in the order they came.
//
// Ownership: the list owns its entities, an entity its points. The list has no lock of its own: whoever changes or
// reads it holds the preview's status flag (preview_status.h) for the time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluate/table_type.h"

// One point of an entity.
class CPreviewPoint {
 public:
  CPreviewPoint(double x, double y, int number) : m_x(x), m_y(y), m_number(number) {}
  virtual ~CPreviewPoint() = default;
  CPreviewPoint(const CPreviewPoint&) = default;
  CPreviewPoint& operator=(const CPreviewPoint&) = default;

  double m_x;
  double m_y;
  int m_number;  // running number within its entity, from 1
};

// One line (a polyline through its points) or one text (anchored at its first point).
class CPreviewEnt {
 public:
  static constexpr int kText = 1;
  static constexpr int kLine = 3;

  CPreviewEnt() = default;
  virtual ~CPreviewEnt() = default;
  CPreviewEnt(const CPreviewEnt&) = delete;
  CPreviewEnt& operator=(const CPreviewEnt&) = delete;

  // Appends a point with the next running number.
  void AddPoint(double x, double y);
  int GetPointCount() const { return static_cast<int>(m_points.size()); }

  int m_number = 0;                 // running number in the list, from 1
  int m_kind = 0;                   // kText or kLine; other kinds are not drawn
  int m_penStyle = 0;               // a GDI pen style
  float m_penWidth = 0.0F;          // pixels
  double m_textHeight = -21.0;      // drawing units
  double m_widthFactor = 0.0;
  int m_weight = 0;
  int m_escapement = 0;             // tenths of a degree
  std::string m_text;
  int m_colour = 16777215;          // a CAD colour index (AciToRgb)
  QvDatTableType::QvTabAlignment m_alignment = QvDatTableType::alignLeft;
  std::vector<CPreviewPoint> m_points;
};

class CPreviewEntList {
 public:
  CPreviewEntList() = default;
  virtual ~CPreviewEntList() = default;
  CPreviewEntList(const CPreviewEntList&) = delete;
  CPreviewEntList& operator=(const CPreviewEntList&) = delete;

  // Takes the entity and gives it the next running number; null is ignored. Answers the entity, still the list's.
  CPreviewEnt* AddEnt(std::unique_ptr<CPreviewEnt> entity);
  void RemoveAll() { m_entities.clear(); }
  int GetCount() const { return static_cast<int>(m_entities.size()); }
  const std::vector<std::unique_ptr<CPreviewEnt>>& Entities() const { return m_entities; }

 private:
  std::vector<std::unique_ptr<CPreviewEnt>> m_entities;
};
