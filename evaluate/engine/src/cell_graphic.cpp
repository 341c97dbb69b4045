// The graphic data of a cell: result-buffer chains kept for the drawing export.
#include "evaluate/cell.h"
#include "host_api/resbuf.h"

void QvResbufChainFree::operator()(resbuf_16* chain) const { FreeResbufChain(chain, false); }

void CQvDatTableCell::AddRbCpy(const resbuf_16* chain) {
  if (chain == nullptr) return;
  QvResbufChain copy(CopyResbufChain(chain, false, false, false));
  if (copy != nullptr) m_rbArray.push_back(std::move(copy));
}

const resbuf_16* CQvDatTableCell::GetRb(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_rbArray.size()) return nullptr;
  return m_rbArray[static_cast<size_t>(index)].get();
}
