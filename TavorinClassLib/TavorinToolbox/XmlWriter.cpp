// Class library, XML writer: a tree of Node<XMLTag> as text, into a string,
// an opened file, or a file replaced whole (temporary file beside it,
// checked, synced and renamed). Relies on XmlEntity.h for texts, CIOTextFile
// (IOFile.h) for encodings and CIOFileSystem for backslashes in paths.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"
#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"

namespace {

// WriteNode is compiled once for each of the two sinks. Raw takes markup as it stands; Text passes
// a text node's content through the entity conversion first. This one appends to the caller's
// string and has no failure to report.
struct StringSink {
  CStringA& out;
  XMLEntity* entities;
  void Raw(const char* s) { out += s; }
  void Text(const char* s) {
    CStringA encoded;
    entities->ConvertToXmlText(s, encoded, "");
    out += encoded;
  }
};

// A failed write only sets the flag and the walk goes on; TreeToFile turns the flag into -1 at the
// end.
struct FileSink {
  CIOFile& file;
  XMLEntity* entities;
  bool failed;
  void Raw(const char* s) {
    if (*s && file.Puts(s) < 0) failed = true;
  }
  void Text(const char* s) {
    if (entities->ConvertToXmlFile(s, file, "") != 0) failed = true;
  }
};

}  // namespace

// Walks depth first: start tag, children, end tag. A negative indent is handed down unchanged and
// gives no line breaks. With 0 the node stays on the current line, its children start new lines
// with one space and their children with two.
template <class Sink>
void XMLHelper::WriteNode(Node<XMLTag>* node, Sink& sink, const char* prefix, int indent) {
  XMLTag* tag = node->GetData();
  if (tag->element) {
    if (indent >= 1) {
      sink.Raw("\r\n");
      sink.Raw(std::string((size_t)indent, ' ').c_str());
    }
    sink.Raw("<");
    if (prefix) {
      sink.Raw(prefix);
      sink.Raw(":");
    }
    sink.Raw(tag->name.c_str());
    if (!tag->attributes.empty()) {
      sink.Raw(" ");
      sink.Raw(tag->attributes.c_str());
    }
    sink.Raw(tag->closed ? "/>" : ">");
  } else if (m_convert) {
    sink.Text(tag->name.c_str());
  } else {
    // Without conversion the text goes out as it is, so it must already be valid XML content.
    sink.Raw(tag->name.c_str());
  }
  for (int i = 0, n = node->GetChildCount(); i < n; i++)
    WriteNode(node->GetChild(i), sink, prefix, indent < 0 ? indent : indent + 1);
  // An element marked empty but not closed gets its start tag alone, as in "<br>".
  if (tag->element && !tag->empty && !tag->closed) {
    sink.Raw("</");
    if (prefix) {
      sink.Raw(prefix);
      sink.Raw(":");
    }
    sink.Raw(tag->name.c_str());
    sink.Raw(">");
  }
}

int XMLHelper::TreeToString(Node<XMLTag>* node, CStringA& out, const char* prefix, const char* header,
                            int indent) {
  out = header ? header : "";
  StringSink sink{out, m_entities};
  if (node) WriteNode(node, sink, prefix && *prefix ? prefix : nullptr, indent);
  return 0;
}

// Errors arrive in three ways: a write's result, the file's error state, or a thrown array that
// the handler has to delete. All of them end as -1.
int XMLHelper::TreeToFile(Node<XMLTag>* node, CIOFile& file, const char* prefix, const char* header,
                          int indent) {
  FileSink sink{file, m_entities, false};
  try {
    if (header) sink.Raw(header);
    if (node) WriteNode(node, sink, prefix && *prefix ? prefix : nullptr, indent);
    if (file.Error()) sink.failed = true;
  } catch (char* e) {
    delete[] e;
    return -1;
  } catch (wchar_t* e) {
    delete[] e;
    return -1;
  }
  return sink.failed ? -1 : 0;
}

// With direct the nodes are written one by one; otherwise the whole text is built in memory first
// and written with one Puts.
int XMLHelper::TreeToXMLFile(Node<XMLTag>* node, CIOTextFile& file, const char* prefix, const char* header,
                             int indent, bool direct) {
  if (direct) return TreeToFile(node, file, prefix, header, indent);
  CStringA text;
  TreeToString(node, text, prefix, header, indent);
  try {
    if (!text.empty() && file.Puts(text.c_str()) < 0) return -1;
    if (file.Error()) return -1;
  } catch (char* e) {
    delete[] e;
    return -1;
  } catch (wchar_t* e) {
    delete[] e;
    return -1;
  }
  return 0;
}

int XMLHelper::TreeToXMLFile(Node<XMLTag>* node, const char* path, const char* prefix, const char* header,
                             int indent, int encoding, bool direct) {
  if (!path || !*path) return -1;
  std::string target = path;
  CIOFileSystem::SlashWindrower(&target[0]);
  // A link is followed, so the file it names is replaced and the link
  // stays; anything but a regular file (a device, a pipe) is never replaced.
  struct stat lst;
  if (lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (!real) return -1;
    target = real;
    free(real);
  }
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return -1;
  // A user's file is replaced whole or not at all: written beside it under
  // a temporary name, checked and synced, then renamed over it.
  std::string temp = target + ".XXXXXX";
  // mkstemp fills in the X characters in place. The file lies in the target's directory because
  // rename cannot cross file systems.
  int fd = mkstemp(&temp[0]);
  if (fd < 0) return -1;
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The mask is read by setting it, then put back. With 022 a new file gets 0644 instead of
    // mkstemp's 0600.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  FILE* stream = ok ? fdopen(fd, "wb") : nullptr;
  if (!stream) {
    close(fd);
    unlink(temp.c_str());
    return -1;
  }
  CIOTextFile file;
  try {
    file.Attach(stream);
    if (encoding) {
      file.SetEncoding(encoding);
      ok = file.WriteBOM() == 0;
    }
    ok = ok && TreeToXMLFile(node, file, prefix, header, indent, direct) == 0;
    // The stream's buffer has to reach the system before fsync can put it on disk.
    ok = ok && file.Flush() == 0 && file.Error() == 0;
    ok = ok && fsync(fileno(stream)) == 0;
  } catch (char* e) {
    delete[] e;
    ok = false;
  } catch (wchar_t* e) {
    delete[] e;
    ok = false;
  }
  // If Attach threw before taking the stream, it is still ours to close. A failing Close counts as
  // a failed write.
  if (file.IsOpened()) {
    if (file.Close() != 0) ok = false;
  } else {
    fclose(stream);
  }
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return -1;
  }
  // Syncing the directory makes the rename itself lasting. Its failure is ignored, since the file
  // is already replaced. A target without a slash gives an empty dir, hence ".".
  std::string dir = target.substr(0, target.rfind('/') + 1);
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return 0;
}
