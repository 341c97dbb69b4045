// The graphic data of a cell: result-buffer chains kept for the drawing export, with their placement values.
#include "cell_graphic.h"

#include <algorithm>

#include "host_api/resbuf.h"

namespace {

// A deep copy of the chain (null when there is none or it cannot be copied).
QvResbufChain CopyOf(const resbuf_16* chain) {
  return QvResbufChain(chain != nullptr ? CopyResbufChain(chain, false, false, false) : nullptr);
}

}  // namespace

// Lets the smart pointer release a whole chain through the matching host call rather than delete.
void QvResbufChainFree::operator()(resbuf_16* chain) const { FreeResbufChain(chain, false); }

CQvDatTableCell::Graphic::Graphic(const Graphic& other)
    : x(other.x), y(other.y), scale(other.scale) {
  std::copy(std::begin(other.extend), std::end(other.extend), std::begin(extend));
  chains.reserve(other.chains.size());
  // A chain that cannot be copied is left out, so the copy may hold fewer chains and later ones
  // may move to a lower index.
  for (const QvResbufChain& chain : other.chains) {
    if (QvResbufChain copy = CopyOf(chain.get())) chains.push_back(std::move(copy));
  }
}

// Lets the getters read a cell without a block and without allocating one. The defaults are shared
// by all such cells, hence const.
const CQvDatTableCell::Graphic& CQvDatTableCell::GraphicOrDefaults() const {
  static const Graphic defaults;  // what a new block holds
  return m_graphic != nullptr ? *m_graphic : defaults;
}

// The block is made on the first write, so cells without graphics cost only a null pointer.
CQvDatTableCell::Graphic& CQvDatTableCell::OwnGraphic() {
  if (m_graphic == nullptr) m_graphic = std::make_unique<Graphic>();
  return *m_graphic;
}

// For a cell without a block this is the shared empty list, so a reference taken before the first
// AddRb does not show chains added later.
const std::vector<QvResbufChain>& CQvDatTableCell::GetRbArrayPtr() const {
  return GraphicOrDefaults().chains;
}

int CQvDatTableCell::GetRbCount() const { return static_cast<int>(GetRbArrayPtr().size()); }

// The cell keeps ownership; the pointer ends with the chain, for instance at RemoveRb or
// RemoveAllRb.
const resbuf_16* CQvDatTableCell::GetRb(int index) const {
  const std::vector<QvResbufChain>& chains = GetRbArrayPtr();
  if (index < 0 || static_cast<size_t>(index) >= chains.size()) return nullptr;
  return chains[static_cast<size_t>(index)].get();
}

// The caller keeps its chain. Copying comes first, so a null or failed copy does not create a
// block.
void CQvDatTableCell::AddRbCpy(const resbuf_16* chain) {
  if (QvResbufChain copy = CopyOf(chain)) OwnGraphic().chains.push_back(std::move(copy));
}

// Takes the chain over without copying it.
void CQvDatTableCell::AddRb(QvResbufChain chain) {
  if (chain != nullptr) OwnGraphic().chains.push_back(std::move(chain));
}

// Only the chains go; position, scale and extend keep their values.
void CQvDatTableCell::RemoveAllRb() {
  if (m_graphic != nullptr) m_graphic->chains.clear();
}

void CQvDatTableCell::RemoveRb(int index) {
  // A cell without a block counts zero chains, so any index that passes this check proves that
  // m_graphic is set.
  if (index < 0 || index >= GetRbCount()) return;
  m_graphic->chains.erase(m_graphic->chains.begin() + index);
}

void CQvDatTableCell::SetRbX(double x) { OwnGraphic().x = x; }
double CQvDatTableCell::GetRbX() const { return GraphicOrDefaults().x; }
void CQvDatTableCell::SetRbY(double y) { OwnGraphic().y = y; }
double CQvDatTableCell::GetRbY() const { return GraphicOrDefaults().y; }
void CQvDatTableCell::SetRbScale(double scale) { OwnGraphic().scale = scale; }
double CQvDatTableCell::GetRbScale() const {
  return GraphicOrDefaults().scale;
}

void CQvDatTableCell::SetRbExtend(double a, double b, double c, double d) {
  double* extend = OwnGraphic().extend;
  extend[0] = a;
  extend[1] = b;
  extend[2] = c;
  extend[3] = d;
}

void CQvDatTableCell::GetRbExtend(double& a, double& b, double& c, double& d) const {
  const double* extend = GraphicOrDefaults().extend;
  a = extend[0];
  b = extend[1];
  c = extend[2];
  d = extend[3];
}
