// Class library, wildcard matching: one template body for the wide and the
// narrow matcher; sets order their ranges by the Hungarian collation.
#include "TavorinClassLib/CommonFiles/StringMatch.h"

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"

namespace {

int compareChars(wchar_t a, wchar_t b) { return TvkCharCompareW(a, b); }
int compareChars(char a, char b) { return TvkCharCompareA(a, b); }

template <class Ch>
bool textsEqual(const Ch* a, const Ch* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The character an escape stands for; a backslash at the very end stands for itself.
template <class Ch>
Ch escaped(const Ch* p) {
  return p[1] ? p[1] : static_cast<Ch>('\\');
}

}  // namespace

template <class Ch>
void TavorinStringMatchBase<Ch>::SetPattern(const Ch* pattern) {
  // For a null pattern m_exact keeps its former value; IsMatching tests the pattern for null
  // before it looks at the flag.
  if (pattern) m_exact = !IsPattern(pattern);
  m_pattern = pattern;
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::IsWild(Ch ch) {
  return ch == '*' || ch == '+' || ch == '.' || ch == '?' || ch == '[' || ch == '\\' || ch == ']';
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::IsPattern(const Ch* text) {
  if (!text) throw TvkException("ERROR: null parameter for pattern test!");
  for (; *text; ++text)
    if (IsWild(*text)) return true;
  return false;
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::IsMatching(const Ch* word) {
  if (!word || !m_pattern) throw TvkException("ERROR: null parameter for string match!");
  if (m_exact) return textsEqual(m_pattern, word);
  const Ch* start = m_pattern;
  const Ch* w = word;
  m_starFailed = false;
  bool result = PassMatch(&w);
  // A successful PassMatch leaves m_pattern at the end of the pattern; putting it back lets the
  // same object match the next word.
  m_pattern = start;
  return result;
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::PassMatch(const Ch** word) {
  if (!word || !*word || !m_pattern) throw TvkException("ERROR: null parameter for string match!");
  const Ch* start = m_pattern;
  const Ch* w = *word;
  bool result = true;
  while (result && *m_pattern && *w) {
    Ch c = *m_pattern;
    if (c == '*' || c == '+') {
      result = PassStars(&w);  // leaves the position after what it consumed
    } else if (c == '[') {
      result = PassSet(&w);
      // An unclosed set leaves the position at the pattern's zero, and stepping on would read past
      // the end.
      if (*m_pattern) ++m_pattern;  // over the "]"
    } else if (c == '\\') {
      result = *w == escaped(m_pattern);
      ++w;
      m_pattern += m_pattern[1] ? 2 : 1;
    } else if (c == '?' || c == '.') {
      ++w;
      ++m_pattern;
    } else {
      result = c == *w;
      ++w;
      ++m_pattern;
    }
  }
  // The word may end while stars remain: "ab*" accepts "ab", but "ab+" does not, because "+" still
  // needs a character.
  if (result)
    while (*m_pattern == '*') ++m_pattern;
  if (result && (*w || *m_pattern)) result = false;
  // Putting m_pattern back on failure is what lets PassStars try the same rest of the pattern at
  // the next place in the word.
  if (result)
    *word = w;
  else
    m_pattern = start;
  return result;
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::PassStars(const Ch** word) {
  if (!word || !*word) throw TvkException("ERROR: null parameter for passing stars!");
  const Ch* w = *word;
  // The run of "*" (no character), "+", "?" and "." (one character each).
  while (*m_pattern) {
    Ch c = *m_pattern;
    if (c == '*') {
      ++m_pattern;
    } else if (c == '+' || c == '?' || c == '.') {
      if (!*w) break;
      ++w;
      ++m_pattern;
    } else {
      break;
    }
  }
  while (*m_pattern == '*') ++m_pattern;
  if (!*m_pattern) {
    while (*w) ++w;
    *word = w;
    return true;
  }
  if (!*w) {
    m_starFailed = true;
    return false;
  }
  bool isSet = *m_pattern == '[';
  // The literal after the run lets the search jump to the places where it occurs; a set has no
  // single first character, so it is tried place by place. "*ab" on "aab" fails at the first "a"
  // and succeeds at the second.
  Ch literal = *m_pattern == '\\' ? escaped(m_pattern) : *m_pattern;
  for (;;) {
    if (!isSet)
      while (*w && *w != literal) ++w;
    if (!*w) break;
    // Cleared before the nested match, so that a set flag afterwards comes from a star further on
    // in the pattern.
    m_starFailed = false;
    const Ch* t = w;
    if (PassMatch(&t)) {
      *word = t;
      return true;
    }
    if (m_starFailed) return false;  // a later star already tried every place
    ++w;
    if (!*w) break;
  }
  m_starFailed = true;
  return false;
}

template <class Ch>
bool TavorinStringMatchBase<Ch>::PassSet(const Ch** word) {
  if (!word || !*word) throw TvkException("ERROR: null parameter for passing set!");
  if (!m_pattern || *m_pattern != '[') return false;
  const Ch* w = *word;
  Ch c = *w;
  ++m_pattern;
  bool negate = false;
  if (*m_pattern == '!') {
    negate = true;
    ++m_pattern;
  }
  bool member = false, first = true;
  // The first character is always a member, even "]" or "-".
  while (*m_pattern && (first || *m_pattern != ']')) {
    Ch x = *m_pattern;
    Ch y = m_pattern[1] == '-' ? m_pattern[2] : Ch(0);
    // A range needs an end that is not "]" and sorts after its start. Otherwise x stands alone and
    // the "-" is read next as a plain member: "[z-a]" holds "z", "-" and "a". Ranges go by
    // collation, single members by equal codes.
    if (y && y != ']' && compareChars(x, y) < 0) {
      if (compareChars(x, c) <= 0 && compareChars(c, y) <= 0) member = true;
      m_pattern += 3;
    } else {
      if (x == c) member = true;
      ++m_pattern;
    }
    first = false;
  }
  // The zero at the word's end belongs to no set, not even a negated one.
  bool result = c && member != negate;
  if (result) *word = w + 1;
  return result;
}

// The template bodies are in this file and not in the header, so users of other character types
// would not link.
template class TavorinStringMatchBase<wchar_t>;
template class TavorinStringMatchBase<char>;
