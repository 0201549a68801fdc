// Online update, automatic-download settings: the settings store of the
// two ".inix" files, the binding of the two stores, and the connection
// values with their in-memory passwords. Relies only on the class library's
// settings store and the engine's file layer (the lock beside a file and
// the failure message), so the fuzz target compiles it in alone.
#include <cstdio>
#include <cstring>
#include <new>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_lock.h"
#include "online/qiro.h"

#ifndef XT_QIRO_DEFAULT_HOST
// The online service's address, as the download helper's default.
#define XT_QIRO_DEFAULT_HOST "127.0.0.1"
#endif

TvkAutodlInix m_TvkAutodlInixConnection;
TvkAutodlInix m_TvkAutodlInixWatch;

namespace {

const char kRoot[] = "AutodlDescriptor";
const char kConnection[] = "Connection";
const char kFile2Watch[] = "File2Watch";
const char kTvk2Watch[] = "TVK2Watch";
const char kDbase2Watch[] = "DBASE2Watch";
const char kEntry[] = "Parameter";

// How long a save waits for another copy's save to end.
const int kLockWaitMs = 10000;

const char kUserPassword[] = "TavorinPassword";
const char kProxyPassword[] = "ProxyPassword";

// The passwords of the connection record live here only.
char g_password[128];
char g_proxypassword[128];

void copy_cut(char* out, size_t size, const char* text, size_t width) {
  size_t n = text ? strnlen(text, width) : 0;
  if (n >= size) n = size - 1;
  if (n) memcpy(out, text, n);
  out[n] = 0;
}

// A whole decimal number (blanks around it allowed); false otherwise.
bool parse_int(const CStringA& text, int* out) {
  int v = 0, used = 0;
  if (sscanf(text.c_str(), " %d %n", &v, &used) != 1 || text.c_str()[used] != 0) return false;
  *out = v;
  return true;
}

bool attribute(Node<XMLTag>* entry, const char* name, CStringA& value) {
  return XMLHelper::XMLGetAttr(entry->GetData()->attributes, name, value) == 0;
}

bool int_attribute(Node<XMLTag>* entry, const char* name, int* value) {
  CStringA text;
  return attribute(entry, name, text) && parse_int(text, value);
}

// The next element of the section's cursor (the whitespace between entries
// is passed over); null at the end.
Node<XMLTag>* next_entry(XMLIterator* cursor) {
  Node<XMLTag>* child = nullptr;
  XMLIterator::DataType kind = XMLIterator::FINISHED;
  do {
    if (cursor->XMLIterateChildren(child, kind, nullptr) != 0) return nullptr;
  } while (kind == XMLIterator::TEXT);
  return kind == XMLIterator::START ? child : nullptr;
}

Node<XMLTag>* section_cursor(TvkInix& store, const char* section, bool first, XMLIterator** cursor) {
  Node<XMLTag>* node = store.GetNode(section, cursor);
  if (node && first) (*cursor)->Init(node, false);
  return node;
}

// Value of the entry whose Name is exactly key, by walking the section
// (a key that is the beginning of another, "Proxy" and "ProxyUser", must
// not take the other's value). False when there is none.
bool connection_value(TvkAutodlInix& store, const char* key, CStringA& value) {
  XMLIterator* cursor = nullptr;
  if (!section_cursor(store, kConnection, true, &cursor)) return false;
  XMLHelper helper(nullptr, true, nullptr);
  for (Node<XMLTag>* e = next_entry(cursor); e; e = next_entry(cursor)) {
    CStringA name;
    if (attribute(e, "Name", name) && name == key) {
      helper.GetTagContent(e, value, nullptr);
      return true;
    }
  }
  return false;
}

void replace_connection_value(TvkAutodlInix& store, const char* key, const char* value) {
  while (store.Del(kConnection, key) == 1) {
  }
  store.Add(kConnection, kEntry, key, value);
}

// Passwords found in a file take their place in memory and leave the tree.
void take_passwords(TvkAutodlInix& store) {
  CStringA value;
  if (connection_value(store, kUserPassword, value))
    copy_cut(g_password, sizeof g_password, value.c_str(), 127);
  if (connection_value(store, kProxyPassword, value))
    copy_cut(g_proxypassword, sizeof g_proxypassword, value.c_str(), 127);
  while (store.Del(kConnection, kUserPassword) == 1) {
  }
  while (store.Del(kConnection, kProxyPassword) == 1) {
  }
}

}  // namespace

// ---------------------------------------------------------------- store

void TvkAutodlInix::Init(const char* file) {
  m_unreadable = false;
  try {
    TvkInix::Init(file, kRoot, kConnection, kFile2Watch, kTvk2Watch, kDbase2Watch, nullptr);
    return;
  } catch (TvkException&) {
  } catch (std::bad_alloc&) {
  }
  // An empty store stays bound to the path; the file itself is kept as it
  // is until the user changes a setting.
  m_unreadable = true;
  m_path = file ? file : "";
  Clean();
}

void TvkAutodlInix::Clean() {
  TvkInix::Clean(kRoot, kConnection, kFile2Watch, kTvk2Watch, kDbase2Watch, nullptr);
}

int TvkAutodlInix::Save() {
  if (!HasChanges()) return Path()[0] ? 1 : 0;
  // Another copy saving at the same moment must not read the file between
  // this one's reading and its renaming.
  int lock = io_lock_beside(Path(), kLockWaitMs);
  int r = FlushChanges();
  io_unlock_beside(lock);
  if (r == 1) m_unreadable = false;
  if (r < 0) io_save_failed(Path());
  if (r == 1 && lock < 0) io_lock_missed(Path());
  return r;
}

// Only this run's changes are written, so an unreadable file that nothing
// changed stays as it is.
int TvkAutodlInix::SaveAtEnd() { return HasChanges() ? Save() : 0; }

bool TvkAutodlInix::AddText(const char* section, const char* name, const char* value, int dno) {
  XMLIterator* cursor = nullptr;
  Node<XMLTag>* node = GetNode(section, &cursor);
  if (!node || !Add(section, kEntry, name, value)) return false;
  char text[16];
  snprintf(text, sizeof text, "%03d", dno);
  XMLHelper helper(nullptr, true, nullptr);
  Node<XMLTag>* entry = node->GetChild(node->GetChildCount() - 1);
  return helper.SetTagAttribute(entry, "dno", text, nullptr) == 0;
}

bool TvkAutodlInix::AddFile2Watch(const char* name, const char* value, int dno) {
  return AddText(kFile2Watch, name, value, dno);
}

bool TvkAutodlInix::AddTvk2Watch(const char* name, const char* value, int dno) {
  return AddText(kTvk2Watch, name, value, dno);
}

bool TvkAutodlInix::AddDbase2Watch(int dno, int fullload, int idxflag, int dvd, const char* dbaseini) {
  XMLIterator* cursor = nullptr;
  Node<XMLTag>* node = GetNode(kDbase2Watch, &cursor);
  const char* path = dbaseini ? dbaseini : "";
  // The path goes into an attribute: refused when the file could not hold
  // it, rather than leaving an entry without it (which would end every
  // walk of the section).
  if (!node || strchr(path, '>') || (strchr(path, '"') && strchr(path, '\''))) return false;
  char key[16];
  snprintf(key, sizeof key, "%03d", dno);
  if (!Add(kDbase2Watch, kEntry, key, path)) return false;
  Node<XMLTag>* entry = node->GetChild(node->GetChildCount() - 1);
  const char mark = strchr(path, '"') ? '\'' : '"';
  char numbers[160];
  snprintf(numbers, sizeof numbers, " fullload=\"%01d\" idxflag=\"%01d\" dno=\"%s\" dvd=\"%01d\" dbaseini=",
           fullload, idxflag, key, dvd);
  // Written whole, so that an empty path stays an (empty) attribute.
  CStringA& attributes = entry->GetData()->attributes;
  attributes += numbers;
  attributes += mark;
  attributes += path;
  attributes += mark;
  attributes += " watchflag=\"1\"";
  return true;
}

bool TvkAutodlInix::Text(const char* section, bool first, CStringA& name, CStringA& value, int& dno) {
  XMLIterator* cursor = nullptr;
  if (!section_cursor(*this, section, first, &cursor)) return false;
  Node<XMLTag>* e = next_entry(cursor);
  if (!e || !attribute(e, "Name", name)) return false;
  XMLHelper helper(nullptr, true, nullptr);
  helper.GetTagContent(e, value, nullptr);
  if (!int_attribute(e, "dno", &dno)) dno = -1;
  return true;
}

bool TvkAutodlInix::GetFirstFile2Watch(CStringA& name, CStringA& value, int& dno) {
  return Text(kFile2Watch, true, name, value, dno);
}
bool TvkAutodlInix::GetNextFile2Watch(CStringA& name, CStringA& value, int& dno) {
  return Text(kFile2Watch, false, name, value, dno);
}
bool TvkAutodlInix::GetFirstTvk2Watch(CStringA& name, CStringA& value, int& dno) {
  return Text(kTvk2Watch, true, name, value, dno);
}
bool TvkAutodlInix::GetNextTvk2Watch(CStringA& name, CStringA& value, int& dno) {
  return Text(kTvk2Watch, false, name, value, dno);
}

namespace {

bool dbase_entry(TvkAutodlInix& store, bool first, int& dno, int& fullload, int& idxflag, int& dvd,
                 CStringA& dbaseini) {
  XMLIterator* cursor = nullptr;
  if (!section_cursor(store, kDbase2Watch, first, &cursor)) return false;
  Node<XMLTag>* e = next_entry(cursor);
  int n, f, i, d;
  CStringA path;
  if (!e || !int_attribute(e, "fullload", &f) || !int_attribute(e, "idxflag", &i) ||
      !int_attribute(e, "dno", &n) || !int_attribute(e, "dvd", &d) || !attribute(e, "dbaseini", path))
    return false;
  dno = n;
  fullload = f;
  idxflag = i;
  dvd = d;
  dbaseini = path;
  return true;
}

}  // namespace

bool TvkAutodlInix::GetFirstDbase2Watch(int& dno, int& fullload, int& idxflag, int& dvd, CStringA& dbaseini) {
  return dbase_entry(*this, true, dno, fullload, idxflag, dvd, dbaseini);
}
bool TvkAutodlInix::GetNextDbase2Watch(int& dno, int& fullload, int& idxflag, int& dvd, CStringA& dbaseini) {
  return dbase_entry(*this, false, dno, fullload, idxflag, dvd, dbaseini);
}

int TvkAutodlInix::DelFile2Watch(const char* name) { return Del(kFile2Watch, name); }
int TvkAutodlInix::DelTvk2Watch(const char* name) { return Del(kTvk2Watch, name); }
int TvkAutodlInix::DelDbase2Watch(int dno) {
  char key[16];
  snprintf(key, sizeof key, "%03d", dno);
  return Del(kDbase2Watch, key);
}

// ---------------------------------------------------------------- binding

int qiro_bind(const char* connection_file, const char* watch_file) {
  memset(g_password, 0, sizeof g_password);
  memset(g_proxypassword, 0, sizeof g_proxypassword);
  m_TvkAutodlInixConnection.Init(connection_file);
  m_TvkAutodlInixWatch.Init(watch_file);
  take_passwords(m_TvkAutodlInixConnection);
  return 0;
}

// ---------------------------------------------------------------- connection values

const char* qiro_default_host() { return XT_QIRO_DEFAULT_HOST; }

int qiro_get_onlinewatchstate(int dno, int* fullload, int* idxflag) {
  *fullload = -1;
  *idxflag = -1;
  int n, f, i, d;
  CStringA path;
  TvkAutodlInix& s = m_TvkAutodlInixConnection;
  for (bool ok = s.GetFirstDbase2Watch(n, f, i, d, path); ok; ok = s.GetNextDbase2Watch(n, f, i, d, path))
    if (n == dno) {
      *fullload = f;
      *idxflag = i;
      break;
    }
  return 0;
}

int qiro_get_connection_values(tag_retstru_dlg_qiro_settings* r) {
  memset(r, 0, sizeof *r);
  TvkAutodlInix& s = m_TvkAutodlInixConnection;
  CStringA v;
  int freq = 0;
  if (connection_value(s, "Freq", v) && sscanf(v.c_str(), "%d", &freq) == 1) r->frequency = freq;
  struct Text {
    const char* key;
    char* out;
    size_t size, width;
  } const texts[] = {
      {"Hour", r->hour, sizeof r->hour, 2},
      {"Minute", r->minute, sizeof r->minute, 2},
      {"HostName", r->host, sizeof r->host, 127},
      {"Port", r->port, sizeof r->port, 31},
      {"TavorinUser", r->user, sizeof r->user, 127},
      {"Proxy", r->proxy, sizeof r->proxy, 31},
      {"ProxyUser", r->proxyuser, sizeof r->proxyuser, 127},
  };
  for (const Text& t : texts)
    if (connection_value(s, t.key, v)) copy_cut(t.out, t.size, v.c_str(), t.width);
  copy_cut(r->password, sizeof r->password, g_password, 127);
  copy_cut(r->proxypassword, sizeof r->proxypassword, g_proxypassword, 127);
  return 0;
}

int qiro_set_connection_values(tag_retstru_dlg_qiro_settings* r) {
  TvkAutodlInix& s = m_TvkAutodlInixConnection;
  char freq[16], hour[3], minute[3], host[128], port[32], user[128], proxy[32], proxyuser[128];
  snprintf(freq, sizeof freq, "%d", r->frequency);
  copy_cut(hour, sizeof hour, r->hour, 2);
  copy_cut(minute, sizeof minute, r->minute, 2);
  copy_cut(host, sizeof host, r->host[0] ? r->host : qiro_default_host(), 127);
  copy_cut(port, sizeof port, r->port[0] ? r->port : "80", 31);
  copy_cut(user, sizeof user, r->user, 127);
  copy_cut(proxy, sizeof proxy, r->proxy, 31);
  copy_cut(proxyuser, sizeof proxyuser, r->proxyuser, 127);
  replace_connection_value(s, "Freq", freq);
  replace_connection_value(s, "Hour", hour);
  replace_connection_value(s, "Minute", minute);
  replace_connection_value(s, "HostName", host);
  replace_connection_value(s, "Port", port);
  replace_connection_value(s, "TavorinUser", user);
  // The passwords stay in memory; a copy an older file held goes.
  copy_cut(g_password, sizeof g_password, r->password, 127);
  while (s.Del(kConnection, kUserPassword) == 1) {
  }
  replace_connection_value(s, "Proxy", proxy);
  replace_connection_value(s, "ProxyUser", proxyuser);
  copy_cut(g_proxypassword, sizeof g_proxypassword, r->proxypassword, 127);
  while (s.Del(kConnection, kProxyPassword) == 1) {
  }
  s.Save();
  return 0;
}
