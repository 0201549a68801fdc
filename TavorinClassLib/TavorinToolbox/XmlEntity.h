// Class library, XML entity tables: XMLEntity decodes entity texts ("&lt;")
// to bytes and encodes bytes to entity texts, by named sets that can be
// loaded from table files; `defent` is the default table with the five
// entities of XML. Relies on CStringA and CIOFile (table files, encoding
// straight into a file).
#ifndef TAVORINTOOLBOX_XMLENTITY_H
#define TAVORINTOOLBOX_XMLENTITY_H

#include <map>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"

class CIOFile;

class XMLEntity {
 public:
  XMLEntity();  // one set, named "", empty
  virtual ~XMLEntity();

  // Makes the named set current (null: the set named ""); 1 when it exists.
  int Select(const char* set);

  // Decodes entities of `text` into out. A null set means the current one.
  // -1 for an unknown set, an entity missing from the table (dropped) or an
  // "&" without a later ";" (out then ends after the previous entity); 0.
  int ConvertToAnsi(const char* text, CStringA& out, const char* set);
  // The same into out[size] (zero-terminated); -1 also when it does not fit.
  int ConvertToAnsi(const char* text, char* out, int size, const char* set);
  // Tries every named set in turn; the first that decodes without failure
  // gives out and its name in *set. -1 when none does.
  int ConvertToAnsi(const char* text, CStringA& out, CStringA* set);

  // Encodes: a byte of the write table becomes its entity text, a CR is
  // dropped unless a loaded table maps CR or LF. -1 for an unknown set.
  int ConvertToXmlText(const char* text, CStringA& out, const char* set);
  // The same into out[size]; -1 also when it does not fit.
  int ConvertToXmlText(const char* text, char* out, int size, const char* set);
  // One byte (or its entity) written at *cursor, which moves past it; never
  // beyond `limit`: -1 and nothing written when it would not fit.
  int ConvertToXmlText(unsigned char c, char** cursor, const char* limit, const char* set);
  // Encodes straight into a file: plain bytes by PutChar, entities by Puts.
  int ConvertToXmlFile(const char* text, CIOFile& file, const char* set);

  // Adds the pair to the current set in both directions; 0.
  int AddEntity(unsigned char c, const char* entity);
  int Init(const char* file) { return Add(file, nullptr); }
  // Replaces the named set's tables by those of a table file; -1 when the
  // file cannot be opened. The current set stays current.
  int Add(const char* file, const char* set);

  // Positions between an encoded text and its decoded form (an entity is one
  // decoded character; with convert set only entities of the table count):
  // GetXMLLength sets n to the decoded length of the whole text; GetXMLPos
  // turns decoded position n into the encoded position of that character;
  // GetAnsiPos sets n to the decoded position of encoded position pos.
  // -1 for an "&" without ";" or a text that ends before the position.
  int GetXMLLength(CStringA& text, int& n, bool convert, const char* set);
  int GetXMLPos(CStringA& text, int& n, bool convert, const char* set);
  int GetAnsiPos(CStringA& text, int pos, int& n);

  // One "entity$set$byte" text per read-table entry of every set; the count.
  int GetAllEntities(std::vector<CStringA>& out);

  bool KeepCR() const { return m_keepCR; }

 private:
  struct Set {
    std::map<std::string, unsigned char> read;
    std::map<unsigned char, std::string> write;
  };
  Set* Find(const char* set);  // null set: the current one
  int EntityLength(const char* text, const char* amp, bool convert, Set* s);

  std::map<std::string, Set> m_sets;
  std::string m_current;
  bool m_keepCR;
};

// The default table: set "" with "&lt;", "&gt;", "&amp;", "&apos;", "&quot;".
extern XMLEntity defent;

#endif
