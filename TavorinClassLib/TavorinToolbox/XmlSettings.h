// Class library, XML settings store: TvkInix keeps named settings in an
// ".inix" file (one root element, one element per section, one entry
// element per setting with its key in a Name attribute and its value as
// text); TvkXML is the same store whose entries carry further attributes.
// The whole file is held as a tree and written back only by Flush, which
// replaces the file whole or not at all. Relies on XmlHelper.h, TvkException
// and CIOFileSystem.
#ifndef TAVORINTOOLBOX_XMLSETTINGS_H
#define TAVORINTOOLBOX_XMLSETTINGS_H

#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"

class TvkInix {
 public:
  struct SectionX {
    CStringA name;
    Node<XMLTag>* node;   // the section's element; the tree owns it
    XMLIterator cursor;   // entry cursor over the element's children
  };

  TvkInix();
  ~TvkInix();
  TvkInix(const TvkInix&) = delete;
  TvkInix& operator=(const TvkInix&) = delete;

  // Binds the store to path and reads it, or, when the file is absent,
  // builds an empty tree of root and the sections (nothing is written). The
  // section names end with a null pointer or an empty text. Throws
  // TvkException (code -1, who "tvkinix") for a missing root name or
  // section list, a file that cannot be read or is empty, a file without a
  // root element, or a section missing from the file. A store that holds a
  // tree is released first.
  void Init(const char* path, const char* root, const char* section, ...);
  // Writes the tree to path (null: the bound path) as UTF-8 with its mark,
  // replacing the file whole. 1 when written; 0 when the target path is
  // empty; -1 when there is no tree or the write failed (the old file is
  // then kept).
  int Flush(const char* path = nullptr);
  // Writes the entries this store added, changed or removed since it was
  // read (or last written by FlushChanges) onto the bound file as it is
  // now: every entry of such a Name in that section is replaced by this
  // store's entries of that Name, everything else in the file stays, so
  // that what another copy of the program saved meanwhile is kept. A file
  // that is missing or cannot be read as the store is written whole from
  // this store. Nothing is written without a change. Results as Flush; the
  // caller serialises the read and the replacement among processes.
  int FlushChanges();
  bool HasChanges() const { return !m_changes.empty(); }
  // A new empty tree of root and sections; the bound path stays. Throws as
  // Init does for a missing root name or section list.
  void Clean(const char* root, const char* section, ...);
  void Release();  // frees the tree and the section list; the path stays
  void Reset();    // every section's cursor before its first entry

  // The section's element (exact name), and its cursor in *cursor when
  // cursor is not null; null for an unknown section.
  Node<XMLTag>* GetNode(const char* section, XMLIterator** cursor);
  // Appends <tag Name="name">value</tag> to the section (name cut to 248
  // characters). False for an unknown section or a name the file could not
  // hold (">", or both kinds of quotes).
  bool Add(const char* section, const char* tag, const char* name, const char* value);
  // 1 with the entry's Name and text: with a key, the first entry whose
  // Name begins with key; without, the entry after the section's cursor
  // (after the last one: 0 and the cursor goes back to the start). 0 when
  // there is none or an entry without Name stands in the way.
  int Get(const char* section, CStringA& name, CStringA& value, const char* key = nullptr);
  // The first entry whose Name begins with key gets value read as XML
  // content. 1, or 0 when the section or entry is missing or the value
  // could not be read.
  int Set(const char* section, const char* key, const char* value);
  // Removes the first child whose Name is exactly name; 1 when removed.
  int Del(const char* section, const char* name);

  const char* Path() const { return m_path.c_str(); }
  Node<XMLTag>* Root() const { return m_root; }

 protected:
  SectionX* FindSection(const char* section);
  // The first entry whose Name begins with key, read through the section's
  // cursor; with attribute set, that attribute of every entry passed is
  // read into *value and an entry without it ends the search. Null when
  // not found (*exhausted set when no entry was left).
  Node<XMLTag>* Lookup(SectionX* s, const char* key, CStringA& name, const char* attribute, CStringA* value,
                       bool* exhausted = nullptr);
  void Build(const char* root, const std::vector<const char*>& sections, int lineRoot, int lineSections);
  // Notes that the entries of that Name in the section changed.
  void Touch(const char* section, const CStringA& name);

  Node<XMLTag>* m_root;
  CStringA m_path;
  std::vector<SectionX> m_sections;
  struct Change {
    CStringA section, name;
  };
  std::vector<Change> m_changes;
};

class TvkXML : public TvkInix {
 public:
  TvkXML() {}
  ~TvkXML() {}

  // Sets, adds or (empty or null value) removes the attribute of the first
  // entry whose Name begins with key. 1, or 0 when the section or entry is
  // missing or the attribute could not be set (a value holding ">" or both
  // kinds of quotes).
  int SetAttribute(const char* section, const char* key, const char* attribute, const char* value);
  // 1 with the attribute of the first entry whose Name begins with key; 0
  // when missing, or when an entry before it lacks the attribute.
  int GetAttribute(const char* section, const char* key, const char* attribute, CStringA& value);
};

#endif
