// Class library, exceptions and journal: TvkException (code, message, source
// file and line in fixed fields, so it is copied and thrown by value) and
// TvkAbstractJournal, the base of a log with entry levels, a line head and a
// table of numbered message formats read from a header-style text file.
// Relies on Strings.h (wide to narrow conversion, marker formatting).
#ifndef TAVORINCLASSLIB_COMMONFILES_TVKEXCEPTION_H
#define TAVORINCLASSLIB_COMMONFILES_TVKEXCEPTION_H

#include <cstdarg>
#include <exception>
#include <map>

class CStringA;
class TvkAbstractJournal;

class TvkException : public std::exception {
 public:
  // Texts are cut to their fields (message and file 255 characters, line 15);
  // a null text counts as empty. The code is -1 unless given.
  TvkException();  // "General Tavorin Software Exception"
  explicit TvkException(const char* message);
  TvkException(const char* message, const char* file, int line);
  explicit TvkException(int code);
  TvkException(int code, const char* file, int line);
  // Wide texts are converted to narrow (at most 254 characters).
  explicit TvkException(const wchar_t* message);
  TvkException(const wchar_t* message, const wchar_t* file, int line);
  TvkException(int code, const wchar_t* file, int line);
  // Copies through the source's virtual operations, so a derived exception
  // copied as its base keeps all four values.
  TvkException(const TvkException& other);
  TvkException& operator=(const TvkException& other);
  ~TvkException() override;

  const char* what() const noexcept override;
  // Writes the exception into the journal at level 2 (a numbered message
  // when it has a code); returns 0. A null journal writes nothing.
  virtual int AuditEvent(TvkAbstractJournal& journal);
  virtual int AuditEvent(TvkAbstractJournal* journal);
  virtual int code() const;
  virtual const char* who() const;
  virtual const char* where() const;

 private:
  void assign(int code, const char* message, const char* file, const char* line);

  int m_code;
  char m_message[256];
  char m_who[256];
  char m_where[16];
};

// Entry levels; the line head gets the level's tag ("START: ", "FATAL: ", ...).
enum LogLev { LOG_START = 0, LOG_FATAL = 1, LOG_ERROR = 2, LOG_WARN = 3, LOG_INFO = 4, LOG_DATA = 5 };

// Size a FormatHead buffer must have (head of at most 31 characters, tag, zero).
enum { TVK_JOURNAL_HEAD_SIZE = 40 };

// A concrete journal provides the output. Entry texts made by MakeEntry,
// MakeEntryV and MakeMessageEntryV are allocated with new[]; the journal
// frees them with delete[] after WriteEntry. Entries of a level number above
// GetLevel() are dropped; a failed WriteEntry disables the journal.
class TvkAbstractJournal {
 public:
  TvkAbstractJournal();  // empty name, no messages, disabled, stream level 2
  // Stream level 3, name and message table as Init sets them. A base
  // constructor cannot reach the concrete PrepareOutput, so a concrete
  // journal built this way calls PrepareOutput from its own constructor.
  // Throws as LoadMessages does.
  TvkAbstractJournal(const char* name, const char* messageFile);
  virtual ~TvkAbstractJournal();
  TvkAbstractJournal(const TvkAbstractJournal&) = delete;
  TvkAbstractJournal& operator=(const TvkAbstractJournal&) = delete;

  virtual void PrepareOutput() = 0;
  virtual int GetLevel() = 0;
  virtual char* MakeEntry(const char* text, int level) = 0;
  virtual char* MakeEntryV(const char* format, int level, va_list args) = 0;
  virtual char* MakeMessageEntryV(const char* format, int level, va_list args) = 0;
  virtual bool WriteEntry(const char* entry) = 0;

  // Name (at most 254 characters, null: empty), PrepareOutput, then the
  // message file when one is given.
  void Init(const char* name, const char* messageFile);
  // Reads "#define NAME number // text" lines; stops at the first line that
  // is not one. A missing file throws the file layer's allocated error text
  // "ERROR:<CIOFile:file opening failed>, param:<name>" (free with delete[]).
  void LoadMessages(const char* messageFile);
  TvkAbstractJournal& Enable();
  void Disable();
  bool IsEnabled() const { return m_enabled; }
  const char* Name() const { return m_name; }

  void OpenJournal(const char* app, const char* version, const char* build, const char* at);
  void AddEntry(const char* text, int level);
  void AddEntryx(const char* format, int level, ...);
  void AddEntry(int number, int level);    // unknown numbers write nothing
  void AddEntryx(int number, int level, ...);

  TvkAbstractJournal& operator<<(LogLev level);  // starts an entry line
  TvkAbstractJournal& operator<<(const char* text);
  TvkAbstractJournal& operator<<(int number);     // "0x%x "

  const char* GetMessage(int number) const;  // null when there is none
  // "\n<stamp> <pid>," or "\n<yyyymmdd hhmmss> <pid>," (cut to 31
  // characters), then the level's tag. buffer holds TVK_JOURNAL_HEAD_SIZE.
  static char* FormatHead(char* buffer, int level, const char* stamp);
  static const char* LevelTag(int level);
  // The marker formatter over "%1".."%9" with its arguments in order.
  static void AfxFormatStrings(CStringA& out, const char* format, ...);

 private:
  bool wants(int level);
  void write(char* entry);  // writes, frees, disables on failure

  char m_name[256];
  std::map<int, char*> m_messages;
  bool m_enabled;
  int m_level;
};

#endif
