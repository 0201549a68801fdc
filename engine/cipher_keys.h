// Key material of the text cipher. The engine's cipher, the online writer of
// the text store and the fixture writer all take their keys from here, so a
// database written by one reads back through the other.
//
// Selectors (a text's generation) pick the key:
//   1-3    kKeyTextLow, each byte less the key index
//   4-23   kKeyTextMid, rotated left by the key index
//   24, 25 the two pieces stored in the database's own title file (27 and 28
//          bytes, see kTitleKeyPieceOffset); kTitlePiece24/25 are the pieces
//          our writers put there
//   26-33  kKeyTextHigh; only its first byte is used
//   34+    the one-byte key kOneByteKey (equal to kKeyTextHigh[0])
// The kind-8 store XORs every byte of a text with kOneByteKey before
// compressing it and records a generation from 26 to 68 for it.
#ifndef XT_ENGINE_CIPHER_KEYS_H
#define XT_ENGINE_CIPHER_KEYS_H

#include <cstddef>

namespace xlkeys {

inline constexpr unsigned char kOneByteKey = 0xB7;

inline constexpr char kKeyTextLow[] = "Tavorin-kulcs-19";          // 16 bytes
inline constexpr char kKeyTextMid[] = "JogtarSzovegKulcs2KodolasHozA";  // 29 bytes
inline constexpr char kKeyTextHigh[] = "\xB7" "Egybajtos";       // first byte is the key

// The title file's first line is padded with blanks so that the two pieces
// stand at these byte offsets of the file (one blank between them); the line
// then ends with CR LF. Readers of the header line stop before offset 64.
inline constexpr long kTitleKeyPieceOffset[2] = {64, 92};
inline constexpr std::size_t kTitleKeyPieceLength[2] = {27, 28};
inline constexpr char kTitlePiece24[] = "CimfajlElsoKulcsdarabja2704";   // 27 bytes
inline constexpr char kTitlePiece25[] = "CimfajlMasodikKulcsdarab2805";  // 28 bytes

// Key text of a selector from 1 to 33 that the program itself stores, or null
// (selector 0, the title-file selectors 24 and 25, and the one-byte range).
inline const char* key_text_for_selector(int selector, std::size_t* length) {
  const char* text = nullptr;
  std::size_t n = 0;
  if (selector >= 1 && selector <= 3) { text = kKeyTextLow; n = sizeof kKeyTextLow - 1; }
  else if (selector >= 4 && selector <= 23) { text = kKeyTextMid; n = sizeof kKeyTextMid - 1; }
  else if (selector >= 26 && selector <= 33) { text = kKeyTextHigh; n = sizeof kKeyTextHigh - 1; }
  if (length) *length = n;
  return text;
}

}  // namespace xlkeys

#endif
