// Dialogs: saving into, loading from and deleting in the topic tree.
// Relies on dialogs/topictree.h, the topic dialogs' records and message box,
// the engine's title-index export and import (engine/xl_select.h), the
// title index the save dialogs save (dialogs/topicdlg.h) and the dialog
// controls.
#include "dialogs/topictreedlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "dialogs/topicdlg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/statusline.h"

namespace {

const char* const kModes[5] = {
    "a rögzített címmutatóban szerepelnek",
    "a rögzített és az aktuális címmutatóban is szerepelnek",
    "a rögzített vagy az aktuális címmutatóban szerepelnek",
    "a rögzített címmutatóban szerepelnek, de az aktuálisban nem",
    "a rögzített címmutatóban nem szerepelnek, de az aktuálisban igen"};

// What a running tree dialog holds: its tree, the node shown in each row of
// IDC_TOPICTREE_LIST, and how reading the file went (-1: it could not be read, so
// it is never written back from the empty tree).
struct TreeDialog {
  TopicTree tree;
  std::vector<int> rows;
  int read = 1;
  std::vector<std::string> made;  // files made for new topics while it runs
};

std::map<int, TreeDialog>& dialogs() {
  static std::map<int, TreeDialog> d;
  return d;
}

unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

bool ask(const char* text) { return dialog_messagebox->show("Figyelem", text, 2) == 11; }

std::string cwi(const char* utf8) {
  char out[256];
  return apptext_cwi(utf8, out, sizeof out);
}

// Shows the tree in IDC_TOPICTREE_LIST, every node's row indented by its level
// (folders marked "+", topics "-"), and selects the row of node `select`.
void show(int dlg, int select) {
  TreeDialog& t = dialogs()[dlg];
  t.rows = t.tree.walk();
  LB_Clear(dlg, IDC_TOPICTREE_LIST);
  int selrow = -1;
  for (size_t r = 0; r < t.rows.size(); r++) {
    const TopicTreeItem* it = t.tree.item(t.rows[r]);
    std::string row(4 * (size_t)t.tree.level(t.rows[r]), ' ');
    row += it->folder ? "+ " : "- ";
    row += it->title;
    LB_AddItem(dlg, IDC_TOPICTREE_LIST, row.c_str());
    if (t.rows[r] == select) selrow = (int)r;
  }
  if (selrow >= 0) LB_SetSelIndex(dlg, IDC_TOPICTREE_LIST, selrow);
}

void start(int dlg) {
  TreeDialog& t = dialogs()[dlg];
  t = TreeDialog();
  {
    // Not while a save is under way; one a kill cut short is finished first.
    IoFileSetRead reading(topictree_path().c_str());
    t.read = topictree_read(topictree_path().c_str(), t.tree);
  }
  show(dlg, -1);
}

int selected(int dlg) {
  TreeDialog& t = dialogs()[dlg];
  int row = -1;
  if (LB_GetSelIndexes(dlg, IDC_TOPICTREE_LIST, &row, 1) <= 0) return -1;
  return row >= 0 && (size_t)row < t.rows.size() ? t.rows[(size_t)row] : -1;
}

// A topic's new export file, saved together with the tree.
struct TopicFile {
  std::string path, text;
};

// Writes the tree back (unless the file was there but could not be read)
// and the topic's export file, as one: a kill at any step leaves the old
// tree and topic or the new ones. A failure keeps the old files.
void save_tree(int dlg, const TopicFile& topic = TopicFile()) {
  TreeDialog& t = dialogs()[dlg];
  std::string tree = topictree_path();
  if (t.read < 0 && topic.path.empty()) return;
  IoFileSetSave save(tree.c_str());
  int rc;
  {
    IoFileSet set(save.journal());
    std::string text = topictree_format(t.tree);
    bool ok = topic.path.empty() ||
              set.add(topic.path.c_str(), topic.text.data(), (unsigned long)topic.text.size());
    if (ok && t.read >= 0) ok = set.add(tree.c_str(), text.data(), (unsigned long)text.size());
    rc = ok ? set.commit() : -1;
  }
  save.report(rc, t.read >= 0 ? tree.c_str() : topic.path.c_str());
}

// Forgets the dialog's tree; without OK the files made for its new topics
// (empty, named by nothing kept) go as well.
void drop(int dlg, bool ok) {
  auto it = dialogs().find(dlg);
  if (it == dialogs().end()) return;
  if (!ok)
    for (const std::string& f : it->second.made) ::remove(topictree_topic_path(f).c_str());
  dialogs().erase(it);
}

void finish(int dlg, int result) {
  drop(dlg, result == 1);
  DestroyDialog(dlg, result);
}

// The save dialog's buttons for the selected node (-1: none).
void save_enable(int dlg, int node) {
  const TreeDialog& t = dialogs()[dlg];
  const TopicTreeItem* it = t.tree.item(node);
  if (it) {
    bool folder = it->folder;
    CT_Enable(dlg, IDC_TOPICTREE_DELETE, folder);
    CT_Enable(dlg, IDC_TOPICTREE_NEWFOLDER, folder);
    CT_Enable(dlg, IDC_TOPICTREE_NEWTOPIC, folder);
    CT_Enable(dlg, IDC_OK, !folder);
    CT_Enable(dlg, IDC_TOPICTREE_IMPORT, !folder);
  }
  if (t.tree.empty()) CT_Enable(dlg, IDC_TOPICTREE_NEWTOPIC, 0);
}

// Under a folder, or beside a topic (topics hold no nodes); at the top
// without a selection.
int parent_for_new(const TopicTree& tree, int node) {
  const TopicTreeItem* it = tree.item(node);
  if (!it) return -1;
  return it->folder ? node : tree.parent(node);
}

void add_node(int dlg, bool folder) {
  TreeDialog& t = dialogs()[dlg];
  int sel = selected(dlg);
  std::string file;
  if (!folder) {
    char name[IO_NAMELEN] = "";
    if (io_uniquenam(gettmpdir(), name, "tvk") != 0) return;
    file = name;
    t.made.push_back(file);
  }
  int parent = parent_for_new(t.tree, sel);
  int node = t.tree.add(parent, cwi(folder ? "Mappa" : "Új szukítés"), file, folder);
  if (node < 0) {
    // The deepest level: nothing goes under it. The empty file just made
    // for the topic goes again.
    if (!folder) {
      ::remove(topictree_topic_path(file).c_str());
      t.made.pop_back();
    }
    return;
  }
  show(dlg, node);
  save_enable(dlg, node);
}

bool nonempty_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The export of the current title index for the selected topic's file
// (none when it is a folder or the export cannot be made); false when the
// user keeps the file that is there.
bool export_selected(int dlg, int node, TopicFile* out) {
  const TopicTreeItem* it = dialogs()[dlg].tree.item(node);
  if (!it || it->folder) return true;
  std::string path = topictree_topic_path(it->file);
  if (path.empty()) return true;
  int current = topicdlg_save_slot();
  if (CB_GetCheck(dlg, IDC_TOPICTREE_IMPORT)) {
    std::vector<char> p(path.begin(), path.end());
    p.resize(XL_PATHMAX + 1, 0);
    int list = xl_cimmut_import(p.data(), 1);
    if (list >= 0) {
      int dbase = xl_list_get_dbaseno(list);
      xl_cimmut_close(list);
      if (dbase != xl_list_get_dbaseno(current) && !ask("A kiválasztott szűkítést felülírjuk?"))
        return false;
    }
  } else if (nonempty_file(path) && !ask("A kiválasztott szűkítést felülírjuk?")) {
    return false;
  }
  char title[TOPICTREE_TITLEMAX + 1];
  snprintf(title, sizeof title, "%s", it->title.c_str());
  if (xl_cimmut_exporttext(current, title,
                           retstru_dlg_cimmutato_topicexport.selectedonly != 0 ? 1 : 0,
                           &out->text) == 0)
    out->path = path;
  return true;
}

}  // namespace

const TopicTree* topictreedlg_tree(int dlg) {
  auto it = dialogs().find(dlg);
  return it == dialogs().end() ? nullptr : &it->second.tree;
}

int topictreedlg_row_node(int dlg, int row) {
  auto it = dialogs().find(dlg);
  if (it == dialogs().end() || row < 0 || (size_t)row >= it->second.rows.size()) return -1;
  return it->second.rows[(size_t)row];
}

long fgv_cimmutato_topicsaveex(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_TOPICSAVEEX;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    start(id);
    CB_SetCheck(id, IDC_TOPICTREE_IMPORT, 0);
    CT_Enable(id, IDC_OK, 0);
    CT_Enable(id, IDC_TOPICTREE_IMPORT, xl_topic_count() > 0);
    CT_Enable(id, IDC_TOPICTREE_DELETE, 0);
    if (dialogs()[id].tree.empty()) CT_Enable(id, IDC_TOPICTREE_NEWTOPIC, 0);
    return 1;
  }
  if (msg == DLG_MSG_END) {
    drop(id, false);
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_TOPICTREE_LIST:
      if (code_of(lParam) == DLG_N_SELCHANGE) save_enable(id, selected(id));
      return 1;
    case IDC_TOPICTREE_NEWFOLDER:
      add_node(id, true);
      return 1;
    case IDC_TOPICTREE_NEWTOPIC:
      add_node(id, false);
      return 1;
    case IDC_TOPICTREE_DELETE: {
      int node = selected(id);
      if (node < 0) return 1;
      dialogs()[id].tree.remove(node);
      show(id, -1);
      CT_Enable(id, IDC_TOPICTREE_DELETE, 0);
      if (dialogs()[id].tree.empty()) CT_Enable(id, IDC_TOPICTREE_NEWTOPIC, 0);
      return 1;
    }
    case IDC_OK: {
      WaitCursor busy;
      int node = selected(id);
      TopicFile topic;
      if (node >= 0 && !export_selected(id, node, &topic)) return 1;
      // Also without a selection: new folders and removed nodes are kept.
      save_tree(id, topic);
      finish(id, 1);
      return 1;
    }
    case IDC_CANCEL:
      finish(id, 0);
      return 1;
    default:
      return 0;
  }
}

long fgv_cimmutato_topicloadex(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_TOPICLOADEX;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    start(id);
    CBB_Clear(id, IDC_TOPIC_MODE);
    for (const char* m : kModes) CBB_AddItem(id, IDC_TOPIC_MODE, m, nullptr);
    CBB_SetSelIndex(id, IDC_TOPIC_MODE, 0);
    CT_Enable(id, IDC_OK, 0);
    return 1;
  }
  if (msg == DLG_MSG_END) {
    drop(id, false);
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_TOPICTREE_LIST) {
    if (code_of(lParam) == DLG_N_SELCHANGE) {
      const TopicTreeItem* it = dialogs()[id].tree.item(selected(id));
      CT_Enable(id, IDC_OK, it && !it->folder);
    }
    return 1;
  }
  if (wParam == IDC_OK) {
    const TopicTreeItem* it = dialogs()[id].tree.item(selected(id));
    if (!it || it->folder) return 1;
    tag_retstru_dlg_cimmutato_topicimport& r = retstru_dlg_cimmutato_topicimport;
    // An empty or foreign file name leaves the path empty: nothing is loaded.
    snprintf(r.path, sizeof r.path, "%s", topictree_topic_path(it->file).c_str());
    r.mode = topic_combine_mode(CBB_GetSelIndex(id, IDC_TOPIC_MODE));
    finish(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    finish(id, 0);
    return 1;
  }
  return 0;
}

long fgv_cimmutato_topicdeleteex(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_TOPICDELETEEX;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    start(id);
    return 1;
  }
  if (msg == DLG_MSG_END) {
    drop(id, false);
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_OK) {
    int node = selected(id);
    if (node < 0) return 1;  // nothing to remove: no question
    if (!ask("Valóban töröljük ezt a szűkítést?")) return 1;
    // The topic's export file stays on disk.
    dialogs()[id].tree.remove(node);
    save_tree(id);
    finish(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    finish(id, 0);
    return 1;
  }
  return 0;
}
