// Class library, XML settings store: TvkInix and TvkXML over an ".inix"
// file held as a tree. Relies on XmlHelper (reader, writer, navigation),
// TvkException for the failures of Init and Clean, CIOFileSystem (whether
// the file exists) and CIOTextFile's UTF-8 encoding.
#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"

namespace {

const char kWho[] = "tvkinix";
const char kNoRoot[] = "ERROR : Missing entity name for XML formatted (.inix) ini file !";
const char kNoSections[] = "ERROR : Missing sections for XML formatted (.inix) ini file !";
const char kNotInix[] = "ERROR: Specidfied file is NOT formatted as an INIX file!";
const char kNoSection[] = "ERROR: Specidfied file is wrong formatted section is missing!";
const char kUnknown[] = "ERROR: Unknown !";
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF8\"?>";
const size_t kMaxName = 248;

// The names after `first`, up to a null pointer or an empty text.
std::vector<const char*> section_list(const char* first, va_list args) {
  // Each call must end its list with a null pointer or "", or va_arg reads arguments that were not
  // passed. The vector holds the caller's pointers, not copies, so it is good only while those
  // strings live.
  std::vector<const char*> names;
  for (const char* s = first; s && *s; s = va_arg(args, const char*)) names.push_back(s);
  return names;
}

// An attribute value the file can hold: a ">" would end the start tag
// when the file is read back, and a value can be quoted only with a mark it
// does not contain.
bool storable_value(const char* v) {
  // A value with one kind of quotation mark is fine, as it can be put between marks of the other
  // kind; only a value with both is refused.
  return !strchr(v, '>') && !(strchr(v, '"') && strchr(v, '\''));
}

// The loop stops at the zero before its body runs. This matters because both IsXMLWhite and strchr
// would accept the zero as a match.
bool storable_attribute_name(const char* n) {
  if (!n || !*n) return false;
  for (; *n; n++)
    if (XMLHelper::IsXMLWhite(*n) || strchr("=<>\"'/", *n)) return false;
  return true;
}

// Drops the white-space-only texts among the elements of node: the writer
// lays the file out anew, and a layout kept from reading would be written
// again in front of the new one, the file growing at every save.
void drop_layout(Node<XMLTag>* node) {
  // Counts down so that a removal doesn't shift the children still to be visited. Only direct
  // children are looked at, so blanks inside an entry's content survive; callers run this once for
  // the root and once for each section.
  for (int i = node->GetChildCount() - 1; i >= 0; i--) {
    XMLTag* tag = node->GetChild(i)->GetData();
    if (tag->element) continue;
    const char* t = tag->name.c_str();
    while (*t && XMLHelper::IsXMLWhite(*t)) t++;
    if (!*t) node->RemoveChild(i);
  }
}

// Reads path as a store of root and the sections (the first element of
// each name); the tree, or null when it cannot be read so.
Node<XMLTag>* read_store(const char* path, const std::vector<const char*>& names,
                         std::vector<Node<XMLTag>*>* sections) {
  XMLHelper helper(nullptr, true, nullptr);
  Node<XMLTag>* tree = nullptr;
  // A result of 0 doesn't promise a tree, so both are tested.
  if (helper.XMLFileToTree(path, tree, nullptr, false, 0) != 0 || !tree) {
    delete tree;
    return nullptr;
  }
  drop_layout(tree);
  for (const char* name : names) {
    Node<XMLTag>* found = nullptr;
    if (helper.XMLFindTag(tree, found, name, false) != 0 || !found) {
      delete tree;
      return nullptr;
    }
    drop_layout(found);
    // Filled in the order of names, which lets FlushChanges use one index for both lists. The
    // pointers belong to the returned tree and die with it; after a null return, whatever was
    // already pushed here must not be used.
    sections->push_back(found);
  }
  return tree;
}

bool entry_named(Node<XMLTag>* entry, const CStringA& name) {
  CStringA entryName;
  return entry->GetData()->element &&
         XMLHelper::XMLGetAttr(entry->GetData()->attributes, "Name", entryName) == 0 && entryName == name;
}

// Copies the whole subtree, so the target tree owns its nodes and can be deleted without touching
// the source.
void copy_into(Node<XMLTag>* parent, Node<XMLTag>* from) {
  Node<XMLTag>* copy = parent->AddChild(*from->GetData());
  for (int i = 0, n = from->GetChildCount(); i < n; i++) copy_into(copy, from->GetChild(i));
}

}  // namespace

TvkInix::TvkInix() : m_root(nullptr) {}

TvkInix::~TvkInix() { Release(); }

// The sections hold nodes and cursors that point into the tree, so they have to go along with it.
// m_path stays, which lets Clean start anew for the same file.
void TvkInix::Release() {
  delete m_root;
  m_root = nullptr;
  m_sections.clear();
  m_changes.clear();
}

// Overwrites m_root and appends to m_sections, so Release must have run before. The two line
// arguments are only passed on to the exceptions.
void TvkInix::Build(const char* root, const std::vector<const char*>& sections, int lineRoot, int lineSections) {
  if (!root || !*root) throw TvkException(kNoRoot, kWho, lineRoot);
  if (sections.empty()) throw TvkException(kNoSections, kWho, lineSections);
  m_root = new Node<XMLTag>(XMLTag(root, "", true, false, false));
  for (const char* name : sections) {
    Node<XMLTag>* element = m_root->AddChild(XMLTag(name, "", true, false, false));
    m_sections.push_back(SectionX{name, element, XMLIterator(element, false)});
  }
}

void TvkInix::Init(const char* path, const char* root, const char* section, ...) {
  va_list args;
  va_start(args, section);
  std::vector<const char*> names = section_list(section, args);
  va_end(args);
  Release();

  // A missing file is no error: an empty tree is built and the path is remembered, so that a later
  // Flush can write it.
  if (!path || !*path || IOFileSystem.StatMode(path) == -1) {
    m_path = path ? path : "";
    Build(root, names, 39, 64);
    return;
  }
  XMLHelper helper(nullptr, true, nullptr);
  Node<XMLTag>* tree = nullptr;
  if (helper.XMLFileToTree(path, tree, nullptr, false, 0) != 0) {
    delete tree;
    throw TvkException(kNotInix, kWho, 73);
  }
  m_path = path;
  // From here on the object owns the tree, so the throws below need no delete; Release frees it.
  m_root = tree;
  if (!m_root) throw TvkException(kUnknown, kWho, 100);
  drop_layout(m_root);
  for (const char* name : names) {
    Node<XMLTag>* found = nullptr;
    if (helper.XMLFindTag(m_root, found, name, false) != 0) throw TvkException(kNoSection, kWho, 85);
    // The blank texts go before the iterator is made, so it can't start on a child that is then
    // removed.
    drop_layout(found);
    m_sections.push_back(SectionX{name, found, XMLIterator(found, false)});
  }
  if (names.empty()) throw TvkException(kNoSections, kWho, 94);
}

void TvkInix::Clean(const char* root, const char* section, ...) {
  va_list args;
  va_start(args, section);
  std::vector<const char*> names = section_list(section, args);
  va_end(args);
  // Checked before the old tree goes, so a bad call loses nothing.
  if (!root || !*root) throw TvkException(kNoRoot, kWho, 160);
  if (names.empty()) throw TvkException(kNoSections, kWho, 185);
  // Release also empties the list of changes, so FlushChanges right after this returns 1 without
  // writing. It takes Flush to put the emptied store into the file.
  Release();
  Build(root, names, 160, 185);
}

// Returns 1 when written, 0 when there is no target and -1 on failure. Null means the path given
// to Init, while "" means no target. The whole tree is written, replacing entries that others have
// stored since it was read, and the list of changes is left as it is.
int TvkInix::Flush(const char* path) {
  std::string target = path ? path : m_path.c_str();
  if (target.empty()) return 0;
  if (!m_root) return -1;
  XMLHelper helper(nullptr, true, nullptr);
  int r = helper.TreeToXMLFile(m_root, target.c_str(), nullptr, kDeclaration, 0, IOENC_UTF8, false);
  return r == 0 ? 1 : -1;
}

// Reads the file again and carries over only the entries recorded by Touch. If this store changed
// "a" and another program has since saved "b", both survive. The tree in memory doesn't take over
// what others wrote.
int TvkInix::FlushChanges() {
  if (m_path.empty()) return 0;
  if (!m_root) return -1;
  if (m_changes.empty()) return 1;
  std::vector<const char*> names;
  for (const SectionX& s : m_sections) names.push_back(s.name.c_str());
  std::vector<Node<XMLTag>*> onDisk;
  Node<XMLTag>* disk = nullptr;
  try {
    // If the file doesn't exist, can't be read or lacks one of the sections, disk stays null and
    // the whole tree is written instead.
    if (IOFileSystem.StatMode(m_path.c_str()) != -1) disk = read_store(m_path.c_str(), names, &onDisk);
  } catch (std::bad_alloc&) {
    delete disk;
    return -1;
  }
  int r;
  if (!disk) {
    r = Flush(nullptr);
  } else {
    try {
      for (const Change& c : m_changes) {
        size_t k = 0;
        while (k < m_sections.size() && m_sections[k].name != c.section) k++;
        if (k == m_sections.size()) continue;
        Node<XMLTag>* target = onDisk[k];
        // Every entry of that name is removed from the file's tree, then those present in memory
        // are copied in. An entry deleted in memory finds nothing to copy, so the deletion reaches
        // the file; a changed one moves to the end of its section.
        for (int i = target->GetChildCount() - 1; i >= 0; i--)
          if (entry_named(target->GetChild(i), c.name)) target->RemoveChild(i);
        Node<XMLTag>* mine = m_sections[k].node;
        for (int i = 0, n = mine->GetChildCount(); i < n; i++)
          if (entry_named(mine->GetChild(i), c.name)) copy_into(target, mine->GetChild(i));
      }
      XMLHelper helper(nullptr, true, nullptr);
      r = helper.TreeToXMLFile(disk, m_path.c_str(), nullptr, kDeclaration, 0, IOENC_UTF8, false) == 0 ? 1 : -1;
    } catch (std::bad_alloc&) {
      r = -1;
    }
    delete disk;
  }
  // Kept after a failure, so that the next call tries the same changes again.
  if (r == 1) m_changes.clear();
  return r;
}

// One record per entry is enough, because FlushChanges copies the entry's state at that moment and
// doesn't replay single steps.
void TvkInix::Touch(const char* section, const CStringA& name) {
  for (const Change& c : m_changes)
    if (c.section == section && c.name == name) return;
  m_changes.push_back(Change{section, name});
}

void TvkInix::Reset() {
  for (SectionX& s : m_sections) s.cursor.Init(s.node, false);
}

TvkInix::SectionX* TvkInix::FindSection(const char* section) {
  const char* name = section ? section : "";
  for (SectionX& s : m_sections)
    if (s.name == name) return &s;
  return nullptr;
}

// Both the node and the cursor point into this object and become invalid with the next Init or
// Clean. For an unknown section, cursor is left unset.
Node<XMLTag>* TvkInix::GetNode(const char* section, XMLIterator** cursor) {
  SectionX* s = FindSection(section);
  if (!s) return nullptr;
  if (cursor) *cursor = &s->cursor;
  return s->node;
}

// Appends without looking for an entry of the same name, so duplicates are possible, and Lookup
// then stops at the first.
bool TvkInix::Add(const char* section, const char* tag, const char* name, const char* value) {
  SectionX* s = FindSection(section);
  if (!s || !tag || !*tag) return false;
  std::string key = name ? name : "";
  // Cut before the name is stored and recorded, so that both hold the same text.
  if (key.size() > kMaxName) key.resize(kMaxName);
  if (!storable_value(key.c_str())) return false;
  // storable_value has ruled out names with both marks, so one of them is always free: a"b is
  // written as Name='a"b'.
  const char mark = key.find('"') == std::string::npos ? '"' : '\'';
  CStringA attributes = std::string("Name=") + mark + key + mark;
  Node<XMLTag>* entry = s->node->AddChild(XMLTag(tag, attributes.c_str(), true, false, false));
  if (value && *value) entry->AddChild(XMLTag(value, "", false, false, false));
  Touch(s->name.c_str(), key.c_str());
  return true;
}

Node<XMLTag>* TvkInix::Lookup(SectionX* s, const char* key, CStringA& name, const char* attribute,
                              CStringA* value, bool* exhausted) {
  const char* k = key ? key : "";
  const size_t klen = strlen(k);
  // Always searches from the first entry and leaves the cursor behind the one found, so a
  // following Get without a key continues there.
  s->cursor.Init(s->node, false);
  for (;;) {
    Node<XMLTag>* child = nullptr;
    XMLIterator::DataType kind = XMLIterator::FINISHED;
    do {
      if (s->cursor.XMLIterateChildren(child, kind, nullptr) != 0) kind = XMLIterator::FINISHED;
    } while (kind == XMLIterator::TEXT);
    if (kind == XMLIterator::FINISHED) {
      if (exhausted) *exhausted = true;
      return nullptr;
    }
    const CStringA& attrs = child->GetData()->attributes;
    // An entry without a Name ends the search but leaves exhausted unset, which is how Get tells
    // the two cases apart.
    if (XMLHelper::XMLGetAttr(attrs, "Name", name) != 0) return nullptr;
    // Read before the key is compared, so an entry without this attribute ends the search even if
    // its name doesn't match.
    if (attribute && XMLHelper::XMLGetAttr(attrs, attribute, *value) != 0) return nullptr;
    // Compares only the length of the key: "col" also finds "color" if that comes first, and an
    // empty or null key takes the first entry. The full name goes back to the caller in name.
    if (strncmp(name.c_str(), k, klen) == 0) return child;
  }
}

// With a key, finds the first entry whose name starts with it. With a null key, each call gives
// the next entry; at the end it returns 0 and rewinds, so a loop can run until 0 and later start
// again. The cursor is shared with Lookup, so a Set or a search by key inside such a loop moves
// it.
int TvkInix::Get(const char* section, CStringA& name, CStringA& value, const char* key) {
  SectionX* s = FindSection(section);
  if (!s) return 0;
  XMLHelper helper(nullptr, true, nullptr);
  Node<XMLTag>* entry = nullptr;
  if (key) {
    name.clear();
    bool exhausted = false;
    entry = Lookup(s, key, name, nullptr, nullptr, &exhausted);
    if (!entry) {
      // Past the last entry the cursor starts again; an entry without a
      // Name leaves it behind that entry.
      if (exhausted) s->cursor.Init(s->node, false);
      return 0;
    }
  } else {
    XMLIterator::DataType kind = XMLIterator::FINISHED;
    do {
      if (s->cursor.XMLIterateChildren(entry, kind, nullptr) != 0) kind = XMLIterator::FINISHED;
    } while (kind == XMLIterator::TEXT);
    if (kind == XMLIterator::FINISHED) {
      s->cursor.Init(s->node, false);
      return 0;
    }
    if (XMLHelper::XMLGetAttr(entry->GetData()->attributes, "Name", name) != 0) return 0;
  }
  helper.GetTagContent(entry, value, nullptr);
  return 1;
}

// Changes existing entries only and returns 0 if none matches; new ones come from Add.
int TvkInix::Set(const char* section, const char* key, const char* value) {
  SectionX* s = FindSection(section);
  if (!s) return 0;
  CStringA name;
  Node<XMLTag>* entry = Lookup(s, key, name, nullptr, nullptr);
  if (!entry) return 0;
  XMLHelper helper(nullptr, true, nullptr);
  if (helper.SetTagContent(entry, value, nullptr) != 0) return 0;
  // Records the name that was found, not the key, which may be just its beginning; FlushChanges
  // compares whole names.
  Touch(s->name.c_str(), name);
  return 1;
}

int TvkInix::Del(const char* section, const char* name) {
  SectionX* s = FindSection(section);
  if (!s) return 0;
  const char* wanted = name ? name : "";
  // Needs the whole name, unlike Lookup, and removes only the first match. Duplicates left in
  // memory are copied back by FlushChanges.
  for (int i = 0, n = s->node->GetChildCount(); i < n; i++) {
    CStringA entryName;
    if (XMLHelper::XMLGetAttr(s->node->GetChild(i)->GetData()->attributes, "Name", entryName) == 0 &&
        entryName == wanted) {
      Touch(s->name.c_str(), entryName);
      return s->node->RemoveChild(i);
    }
  }
  return 0;
}

int TvkXML::SetAttribute(const char* section, const char* key, const char* attribute, const char* value) {
  SectionX* s = FindSection(section);
  // Checked before anything is changed, so a refused call leaves the entry as it was. A null value
  // is checked as an empty one.
  if (!s || !storable_attribute_name(attribute) || !storable_value(value ? value : "")) return 0;
  CStringA name;
  Node<XMLTag>* entry = Lookup(s, key, name, nullptr, nullptr);
  if (!entry) return 0;
  XMLHelper helper(nullptr, true, nullptr);
  if (helper.SetTagAttribute(entry, attribute, value, nullptr) != 0) return 0;
  Touch(s->name.c_str(), name);
  return 1;
}

int TvkXML::GetAttribute(const char* section, const char* key, const char* attribute, CStringA& value) {
  SectionX* s = FindSection(section);
  if (!s || !attribute) return 0;
  CStringA name;
  // Lookup fills value for each entry it passes, so after a result of 0 it may hold the attribute
  // of an entry that didn't match.
  return Lookup(s, key, name, attribute, &value) ? 1 : 0;
}
