// Test support of the application core's search and link tests: an
// occurrence in a document for the fixture writer's word indexes, the
// cross-reference index word of a link, and the titles a title index shows.
// Header-only; relies on the fixture writer's word index and the engine's
// title index and file-name coding.
#ifndef XT_TESTS_APP_INDEX_WORDS_H
#define XT_TESTS_APP_INDEX_WORDS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "tests/fixture/fixture_words.h"

namespace apptest {

// An occurrence of a word in document `doc`.
inline xtfix::WordOcc at(std::uint32_t doc) {
  xtfix::WordOcc o;
  o.doc = doc;
  return o;
}

// The cross-reference index word of a link to `doc` at `section` (the
// engine's query with a link kind letter in place of its '?').
inline std::string link_word(const char* doc, const char* section) {
  char name[64], code[64];
  snprintf(name, sizeof name, "%s", doc);
  xl_fname2kerhiv(name, code);
  std::string w;
  w += code[9];
  w += code[6];
  w += code[7];
  w += "ba";
  w += code;
  w += '\xA0';
  w += section;
  return w;
}

// The title texts title index `slot` shows.
inline std::vector<std::string> index_titles(int slot) {
  std::vector<std::string> out;
  for (long k = 0; k < xl_cimmut_paracount(slot); k++) {
    char buf[64] = "";
    xl_cimmut_textname(slot, k, buf);
    out.push_back(buf);
  }
  return out;
}

}  // namespace apptest

#endif
