// Full-text index readers, hit sets: byte and bit sets over the documents of
// an index set and their combinations. Relies on TvkException.
#include "SearchEngine/IndexReader/SearchHits.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "TavorinClassLib/CommonFiles/TvkException.h"

namespace {

const char kInvalidBuffer[] = "EXCEPTION: Invalid result buffer !";

unsigned char* allocate(size_t bytes) {
  // calloc clears the block, so a new set starts without hits. It must be released with free, as
  // DropResult does.
  unsigned char* p = static_cast<unsigned char*>(calloc(bytes, 1));
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

ASearchHits::ASearchHits() : m_data(nullptr), m_length(0), m_fillPos(0) {}

ASearchHits::~ASearchHits() { ASearchHits::DropResult(); }

// An empty bit set still owns its one byte: free whatever is held.
void ASearchHits::DropResult() {
  free(m_data);
  m_data = nullptr;
  m_length = 0;
  m_fillPos = 0;
}

// ------------------------------------------------------------ CByteHits

int CByteHits::Init(int count) {
  // The old data goes first and leaves the set empty, so an allocation that throws below leaves a
  // null pointer and length 0 behind, not a freed block.
  DropResult();
  if (count < 0) count = 0;
  m_data = allocate(count > 0 ? count : 1);
  m_length = count;
  m_fillPos = 0;
  return 0;
}

uint8_t CByteHits::operator[](int document) const {
  if (!m_data || document < 0 || document >= m_length) return 0;
  return m_data[document];
}

int CByteHits::SetResultAt(int document, int value) {
  if (!m_data || m_length <= 0 || document < 0 || document >= m_length)
    throw TvkException(kInvalidBuffer);
  m_data[document] = static_cast<unsigned char>(value);
  return 0;
}

int CByteHits::SetNextResult(const unsigned char* buffer, int count) {
  // The room left is computed by subtraction, so a huge count cannot overflow a sum with the fill
  // position.
  if (!m_data || m_length <= 0 || !buffer || count <= 0 || count > m_length - m_fillPos)
    throw TvkException(kInvalidBuffer);
  memcpy(m_data + m_fillPos, buffer, count);
  m_fillPos += count;
  return 0;
}

int CByteHits::AndResultAt(int document, int value) {
  if (!m_data || m_length <= 0 || document < 0 || document >= m_length)
    throw TvkException(kInvalidBuffer);
  unsigned char v = static_cast<unsigned char>(value);
  // Only the low byte of value is compared: 256 acts as 0 and clears the score, while -1 acts as
  // 255 and changes nothing.
  if (v < m_data[document]) m_data[document] = v;
  return 0;
}

int CByteHits::Fill(int value) {
  if (m_data && m_length > 0) memset(m_data, value & 0xFF, m_length);
  return 0;
}

int CByteHits::And(const ASearchHits* other) {
  if (!other) return -1;
  // 100 is neutral for the minimum of scores 0-100, so the combination below leaves the other
  // set's entries.
  if (m_length == 0) {
    Init(other->GetLength());
    Fill(100);
  }
  // A bit set (the AND of a search's terms) is read directly: a clear bit
  // clears the score, a set one caps it at 100.
  if (const CBitHits* bits = dynamic_cast<const CBitHits*>(other)) {
    const unsigned char* bitData = bits->GetData();
    // The documents both sets cover. It is 0 when the bit set has no data, and the memset after
    // the loops then clears every score.
    const int within = bitData ? (bits->GetLength() < m_length ? bits->GetLength() : m_length) : 0;
    // Eight documents per bit byte; runs without scores or without bits
    // are passed or cleared whole.
    int i = 0;
    for (; i + 8 <= within; i += 8) {
      uint64_t scores;
      memcpy(&scores, m_data + i, 8);
      if (scores == 0) continue;
      unsigned mask = bitData[i / 8];
      if (mask == 0) {
        memset(m_data + i, 0, 8);
        continue;
      }
      const uint64_t kHigh = 0x8080808080808080ull;
      // A score of 100 gives 127 and keeps the top bit clear, 101 gives 128 and sets it. A byte
      // large enough to carry into its neighbour (229 or more) has its own top bit set already, so
      // the test still fails as it must.
      if (((scores | (scores + 0x1B1B1B1B1B1B1B1Bull)) & kHigh) == 0) {
        // No score above 100 (b + 27 stays below 128 just for b <= 100):
        // the eight bits spread to eight byte masks clear the rest at once.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        const uint64_t kBitOfByte = 0x0102040810204080ull;  // document i + t in byte t from the top
#else
        const uint64_t kBitOfByte = 0x8040201008040201ull;  // document i + t in byte t from the bottom
#endif
        // The multiplication copies the mask into all eight bytes and the AND leaves each byte its
        // own document's bit. Mask 0x05 leaves 0x01 in the byte of document i, 0x04 in that of i +
        // 2 and 0 in the rest.
        uint64_t spread = (mask * 0x0101010101010101ull) & kBitOfByte;
        // Adding 0x7F raises the top bit of every non-zero byte (0x01 gives 0x80, 0x80 gives 0xFF)
        // and never carries into the next. The shift then leaves 1 or 0 per byte, which the
        // multiplication by 0xFF turns into a full or an empty mask.
        uint64_t keep = (((spread + 0x7F7F7F7F7F7F7F7Full) | spread) & kHigh) >> 7;
        scores &= keep * 0xFF;
        memcpy(m_data + i, &scores, 8);
        continue;
      }
      for (int t = 0; t < 8; t++) {
        // 0 minus a set bit wraps to all ones, so keep is 0xFF for a hit and 0 otherwise, without
        // a branch per document.
        uint8_t keep = static_cast<uint8_t>(0u - ((mask >> t) & 1u));
        uint8_t d = m_data[i + t];
        m_data[i + t] = static_cast<uint8_t>((d < 100 ? d : 100) & keep);
      }
    }
    // The last documents, fewer than eight, that do not fill a whole bit byte.
    for (; i < within; i++) {
      uint8_t keep = static_cast<uint8_t>(0u - ((bitData[i / 8] >> (i % 8)) & 1u));
      uint8_t d = m_data[i];
      m_data[i] = static_cast<uint8_t>((d < 100 ? d : 100) & keep);
    }
    if (within < m_length) memset(m_data + within, 0, static_cast<size_t>(m_length - within));
    return 0;
  }
  // An index beyond the other set reads as 0, so a shorter set clears the scores past its end.
  for (int i = 0; i < m_length; i++) {
    uint8_t o = (*other)[i];
    uint8_t d = m_data[i];
    m_data[i] = (o == 0 || d == 0) ? 0 : (o < d ? o : d);
  }
  return 0;
}

int CByteHits::Or(const ASearchHits* other, const SByteHitParamStru* params) {
  if (!other) return -1;
  if (m_length == 0) Init(other->GetLength());
  // The rated search leaves the divisor 0: read it as 1 rather than divide by it.
  int divisor = params && params->divisor > 0 ? params->divisor : 1;
  for (int i = 0; i < m_length; i++) {
    int d = m_data[i];
    int o = (*other)[i];
    if (!params) {
      m_data[i] = static_cast<unsigned char>(o > d ? o : d);
    } else if (d != 0 || o != 0) {
      // With divisor 4, a score of 30 adds 7 and a score of 3 adds 1, since a quotient of 0 is
      // raised. A document at 97 that gains 7 stops at 100.
      int add = o / divisor;
      if (add < 1) add = 1;
      int sum = d + add;
      m_data[i] = static_cast<unsigned char>(sum > 100 ? 100 : sum);
    }
  }
  return 0;
}

// ------------------------------------------------------------ CBitHits

int CBitHits::Init(int count) {
  DropResult();
  if (count < 0) count = 0;
  // Rounds up to whole bytes: 8 documents take 1 byte, 9 take 2. An empty set still gets one byte,
  // so its data pointer is not null.
  m_data = allocate(count > 0 ? ((count - 1) / 8) + 1 : 1);
  m_length = count;
  m_fillPos = 0;
  return 0;
}

uint8_t CBitHits::operator[](int document) const {
  if (!m_data || document < 0 || document >= m_length) return 0;
  // Bits count from the lowest: document 10 is bit 2 of byte 1.
  return (m_data[document / 8] >> (document % 8)) & 1 ? 100 : 0;
}

int CBitHits::SetResultAt(int document, int value) {
  if (!m_data || m_length <= 0 || document < 0 || document >= m_length) return -1;
  unsigned char bit = static_cast<unsigned char>(1u << (document % 8));
  if (value) m_data[document / 8] |= bit;
  else m_data[document / 8] &= static_cast<unsigned char>(~bit);
  return 0;
}

int CBitHits::SetNextResult(const unsigned char* buffer, int count) {
  if (!m_data || m_length <= 0 || !buffer || count <= 0) return -1;
  // The fill position counts bytes here, not documents as in CByteHits. 12 documents take 2 bytes
  // and the next call starts at a fresh byte, so parts join without a gap only when each but the
  // last holds a multiple of 8.
  int bytes = (count - 1) / 8 + 1;
  int room = ByteCount() - m_fillPos;
  if (bytes > room) bytes = room;
  if (bytes <= 0) return 0;
  memcpy(m_data + m_fillPos, buffer, bytes);
  m_fillPos += bytes;
  return 0;
}

int CBitHits::AndResultAt(int document, int value) {
  if (!m_data || m_length <= 0 || document < 0 || document >= m_length) return -1;
  if (value == 0) m_data[document / 8] &= static_cast<unsigned char>(~(1u << (document % 8)));
  return 0;
}

int CBitHits::Fill(int value) {
  // The spare bits of the last byte are set too. The range check of operator[] hides them, but
  // code reading GetData directly has to stop at the length.
  if (m_data) memset(m_data, value ? 0xFF : 0, ByteCount());
  return 0;
}

int CBitHits::And(const ASearchHits* other) {
  if (!other) return -1;
  if (m_length == 0) {
    Init(other->GetLength());
    Fill(1);
  }
  int bytes = ByteCount();
  const CBitHits* bits = dynamic_cast<const CBitHits*>(other);
  for (int b = 0; b < bytes; b++) {
    unsigned char mask = 0;
    if (bits) {
      if (b < bits->ByteCount()) mask = bits->m_data[b];
    } else {
      // The last byte may ask for documents past the end of the other set; they read as 0.
      for (int k = 0; k < 8; k++)
        if ((*other)[8 * b + k]) mask |= static_cast<unsigned char>(1u << k);
    }
    m_data[b] &= mask;
  }
  return 0;
}

int CBitHits::Or(const ASearchHits* other) {
  if (!other) return -1;
  // Init leaves all bits clear, which is neutral for the union, so no Fill is needed, unlike in
  // And.
  if (m_length == 0) Init(other->GetLength());
  int bytes = ByteCount();
  const CBitHits* bits = dynamic_cast<const CBitHits*>(other);
  for (int b = 0; b < bytes; b++) {
    unsigned char mask = 0;
    if (bits) {
      if (b < bits->ByteCount()) mask = bits->m_data[b];
    } else {
      for (int k = 0; k < 8; k++)
        if ((*other)[8 * b + k]) mask |= static_cast<unsigned char>(1u << k);
    }
    m_data[b] |= mask;
  }
  return 0;
}
