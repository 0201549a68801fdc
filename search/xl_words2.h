// Search and topics: the word index of the second generation (prefix table
// ".beg" over base-48 code letters, dictionary ".dix" of 32-byte records or
// 128-byte records for subject keywords, occurrence file ".idx" of 6-byte
// records). Relies on the platform layer, the code letters and merge of the
// first generation and the shared word-index pieces.
#ifndef XT_SEARCH_XL_WORDS2_H
#define XT_SEARCH_XL_WORDS2_H

// Runs one query of the second generation. Files "%s%s.beg", "%s%s.dix"
// (dicdir) and "%s%s.idx" (idxdir); temporary files in writedir. query is
// CWI-2; letters, digits, "/" and the section sign make words, the wildcards
// "*", "?" and "+" stay, anything else separates words; only the first eight
// words are searched. keyword 1 searches the query without blanks as one
// word in the 128-byte dictionary. result (docs bytes, cleared by the
// caller) gets 1 for every document hit; outfile is not used (pass null).
// 0 (also for no hit), or -12 memory, -13 missing index file, -14 invalid
// index, -17 temporary file, -18 index read failure, -19 cancelled.
int xl_new_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result, const char* outfile);

#endif
