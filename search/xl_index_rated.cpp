// Search and topics: the dispatcher's rated search of the newer full-text
// index of one database part. Builds the condition, runs the rated search
// entry object (subclassed here to name documents by the title index),
// maps hit documents to title lines through the renumbering table, ORs the
// criterion flag into the selection array and, with ranking weights, writes
// the weighted hit page. Relies on the catalogue, the title accessors, the
// dispatcher's helpers (xl_index.h) and the index readers.
#include <stdlib.h>
#include <string.h>

#include "SearchEngine/IndexReader/TavorinRatedKodrixIndex.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"

namespace {

// The rated search object of one search, naming documents by the title
// lines of the bound list.
class XlistTavorinRatedKodrixIndex : public TavorinRatedKodrixIndex {
 public:
  int list = -1;
  char* GetTextName(long number, char* buffer) override {
    if (list < 0 || !buffer) return nullptr;
    // Renumbered databases: the document's own title line, not line k.
    long title = xl_index_cserebere(list, number);
    if (title < 0) return nullptr;
    char name[XL_FNAMELEN + 1];
    name[0] = 0;
    xl_cimmut_textname(list, title, name);
    name[XL_FNAMELEN] = 0;
    if (!name[0]) return nullptr;
    memcpy(buffer, name, strlen(name) + 1);
    return buffer;
  }
};

bool weights_file_exists(const char* dir) {
  char path[IO_NAMELEN];
  int n = snprintf(path, sizeof path, "%s\\hitrates.inix", dir ? dir : "");
  if (n < 0 || n >= static_cast<int>(sizeof path)) return false;
  return io_stat(path) == 0;
}

// Marks the hit titles: the count, or -22 when a title cannot be set.
int mark_hits(const ASearchHits* hits, int list, int flag, long lines, unsigned char* scores) {
  int count = 0;
  for (int k = 0; k < hits->GetLength(); k++) {
    int value = (*hits)[k];
    if (!value) continue;
    long title = xl_index_cserebere(list, k);
    if (title == -1) continue;
    if (scores && title >= 0 && title < lines) scores[title] = static_cast<unsigned char>(value);
    if (xl_selearr_set(title, flag) != 0) return -22;
    count++;
  }
  return count;
}

}  // namespace

int xl_index_rated(int list, int part, unsigned from, unsigned to, char* name, wchar_t* query,
                   int mode, int distance, int flag, long lines, long docs,
                   TvkProgressControl* progress) {
  liststru* l = xl_list_rec(list);
  if (!l || !name || !query || xl_dbase_checkdbasecount(l->dbase) != 0) return -1;
  int dbase = l->dbase;
  XlistTavorinRatedKodrixIndex rated;
  bool weighted = weights_file_exists(xl_dbase_idxdir(dbase));
  bool renumbered = xl_dbase_isupg(dbase) == 1;
  if (renumbered) xl_index_csereinit(list, part, lines);

  // The adjusted name is ours: the caller's buffer stays as it was.
  char setname[64];
  snprintf(setname, sizeof setname, "%s", name);
  int area = xl_index_area(dbase, part, setname);
  wchar_t condition[256];
  if (xl_index_condition(query, setname, mode, distance, area, from, to, xl_dbase_type(dbase),
                         xl_dbase_dt2no(dbase), condition, 256) != 0) {
    xl_index_csereclose();
    return -1;
  }

  int result = 0;
  try {
    rated.Init(xl_dbase_teljesdir(dbase, part), static_cast<int>(docs), WRITEPATH);
    rated.list = list;
    ASearchHits* hits = nullptr;
    int r;
    if (progress && progress->SetProgress(255)) {
      progress->Reset();
      progress->AbortProgress();
      r = -111;
    } else {
      if (progress) progress->Reset();
      r = rated.GetResult(&hits, setname, progress, condition);
      if (progress && progress->GetProgress() == 100) progress->Reset();
    }
    if (r != 0) {
      result = r;
    } else if (hits) {
      unsigned char* scores = nullptr;
      if (weighted && lines > 0) scores = static_cast<unsigned char*>(calloc(lines, 1));
      result = mark_hits(hits, list, flag, lines, scores);
      if (result >= 0 && scores && strstr(setname, "teljes")) xl_generate_ratedlist_page(scores, list, lines);
      free(scores);
    }
  } catch (char* text) {
    delete[] text;  // the file layer's message
    result = 0;
  } catch (...) {
    result = 0;
  }
  rated.ReleaseResults(nullptr);
  xl_index_csereclose();
  return result;
}
