// Search and topics: hit lists over several databases; see
// xl_dbase_topic.h. Texts written into the hit list are CWI-2 markup.
// Relies on the engine state, the catalogue and file names, the openers,
// the saved selections, the centre lists, the topic narrowing, the
// dispatcher's index tests and the keyword dictionary.
#include "search/xl_dbase_topic.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <new>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_szotar.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"

namespace {

// Builds one hit list by running the same search in several databases. database_list settles which
// catalogue indexes take part; for each of them an entry point opens the title index, narrows it,
// and has HitList save the remaining titles as a selection and write a line that points to it.
// HitList needs its calls in order: create, then put and add, then close; drop replaces close on a
// failure. xl_dbase_topic cuts the caller's topic down for each database and opens the finished
// list itself, while xl_dbase_ctrlg hands the paths back. Both deselect the current list when they
// fail.
const int kListMax = 1024;   // entries read from a caller's database list

// Counts come from the caller's record and index arrays of fixed length, so a count of -3 becomes
// 0 and one above max becomes max.
int clampcount(int n, int max) { return n < 0 ? 0 : n > max ? max : n; }

// 1 word index, 2 newer full-text index, 0 none (by catalogue index).
int index_kind(int d) {
  char path[XL_PATHMAX + 1];
  // The word index is looked for first, so a database that has both files counts as kind 1.
  if (xl_dbase_teljespath(d, 1, ".idx", path) && io_stat(path) == 0) return 1;
  if (xl_dbase_teljespath(d, 1, ".xidx", path) && io_stat(path) == 0) return 2;
  return 0;
}

// The order matters: the number is looked up only for an index that passed the range check.
bool used(int d) { return xl_dbase_checkdbasecount(d) == 0 && xl_dbase_dt2no(d) >= 0; }

// Number 66 stands for a group: with expand66 it is replaced by the databases numbered 60 to upto,
// and numbers without a catalogue entry are passed over. With upto 62, for example, 60, 61 and 62
// are tried and 66 itself is not added.
void add_group(int d, bool expand66, int upto, std::vector<int>* out) {
  if (expand66 && xl_dbase_dt2no(d) == 66) {
    for (int n = 60; n <= upto; n++) {
      int e = xl_dbase_no2dt(n);
      if (e >= 0) out->push_back(e);
    }
  } else {
    out->push_back(d);
  }
}

// The databases a hit list searches, in order.
std::vector<int> database_list(const int* dbases, bool select_only, bool expand66_all) {
  std::vector<int> pick;
  // No list, or an end mark straight away, means the whole catalogue; dbasecount itself is still a
  // valid index here, hence the <=.
  if (!dbases || dbases[0] == -1) {
    for (int d = 0; d <= dbasecount && d < DBASEMAX; d++) {
      if (!used(d)) continue;
      if (select_only && !xl_dbase_isselect(d)) continue;
      add_group(d, expand66_all, 65, &pick);
    }
  } else {
    // Stops at the end mark or after kListMax entries, so a list without an end mark cannot run on
    // for ever.
    for (int k = 0; k < kListMax && dbases[k] != -1; k++)
      if (used(dbases[k])) add_group(dbases[k], true, 62, &pick);
  }
  std::vector<int> out;
  for (int d : pick) {
    int no = xl_dbase_dt2no(d);
    // Filtering comes after the group expansion so that the members of a group are tested too.
    // Databases that are missing, have neither index, or are numbered 41 or 49 drop out; the order
    // of the rest is kept.
    if (xl_dbase_ismissingdbase(d) != 0 || index_kind(d) < 1 || no == 41 || no == 49) continue;
    out.push_back(d);
  }
  return out;
}

// A wide text of the topic as CWI-2.
std::string cwi(const wchar_t* w, size_t max) {
  std::vector<int> in;
  // Stops at max characters, so a field filled to the end without a closing zero is still read
  // within its bounds.
  for (size_t i = 0; i < max && w[i]; i++) in.push_back((int)w[i]);
  in.push_back(0);
  std::vector<char> out(in.size() + 1, 0);
  // There is no direct step from Unicode: the text goes to ANSI first and is then turned into
  // CWI-2 in place.
  xl_convert_unicode2ansi(in.data(), out.data(), 0);
  xl_convert_ansi2cwi(out.data());
  return out.data();
}

std::string dbname(int d) {
  const char* n = xl_dbase_name(d);
  // A std::string must not be built from a null pointer, so a database without a name gives an
  // empty text.
  return n ? n : "";
}

// Heading of one kind of criteria: "" for the first kind written, "és "
// for the later ones.
struct Echo {
  std::string text;
  bool any = false;
  void head(const char* fmt) {
    char b[256];
    // fmt must hold exactly one %s and no other conversion; a heading longer than 255 bytes is
    // cut.
    snprintf(b, sizeof b, fmt, any ? "\x82s " : "");
    text += b;
    any = true;
  }
  void items(const std::vector<std::string>& v) {
    for (size_t i = 0; i < v.size(); i++) {
      text += v[i];
      // Each item brings its own closing blank, so the separator starts without one: "A " and "B "
      // become "A vagy B ".
      if (i + 1 < v.size()) text += "vagy ";
    }
  }
};

// `fields`: one of the topic's runs of word groups (focim, alcim, teljes),
// reached as bytes because the record is packed.
void groups(Echo* e, const char* head, int count, const void* fields) {
  count = clampcount(count, XL_TOPIC_GROUPS);
  if (count <= 0) return;
  e->head(head);
  std::vector<std::string> v;
  for (int k = 0; k < count; k++) {
    wchar_t w[XL_TOPIC_WIDE];
    xl_topic_wide_get(fields, k, w);
    v.push_back("@G4~\"" + cwi(w, XL_TOPIC_WIDE - 1) + "\"@G0~ ");
  }
  e->items(v);
}

// Describes the caller's whole topic, before topic_for cuts it down for one database. Every kind
// with a count above 0 adds a heading and its items through the same Echo, which is how later
// headings know that they are not the first.
std::string criteria(const beallitstru* t, bool all, const std::vector<int>& dbs) {
  Echo e;
  groups(&e, "@F0~@G0~  %ssz\x94vegr\x82szlet a c\xa1mben: ", t->focimszam, t->focim);
  groups(&e, "@F0~@G0~  %ssz\x94vegr\x82szlet az alc\xa1mekben: ", t->alcimszam, t->alcim);
  groups(&e, "@F0~@G0~  %ssz\x94vegr\x82szlet a joganyagban: ", t->teljesszam, t->teljes);
  int years = clampcount(t->evszam, XL_TOPIC_YEARS);
  if (years > 0) {
    e.head("@F0~@G0~  %smegjelen\x82s \x82ve: ");
    std::vector<std::string> v;
    for (int k = 0; k < years; k++) {
      char b[64];
      int from = t->evtol[k], to = t->evig[k];
      // A range of one year is written once: 2001 to 2001 gives "2001", 1998 to 2003 gives
      // "1998-2003".
      if (from == to)
        snprintf(b, sizeof b, "@G4~%d@G0~ ", from);
      else
        snprintf(b, sizeof b, "@G4~%d-%d@G0~ ", from, to);
      v.push_back(b);
    }
    e.items(v);
  }
  int issuers = clampcount(t->kibszam, XL_TOPIC_ISSUERS);
  if (issuers > 0) {
    e.head("@F0~@G0~  %skibocs\xa0t\xa2: ");
    std::vector<std::string> v;
    for (int k = 0; k < issuers; k++) {
      wchar_t w[XL_TOPIC_WIDE];
      // Copied into a local array because the record is packed and its wide characters may not be
      // aligned.
      memcpy(w, t->kibszoveg[k], sizeof w);
      v.push_back(dbname(t->kibdb[k]) + " adatb\xa0zisban @G4~" + cwi(w, XL_TOPIC_WIDE - 1) + "@G0~ ");
    }
    e.items(v);
  }
  int words = clampcount(t->tszoszam, XL_TOPIC_AREAWORDS);
  if (words > 0) {
    e.head("@F0~@G0~  %sjogter\x81let: ");
    std::vector<std::string> v;
    for (int k = 0; k < words; k++) {
      wchar_t w[XL_TOPIC_WIDE];
      memcpy(w, t->tszo[k], sizeof w);
      v.push_back(dbname(t->tszodb[k]) + " adatb\xa0zisban @G4~" + cwi(w, XL_TOPIC_WIDE - 1) + "@G0~ ");
    }
    e.items(v);
  }
  std::string s = e.text + "@F0~@G0~  keres\x82se ";
  // Names are listed only for a chosen set; dbs is not used when the search covers all databases.
  if (all) {
    s += "valamennyi adatb\xa0zisban.";
  } else {
    s += "csak ";
    for (int d : dbs) s += "@G4~" + dbname(d) + "@G0~, ";
    s += " adatb\xa0zisban.";
  }
  // The line end closes the heading line of the hit list, so the entries written by add start on a
  // new line.
  return s + "\r\n";
}

// The caller's topic as one database sees it: issuers and area-of-law
// words chosen for other databases are left out.
void topic_for(const beallitstru* src, int d, beallitstru* t) {
  // Starts from a full copy, so years and word groups pass unchanged; only issuers and area words
  // are then packed to the front.
  memcpy(t, src, sizeof *t);
  int no = xl_dbase_dt2no(d);
  int n = clampcount(src->kibszam, XL_TOPIC_ISSUERS);
  int kept = 0, named = 0;
  for (int e = 0; e < n; e++) {
    int eno = xl_dbase_dt2no(src->kibdb[e]);
    // An issuer chosen for the group 66 also holds for the databases numbered 60, 61 and 62.
    if (!(eno == no || (eno == 66 && no >= 60 && no <= 62))) continue;
    // Entries before the first gap are already in place from the full copy. If 0 and 2 of three
    // entries stay, entry 2 moves to place 1 and place 2 is cleared below.
    if (kept != e) {
      memcpy(t->kibnev[kept], src->kibnev[e], sizeof t->kibnev[kept]);
      memcpy(t->kibtipus[kept], src->kibtipus[e], sizeof t->kibtipus[kept]);
      memcpy(t->kibpos[kept], src->kibpos[e], sizeof t->kibpos[kept]);
      memcpy(t->kibszoveg[kept], src->kibszoveg[e], sizeof t->kibszoveg[kept]);
      memcpy(&t->kibdb[kept], &src->kibdb[e], sizeof t->kibdb[kept]);
    }
    if (src->kibnev[e][0][0]) named++;
    kept++;
  }
  // Clears the places behind the kept entries, which still hold the copy of the source. Positions
  // get -1 rather than 0.
  for (int e = kept; e < XL_TOPIC_ISSUERS; e++) {
    memset(t->kibnev[e], 0, sizeof t->kibnev[e]);
    memset(t->kibtipus[e], 0, sizeof t->kibtipus[e]);
    int none[2] = {-1, -1};
    memcpy(t->kibpos[e], none, sizeof none);
    memset(t->kibszoveg[e], 0, sizeof t->kibszoveg[e]);
    memset(&t->kibdb[e], 0, sizeof t->kibdb[e]);
  }
  t->kibszam = named;

  int w = clampcount(src->tszoszam, XL_TOPIC_AREAWORDS);
  int wk = 0;
  for (int k = 0; k < w; k++) {
    // Area words are matched by catalogue index, not by database number as the issuers are, so the
    // group rule does not apply to them.
    if (src->tszodb[k] != d) continue;
    if (wk != k) {
      memcpy(t->tszo[wk], src->tszo[k], sizeof t->tszo[wk]);
      memcpy(&t->tszodb[wk], &src->tszodb[k], sizeof t->tszodb[wk]);
    }
    wk++;
  }
  for (int k = wk; k < XL_TOPIC_AREAWORDS; k++) {
    memset(t->tszo[k], 0, sizeof t->tszo[k]);
    memset(&t->tszodb[k], 0, sizeof t->tszodb[k]);
  }
  t->tszoszam = wk;
  // An empty keyword dictionary makes the words count as no criterion. If the dictionary cannot be
  // opened they stay in force, and there is nothing to close.
  if (wk > 0 && xl_szotartszo_open(d) == 0) {
    if (xl_szotar_count() == 0) t->tszoszam = 0;
    xl_szotar_close();
  }
}

// Meant for the copy made by topic_for: a topic whose only criterion was an issuer of another
// database has nothing left to search for here.
bool has_criteria(const beallitstru* t) {
  return t->evszam > 0 || t->kibszam > 0 || t->focimszam > 0 || t->tszoszam > 0 || t->alcimszam > 0 ||
         t->teljesszam > 0;
}

// The file of one hit list and its directory of saved selections.
struct HitList {
  IO_FILE* f = nullptr;
  char path[XL_PATHMAX + 1] = "";
  char dirname[IO_NAMELEN] = "";      // bare name of the per-run directory
  char dirpath[XL_PATHMAX + 1] = "";  // write directory + name + separator
  // Number of the next entry; still 1 at the end means that no database kept a title.
  int line = 1;
  // Turns false at the first failed write and stays so; close reports it.
  bool ok = true;

  // The path is set before the file is opened so that drop can remove the file after any later
  // failure. The directory must exist before add asks for names in it.
  bool create() {
    char name[IO_NAMELEN];
    if (io_tmpnam(WRITEPATH, name) != 0) return false;
    if (snprintf(path, sizeof path, "%s%s", WRITEPATH, name) >= (int)sizeof path) return false;
    f = io_fopen(path, "wb", 0);
    if (!f) return false;
    char run[IO_NAMELEN];
    if (io_tmpnam(WRITEPATH, run) != 0) return false;
    // The extension is cut off because the name is used for a directory.
    char* dot = strrchr(run, '.');
    if (dot) *dot = 0;
    hl_strncpy(dirname, run, sizeof dirname - 1);
    char dir[XL_PATHMAX + 1];
    if (snprintf(dir, sizeof dir, "%s%s", WRITEPATH, dirname) >= (int)sizeof dir) return false;
    if (io_mkdir(dir) != 0) return false;
    return snprintf(dirpath, sizeof dirpath, "%s%s\\", WRITEPATH, dirname) < (int)sizeof dirpath;
  }
  void put(const std::string& s) {
    if (ok && f && io_fwrite(s.data(), 1, (unsigned)s.size(), f) != (unsigned)s.size()) ok = false;
  }
  // Line and saved selection of a title list that kept titles.
  bool add(int list, int d) {
    char name[IO_NAMELEN];
    if (io_tmpnam(dirpath, name) != 0) return false;
    char placeholder[XL_PATHMAX + IO_NAMELEN + 1];
    // Keeps the name with its extension for the removal below, since the next step cuts the
    // extension off.
    snprintf(placeholder, sizeof placeholder, "%s%s", dirpath, name);
    char* dot = strrchr(name, '.');
    if (dot) *dot = 0;
    int no = xl_dbase_dt2no(d);
    char b[XL_PATHMAX * 2 + 256];
    // Entry 3 of database 5 with directory D and name N starts "1.3 SZUKITES 05, 05cimmut.mn1,
    // D\N.s05". The selection is named relative to the write directory.
    snprintf(b, sizeof b, "1.%d SZUKITES %.2d, %.2dcimmut.mn1, %s\\%s.s%.2d # @l150~@G2~%s\r\n", line, no, no,
             dirname, name, no, xl_dbase_name(d));
    put(b);
    char file[XL_PATHMAX + 1];
    if (snprintf(file, sizeof file, "%s%s\\%s", WRITEPATH, dirname, name) >= (int)sizeof file) return false;
    char title[XL_SZKTITLE] = "Sz\x96k\xa1t\x82s";
    bool saved = xl_cimmut_save(list, title, 0, file, 1) == 0;
    // The placeholder goes whether or not the save worked.
    io_remove(placeholder);
    if (!saved) return false;
    line++;
    return ok;
  }
  // Clearing f keeps a later drop from closing the file twice. The result covers earlier failed
  // writes as well as the close itself.
  bool close() {
    if (!f) return false;
    int rc = io_fclose(f);
    f = nullptr;
    return rc == 0 && ok;
  }
  void drop() {
    if (f) io_fclose(f);
    f = nullptr;
    if (path[0]) io_remove(path);
  }
};

}  // namespace

int xl_dbase_topic(const beallitstru* topic, const int* dbases, int exclude, int wait, int brk,
                   TvkProgressControl* progress) {
  if (!topic || !dbaset) return -1;
  // The same test as in database_list, so the heading's wording agrees with the databases
  // searched.
  bool all = !dbases || dbases[0] == -1;
  std::vector<int> dbs = database_list(dbases, true, true);
  beallitstru* t = new (std::nothrow) beallitstru;
  if (!t) return -1;
  HitList h;
  // Common way out after a failure. A code that is not negative becomes -1 so that it cannot be
  // taken for a slot; an open title index must be closed before calling it.
  auto fail = [&](int code) {
    h.drop();
    delete t;
    xl_list_select(-1);
    return code < 0 ? code : -1;
  };
  if (!h.create()) return fail(-1);
  h.put("1 FEJLEC # @G2~@l100~Tal\xa0lati lista: " + criteria(topic, all, dbs));
  for (int d : dbs) {
    int list = xl_cimmut_open(d, 0);
    if (list < 0) return fail(list);
    topic_for(topic, d, t);
    xl_find_settopic(list, t);
    if (!has_criteria(t)) {
      xl_list_close(list);
      continue;
    }
    int r = xl_cimmut_topic(list, t, -1, exclude, wait, brk, progress);
    if (r < 0) {
      // A failure does not end the whole search when the database is online, or when the result is
      // -26 and the database has the word index; such a database just gets no line.
      bool go_on = dbaset[d]->online == 1 || (r == -26 && index_kind(d) == 1);
      xl_list_close(list);
      if (go_on) continue;
      return fail(r);
    }
    if (xl_cimmut_paracount(list) > 0 && !h.add(list, d)) {
      xl_list_close(list);
      return fail(-1);
    }
    xl_list_close(list);
  }
  // The file must be written out and closed before the centre list opens it by path.
  if (!h.close()) return fail(-1);
  // Nothing was added, so both the heading-only file and the empty directory are removed.
  if (h.line == 1) {
    io_remove(h.path);
    io_rmdir(h.dirpath);
    delete t;
    return -1;
  }
  delete t;
  int slot = xl_center_openfile(0, 2, h.path, "");
  if (slot < 0) {
    io_remove(h.path);
    return -1;
  }
  // The opened list keeps the directory of the selections its lines point to.
  hl_strncpy(xl_list[slot]->centerdir, h.dirpath, XL_PATHMAX);
  return slot;
}

int xl_dbase_ctrlg(const char* document, const char* section, const char*, const int* dbases, int wait,
                   int brk, TvkProgressControl* progress, char* outpath, char* outdir) {
  // Cleared first, so that every failure leaves the caller with empty paths.
  if (outpath) outpath[0] = 0;
  if (outdir) outdir[0] = 0;
  if (!document || !dbaset) return -1;
  // Unlike the topic search, this one ignores the selection of databases and, when the whole
  // catalogue is taken, does not expand number 66.
  std::vector<int> dbs = database_list(dbases, false, false);
  HitList h;
  auto fail = [&](int code) {
    h.drop();
    xl_list_select(-1);
    return code < 0 ? code : -1;
  };
  if (!h.create()) return fail(-1);
  h.put("1 FEJLEC # @G2~Tal\xa0lati lista: \"\"\r\n");
  int result = 0;
  for (int d : dbs) {
    int list = xl_cimmut_open(d, 0);
    if (list < 0) return fail(list);
    result = xl_cimmut_ctrlg(list, document, section, wait, brk, progress);
    if (result < 0) {
      xl_list_close(list);
      if (dbaset[d]->online == 1) continue;
      return fail(result);
    }
    if (xl_cimmut_paracount(list) > 0 && !h.add(list, d)) {
      xl_list_close(list);
      return fail(-1);
    }
    xl_list_close(list);
  }
  // A list without entries is kept and its path handed over, where xl_dbase_topic would delete it.
  if (!h.close()) return fail(-1);
  if (outpath) hl_strncpy(outpath, h.path, XL_PATHMAX);
  if (outdir) hl_strncpy(outdir, h.dirpath, XL_PATHMAX);
  return result;
}
