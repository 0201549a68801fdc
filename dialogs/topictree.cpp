// Dialogs: the topic tree in memory and its file "szukites.mn1".
// Relies on the engine's platform layer (atomic replacement, temporary
// directory) and the markup helpers.
#include "dialogs/topictree.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/dbtext/makedbase_markup.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"

int TopicTree::add(int parent, const std::string& title, const std::string& file, bool folder) {
  if (parent >= 0 && (!ok(parent) || level(parent) >= TOPICTREE_MAXLEVEL - 1)) return -1;
  TopicTreeItem it;
  it.id = nextid_++;
  it.title = title.substr(0, TOPICTREE_TITLEMAX);
  it.file = file;
  it.folder = folder;
  it.parent = parent;
  int index = (int)items_.size();
  items_.push_back(it);
  int* link = parent >= 0 ? &items_[(size_t)parent].first_child : &first_;
  while (*link >= 0) link = &items_[(size_t)*link].next;
  *link = index;
  return index;
}

void TopicTree::remove(int index) {
  if (!ok(index)) return;
  int parent = items_[(size_t)index].parent;
  int* link = parent >= 0 ? &items_[(size_t)parent].first_child : &first_;
  while (*link >= 0 && *link != index) link = &items_[(size_t)*link].next;
  if (*link == index) *link = items_[(size_t)index].next;
  // The subtree stays in the table, unreachable and marked dead.
  std::vector<int> stack{items_[(size_t)index].first_child};
  items_[(size_t)index].live = false;
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    if (i < 0) continue;
    items_[(size_t)i].live = false;
    stack.push_back(items_[(size_t)i].next);
    stack.push_back(items_[(size_t)i].first_child);
  }
}

void TopicTree::clear() {
  items_.clear();
  first_ = -1;
  nextid_ = 0;
}

int TopicTree::level(int i) const {
  int n = 0;
  for (int p = parent(i); p >= 0; p = parent(p)) n++;
  return n;
}

std::vector<int> TopicTree::walk() const {
  std::vector<int> out;
  int i = first_;
  while (i >= 0) {
    out.push_back(i);
    if (child(i) >= 0) {
      i = child(i);
      continue;
    }
    while (i >= 0 && next(i) < 0) i = parent(i);
    if (i >= 0) i = next(i);
  }
  return out;
}

namespace {

// Level of a line: the number after the first "@l" of its title part, in
// units of 150.
int line_level(const std::string& line) {
  size_t at = line.find("@l");
  if (at == std::string::npos) return 0;
  long v = strtol(line.c_str() + at + 2, nullptr, 10);  // saturates, never overflows
  if (v <= 0) return 0;
  v /= TOPICTREE_INDENT;
  return v >= TOPICTREE_MAXLEVEL ? TOPICTREE_MAXLEVEL - 1 : (int)v;
}

std::string line_title(const std::string& line, size_t hash) {
  std::vector<char> buf(line.begin() + (long)hash + 1, line.end());
  buf.push_back(0);
  KillQQC(buf.data());
  std::string t(buf.data());
  size_t end = t.find_first_of("\r\n");
  if (end != std::string::npos) t.resize(end);
  size_t start = t.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : t.substr(start, TOPICTREE_TITLEMAX);
}

}  // namespace

void topictree_parse(const std::string& text, TopicTree& tree) {
  int last[TOPICTREE_MAXLEVEL];
  for (int& l : last) l = -1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(pos, eol - pos);
    pos = eol + 1;
    size_t hash = line.find('#');
    if (hash == std::string::npos) continue;
    // The kind words and the file are looked for before the title only,
    // the level in the title only, so no part can change another.
    std::string head = line.substr(0, hash);
    std::string file;
    size_t tvk = head.find(" TVK ");
    if (tvk != std::string::npos) {
      file = head.substr(tvk + 5);  // up to the blank before "#"
      if (!file.empty() && file.back() == ' ') file.pop_back();
      file = file.c_str();  // nothing after a stray terminator
    }
    // The kind word stands before the file: a file named like it is no folder.
    std::string kinds = tvk == std::string::npos ? head : head.substr(0, tvk + 1);
    bool folder = kinds.find(" FEJLEC ") != std::string::npos;
    // A node goes under the last node of the level above; a level whose
    // parent level has no node yet is lifted to the deepest one that has.
    int d = line_level(line.substr(hash));
    while (d > 0 && last[d - 1] < 0) d--;
    int index = tree.add(d > 0 ? last[d - 1] : -1, line_title(line, hash), file, folder);
    if (index < 0) continue;
    last[d] = index;
    for (int k = d + 1; k < TOPICTREE_MAXLEVEL; k++) last[k] = -1;
  }
}

std::string topictree_format(const TopicTree& tree) {
  std::string out;
  for (int i : tree.walk()) {
    const TopicTreeItem* it = tree.item(i);
    int level = tree.level(i) + 1;
    out += "0";
    for (int k = 1; k < level; k++) out += ".0";
    out += it->folder ? std::string(" FEJLEC") : " TVK " + it->file;
    out += " # ";
    if (level >= 2) out += "@l" + std::to_string(TOPICTREE_INDENT * (level - 1)) + "~";
    // One node is one line whatever its text holds.
    std::string title = it->title.c_str();
    size_t end = title.find_first_of("\r\n");
    out += title.substr(0, end);
    out += "\r\n";
  }
  return out;
}

int topictree_read(const char* path, TopicTree& tree) {
  tree.clear();
  FILE* f = fopen(path, "rb");
  if (!f) {
    struct stat st;
    return (errno == ENOENT || stat(path, &st) != 0) ? 1 : -1;
  }
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool bad = ferror(f) != 0;
  fclose(f);
  if (bad) return -1;
  topictree_parse(text, tree);
  return 0;
}

int topictree_write(const char* path, const TopicTree& tree) {
  std::string text = topictree_format(tree);
  return io_atomic_write(path, text.data(), (unsigned long)text.size());
}

std::string topictree_path() {
  std::string dir = gettmpdir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "szukites.mn1";
}

std::string topictree_topic_path(const std::string& file) {
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
      file.find('\\') != std::string::npos)
    return std::string();
  std::string dir = gettmpdir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + file;
}
