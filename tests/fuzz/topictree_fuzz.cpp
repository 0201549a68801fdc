// Fuzz target of the topic tree file: arbitrary bytes as "szukites.mn1"
// made into a tree (levels, kinds, markup in titles), written back, read
// again; the second reading must give the same text, and the tree's links
// must stay inside it. The tree module and the markup stripper are compiled
// in here so the target needs the engine library only; the application
// core's other needs of the export module are small stand-ins.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/htmlexport.cpp"
#include "app/htmlexport_file.cpp"
#include "app/xmlexport.cpp"
#include "dialogs/topictree.cpp"

int app_messagebox(const char*, const char*, int) { return 10; }
int ret_xl_time_open(int result) { return result < 0 ? -1 : 0; }
int apptext_latin2(unsigned code) { return code < 0xA0 ? (int)code : 0; }
char* apptext_cwi(const char* text, char* out, int size) {
  snprintf(out, (size_t)size, "%s", text ? text : "");
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100000) return 0;
  TopicTree tree;
  topictree_parse(std::string((const char*)data, size), tree);
  for (int i : tree.walk()) {
    if (tree.level(i) >= TOPICTREE_MAXLEVEL) abort();
    if (tree.item(i)->title.size() > TOPICTREE_TITLEMAX) abort();
  }
  std::string once = topictree_format(tree);
  TopicTree again;
  topictree_parse(once, again);
  if (topictree_format(again) != once) abort();
  // Removing nodes keeps the walk inside the live nodes.
  std::vector<int> w = again.walk();
  for (size_t k = 0; k < w.size(); k += 3) again.remove(w[k]);
  for (int i : again.walk())
    if (!again.item(i)) abort();
  return 0;
}
