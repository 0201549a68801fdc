// Class library, XML entity tables: decoding and encoding of entity texts by
// named sets, table files, and position arithmetic between encoded and
// decoded texts. Relies on CStringA and CIOFile.
#include "TavorinClassLib/TavorinToolbox/XmlEntity.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"

// The set named "" has to exist from the start, because m_current begins as an empty string and a
// null set name resolves to it. Nothing removes a set later, so the current set can always be
// found.
XMLEntity::XMLEntity() : m_keepCR(false) { m_sets[""]; }

static XMLEntity make_default_entities() {
  XMLEntity table;
  table.AddEntity('<', "&lt;");
  table.AddEntity('>', "&gt;");
  table.AddEntity('&', "&amp;");
  table.AddEntity('\'', "&apos;");
  table.AddEntity('"', "&quot;");
  return table;
}

// This object is built during static initialisation, whose order against globals of other source
// files is not fixed, so their initialisers must not use it.
XMLEntity defent = make_default_entities();

XMLEntity::~XMLEntity() {}

// Null and "" differ here: null means the current set, "" the set of that name, even while another
// one is current.
XMLEntity::Set* XMLEntity::Find(const char* set) {
  auto it = m_sets.find(set ? std::string(set) : m_current);
  return it == m_sets.end() ? nullptr : &it->second;
}

int XMLEntity::Select(const char* set) {
  std::string name = set ? set : "";
  // An unknown name leaves the selection as it was, which keeps m_current naming an existing set.
  if (m_sets.find(name) == m_sets.end()) return 0;
  m_current = name;
  return 1;
}

int XMLEntity::ConvertToAnsi(const char* text, CStringA& out, const char* set) {
  out.clear();
  Set* s = Find(set);
  if (!s) return -1;
  if (!text) return 0;
  int result = 0;
  const char* p = text;
  // At the top of each round, p is the first character not yet handled. The text before an "&" is
  // copied only once a later ";" is known to exist.
  while (const char* amp = strchr(p, '&')) {
    const char* semi = strchr(amp + 1, ';');
    // Without a closing ";" the rest, including the text before this "&",
    // is not taken.
    if (!semi) return -1;
    out.append(p, (size_t)(amp - p));
    // The key runs from the "&" to the nearest ";", both included, so the tables must hold
    // entities in that full form. For "a & b &lt; c" the key is "& b &lt;"; when no table has it,
    // that stretch is dropped and the result is "a  c" with -1.
    auto it = s->read.find(std::string(amp, (size_t)(semi + 1 - amp)));
    if (it != s->read.end())
      out += (char)it->second;
    else
      result = -1;
    p = semi + 1;
  }
  out += p;
  return result;
}

int XMLEntity::ConvertToAnsi(const char* text, char* out, int size, const char* set) {
  if (!out || size <= 0) return -1;
  CStringA s;
  int r = ConvertToAnsi(text, s, set);
  // The terminating zero needs a place too: a decoded text of 4 characters takes a size of 5. A
  // text that does not fit gives an empty string, whereas a missing entity still delivers the rest
  // of the text along with the -1.
  if ((int)s.size() >= size) {
    out[0] = 0;
    return -1;
  }
  memcpy(out, s.c_str(), s.size() + 1);
  return r;
}

int XMLEntity::ConvertToAnsi(const char* text, CStringA& out, CStringA* set) {
  for (auto& entry : m_sets) {
    // Each attempt decodes into its own string, so out stays untouched when every set fails. Sets
    // are tried in the order of their names, "" first, and a text without "&" is therefore settled
    // by that one.
    CStringA attempt;
    if (ConvertToAnsi(text, attempt, entry.first.c_str()) == 0) {
      out = attempt;
      if (set) *set = entry.first;
      return 0;
    }
  }
  return -1;
}

int XMLEntity::ConvertToXmlText(const char* text, CStringA& out, const char* set) {
  out.clear();
  Set* s = Find(set);
  if (!s) return -1;
  for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; p++) {
    // This test comes before the table lookup, so a write entry for CR takes effect only while
    // m_keepCR is set.
    if (*p == '\r' && !m_keepCR) continue;
    auto it = s->write.find(*p);
    if (it != s->write.end())
      out += it->second;
    else
      out += (char)*p;
  }
  return 0;
}

int XMLEntity::ConvertToXmlText(const char* text, char* out, int size, const char* set) {
  if (!out || size <= 0) return -1;
  CStringA s;
  if (ConvertToXmlText(text, s, set) != 0 || (int)s.size() >= size) {
    out[0] = 0;
    return -1;
  }
  memcpy(out, s.c_str(), s.size() + 1);
  return 0;
}

// No terminating zero is written, so calls can follow one another on the same cursor. A dropped CR
// returns 0 with the cursor unmoved.
int XMLEntity::ConvertToXmlText(unsigned char c, char** cursor, const char* limit, const char* set) {
  Set* s = Find(set);
  if (!s || !cursor || !*cursor) return -1;
  if (c == '\r' && !m_keepCR) return 0;
  auto it = s->write.find(c);
  const char* text = it != s->write.end() ? it->second.c_str() : nullptr;
  size_t n = text ? strlen(text) : 1;
  // A null limit switches the check off. Otherwise limit must not lie before *cursor, since the
  // difference is taken as unsigned and a negative one would pass as a huge room.
  if (limit && (size_t)(limit - *cursor) < n) return -1;
  if (text)
    memcpy(*cursor, text, n);
  else
    **cursor = (char)c;
  *cursor += n;
  return 0;
}

int XMLEntity::ConvertToXmlFile(const char* text, CIOFile& file, const char* set) {
  Set* s = Find(set);
  if (!s) return -1;
  int result = 0;
  // Reading the bytes as unsigned hands 0xFF to PutChar as 255, not as a negative number. A failed
  // write does not stop the loop; it only turns the final result into -1.
  for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; p++) {
    if (*p == '\r' && !m_keepCR) continue;
    auto it = s->write.find(*p);
    if (it != s->write.end()) {
      if (file.Puts(it->second.c_str()) < 0) result = -1;
    } else if (file.PutChar(*p) == EOF) {
      result = -1;
    }
  }
  return result;
}

int XMLEntity::AddEntity(unsigned char c, const char* entity) {
  Set* s = Find(nullptr);
  if (!s || !entity || !*entity) return -1;
  s->read[entity] = c;
  // A second entity for the same byte replaces the first for writing, while both go on being
  // decoded.
  s->write[c] = entity;
  // The flag belongs to the whole object, not to one set, and no method clears it again, even when
  // the set that caused it is reloaded.
  if (c == '\r' || c == '\n') m_keepCR = true;
  return 0;
}

// A table line: a byte (its character, or "0x" and hexadecimal digits),
// blanks, the entity text in double quotes, optionally blanks and a
// direction (0 both, 1 read only, 2 write only). False for any other line.
static bool parse_table_line(const char* line, unsigned char* byte, std::string* entity, int* dir) {
  const char* p = line;
  // A lone "0" must still be usable as a plain character, so the hexadecimal form needs a digit
  // after the "x".
  if (p[0] == '0' && p[1] == 'x' && isxdigit((unsigned char)p[2])) {
    char* after = nullptr;
    unsigned long v = strtoul(p + 2, &after, 16);
    if (v > 255) return false;
    *byte = (unsigned char)v;
    p = after;
  } else {
    if (!*p) return false;
    *byte = (unsigned char)*p++;
  }
  if (*p != ' ' && *p != '\t') return false;
  while (*p == ' ' || *p == '\t') p++;
  if (*p != '"') return false;
  const char* close = strchr(p + 1, '"');
  if (!close || close == p + 1) return false;
  entity->assign(p + 1, (size_t)(close - p - 1));
  p = close + 1;
  while (*p == ' ' || *p == '\t') p++;
  *dir = isdigit((unsigned char)*p) ? atoi(p) : 0;
  return *dir >= 0 && *dir <= 2;
}

int XMLEntity::Add(const char* file, const char* set) {
  CIOFile f;
  try {
    if (!file || f.Open(file, "rt") != 0) return -1;
  } catch (char* e) {
    // The exception is a text allocated with new[], which the handler has to release, in either
    // character width.
    delete[] e;
    return -1;
  } catch (wchar_t* e) {
    delete[] e;
    return -1;
  }
  // A null name means the set "" here, not the current one. The old tables are cleared only now,
  // after the file has opened, so a failed open keeps them.
  Set& s = m_sets[set ? set : ""];
  s.read.clear();
  s.write.clear();
  char line[1028];
  bool cont = false;  // the rest of a line longer than the buffer
  while (f.GetsA(line, sizeof line)) {
    size_t n = strlen(line);
    bool whole = n > 0 && line[n - 1] == '\n';
    // The previous piece's state has to be taken before cont is set for this one. Only the first
    // piece of an overlong line is parsed; the following ones are skipped, up to and including the
    // one that ends with the newline.
    bool skip = cont;
    cont = !whole;
    if (skip) continue;
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    // A table entry for the character "#" itself must therefore be written as 0x23.
    if (line[0] == '#') continue;
    unsigned char byte;
    std::string entity;
    int dir;
    // A zero byte would end every text it is decoded into.
    if (!parse_table_line(line, &byte, &entity, &dir) || byte == 0) continue;
    if (dir != 2) s.read[entity] = byte;
    if (dir != 1) s.write[byte] = entity;
    if (byte == '\r' || byte == '\n') m_keepCR = true;
  }
  return 0;
}

// Length of the entity at amp when it counts as one, 0 when the "&" is a
// plain character, -2 when no ";" follows.
int XMLEntity::EntityLength(const char* text, const char* amp, bool convert, Set* s) {
  (void)text;
  const char* semi = strchr(amp + 1, ';');
  if (!semi) return -2;
  int len = (int)(semi + 1 - amp);
  // Without convert, whatever stands between "&" and the next ";" counts as one entity, and s may
  // be null.
  if (convert && (!s || s->read.find(std::string(amp, (size_t)len)) == s->read.end())) return 0;
  return len;
}

int XMLEntity::GetXMLLength(CStringA& text, int& n, bool convert, const char* set) {
  Set* s = Find(set);
  if (convert && !s) return -1;
  const char* t = text.c_str();
  int len = (int)strlen(t), count = 0;
  // "a&lt;b" has length 3. With convert, an entity the set lacks is counted character by
  // character, so "&x;" adds 3. n is assigned only on success.
  for (int i = 0; i < len; count++) {
    if (t[i] == '&') {
      int e = EntityLength(t, t + i, convert, s);
      if (e == -2) return -1;
      i += e > 0 ? e : 1;
    } else {
      i++;
    }
  }
  n = count;
  return 0;
}

int XMLEntity::GetXMLPos(CStringA& text, int& n, bool convert, const char* set) {
  Set* s = Find(set);
  if (convert && !s) return -1;
  if (n < 0) return -1;
  const char* t = text.c_str();
  int len = (int)strlen(t), i = 0;
  // For "a&lt;b", n = 2 becomes 5, the index of "b". An n equal to the decoded length gives the
  // end of the text; one more fails.
  for (int count = 0; count < n; count++) {
    if (i >= len) return -1;
    if (t[i] == '&') {
      int e = EntityLength(t, t + i, convert, s);
      if (e == -2) return -1;
      i += e > 0 ? e : 1;
    } else {
      i++;
    }
  }
  n = i;
  return 0;
}

int XMLEntity::GetAnsiPos(CStringA& text, int pos, int& n) {
  const char* t = text.c_str();
  int len = (int)strlen(t);
  if (pos < 0 || pos > len) return -1;
  int i = 0, count = 0;
  // A position inside an entity counts as behind it: in "a&lt;b" both 3 and 5 give 2, because i
  // jumps from 1 to 5.
  while (i < pos) {
    if (t[i] == '&') {
      int e = EntityLength(t, t + i, false, nullptr);
      if (e == -2) return -1;
      // With convert off EntityLength never returns 0, so this step always moves forward.
      i += e;
    } else {
      i++;
    }
    count++;
  }
  n = count;
  return 0;
}

int XMLEntity::GetAllEntities(std::vector<CStringA>& out) {
  int count = 0;
  for (auto& set : m_sets)
    for (auto& e : set.second.read) {
      CStringA line;
      line.Format("%s$%s$%c", e.first.c_str(), set.first.c_str(), (int)e.second);
      // Entries are appended to whatever out already holds, and the returned count covers only the
      // new ones.
      out.push_back(line);
      count++;
    }
  return count;
}
