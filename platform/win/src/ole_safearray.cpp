// One-dimensional safe arrays of bytes.
#include <cstdlib>
#include <limits>

#include "win/ole.h"

namespace {

// The lock count the API allows before a further lock fails.
constexpr ULONG kMaxLocks = 0xFFFF;

}  // namespace

// Makes a one-dimensional byte array from two separate blocks, descriptor and zeroed data, which
// SafeArrayDestroy frees together. Any other type or dimension count gives null.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (vt != VT_UI1 || dims != 1 || bounds == nullptr) return nullptr;
  // With a lower bound of 1, 2147483647 elements still fit, as the last index is 2147483647; one
  // more is refused.
  const ULONG elements = bounds[0].cElements;
  // The upper bound must stay a LONG.
  if (elements > 0 && static_cast<long long>(bounds[0].lLbound) + elements - 1 > std::numeric_limits<LONG>::max()) {
    return nullptr;
  }
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (array == nullptr) return nullptr;
  // calloc may return null for a size of zero, which would look like a failed allocation, so an
  // empty array gets one byte.
  array->pvData = std::calloc(elements == 0 ? 1 : elements, 1);
  if (array->pvData == nullptr) {
    std::free(array);
    return nullptr;
  }
  array->cDims = 1;
  array->fFeatures = 0;
  array->cbElements = 1;
  array->cLocks = 0;
  array->rgsabound[0] = bounds[0];
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

// A locked array is left whole, so the caller still owns it and can retry after unlocking.
HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

// Locks are counted, not exclusive: they nest, and they hold off SafeArrayDestroy rather than
// other users of the data.
HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks >= kMaxLocks) return E_UNEXPECTED;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // Going below zero would wrap the count and leave the array looking locked.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

// Each success adds a lock, to be dropped by one SafeArrayUnaccessData call before the array can
// be destroyed. On failure `data` is not written.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(array);
  if (FAILED(hr)) return hr;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

UINT SafeArrayGetDim(SAFEARRAY* array) { return array == nullptr ? 0 : array->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array == nullptr ? 0 : array->cbElements; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound) {
  if (array == nullptr || lowerBound == nullptr) return E_INVALIDARG;
  // Dimensions are numbered from 1, while the bounds are stored from index 0.
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *lowerBound = array->rgsabound[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound) {
  if (array == nullptr || upperBound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  // A lower bound of 5 with 3 elements gives 5 + 3 - 1 = 7; with none it gives 4.
  const SAFEARRAYBOUND& bound = array->rgsabound[dim - 1];
  // An empty array's upper bound is one below its lower bound.
  *upperBound = static_cast<LONG>(static_cast<long long>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}
