// Search side: jumps to a paragraph of a law text named by a typed section
// reference ("5. §", "12/A", "Cikk 3", a structural place after '#'), by
// the first subject word of another list's search topic, and the paragraph
// iterator that feeds the structural place search. Relies on the engine
// state, the records and plain texts of a text list, the code pages, the
// structural place search and the topic record. Not re-entrant.
#ifndef XT_SEARCH_XL_FINDPARA_H
#define XT_SEARCH_XL_FINDPARA_H

#include "engine/xl_place.h"

// The paragraphs of a text list other than includes, as plain text in the
// engine's 8-bit page, for the structural place search.
class xl_paragraf_iterator : public CBfiLineIterator {
 public:
  explicit xl_paragraf_iterator(int list) : list_(list), para_(0) {}
  int GetFirst() override;
  int GetNext(char* buffer, long* index) override;

 private:
  int list_;
  long para_;
};

// The paragraph a typed reference names: 0 when none, when aborted or for
// an empty reference or unusable list; -1 when a paragraph record cannot be
// read. wait 1 reports progress, abort 1 polls the abort button.
long xl_find_paragraf(int list, const char* text, int wait, int abort);
// Whether paragraph text `para` names section number n with letter
// `letter` ("" none) and word `prefix` ("" none); `pos` is where its keyword
// stands, `amend` 1 when the text is in amendment form. 0 match, -1 not.
int xl_find_paragraf_hu(const char* para, int pos, const char* prefix, int n, const char* letter,
                        int amend);
// The paragraph that text list `list` gives for the first subject word of
// the search topic of list `topiclist`: 0 when none, -1 when paragraph 0
// cannot be read or its field is not closed.
long xl_find_jogter(int list, int topiclist, int wait, int abort);

#endif
