// Search and topics: find next and previous. Scans of centre lists, title
// indexes, texts, subtitles, footnotes and keyword lines for the current
// search words (or, for the index scans, the words of the list's topic),
// and the paragraph finders of a text: changed paragraphs, changes of the
// following state, chaining and technical numbers, identifiers and targets,
// subject-word occurrences. Long scans report progress and poll the abort
// button through xl_waitfv and xl_breakfv. Relies on the engine state, the
// records, the markup and plain texts, the time states, the document
// accessors and the compiled patterns of the hit matching. Not re-entrant.
#ifndef XT_SEARCH_XL_FINDNEXT_H
#define XT_SEARCH_XL_FINDNEXT_H

// ---- List scans ----
// Forward scans look at start .. stop-1, backward scans at start down to
// stop. Result: the unit found; -1 when nothing matches or the list has the
// wrong kind. An aborted forward scan gives start-1 (start when start is
// 0), an aborted backward scan start+1 (start when start is the last unit).
// selonly 1: only units whose selection reads 1.
long xl_find_nextcenter(int list, long start, long stop, int wait, int abort);
long xl_find_prevcenter(int list, long start, long stop, int wait, int abort);
long xl_find_nextcimmut(int list, long start, long stop, int selonly, int wait, int abort);
long xl_find_prevcimmut(int list, long start, long stop, int selonly, int wait, int abort);
long xl_find_nexttext(int list, long start, long stop, int selonly, int wait, int abort);
long xl_find_prevtext(int list, long start, long stop, int selonly, int wait, int abort);
long xl_find_nextalci(int list, long start, long stop, int wait, int abort);
long xl_find_prevalci(int list, long start, long stop, int wait, int abort);
long xl_find_nextxlbj(int list, long start, long stop, int wait, int abort);
long xl_find_prevxlbj(int list, long start, long stop, int wait, int abort);
long xl_find_nextxtsz(int list, long start, long stop, int wait, int abort);
long xl_find_prevxtsz(int list, long start, long stop, int wait, int abort);
long xl_find_nextindex(int list, long start, long stop, int selonly, int wait, int abort);
long xl_find_previndex(int list, long start, long stop, int selonly, int wait, int abort);

// ---- Paragraph finders of a text list ----
// Changed paragraphs of the shown time state; -1 when none or the
// preconditions fail (the abort results as for the list scans).
long xl_find_nextmodify(int list, long start, long stop, int wait, int abort);
long xl_find_prevmodify(int list, long start, long stop, int wait, int abort);
// Paragraphs that change in the following time state (amendment mark 2, 3).
long xl_find_nextketkez(int list, long start, long stop, int wait, int abort);
long xl_find_prevketkez(int list, long start, long stop, int wait, int abort);
// First paragraph (not an include) with this chaining number; 0 when none.
long xl_find_lancno(int list, long chain, int wait, int abort);
// The same from paragraph `from` on; -1 when none, 0 when aborted.
long xl_find_lancnocomparal(int list, long chain, long from, int wait, int abort);
// First paragraph with this technical number; 0 when none or aborted.
long xl_find_techno(int list, long techno, int wait, int abort);
// First paragraph (not an include) carrying identifier `id` ("-" field) or
// target `name` ("U" field); -1 when none or a field does not parse, 0
// when aborted.
long xl_find_id(int list, unsigned long id, int wait, int abort);
long xl_find_target(int list, const char* name, int wait, int abort);
// Paragraph of the n-th occurrence (n 0 counts as 1) of subject word
// `word`; 0 when none, for word -1 or when aborted.
long xl_find_targyszo(int list, long word, int n, int wait, int abort);

#endif
