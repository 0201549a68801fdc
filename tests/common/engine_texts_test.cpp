// The platform layer's texts that name files (a save made without its lock,
// a save not finished, a journal set aside, a reading that could not wait
// for a commit) reach the box through the program's engine services in the
// user's language, with the file names in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/engresult.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_lock.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// The program's engine services with the boxes' texts kept instead of shown.
class RecordedBoxes : public AppEngineServices {
 public:
  int HMessageBox(void*, const char*, const char* text, int) override {
    texts.push_back(text ? text : "");
    return HMB_IDOK;
  }
  std::vector<std::string> texts;
};

TEST(EngineFileTexts, ShownInTheUsersLanguageWithTheirFileNames) {
  xttest::TempDir t;
  ASSERT_EQ(mkdir((t.slashed() + "d").c_str(), 0700), 0);
  const std::string dir = t.slashed() + "d/", file = dir + "tema.s01", journal = dir + "xtsave.jnl";
  RecordedBoxes boxes;
  ScopedService<XlAppServices> use(xl_app_services, boxes);
  // Every text's beginning up to its first name and the name, per language
  // (0 Hungarian, 1 English, 2 German; the fragments are plain ASCII).
  struct Lang {
    int language;
    const char *missed, *unfinished, *aside, *waited;
  } langs[] = {
      {0, "A ", "A ", "A ", "A "},
      {1, "The file ", "Saving the file ", "The journal file ",
       "Another running copy of the program is saving in the folder "},
      {2, "Die Datei ", "Das Speichern der Datei ", "Die Protokolldatei ",
       "Eine andere laufende Instanz des Programms speichert im Ordner "},
  };
  for (const Lang& l : langs) {
    SCOPED_TRACE(l.language);
    opciorendszer_language = l.language;
    boxes.texts.clear();
    io_lock_missed(file.c_str());
    io_fileset_report(-2, true, file.c_str());
    ASSERT_TRUE(xttest::write_file(journal, "xtavorin fileset 9\n"));
    EXPECT_EQ(io_fileset_recover(journal.c_str()), -2);
    std::string aside = io_fileset_aside_name(journal.c_str(), l.language + 1);
    // Another copy's commit that does not end: the reading gives up waiting.
    int other = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(io_fileset_read_lock(file.c_str(), 0), -1);
    close(other);
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_EQ(boxes.texts[0].rfind(l.missed + file + " ", 0), 0u) << boxes.texts[0];
    EXPECT_EQ(boxes.texts[1].rfind(l.unfinished + file + " ", 0), 0u) << boxes.texts[1];
    EXPECT_EQ(boxes.texts[2].rfind(l.aside + journal + " ", 0), 0u) << boxes.texts[2];
    EXPECT_NE(boxes.texts[2].find(aside), std::string::npos) << boxes.texts[2];
    EXPECT_EQ(boxes.texts[3].rfind(l.waited + dir + " ", 0), 0u) << boxes.texts[3];
  }
  opciorendszer_language = 0;
}

}  // namespace
