/*
 * Builds preview entities and their list; points and entities are numbered from 1 in order of
 * adding.
 */
#include "evaluate/ui/preview_entities.h"

void CPreviewEnt::AddPoint(double x, double y) { m_points.emplace_back(x, y, GetPointCount() + 1); }

CPreviewEnt* CPreviewEntList::AddEnt(std::unique_ptr<CPreviewEnt> entity) {
  if (entity == nullptr) return nullptr;
  entity->m_number = GetCount() + 1;
  m_entities.push_back(std::move(entity));
  return m_entities.back().get();
}
