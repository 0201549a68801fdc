// Document engine: export files of title-index selections (a plain list of
// document names after three "#" lines) and their import into a new title
// list (see xl_select.h). Kept in its own unit so that a program that brings
// its own export and import links without this one. Relies on the engine
// state, the catalogue, the title openers, the look-ups, the saved
// selections and the platform layer (atomic replacement).
#include <stdio.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"

// ---------------------------------------------------------------------------
// Export and import
// ---------------------------------------------------------------------------
int xl_cimmut_exporttext(int list, const char* title, int only_selected, std::string* text) {
  liststru* l = xl_list_rec(list);
  if (!l || l->kind != XL_LIST_CIMMUT || !text || xl_list_select(list) != 0) return -1;
  int no = xl_dbase_dt2no(l->dbase);
  char line[XL_PATHMAX + 64];
  snprintf(line, sizeof line, "# topic=%d\r\n# %d\r\n# %s\r\n", no, no, title ? title : "");
  *text = line;
  for (long v = 0; v < l->visiblecount; v++) {
    if (only_selected == 1 && xl_cimmut_parasele(list, v) != 1) continue;
    char name[XL_FNAMELEN + 1];
    xl_cimmut_textname(list, v, name);
    if (!name[0]) return -1;
    *text += name;
    *text += "\r\n";
  }
  return 0;
}

int xl_cimmut_export(int list, char* title, int only_selected, char* file) {
  if (!file || !file[0]) return -1;
  std::string text;
  if (xl_cimmut_exporttext(list, title, only_selected, &text) != 0) return -1;
  return io_atomic_write(file, text.data(), (unsigned long)text.size()) == 0 ? 0 : -1;
}

int xl_cimmut_import(char* file, int mode) {
  if (!file || !file[0]) return -1;
  IO_FILE* f = io_fopen(file, "rb", 0);
  if (!f) return -1;
  char first[256], topic[256] = "";
  char* got = io_fgets(first, sizeof first, f);
  // The third head line names the topic: "# " and its name.
  if (got && io_fgets(topic, sizeof topic, f) && io_fgets(topic, sizeof topic, f) &&
      strncmp(topic, "# ", 2) == 0) {
    memmove(topic, topic + 2, strlen(topic + 2) + 1);
    topic[strcspn(topic, "\r\n")] = 0;
  } else {
    topic[0] = 0;
  }
  io_fclose(f);
  int no = -1;
  if (!got || sscanf(first, "# topic=%d", &no) != 1) return -1;
  int dt = xl_dbase_no2dt(no);
  if (dt < 0) return -1;
  int slot = xl_cimmut_open(dt, 0);
  if (slot < 0) return -1;
  char tmp[XL_PATHMAX + 1], name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0 || snprintf(tmp, sizeof tmp, "%s%s", WRITEPATH, name) >= (int)sizeof tmp) {
    xl_cimmut_close(slot);
    return -1;
  }
  int rc = xl_cimmut_convert2(slot, file, tmp);
  if (rc == 0) rc = xl_cimmut_load(slot, tmp, mode);
  io_remove(tmp);
  if (rc != 0) {
    xl_cimmut_close(slot);
    return -1;
  }
  // The converted selection carries no name: the window is titled with the
  // topic's own.
  if (topic[0]) {
    liststru* l = xl_list_rec(slot);
    snprintf(l->title, sizeof l->title, "C\xA1mmutat\xA2: %.*s", XL_CAPTIONLEN - 13, topic);
    hl_strncpy(l->label, topic, XL_CAPTIONLEN - 1);
  }
  return slot;
}

