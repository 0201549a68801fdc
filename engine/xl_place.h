// Document engine: the structural place in a law text. A place text such as
// "R(II)F(3)P(12)B(2)p(a)" names part II, chapter 3, section 12, subsection 2,
// point a; it is matched, one element per heading, against the lines of a
// text given by a line iterator, and yields the line where the place begins
// (and, when asked, the line where its range ends).
// Relies on nothing else of the engine: lines come in the engine's ANSI page
// (Hungarian letters and the section sign 0xA7 as ISO-8859-1 holds them).
#ifndef XT_ENGINE_XL_PLACE_H
#define XT_ENGINE_XL_PLACE_H

// Size of the line buffer that the place search hands to GetNext.
#define XL_PLACE_LINESIZE 64000

// Lines of a text for the place search.
class CBfiLineIterator {
 public:
  // Restarts the iteration; 0 when there is nothing to iterate.
  virtual int GetFirst() = 0;
  // Copies the next line's plain text, terminated, into buffer (at most
  // XL_PLACE_LINESIZE bytes with the terminator), gives its number in
  // *index and returns 1; 0 at the end.
  virtual int GetNext(char* buffer, long* index) = 0;
  virtual ~CBfiLineIterator() {}
};

// FindRange without a last line: 2 found, 1 only a leading part of the place
// found (first is where its last element was), 0 nothing, -1 no lines.
int FindPlace(CBfiLineIterator* it, const char* place, long* first);

// Finds the place. 2: every element matched and last is null. 1: the range
// ended at a later line that begins with a heading of the same kinds (*last
// is that line), or the text ended after at least part of the place matched
// (*last is one past the text's last line). 0: nothing matched. -1: no
// lines (or no iterator). *first is the line of the last matched element, the
// text's first line when nothing matched, -1 without lines; *last is -1
// unless set as above. first and last may be null.
int FindRange(CBfiLineIterator* it, const char* place, long* first, long* last);

// Matches the place's elements, in order, at the start of one line. Normal
// mode stops at the first element that does not match; shape-only mode
// (shape != 0) compares only the form of each value and passes over
// elements that do not match. When the place begins with a numbered item
// (kind '1') and prev is given, prev's trailing numbered items are first
// skipped in the text. Returns 0 when at least one element matched, -1 when
// none did or an element reached is malformed (no "(" after the kind, no
// closing ")"). *consumed: place characters of the matched elements;
// *cursor (may be null): offset in text after the last match.
int CheckPlace(const char* text, const char* place, int* consumed, int shape,
               const char* prev, int* cursor);

// The steps of matching one element at *text; each returns 1 and moves *text
// past what it matched, or returns 0 and leaves *text alone. kind is the
// element's letter.
int PreCheck(const char** text, int kind);                      // "(" for B
int ValueCheck(const char** text, const char* value, int vlen);  // exact value
int ValueSkip(const char** text, int kind);                      // value's form
int PostCheck(const char** text, int kind);                      // what follows
// Skips, at *text, the numbered items at the end of prev (those after its last
// element of another kind) as far as they match; returns how many.
int SkipPrev1(const char** text, const char* prev);

#endif
