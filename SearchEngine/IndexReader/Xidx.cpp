// Full-text index readers, occurrence records: record copies out of the
// loaded block, and the per-kind text index readers. Relies on Xidx.h.
#include "SearchEngine/IndexReader/Xidx.h"

#include <cstring>
#include <new>

// Copies fixed-size occurrence records out of the loaded list, and lets each text index reader
// create and query the occurrence reader for its own record size.
template <int RecLen>
int XidxOfSize<RecLen>::ReadNextRec(void* buffer) {
  if (!buffer) TVK_INDEX_FAIL();
  const unsigned char* rec = GetNextRec(0);
  if (!rec) return 0;
  memcpy(buffer, rec, RecLen);
  return RecLen;
}

template <int RecLen>
int XidxOfSize<RecLen>::GetIdxTypExt(char* buffer, int size) {
  if (!buffer || size != 5) TVK_INDEX_FAIL();
  // The five bytes include the ending zero; the returned 4 counts the letters alone.
  memcpy(buffer, "xidx", 5);
  return 4;
}

template <class X>
ACompressedFlatIndexReader* TvkTextIndexReaderOf<X>::AllocateXidx() {
  return new (std::nothrow) X;
}

template <class X>
bool TvkTextIndexReaderOf<X>::GetNextOccurence(void* buffer) {
  if (!m_xidx || !m_xidx->IsLoaded()) return false;
  // At the end of the list the read gives 0, which differs from the record length, so the result
  // is false.
  return m_xidx->ReadNextRec(buffer) == m_xidx->GetRecLen();
}

template <class X>
int TvkTextIndexReaderOf<X>::GetNextNOccurs(void* buffer, int n) {
  if (!m_xidx) return -1;
  if (!m_xidx->IsLoaded() || n <= 0) return 0;
  return m_xidx->ReadNextNRec(buffer, n);
}

// The template bodies stand in this .cpp, so a new record size or reader kind needs its own line
// here to link.
template class XidxOfSize<20>;
template class XidxOfSize<12>;
template class XidxOfSize<8>;
template class XidxOfSize<4>;
template class TvkTextIndexReaderOf<Xidx>;
template class TvkTextIndexReaderOf<XidxNoTime>;
template class TvkTextIndexReaderOf<XidxMini>;
template class TvkTextIndexReaderOf<XidxMicro>;
