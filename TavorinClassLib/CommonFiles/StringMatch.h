// Class library, wildcard matching of words against a pattern ("*" any run,
// "+" a run of at least one, "?" or "." one character, "[...]" and "[!...]"
// sets with Hungarian-order ranges, "\" escape). The text indexes use the
// wide matcher on dictionary words. Relies on CodePage.h for the order and
// on TvkException.h for null arguments.
#ifndef TAVORINCLASSLIB_COMMONFILES_STRINGMATCH_H
#define TAVORINCLASSLIB_COMMONFILES_STRINGMATCH_H

#include <cwchar>

template <class Ch>
class TavorinStringMatchBase {
 public:
  // The pattern is not copied: the caller keeps it alive while matching.
  // A null pattern leaves the position null; IsMatching then throws.
  void SetPattern(const Ch* pattern);
  // Whole word against whole pattern (plain equality for a pattern without
  // wild characters). The pattern position is the same afterwards. Throws
  // TvkException "ERROR: null parameter for string match!" for a null word or pattern.
  bool IsMatching(const Ch* word);
  // "*", "+", ".", "?", "[", "\" and "]".
  static bool IsWild(Ch ch);
  // Throws TvkException "ERROR: null parameter for pattern test!" for null.
  static bool IsPattern(const Ch* text);

  // Matching steps from the pattern position; on success the word pointer
  // moves past what was matched. PassMatch matches the rest of both texts
  // and on failure puts the pattern position back.
  bool PassMatch(const Ch** word);
  bool PassSet(const Ch** word);    // at a "["; the position stays on its "]"
  bool PassStars(const Ch** word);  // at a "*" or "+"
  bool IsExact() const { return m_exact; }

 protected:
  const Ch* m_pattern = nullptr;  // current position in the caller's pattern
  bool m_exact = false;           // no wild character in the pattern
  // Set when a run of stars found no place in the rest of the word: no
  // earlier star can then help, so the matcher gives up at once instead of
  // trying every combination of places.
  bool m_starFailed = false;
};

class TavorinStringMatchW : public TavorinStringMatchBase<wchar_t> {
 public:
  explicit TavorinStringMatchW(const wchar_t* pattern) { SetPattern(pattern); }
};

// The same over narrow text of the library's narrow page.
class TavorinStringMatchA : public TavorinStringMatchBase<char> {
 public:
  explicit TavorinStringMatchA(const char* pattern) { SetPattern(pattern); }
};

#endif
