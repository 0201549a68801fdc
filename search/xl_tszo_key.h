// Search side: the key of the subject-keyword list file (".lst"). The
// keyword reader and the fixture writer both take it from here, so a list
// written by one reads back through the other. Relies on nothing.
//
// Every byte of a line is XORed with kTszoKey, except CR, LF and the three
// values that XOR would turn into zero, CR or LF (the key itself, key^CR,
// key^LF): those stay as they are. The mapping is its own inverse for every
// byte but zero, which a line never holds.
#ifndef XT_SEARCH_XL_TSZO_KEY_H
#define XT_SEARCH_XL_TSZO_KEY_H

namespace xlkeys {

inline constexpr unsigned char kTszoKey = 0xB9;

// Whether byte c of a line is kept as it is.
inline constexpr bool tszo_kept(unsigned char c) {
  return c == 0x0D || c == 0x0A || c == kTszoKey || c == (kTszoKey ^ 0x0D) ||
         c == (kTszoKey ^ 0x0A);
}

// The byte as stored (or as read back: the mapping is its own inverse).
inline constexpr unsigned char tszo_byte(unsigned char c) {
  return tszo_kept(c) ? c : (unsigned char)(c ^ kTszoKey);
}

}  // namespace xlkeys

#endif
