// xtdump: prints what the document engine reads of an installation. Starts
// the engine as program type 100 on INSTALLDIR/database.ini (the layout that
// mksample and the fixture writer produce: the installation directory is the
// program directory, INSTALLDIR/kuka/ the write directory) and prints the
// catalogue, or with --titles N the title index of database N. Texts are
// converted from CWI-2 to UTF-8. Relies on the engine's start-up, catalogue,
// code pages, dates and title-index list.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_open.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_lookup.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_words34.h"

namespace {

void usage() {
  fprintf(stderr,
          "usage: xtdump INSTALLDIR [options]\n"
          "  (no option)   the catalogue: number, name, directories, type, dates\n"
          "  --titles N    the title index of database N\n"
          "  --text N FILE [--day YYYY-MM-DD]\n"
          "                the display paragraphs of text FILE of database N in the\n"
          "                time state in force on the day (default: as it opens)\n"
          "  --toc N FILE  the table of contents (headings with levels) of a text\n"
          "  --footnotes N FILE\n"
          "                the footnotes of a text with their paragraphs\n"
          "  --status N    the title index of database N with status classes and dates\n"
          "  --search N INDEX WORDS\n"
          "                the titles of database N whose word index INDEX (focim,\n"
          "                alcim, teljes) holds all of the words (lower-case ASCII)\n");
}

// Puts six bits into each trailing byte and the remaining high bits into the lead byte. 0x151
// gives C5 91 (0x151 >> 6 is 5, 0x151 & 0x3F is 0x11), and 0x20AC gives E2 82 AC. The last branch
// covers 0x800 to 0xFFFF.
void put_utf8(std::string* out, unsigned c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// CWI-2 text as UTF-8, line ends dropped.
std::string utf8(const char* cwi) {
  // A null pointer becomes an empty string here, so callers can pass an engine result on without
  // testing it first.
  std::string text = cwi ? cwi : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The conversion is given a writable copy with its own closing zero, so the engine's text behind
  // the caller's pointer is not changed.
  std::vector<char> a(text.begin(), text.end());
  a.push_back(0);
  xl_convert_cwi2ansi(a.data());
  // One element for each byte with the zero, plus a spare. The vector starts out as zeros, and the
  // loop below stops at the first zero or at the end of the vector.
  std::vector<int> wide(a.size() + 1);
  xl_convert_ansi2unicode(a.data(), wide.data(), -1);
  std::string out;
  for (size_t k = 0; k < wide.size() && wide[k]; k++) put_utf8(&out, static_cast<unsigned>(wide[k]));
  return out;
}

// Turns an engine day number into text. Values from 0xFFF0 up are not converted as dates: 0xFFF2
// prints as "open" and the others as four hex digits, such as "FFFF". The 0xFFF2 test has to come
// first, because the range test would take it too. A number that xl_WordToDate refuses gives "?".
std::string day_text(unsigned d) {
  int y, m, day;
  char buf[32];
  if (d == 0xFFF2) return "open";
  if (d >= 0xFFF0) {
    snprintf(buf, sizeof buf, "%04X", d);
    return buf;
  }
  if (xl_WordToDate(d, &y, &m, &day) != 0) return "?";
  snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, day);
  return buf;
}

int dump_catalogue() {
  for (int i = 0; i < DBASEMAX; i++) {
    // Here i is the index in the catalogue and d->no the database number that the options take;
    // both are printed. Entries with a negative number are skipped.
    if (xl_dbase_checkdbasecount(i) != 0 || dbaset[i]->no < 0) continue;
    const dbasestru* d = dbaset[i];
    char date[32];
    printf("%3d  %02d  %s  (%s)\n", i, d->no, utf8(d->name).c_str(), utf8(d->shortname).c_str());
    printf("     type %d%s%s%s  closing %s  date \"%s\"\n", d->type, d->online ? "  online" : "",
           d->own ? "  own" : "", d->missing ? "  not installed" : "",
           day_text(d->closedat & 0xFFFF).c_str(), utf8(xl_dbase_date(i, date)).c_str());
    printf("     titles %s\n     data   %s\n     index  %s\n     dict   %s\n     pict   %s\n",
           xl_dbase_cimdir(i), xl_dbase_datdir(i), xl_dbase_idxdir(i), xl_dbase_dicdir(i),
           xl_dbase_pictdir(i));
  }
  return 0;
}

int dump_titles(int number) {
  // Users give the database number, while the engine calls below take the catalogue index. A
  // negative index means that no entry has this number.
  int dbase = xl_dbase_no2dt(number);
  if (dbase < 0) {
    fprintf(stderr, "xtdump: database %d is not in the catalogue\n", number);
    return 1;
  }
  int slot = xl_cimmut_open(dbase, 0);
  if (slot < 0) {
    fprintf(stderr, "xtdump: the title index of database %d cannot be opened (%d)\n", number, slot);
    return 1;
  }
  const liststru* l = xl_list_rec(slot);
  printf("%s: %ld titles\n", utf8(l->title).c_str(), l->cimmutcount);
  int rc = 0;
  // The lines printed follow visiblecount, not the cimmutcount shown in the heading.
  for (long k = 0; k < l->visiblecount; k++) {
    const char* line = xl_cimmut_para(slot, k);
    if (!line) {
      printf("%6ld  <unreadable>\n", k);
      // An unreadable line does not end the listing: the rest is still printed, and the exit code
      // 1 tells scripts that something was missing.
      rc = 1;
      continue;
    }
    printf("%6ld  %s\n", k, utf8(line).c_str());
  }
  xl_list_close(slot);
  return rc;
}

// Says why a text could not be found: absent, or its files unreadable (a
// damaged file has been named already).
void not_located(const char* file, int number, int found) {
  if (found == -2)
    fprintf(stderr, "xtdump: %s cannot be looked up in database %d\n", file, number);
  else
    fprintf(stderr, "xtdump: %s is not in the title index of database %d\n", file, number);
}

// ---- --text: display paragraphs of one text for a day ----
// Opens the text from its title line, chooses the state in force on the day
// (0xFFFF: keep the state it opens in) and prints every visible paragraph.
int dump_text(int number, const char* file, unsigned day) {
  int dbase = xl_dbase_no2dt(number);
  if (dbase < 0) {
    fprintf(stderr, "xtdump: database %d is not in the catalogue\n", number);
    return 1;
  }
  // Static, so that a buffer of XL_TEXTBUF bytes does not lie on the stack. Each call overwrites
  // it.
  static char line[XL_TEXTBUF];
  int fileno = 1;
  // The lookup fills both the title line and fileno, and the open below needs the two together.
  // The line is cut at its first CR or LF before that.
  if (int found = xl_cimmut_locate(dbase, file, line, sizeof line, &fileno, 1); found < 0) {
    not_located(file, number, found);
    return 1;
  }
  line[strcspn(line, "\r\n")] = 0;
  int slot = xl_list_freemt();
  // The slot is tested first, so the open is not tried without a free one. After a failed open the
  // slot was already taken, so it is closed before leaving.
  if (slot < 0 || xl_list_open(-1, slot, 1, line, dbase, 0, 0, fileno) < 0) {
    fprintf(stderr, "xtdump: %s cannot be opened\n", file);
    if (slot >= 0) xl_list_close(slot);
    return 1;
  }
  // The order matters: the state for the day is set first, and the text is reopened only if that
  // worked. With the day left at 0xFFFF, or for a text where xl_text_isidogep does not return 1,
  // both calls are skipped and the text stays as it opened.
  if (day != 0xFFFF && xl_text_isidogep(slot) == 1 &&
      (xl_hatalyos_time(slot, day) != 0 || xl_text_reopen(slot) != 0)) {
    fprintf(stderr, "xtdump: the time state of %s cannot be chosen\n", file);
    xl_list_close(slot);
    return 1;
  }
  // Read after the possible reopen, so that title, state, dates and paragraph count belong to the
  // chosen state. The record is used up to the close at the end.
  const liststru* l = xl_list_rec(slot);
  printf("%s\n", utf8(l->title).c_str());
  if (l->hastimes)
    printf("state %d (changes %d): %s to %s  %s\n", l->stateindex, l->changecount,
           day_text(l->fromday).c_str(), day_text(l->today).c_str(), utf8(l->statelabel).c_str());
  int rc = 0;
  for (long k = 0; k < l->paracount; k++) {
    const char* p = xl_text_para(slot, k);
    if (!p) {
      printf("%6ld  <unreadable>\n", k);
      rc = 1;
      continue;
    }
    printf("%6ld  %s\n", k, utf8(p).c_str());
  }
  xl_list_close(slot);
  return rc;
}

// ---- --toc, --footnotes, --status: what the list views show ----
// Opens text FILE of database N from its title line; the slot or -1.
int open_named(int number, const char* file) {
  // On success the slot is left open and the caller has to close it. Each failure has already
  // printed its message when -1 comes back, so callers just return 1.
  int dbase = xl_dbase_no2dt(number);
  if (dbase < 0) {
    fprintf(stderr, "xtdump: database %d is not in the catalogue\n", number);
    return -1;
  }
  static char line[XL_TEXTBUF];
  int fileno = 1;
  if (int found = xl_cimmut_locate(dbase, file, line, sizeof line, &fileno, 1); found < 0) {
    not_located(file, number, found);
    return -1;
  }
  line[strcspn(line, "\r\n")] = 0;
  int slot = xl_list_freemt();
  if (slot < 0 || xl_list_open(-1, slot, 1, line, dbase, 0, 0, fileno) < 0) {
    fprintf(stderr, "xtdump: %s cannot be opened\n", file);
    if (slot >= 0) xl_list_close(slot);
    return -1;
  }
  return slot;
}

// Headings: number, level, paragraph and the indented heading text.
int dump_toc(int number, const char* file) {
  int slot = open_named(number, file);
  if (slot < 0) return 1;
  long n = xl_text_alcimcount(slot);
  printf("%s: %ld headings\n", file, n);
  for (long k = 0; k < n; k++) {
    int level = 0;
    // The call also sets level, so it stands in a statement of its own: the order in which
    // printf's arguments are evaluated is not fixed, and level could be read too early.
    std::string text = utf8(xl_text_alcimstr(slot, k, &level, 1));
    printf("%5ld  level %d  para %6ld %s\n", k, level, xl_text_alcimpara(slot, k), text.c_str());
  }
  xl_list_close(slot);
  return 0;
}

// Footnotes: number, paragraph and the footnote's text.
int dump_footnotes(int number, const char* file) {
  int slot = open_named(number, file);
  if (slot < 0) return 1;
  long n = xl_text_lbjcount(slot);
  printf("%s: %ld footnotes\n", file, n);
  for (long k = 0; k < n; k++) {
    long para = xl_text_lbjpara(slot, k);
    std::string text = utf8(xl_text_lbjstr(slot, k));
    printf("%5ld  para %6ld %s\n", k, para, text.c_str());
  }
  xl_list_close(slot);
  return 0;
}

// Title list with the status class (1-5) and dates flag of every line.
int dump_status(int number) {
  int dbase = xl_dbase_no2dt(number);
  // An unknown database number is turned into a failed slot without calling the engine, so both
  // failures share one message.
  int slot = dbase < 0 ? -1 : xl_cimmut_open(dbase, 0);
  if (slot < 0) {
    fprintf(stderr, "xtdump: the title index of database %d cannot be opened\n", number);
    return 1;
  }
  long n = xl_cimmut_paracount(slot);
  int rc = 0;
  for (long k = 0; k < n; k++) {
    char *title = nullptr, *extra = nullptr;
    int status = 0, dated = 0;
    char name[XL_FNAMELEN];
    if (xl_cimmut_text(slot, k, &title, &extra, &status, &dated) != 0) {
      printf("%6ld  <unreadable>\n", k);
      rc = 1;
      continue;
    }
    // extra starts as null and may stay so; then x is empty and the " | " before it is left out as
    // well.
    std::string t = utf8(title), x = extra ? utf8(extra) : std::string();
    printf("%6ld  class %d  %s  %-14s %s%s%s\n", k, status, dated ? "dated" : "     ",
           xl_cimmut_textname(slot, k, name), t.c_str(), extra ? " | " : "", x.c_str());
  }
  xl_list_close(slot);
  return rc;
}

}  // namespace

// ---- --search: a word index of a database, as the title-word search uses it ----
int dump_search(int number, const char* index, const char* words, const std::string& work) {
  int dbase = xl_dbase_no2dt(number);
  if (dbase < 0) {
    fprintf(stderr, "xtdump: database %d is not in the catalogue\n", number);
    return 1;
  }
  int slot = xl_cimmut_open(dbase, 0);
  if (slot < 0) {
    fprintf(stderr, "xtdump: the title index of database %d cannot be opened (%d)\n", number, slot);
    return 1;
  }
  // The title count is all that is needed from the index, and it is taken before the slot is
  // closed.
  long docs = xl_list_rec(slot)->cimmutcount;
  xl_list_close(slot);
  char name[64];
  // The index name is the database number with at least two digits, then the index: database 1
  // with focim gives "01focim". It uses the number the user gave, whereas the directory is found
  // by catalogue index.
  snprintf(name, sizeof name, "%02d%s", number, index);
  // One byte for each title, cleared; a nonzero byte after the search marks a hit. At least one
  // byte is allocated, so that data() points to real storage even for an empty index.
  std::vector<unsigned char> hits(static_cast<size_t>(docs > 0 ? docs : 1), 0);
  int rc = lumindex3_Best_Search(xl_dbase_idxdir(dbase), name, 0, words, 1, 0, 0, 0, 0xFFF2,
                                 hits.data(), docs, nullptr, work.c_str(), 0);
  if (rc != 0) {
    fprintf(stderr, "xtdump: the search in %s failed (%d)\n", name, rc);
    return 1;
  }
  long n = 0;
  for (long k = 0; k < docs; k++) n += hits[static_cast<size_t>(k)] != 0;
  printf("%ld hits\n", n);
  for (long k = 0; k < docs; k++)
    if (hits[static_cast<size_t>(k)]) printf("%6ld\n", k);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    usage();
    return 2;
  }
  std::string root = argv[1];
  if (root.back() != '/') root += '/';
  // The -1 and null defaults mean "not asked for". The choice after the engine's start tests them
  // to find what to print, so parsing itself starts no output.
  int titles = -1;
  int textdb = -1;              // --text
  const char* textfile = nullptr;
  unsigned textday = 0xFFFF;
  int listdb = -1;               // --toc, --footnotes, --status
  const char* listfile = nullptr;
  int (*listdump)(int, const char*) = nullptr;
  int searchdb = -1;             // --search
  const char* searchindex = nullptr;
  const char* searchwords = nullptr;
  // Each branch also checks that its arguments are there. An option cut short therefore matches no
  // branch and ends in the usage text, like an unknown one.
  for (int k = 2; k < argc; k++) {
    if ((strcmp(argv[k], "--toc") == 0 || strcmp(argv[k], "--footnotes") == 0) && k + 2 < argc) {
      listdump = strcmp(argv[k], "--toc") == 0 ? dump_toc : dump_footnotes;
      listdb = atoi(argv[++k]);
      listfile = argv[++k];
      continue;
    }
    if (strcmp(argv[k], "--search") == 0 && k + 3 < argc) {
      searchdb = atoi(argv[++k]);
      searchindex = argv[++k];
      searchwords = argv[++k];
      continue;
    }
    if (strcmp(argv[k], "--status") == 0 && k + 1 < argc) {
      listdb = atoi(argv[++k]);
      continue;
    }
    if (strcmp(argv[k], "--titles") == 0 && k + 1 < argc) {
      titles = atoi(argv[++k]);
    } else if (strcmp(argv[k], "--text") == 0 && k + 2 < argc) {
      textdb = atoi(argv[++k]);
      textfile = argv[++k];
    } else if (strcmp(argv[k], "--day") == 0 && k + 1 < argc) {
      int y, m, d;
      // Day numbers from 0xFFF0 up are refused, which also keeps a given day from being taken for
      // 0xFFFF, the mark for "no day given".
      if (sscanf(argv[++k], "%d-%d-%d", &y, &m, &d) != 3 ||
          (textday = xl_DateToWord(y, m, d, 0)) >= 0xFFF0) {
        usage();
        return 2;
      }
    } else {
      usage();
      return 2;
    }
  }

  xl_constructor();
  std::string work = root + "kuka/";
  int rc = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                        const_cast<char*>(root.c_str()), const_cast<char*>(work.c_str()), 0);
  if (rc != XL_START_OK) {
    fprintf(stderr, "xtdump: the engine did not start on %sdatabase.ini (%d)\n", root.c_str(), rc);
    // xl_end also runs when the start has failed, so both ways out of the program pass through it.
    xl_end();
    return 1;
  }
  // One listing is printed per run. If several options are given, the first match in this order
  // wins: search, headings or footnotes, status, text, titles. Without a match the catalogue is
  // printed. The listing's result becomes the exit code: 0 for success, 1 for a failure; wrong
  // usage gives 2.
  int result = searchindex ? dump_search(searchdb, searchindex, searchwords, work)
               : listdump ? listdump(listdb, listfile)
               : listdb >= 0 ? dump_status(listdb)
               : textfile ? dump_text(textdb, textfile, textday)
               : titles >= 0 ? dump_titles(titles) : dump_catalogue();
  xl_end();
  return result;
}
