// Dialogs: the topic tree, a user-made folder tree of exported topics kept
// in the text file "szukites.mn1" of the temporary directory. The tree is
// held in memory while a tree dialog runs; this module reads it from the
// file and writes it back (atomically: the old file stays when a write
// fails). Texts are CWI-2. Relies on the engine's platform layer and the
// markup stripper of the XML export (KillQQC).
#ifndef XT_DIALOGS_TOPICTREE_H
#define XT_DIALOGS_TOPICTREE_H

#include <string>
#include <vector>

enum {
  TOPICTREE_MAXLEVEL = 40,     // levels the tree holds; deeper lines are attached at the last
  TOPICTREE_TITLEMAX = 1024,   // characters of an item's text
  TOPICTREE_INDENT = 150       // "@l" units per level in the file
};

// One node: a folder (no file) or a topic (an export file relative to the
// temporary directory). Links are indexes into the tree, -1 for none.
struct TopicTreeItem {
  int id = 0;
  std::string title;
  std::string file;
  bool folder = false;
  int parent = -1, first_child = -1, next = -1;
  bool live = true;
};

class TopicTree {
 public:
  // Appends a node as the last child of parent (-1: at the top) with the
  // next id; its index. The title is cut to TOPICTREE_TITLEMAX characters.
  int add(int parent, const std::string& title, const std::string& file, bool folder);
  // Unlinks the node and everything under it.
  void remove(int index);
  void clear();
  bool empty() const { return first_ < 0; }
  int first() const { return first_; }                // first top-level node
  int child(int i) const { return ok(i) ? items_[(size_t)i].first_child : -1; }
  int next(int i) const { return ok(i) ? items_[(size_t)i].next : -1; }
  int parent(int i) const { return ok(i) ? items_[(size_t)i].parent : -1; }
  int level(int i) const;                             // 0 for a top-level node
  const TopicTreeItem* item(int i) const { return ok(i) ? &items_[(size_t)i] : nullptr; }
  TopicTreeItem* item(int i) { return ok(i) ? &items_[(size_t)i] : nullptr; }
  // The live nodes, depth first: a node, its children, its next siblings.
  std::vector<int> walk() const;
  // Ids come from a counter of the tree, restarted by clear().
  int last_id() const { return nextid_; }

 private:
  bool ok(int i) const { return i >= 0 && (size_t)i < items_.size() && items_[(size_t)i].live; }
  std::vector<TopicTreeItem> items_;
  int first_ = -1;
  int nextid_ = 0;
};

// Adds the nodes of a tree file's text to the tree (see docs/formats.md,
// "Topic tree file"). Lines without "#" are not nodes and are skipped.
void topictree_parse(const std::string& text, TopicTree& tree);
// The tree file's text of the whole tree (empty for an empty tree).
std::string topictree_format(const TopicTree& tree);

// Reads the file into the (cleared) tree. 0 read, 1 no such file (empty
// tree), -1 the file exists but cannot be read (empty tree; writing it back
// would lose it).
int topictree_read(const char* path, TopicTree& tree);
// Replaces the file with the tree's text; 0, or -1 with the old file kept.
int topictree_write(const char* path, const TopicTree& tree);

// The tree file's path: the temporary directory and "szukites.mn1".
std::string topictree_path();
// The path of a topic's export file in the temporary directory, or "" when
// the name is empty or is not a plain file name (a tree file from elsewhere
// cannot make the dialogs write or read outside that directory).
std::string topictree_topic_path(const std::string& file);

#endif
