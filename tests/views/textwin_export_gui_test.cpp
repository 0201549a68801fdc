// Plain-text export of a law-text window under X, reached as the program
// reaches it (M_clipboard): the append question is asked at every export and
// its answer decides whether the paragraphs are added to the previous export
// or replace it; scope 2 writes only the selected paragraphs. The engine's
// application services are a stand-in that answers the question from a
// script and points the write directory at a private temporary directory.
// Relies on a toolkit frame on the test display, an engine started on a
// fixture installation and the list-window helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"

namespace {

using lwenv::pump_until;

// Answers each box with the next scripted button and keeps what was asked.
class ScriptedServices : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char* caption, const char* text, int buttons) override {
    asked.push_back(std::string(caption) + "|" + text + "|" + std::to_string(buttons));
    return answer;
  }
  const char* gettmpdir() override { return dir.c_str(); }
  int answer = HMB_IDNO;
  std::string dir;
  std::vector<std::string> asked;
};

xtfix::Database law_db() {
  return lwenv::one_law({"@M1~Első sor", "@M1~Második @G1~aláhúzott@G0~ sor", "@M1~Harmadik sor"});
}

TEST(TextWinExport, AppendAnswerAddsToOrReplacesThePreviousExport) {
  // Declared first: the windows and texts are closed while they still stand.
  xttest::TempDir dir("xtexport_");
  ScriptedServices services;
  lwenv::TextGui env;
  if (!env.start(law_db(), {0}, {/*focus=*/true, /*face=*/nullptr})) return;
  const int text = env.texts[0];

  services.dir = dir.path() + "/";
  ScopedService<XlAppServices> use_services(xl_app_services, services);
  const std::string file = services.dir + "tavorin.exp";

  // Nothing is asked for a window id that no window has.
  M_clipboard(6299, 1);
  EXPECT_TRUE(services.asked.empty());

  const int id = 6200;
  CreateListWindow(id, text, (char*)"T\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
  tagListWinData* w = get_child(id);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));

  // One paragraph per line, fields removed, in the display code page.
  const std::string one = "Els\xf5 sor\n";
  const std::string two = "M\xe1sodik al\xe1h\xfazott sor\n";
  const std::string three = "Harmadik sor\n";
  const std::string all = one + two + three;
  struct Step {
    const char* what;
    int answer;
    int scope;
    int select;  // paragraph to select first, -1 none
    std::string want;
  };
  const std::vector<Step> steps = {
      {"first export answered Yes creates the file", HMB_IDYES, 1, -1, all},
      {"Yes appends", HMB_IDYES, 1, -1, all + all},
      {"No starts anew", HMB_IDNO, 1, -1, all},
      {"Yes, selected only, none selected: unchanged", HMB_IDYES, 2, -1, all},
      {"Yes, selected only, one selected", HMB_IDYES, 2, 1, all + two},
      {"No, selected only", HMB_IDNO, 2, -1, two},
      {"Back counts as No", HMB_IDBACK, 1, -1, all},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.select >= 0) {
      ASSERT_EQ(0, xl_text_paraseleset(text, s.select, 1));
    }
    services.asked.clear();
    services.answer = s.answer;
    M_clipboard(id, s.scope);
    ASSERT_EQ(1u, services.asked.size());
    EXPECT_EQ("Export beállítása|Hozzáfűzi az előző exporthoz?|" + std::to_string(HMB_YESNO),
              services.asked[0]);
    EXPECT_EQ(s.want, xttest::file_text(file));
  }

}

}  // namespace
