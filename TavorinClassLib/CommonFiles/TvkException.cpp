// Class library, exceptions and journal. The message file is read with the C
// library's streams; its errors are thrown as the file layer throws them.
#include "TavorinClassLib/CommonFiles/TvkException.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Strings.h"

namespace {

// Copies at most size - 1 characters and always terminates.
void copyCut(char* field, size_t size, const char* text) {
  if (!text) text = "";
  // The size must be at least 1, since size - 1 would wrap at 0. With a size of 255, a longer text
  // keeps its first 254 bytes and the zero lands on the last one.
  size_t n = strnlen(text, size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// Wide texts keep at most 254 characters, as their 255-byte conversion does.
std::string narrowCut(const wchar_t* text) {
  if (!text) return std::string();
  CStringA narrow(text);
  // The cut comes after the conversion, so it counts bytes: 200 wide characters that take two
  // bytes each give 400 bytes, of which 254 stay.
  if (narrow.size() > 254) narrow.resize(254);
  return std::string(narrow);
}

std::string lineText(int line) {
  char buf[16];
  TvkPrintFormattedStringA(buf, 15, "%d", line);
  return buf;
}

char* newText(const std::string& s) {
  // The caller owns the copy and must release it with delete[].
  char* t = new char[s.size() + 1];
  std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

}  // namespace

// ======================= TvkException =======================

void TvkException::assign(int code, const char* message, const char* file, const char* line) {
  // Every constructor ends here. The texts are copied into the object's own arrays, so the
  // exception stays valid after the caller's strings, including the temporaries of narrowCut and
  // lineText, are gone.
  m_code = code;
  copyCut(m_message, sizeof m_message, message);
  copyCut(m_who, sizeof m_who, file);
  copyCut(m_where, sizeof m_where, line);
}

TvkException::TvkException() { assign(-1, "General Tavorin Software Exception", "unknown", "undefined"); }

TvkException::TvkException(const char* message) { assign(-1, message, "unknown", "undefined"); }

TvkException::TvkException(const char* message, const char* file, int line) {
  assign(-1, message, file, lineText(line).c_str());
}

// The message stays empty because AuditEvent uses the code as a message number and takes the text
// from the journal.
TvkException::TvkException(int code) { assign(code, "", "unknown", "undefined"); }

TvkException::TvkException(int code, const char* file, int line) { assign(code, "", file, lineText(line).c_str()); }

TvkException::TvkException(const wchar_t* message) {
  assign(-1, narrowCut(message).c_str(), "unknown", "undefined");
}

TvkException::TvkException(const wchar_t* message, const wchar_t* file, int line) {
  assign(-1, narrowCut(message).c_str(), narrowCut(file).c_str(), lineText(line).c_str());
}

TvkException::TvkException(int code, const wchar_t* file, int line) {
  assign(code, "", narrowCut(file).c_str(), lineText(line).c_str());
}

TvkException::TvkException(const TvkException& other) : std::exception(other) {
  assign(other.code(), other.what(), other.who(), other.where());
}

TvkException& TvkException::operator=(const TvkException& other) {
  // Assigning to itself must be skipped, as memcpy may not copy a field onto itself.
  if (this != &other) assign(other.code(), other.what(), other.who(), other.where());
  return *this;
}

TvkException::~TvkException() = default;

const char* TvkException::what() const noexcept { return m_message; }
int TvkException::code() const { return m_code; }
const char* TvkException::who() const { return m_who; }
const char* TvkException::where() const { return m_where; }

int TvkException::AuditEvent(TvkAbstractJournal& journal) {
  // Code -1 marks an exception that carries its own text. Other codes pick a message loaded by the
  // journal, with m_who and m_where as its arguments; if the journal has no message of that
  // number, nothing is written.
  if (m_code == -1)
    journal.AddEntryx("EXCEPTION: %s caused by %s:%s !", LOG_ERROR, m_message, m_who, m_where);
  else
    journal.AddEntryx(m_code, LOG_ERROR, m_who, m_where);
  return 0;
}

int TvkException::AuditEvent(TvkAbstractJournal* journal) {
  if (journal) AuditEvent(*journal);
  return 0;
}

// ======================= TvkAbstractJournal =======================

TvkAbstractJournal::TvkAbstractJournal() : m_name{}, m_enabled(false), m_level(LOG_ERROR) {}

// The journal starts disabled, so entries are dropped until Enable is called.
TvkAbstractJournal::TvkAbstractJournal(const char* name, const char* messageFile)
    : m_name{}, m_enabled(false), m_level(LOG_WARN) {
  copyCut(m_name, 255, name);
  if (messageFile) LoadMessages(messageFile);
}

TvkAbstractJournal::~TvkAbstractJournal() {
  for (auto& m : m_messages) delete[] m.second;
}

void TvkAbstractJournal::Init(const char* name, const char* messageFile) {
  copyCut(m_name, 255, name);
  // Output is prepared before the messages are loaded, so it is already set up if LoadMessages
  // throws.
  PrepareOutput();
  if (messageFile) LoadMessages(messageFile);
}

void TvkAbstractJournal::LoadMessages(const char* messageFile) {
  FILE* f = messageFile ? std::fopen(messageFile, "rt") : nullptr;
  if (!f) {
    std::string text = std::string("ERROR:<CIOFile:file opening failed>, param:<") +
                       (messageFile ? messageFile : "") + ">";
    // What is thrown is a char* from new[], so the handler that catches it must delete[] it.
    throw newText(text);
  }
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    size_t len = std::strlen(line);
    // A last line without a newline is accepted as it is; otherwise both LF and CRLF endings are
    // removed, so that they don't end up in the message.
    if (len && line[len - 1] == '\n') {
      line[--len] = '\0';
      if (len && line[len - 1] == '\r') line[--len] = '\0';
    }
    const char* comment = std::strstr(line, "//");
    if (!comment) break;
    char name[64];
    int number = 0;
    // "#define MSG_A 12 //Opened %1" stores "Opened %1" under 12, and the name is dropped. sscanf
    // returns 2 whether or not the slashes follow, hence the separate strstr. The first line that
    // doesn't fit, even a blank one or one numbered 0, ends the loading, and earlier messages
    // stay.
    if (std::sscanf(line, "#define %63s %d //", name, &number) < 2 || number == 0) break;
    char* text = newText(comment + 2);
    auto it = m_messages.find(number);
    if (it != m_messages.end()) {
      // The map owns its texts. A repeated number frees the old text and the later line wins.
      delete[] it->second;
      it->second = text;
    } else {
      m_messages[number] = text;
    }
  }
  std::fclose(f);
}

TvkAbstractJournal& TvkAbstractJournal::Enable() {
  m_enabled = true;
  return *this;
}

void TvkAbstractJournal::Disable() { m_enabled = false; }

// Lower numbers are more important: with GetLevel() at 2, levels 0 to 2 pass and 3 is dropped.
bool TvkAbstractJournal::wants(int level) { return m_enabled && GetLevel() >= level; }

void TvkAbstractJournal::write(char* entry) {
  if (!entry) return;
  // A failed write switches the journal off until Enable is called again. The entry is freed
  // either way, so it must come from new[].
  if (!WriteEntry(entry)) m_enabled = false;
  delete[] entry;
}

void TvkAbstractJournal::OpenJournal(const char* app, const char* version, const char* build, const char* at) {
  // Passes through the usual level check, so the journal must be enabled first for this line to
  // appear.
  if (!app || !version || !build) return;
  if (at)
    AddEntryx("***** ! JOURNAL STARTED, APP:%s VER:%s BUILD:%s at:%s ! *****", LOG_START, app, version, build, at);
  else
    AddEntryx("***** ! JOURNAL STARTED, APP:%s VER:%s BUILD:%s ! *****", LOG_START, app, version, build);
}

void TvkAbstractJournal::AddEntry(const char* text, int level) {
  if (!wants(level)) return;
  write(MakeEntry(text, level));
}

void TvkAbstractJournal::AddEntryx(const char* format, int level, ...) {
  if (!wants(level)) return;
  va_list args;
  va_start(args, level);
  char* entry = MakeEntryV(format, level, args);
  va_end(args);
  write(entry);
}

void TvkAbstractJournal::AddEntry(int number, int level) {
  const char* message = GetMessage(number);
  if (message) AddEntry(message, level);
}

void TvkAbstractJournal::AddEntryx(int number, int level, ...) {
  const char* message = GetMessage(number);
  if (!message || !wants(level)) return;
  va_list args;
  va_start(args, level);
  char* entry = MakeMessageEntryV(message, level, args);
  va_end(args);
  write(entry);
}

TvkAbstractJournal& TvkAbstractJournal::operator<<(LogLev level) {
  // The level is kept even when it is filtered out, so the pieces streamed after it are filtered
  // by the same level.
  m_level = level;
  if (wants(level)) write(MakeEntry("", level));
  return *this;
}

TvkAbstractJournal& TvkAbstractJournal::operator<<(const char* text) {
  // Goes straight to WriteEntry because the text belongs to the caller and write would delete it.
  if (text && wants(m_level) && !WriteEntry(text)) m_enabled = false;
  return *this;
}

TvkAbstractJournal& TvkAbstractJournal::operator<<(int number) {
  if (wants(m_level)) {
    char text[16];
    // Negative numbers show as their unsigned form: -1 gives "0xffffffff ", 11 characters and a
    // zero, which fits.
    TvkPrintFormattedStringA(text, sizeof text, "0x%x ", static_cast<unsigned>(number));
    if (!WriteEntry(text)) m_enabled = false;
  }
  return *this;
}

const char* TvkAbstractJournal::GetMessage(int number) const {
  auto it = m_messages.find(number);
  return it == m_messages.end() ? nullptr : it->second;
}

const char* TvkAbstractJournal::LevelTag(int level) {
  static const char* const tags[] = {"START: ", "FATAL: ", "ERROR: ", "WARN_: ", "INFO_: ", "DATA_: "};
  return level >= 0 && level <= 5 ? tags[level] : "OTHER: ";
}

char* TvkAbstractJournal::FormatHead(char* buffer, int level, const char* stamp) {
  unsigned pid = static_cast<unsigned>(getpid());
  if (stamp) {
    TvkPrintFormattedStringA(buffer, 32, "\n%s %x,", stamp, pid);  // cut to 31 characters
  } else {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    TvkPrintFormattedStringA(buffer, 32, "\n%4d%02d%02d %02d%02d%02d %x,", t.tm_year + 1900, t.tm_mon + 1,
                             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, pid);
  }
  // The head takes up to 31 characters and each tag 7, so the caller's buffer needs at least 39
  // bytes with the zero.
  std::strcat(buffer, LevelTag(level));
  return buffer;
}

void TvkAbstractJournal::AfxFormatStrings(CStringA& out, const char* format, ...) {
  out = format;
  va_list args;
  va_start(args, format);
  char marker[3] = {'%', '0', '\0'};
  for (int k = 1; k <= 9; ++k) {
    marker[1] = static_cast<char>('0' + k);
    // An argument is fetched only once its marker is found, so va_arg never reads past those the
    // text calls for. In "%1 and %3" only %1 is filled, because the loop ends at the missing %2.
    if (out.Find(marker) < 0) break;
    const char* value = va_arg(args, const char*);
    out.Replace(marker, value ? value : "");
  }
  va_end(args);
}
