// Tests of the class library's exception and journal: the four values of
// every constructor form, cutting of long texts, copies through the base,
// the message file, level filtering, disabling after a failed write, the
// line head and what AuditEvent writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "tests/support/files.h"

namespace {

// A journal that keeps its entries in memory: "<level>|<text>" for made
// entries, the bare text for stream writes.
class MemoryJournal : public TvkAbstractJournal {
 public:
  // Leaves prepared at 0, so a count of 1 seen later comes from Init alone.
  MemoryJournal() = default;
  // A virtual call made while the base is being constructed would not reach this class, so the
  // override is called here, in the derived body. The members are already initialised by then, so
  // prepared goes from 0 to 1.
  MemoryJournal(const char* name, const char* file) : TvkAbstractJournal(name, file) { PrepareOutput(); }
  void PrepareOutput() override { ++prepared; }
  int GetLevel() override { return verbosity; }
  // The text is returned in a new[] block, and ownership passes to the caller.
  char* MakeEntry(const char* text, int level) override { return make(level, text); }
  char* MakeEntryV(const char* format, int level, va_list args) override { return makeV(format, level, args); }
  char* MakeMessageEntryV(const char* format, int level, va_list args) override {
    return makeV(format, level, args);
  }
  bool WriteEntry(const char* entry) override {
    // A refused entry is not stored, so lines shows only what was really written.
    if (failWrites) return false;
    lines.push_back(entry);
    return true;
  }

  std::vector<std::string> lines;
  int verbosity = 5;
  int prepared = 0;
  bool failWrites = false;

 private:
  static char* make(int level, const std::string& text) {
    // The level goes in front so that one string comparison checks both the text and the level it
    // was filed under.
    std::string s = std::to_string(level) + "|" + text;
    // One extra byte holds the terminating null, which the memcpy below copies along with the
    // text.
    char* t = new char[s.size() + 1];
    std::memcpy(t, s.c_str(), s.size() + 1);
    return t;
  }
  static char* makeV(const char* format, int level, va_list args) {
    char buf[512];
    // Formatting stops at 511 characters plus the null. The entries formatted in these tests are
    // far shorter.
    std::vsnprintf(buf, sizeof buf, format, args);
    return make(level, buf);
  }
};

// Adds no fields of its own, so a copy made through the base type has nothing to lose.
class IndexException : public TvkException {
 public:
  IndexException(const char* m, const char* f, int l) : TvkException(m, f, l) {}
};

// A text form leaves the code at -1, and a number form leaves the text empty. Without a source the
// other two values read "unknown" and "undefined".
TEST(classlib_Exception, ConstructorForms) {
  struct Case {
    TvkException e;
    int code;
    const char* what;
    const char* who;
    const char* where;
  };
  // The vector copies every exception out of its initialiser list, so the checks below run on
  // copies. Wide texts arrive in the one-byte page, for example U+0151 as F5. The null row needs
  // its cast to choose between the narrow and the wide constructor, and gives an empty text, not
  // the default one.
  const std::vector<Case> cases = {
      {TvkException(), -1, "General Tavorin Software Exception", "unknown", "undefined"},
      {TvkException("m"), -1, "m", "unknown", "undefined"},
      {TvkException("m", "reader", 224), -1, "m", "reader", "224"},
      {TvkException(7), 7, "", "unknown", "undefined"},
      {TvkException(7, "file.cpp", -3), 7, "", "file.cpp", "-3"},
      {TvkException(L"sz\u00F3 \u0151"), -1, "sz\xF3 \xF5", "unknown", "undefined"},
      {TvkException(L"w", L"src/\u00E1.cpp", 9), -1, "w", "src/\xE1.cpp", "9"},
      {TvkException(12, L"x.cpp", 1), 12, "", "x.cpp", "1"},
      {TvkException(static_cast<const char*>(nullptr)), -1, "", "unknown", "undefined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - &cases[0]);
    EXPECT_EQ(c.e.code(), c.code);
    EXPECT_STREQ(c.e.what(), c.what);
    EXPECT_STREQ(c.e.who(), c.who);
    EXPECT_STREQ(c.e.where(), c.where);
  }
}

TEST(classlib_Exception, LongTextsAreCut) {
  std::string longText(300, 'm');
  // The largest 32-bit int gives the longest positive line number, ten digits, which must arrive
  // uncut.
  TvkException e(longText.c_str(), longText.c_str(), 2147483647);
  EXPECT_EQ(std::string(e.what()), longText.substr(0, 255));
  EXPECT_EQ(std::string(e.who()), longText.substr(0, 255));
  EXPECT_STREQ(e.where(), "2147483647");
  std::wstring wideLong(300, L'\u0151');
  TvkException w(wideLong.c_str(), wideLong.c_str(), 1);
  // The wide form keeps 254 characters, one fewer than the 255 of the narrow form. Each U+0151
  // becomes one byte, so the cut counts characters.
  EXPECT_EQ(std::string(w.what()), std::string(254, '\xF5'));
  EXPECT_EQ(std::string(w.who()), std::string(254, '\xF5'));
}

TEST(classlib_Exception, CopyThroughBaseKeepsAllValues) {
  IndexException derived("index bad", "idx.cpp", 42);
  // Through this reference the copy constructor and the assignment see only the base part, which
  // must carry all four values.
  TvkException& base = derived;
  TvkException copy(base);
  EXPECT_EQ(copy.code(), -1);
  EXPECT_STREQ(copy.what(), "index bad");
  EXPECT_STREQ(copy.who(), "idx.cpp");
  EXPECT_STREQ(copy.where(), "42");
  // Starts with another code and no line, so the "42" below can only come from the assignment.
  TvkException assigned(3);
  assigned = base;
  EXPECT_STREQ(assigned.where(), "42");
  try {
    // Throwing copies the derived object, and the handler binds to the base part of that copy.
    throw derived;
  } catch (const TvkException& caught) {
    EXPECT_STREQ(caught.what(), "index bad");
  }
}

TEST(classlib_Journal, MessageFileLoading) {
  xttest::ScratchDir dir("classlib_exc_");
  struct Case {
    std::string content;
    std::vector<std::pair<int, const char*>> present;
    std::vector<int> absent;
  };
  // A message text starts right after the first "//" behind the number, so a blank there is kept
  // and a later "//" belongs to the text. A carriage return is dropped. Loading ends at the first
  // line that is not a define with a non-zero number, which is why 12 is absent after an empty
  // line. When a number is repeated, the later text wins.
  const std::vector<Case> cases = {
      {"#define A 10 // first\r\n#define B 11 //second\n\n#define C 12 // third\n",
       {{10, " first"}, {11, "second"}}, {12}},
      {"#define A 10 // one\n#define A2 10 // again\n", {{10, " again"}}, {}},
      {"#define A 10 // x\n#define Z 0 // zero ends\n#define B 11 // y\n", {{10, " x"}}, {0, 11}},
      {"#define A 10 // x\n#define B // no number\n#define C 12 // y\n", {{10, " x"}}, {12}},
      {"#define A 10 // x\n// comment only\n#define C 12 // y\n", {{10, " x"}}, {12}},
      {"#define A 5 // http://a // b\n", {{5, " http://a // b"}}, {}},
      {"", {}, {1}},
      {"#define A 10 // no line end", {{10, " no line end"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - &cases[0]);
    dir.put("msgs.h", c.content);
    std::string path = dir.path("msgs.h");
    // A new journal for each row, so that no message survives from the previous file.
    MemoryJournal j;
    j.LoadMessages(path.c_str());
    for (const auto& p : c.present) {
      ASSERT_NE(j.GetMessage(p.first), nullptr) << p.first;
      EXPECT_STREQ(j.GetMessage(p.first), p.second);
    }
    for (int n : c.absent) EXPECT_EQ(j.GetMessage(n), nullptr) << n;
  }
}

TEST(classlib_Journal, MissingMessageFileThrowsFileError) {
  MemoryJournal j;
  try {
    j.LoadMessages("/nonexistent/dir/msgs.h");
    // Reached only when LoadMessages returns normally, which would otherwise pass unnoticed.
    ADD_FAILURE() << "no throw";
  } catch (char* text) {
    // The thrown text is a new[] array, so each handler here has to release it with delete[].
    EXPECT_STREQ(text, "ERROR:<CIOFile:file opening failed>, param:</nonexistent/dir/msgs.h>");
    delete[] text;
  }
  try {
    // The base constructor loads the file and throws, so no object comes into being and only the
    // text is left to free.
    MemoryJournal named("log", "/nonexistent/msgs.h");
    ADD_FAILURE() << "constructed";
  } catch (char* text) {
    delete[] text;
  }
}

TEST(classlib_Journal, InitAndNamedConstructor) {
  xttest::ScratchDir dir("classlib_exc_");
  dir.put("m.h", "#define M 3 // three\n");
  std::string path = dir.path("m.h");
  MemoryJournal named("journal one", path.c_str());
  EXPECT_STREQ(named.Name(), "journal one");
  EXPECT_STREQ(named.GetMessage(3), " three");
  EXPECT_EQ(named.prepared, 1);
  // Naming the journal and loading its messages does not switch it on; Enable is a separate step.
  EXPECT_FALSE(named.IsEnabled());

  MemoryJournal j;
  std::string longName(300, 'n');
  j.Init(longName.c_str(), nullptr);
  // Names are cut to 254 characters. The null file argument skips loading.
  EXPECT_EQ(std::string(j.Name()), longName.substr(0, 254));
  EXPECT_EQ(j.prepared, 1);
  // A second Init replaces the earlier name: null turns the 254 letters into an empty string,
  // while the messages still load.
  j.Init(nullptr, path.c_str());
  EXPECT_STREQ(j.Name(), "");
  EXPECT_STREQ(j.GetMessage(3), " three");
}

TEST(classlib_Journal, LevelsAndEnabling) {
  MemoryJournal j;
  // With verbosity at 5 all six levels would pass the filter, so only the disabled state can hold
  // them back.
  for (int level = 0; level <= 5; ++level) j.AddEntry("x", level);
  EXPECT_TRUE(j.lines.empty());  // disabled at construction

  j.Enable();
  j.verbosity = 3;
  // The level is passed twice, first as the filter level and then as the value for %d. With
  // verbosity 3, levels 0 to 3 pass and 4 and 5 are dropped.
  for (int level = 0; level <= 5; ++level) j.AddEntryx("e%d", level, level);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"0|e0", "1|e1", "2|e2", "3|e3"}));

  j.lines.clear();
  j.Disable();
  j.AddEntry("off", 0);
  j << LOG_START << "text" << 5;
  EXPECT_TRUE(j.lines.empty());

  // A failed write disables the journal until Enable.
  j.Enable();
  j.failWrites = true;
  j.AddEntry("lost", 1);
  EXPECT_FALSE(j.IsEnabled());
  // Writes would succeed again from here on, yet "dropped" is still lost, because the journal
  // stays disabled until Enable is called.
  j.failWrites = false;
  j.AddEntry("dropped", 1);
  EXPECT_TRUE(j.lines.empty());
  // Enable returns the journal, so an entry can be chained onto it.
  j.Enable().AddEntry("back", 1);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"1|back"}));
}

TEST(classlib_Journal, StreamOperators) {
  MemoryJournal j;
  j.Enable();
  j.verbosity = 3;
  // The level marker itself writes an entry with empty text, "2|". The pieces after it go out
  // bare, and an int is written in hexadecimal with a trailing blank, so 255 becomes "0xff ".
  j << LOG_ERROR << "count " << 255 << "end";
  // This level lies above the verbosity of 3, so the marker and the pieces that follow it are all
  // dropped.
  j << LOG_INFO << "dropped" << 1;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"2|", "count ", "0xff ", "end"}));
  j.lines.clear();
  j.failWrites = true;
  // The marker alone already causes a write, so its failure is enough to disable the journal.
  j << LOG_START;
  EXPECT_FALSE(j.IsEnabled());
}

TEST(classlib_Journal, OpenJournalAndNumberedMessages) {
  xttest::ScratchDir dir("classlib_exc_");
  dir.put("m.h", "#define E_READ 101 // read of %s failed at %s\n");
  std::string path = dir.path("m.h");
  MemoryJournal j;
  j.LoadMessages(path.c_str());
  j.Enable();
  j.OpenJournal("xtavorin", "1.0", "7", "host");
  j.OpenJournal("xtavorin", "1.0", "7", nullptr);
  // Without a version no start line is written: three calls give two lines.
  j.OpenJournal("xtavorin", nullptr, "7", nullptr);
  // This form writes the message as it stands, with its %s marks unfilled; AddEntryx below fills
  // them in.
  j.AddEntry(101, 2);
  j.AddEntry(999, 2);  // unknown number: nothing
  j.AddEntryx(101, 2, "a.idx", "12");
  j.AddEntryx(999, 2, "a.idx", "12");
  EXPECT_EQ(j.lines, (std::vector<std::string>{
                         "0|***** ! JOURNAL STARTED, APP:xtavorin VER:1.0 BUILD:7 at:host ! *****",
                         "0|***** ! JOURNAL STARTED, APP:xtavorin VER:1.0 BUILD:7 ! *****",
                         "2| read of %s failed at %s",
                         "2| read of a.idx failed at 12",
                     }));
}

TEST(classlib_Journal, AuditEventWritesTheException) {
  xttest::ScratchDir dir("classlib_exc_");
  dir.put("m.h", "#define E_IDX 77 // index %s line %s\n");
  std::string path = dir.path("m.h");
  MemoryJournal j;
  j.LoadMessages(path.c_str());
  j.Enable();
  // Without a code, the entry is built from the text, the source and the line, at level 2.
  TvkException("bad header", "reader.cpp", 12).AuditEvent(j);
  // With a code, the journal's message of that number is the format, and the source and the line
  // fill its two %s marks.
  TvkException(77, "reader.cpp", 13).AuditEvent(&j);
  TvkException(78, "reader.cpp", 14).AuditEvent(j);  // no such message
  // The cast selects the pointer overload; a null journal is accepted and gives 0.
  EXPECT_EQ(TvkException().AuditEvent(static_cast<TvkAbstractJournal*>(nullptr)), 0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"2|EXCEPTION: bad header caused by reader.cpp:12 !",
                                               "2| index reader.cpp line 13"}));
  // Exceptions are filed at level 2, so verbosity 1 filters them and the count below stays at 2.
  j.verbosity = 1;
  TvkException("quiet").AuditEvent(j);
  EXPECT_EQ(j.lines.size(), 2u);
}

TEST(classlib_Journal, LineHead) {
  char buf[TVK_JOURNAL_HEAD_SIZE];
  char pid[16];
  // The head shows the process id in hexadecimal without a prefix.
  std::snprintf(pid, sizeof pid, "%x", static_cast<unsigned>(getpid()));
  EXPECT_EQ(std::string(TvkAbstractJournal::FormatHead(buf, 2, "STAMP")), std::string("\nSTAMP ") + pid + ",ERROR: ");
  struct Case {
    int level;
    const char* tag;
  };
  const std::vector<Case> tags = {{0, "START: "}, {1, "FATAL: "}, {2, "ERROR: "}, {3, "WARN_: "},
                                  {4, "INFO_: "}, {5, "DATA_: "}, {6, "OTHER: "}, {-1, "OTHER: "}};
  for (const auto& t : tags) EXPECT_STREQ(TvkAbstractJournal::LevelTag(t.level), t.tag);
  // A long stamp is cut to 31 characters before the tag.
  std::string longStamp(100, 's');
  std::string head = TvkAbstractJournal::FormatHead(buf, 4, longStamp.c_str());
  // The line feed counts towards the 31 characters, which leaves 30 letters. The pid and the comma
  // are cut away, and the tag follows at once.
  EXPECT_EQ(head, "\n" + std::string(30, 's') + "INFO_: ");
  // Without a stamp: "\nyyyymmdd hhmmss pid,".
  head = TvkAbstractJournal::FormatHead(buf, 3, nullptr);
  // Line feed, eight date digits, blank, six time digits and blank make 17 characters, so the
  // indexes used below exist.
  ASSERT_GE(head.size(), 17u);
  EXPECT_EQ(head[0], '\n');
  EXPECT_EQ(head[9], ' ');
  EXPECT_EQ(head.substr(16, 1 + std::strlen(pid) + 1), std::string(" ") + pid + ",");
  EXPECT_EQ(head.substr(head.size() - 7), "WARN_: ");
}

TEST(classlib_Journal, MarkerFormatter) {
  CStringA out;
  TvkAbstractJournal::AfxFormatStrings(out, "%2-%1", "x", "y");
  EXPECT_EQ(out, "y-x");
  // Only %1 and %2 are replaced. A third argument is accepted, but its mark stays in the text.
  TvkAbstractJournal::AfxFormatStrings(out, "%1 %3", "a", "b", "c");
  EXPECT_EQ(out, "a %3");
}

}  // namespace
