// Tests of the translation-table compiler: a text it cannot put in CWI-2 or
// a malformed row stops the build and leaves no table behind.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// Runs the built xttexts tool as a separate process on small tables written to a temporary
// directory, and judges it by exit status and output file. One test feeds it each malformed table
// in turn; the other compiles a valid one and searches the generated source for the expected rows.
struct BadTable {
  const char* name;
  const char* text;
};

const BadTable kBad[] = {
    {"letter outside CWI-2", "Igen\tYes\tJa \xE2\x82\xAC\n"},  // euro sign
    {"Polish letter", "Igen\tYes\t\xC5\x82\n"},
    {"two fields", "Igen\tYes\n"},
    {"four fields", "Igen\tYes\tJa\tx\n"},
    {"unknown escape", "Igen\tYes\\q\tJa\n"},
    {"English without German", "Igen\tYes\t\n"},
    {"empty key", "\tYes\tJa\n"},
    {"truncated UTF-8", "Igen\tYes\tJ\xC3"},
    {"no rows", "# only a comment\n"},
};

class XttextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/xttexts_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files go first; removing an absent one merely
    // fails.
    remove((dir_ + "/in.tsv").c_str());
    remove((dir_ + "/out.cpp").c_str());
    remove((dir_ + "/out.cpp.tmp").c_str());
    rmdir(dir_.c_str());
  }
  int run(const char* text) {
    FILE* f = fopen((dir_ + "/in.tsv").c_str(), "wb");
    fputs(text, f);
    // Closing flushes the table to disk before the tool reads it.
    fclose(f);
    std::string cmd = std::string(XT_BINARY_DIR) + "/tools/xttexts " + dir_ + "/in.tsv " + dir_ +
                      "/out.cpp 2>/dev/null";
    int st = system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  bool out_exists() { return access((dir_ + "/out.cpp").c_str(), F_OK) == 0; }
  std::string dir_;
};

TEST_F(XttextsTest, RejectsBadTables) {
  for (const BadTable& b : kBad) {
    EXPECT_NE(run(b.text), 0) << b.name;
    // The rows share one directory, so a table left by one would fail the later ones too.
    EXPECT_FALSE(out_exists()) << b.name;
  }
}

TEST_F(XttextsTest, CompilesLettersAndEscapes) {
  ASSERT_EQ(run("# comment\n \xC3\xA9 \tA\\n\"?\\\\\tB\xC3\x9F\r\nX\t\t\n"), 0);
  FILE* f = fopen((dir_ + "/out.cpp").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[4096];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  std::string s(buf);
  // German precedes English here, the reverse of the input; é becomes octal 202, and the key keeps
  // its spaces.
  EXPECT_NE(s.find("{\" \\202 \",\n     \"B\\341\",\n     \"A\\012\\\"\\?\\\\\"}"), std::string::npos) << s;
  EXPECT_NE(s.find("{\"X\",\n     nullptr,\n     nullptr}"), std::string::npos) << s;
  EXPECT_NE(s.find("szotar_count = 2;"), std::string::npos) << s;
}

}  // namespace
