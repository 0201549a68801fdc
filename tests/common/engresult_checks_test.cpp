// Engine-result checks: tables of result codes to answers and box texts
// (caption, owner, button set), recorded through the checks' box hook; the
// engine's own forwarders reach the application's checks; the two guarded
// checks open no second box while theirs is open; the engine start's result
// 2 names the disc's setup program.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/box_function.h"

namespace {

// One recorded message box, with the arguments in the order the hook receives them.
struct Box {
  int owner;
  std::string caption, text;
  int type;
};
std::vector<Box> boxes;
// Run by the recorder while its box counts as open. A test sets it to act as a command arriving
// during the box's nested loop.
std::function<void()> inside_box;

// Takes the place of the real box. The entry is stored before inside_box runs, so boxes opened
// from within come after it in the list. The fixed answer 10 lets the check go on without a user.
int record(int owner, const char* caption, const char* text, int type) {
  boxes.push_back({owner, caption, text, type});
  if (inside_box) inside_box();
  return 10;
}

// Each test starts with no recorded boxes, the recorder as the box hook, and the application's
// services installed for the engine; all of it, with the program type, is undone afterwards.
class EngResult : public testing::Test {
 protected:
  // Optional, so that the services can be installed in SetUp and removed at a chosen point in
  // TearDown, not only when the fixture is destroyed.
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    boxes.clear();
    inside_box = nullptr;
    box_ = std::make_unique<xttest::BoxFunction>(record);
    use_services_.emplace(xl_app_services, app_engine_services);
    // The reference test changes this global program type, so the value found here is put back in
    // TearDown.
    saved_type = FuncReg.progtype;
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: services first, then the box hook.
    use_services_.reset();
    box_.reset();
    FuncReg.progtype = saved_type;
  }
  int16_t saved_type = 0;
  std::unique_ptr<xttest::BoxFunction> box_;
};

// Shared by several checks for the case that no further window can be opened, though the code for
// it differs: -2 in cimmut_open, -1 and -3 in text_opencimmut, -6 in the reference check.
const char kMany[] = "Több ablak nem nyitható meg, zárjon be néhányat a nem használtak közül!";
const char kText[] = "Szöveg megnyitása sikertelen!";

// One call of one check: the result code that goes in, the answer that must come out, and the box
// that must or must not appear.
struct Row {
  const char* name;
  // Takes long so that checks with int and with long parameters fit in one table.
  std::function<int(long)> check;
  long result;
  int answer;
  const char* text;  // null: no box
};

TEST_F(EngResult, CodesGiveAnswersAndTexts) {
  // Two adapters: i narrows the table's long to int for checks that take an int, and l passes it
  // on as it is.
  auto i = [](int (*f)(int)) { return [f](long r) { return f((int)r); }; };
  auto l = [](int (*f)(long)) { return [f](long r) { return f(r); }; };
  // The usual pattern is 0 for a result of zero or more and -1 for a negative one, with a box. The
  // rows also fix the exceptions: silent failures such as cimmut_open -3, and find_paragraf, where
  // 0 is a failure as well. Codes without a text of their own, such as -40 or -99, fall to the
  // check's general text.
  const std::vector<Row> rows = {
      // the engine's own three, through its forwarders
      {"cimmut_open", i(::ret_xl_cimmut_open), 0, 0, nullptr},
      {"cimmut_open", i(::ret_xl_cimmut_open), -2, -1, kMany},
      {"cimmut_open", i(::ret_xl_cimmut_open), -3, -1, nullptr},
      {"cimmut_open", i(::ret_xl_cimmut_open), -1, -1, "Címmutató megnyitása sikertelen!"},
      {"cimmut_open", i(::ret_xl_cimmut_open), -40, -1, "Címmutató megnyitása sikertelen!"},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), 3, 0, nullptr},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -1, -1, kMany},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -3, -1, kMany},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -5, -1,
       "A szürke sorok nem elérhetők, nyissa meg az aktív sorokat."},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -4, -1, kText},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -7, -1,
       "A most letöltött címmutatóban már nem szerepel a kiválasztott jogszabály."},
      {"text_opencimmut", i(::ret_xl_text_opencimmut), -8, -1, kText},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), 12, 0, nullptr},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -19, -1, "Keresés megszakítva!"},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -7, -1, "Keresés megszakítva!"},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -77, -1, "Keresés sikertelen!\n\nTúl sok összetétel."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -26, -1,
       "Keresés sikertelen!\n\nA megadott karaktersorozat nem kereshető."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -22, -1, "Keresés sikertelen!\n\nEredmény kiértékelési hiba."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -18, -1, "Keresés sikertelen!\n\nIndex olvasási hiba."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -17, -1, "Keresés sikertelen!\n\nIdeiglenes file művelet hiba."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -16, -1, "Keresés sikertelen!\n\nTúl sok szó."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -15, -1, "Keresés sikertelen!\n\nRossz karakter."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -14, -1, "Keresés sikertelen!\n\nHibás index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -5, -1, "Keresés sikertelen!\n\nHibás index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -4, -1, "Keresés sikertelen!\n\nHibás index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -13, -1, "Keresés sikertelen!\n\nHiányzó index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -3, -1, "Keresés sikertelen!\n\nHiányzó index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -1, -1, "Keresés sikertelen!\n\nHiányzó index."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -12, -1, "Keresés sikertelen!\n\nKevés memória."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -2, -1, "Keresés sikertelen!\n\nKevés memória."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -11, -1,
       "Keresés sikertelen!\n\nA szavak közül valamelyik nem található."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -6, -1, "Keresés sikertelen!\n\nTúl sok találat."},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -99, -1, "Keresés sikertelen!"},
      {"cimmut_topic", i(::ret_xl_cimmut_topic), -8, -1, "Keresés sikertelen!"},
      // one text per check
      {"cimmut_paraseleset", i(ret_xl_cimmut_paraseleset), -1, -1, "Címmutató sor kijelölése sikertelen!"},
      {"cimmut_paraseleall", i(ret_xl_cimmut_paraseleall), -1, -1, "Címmutató sorok kijelölése sikertelen!"},
      {"text_paraseleset", i(ret_xl_text_paraseleset), -1, -1, "Bekezdés kijelölése sikertelen!"},
      {"text_paraseleall", i(ret_xl_text_paraseleall), -9, -1, "Bekezdések kijelölése sikertelen!"},
      {"dbase_count", i(ret_xl_dbase_count), -1, -1, "Adatbázis megnyitás sikertelen!"},
      {"dbase_count", i(ret_xl_dbase_count), 0, 0, nullptr},
      {"topic_open", i(ret_xl_topic_open), -1, -1, "Szűkített címmutatók megjelenítése sikertelen!"},
      {"tipp_open", i(ret_xl_tipp_open), -1, -1, "Tippek megjelenítése sikertelen!"},
      {"rovid_open", i(ret_xl_rovid_open), -1, -1, "Rövidítések megjelenítése sikertelen!"},
      {"jogter_open", i(ret_xl_jogter_open), -1, -1, "Jogterületek megjelenítése sikertelen!"},
      {"kiadvany_open", i(ret_xl_kiadvany_open), -1, -1, "Kiadványlista megjelenítése sikertelen!"},
      {"kiadvanyszam_open", i(ret_xl_kiadvanyszam_open), -1, -1, "Közlönyszámok megjelenítése sikertelen!"},
      {"kiado_open", i(ret_xl_kiado_open), -1, -1, "Kibocsátók megjelenítése sikertelen!"},
      {"text_opendbase", i(ret_xl_text_opendbase), -3, -1, "Telepítse fel az Kodrix Pluszt!"},
      {"text_opendbase", i(ret_xl_text_opendbase), -2, -1, kMany},
      {"text_opendbase", i(ret_xl_text_opendbase), -1, -1, kText},
      {"text_opendbase", i(ret_xl_text_opendbase), -4, -1, nullptr},
      {"text_opendbase", i(ret_xl_text_opendbase), 2, 0, nullptr},
      {"text_openkerhiv", i(ret_xl_text_openkerhiv), -2, -1, kMany},
      {"text_openkerhiv", i(ret_xl_text_openkerhiv), -1, -1,
       "Az aktuális adatbázisban nem szerepel a megadott jogszabály!"},
      {"text_openkerhiv", i(ret_xl_text_openkerhiv), -9, -1,
       "Az aktuális adatbázisban nem szerepel a megadott jogszabály!"},
      {"text_openfile", i(ret_xl_text_openfile), -1, -1, kText},
      {"text_reopen", i(ret_xl_text_reopen), -1, -1, kText},
      {"time_open", i(ret_xl_time_open), -1, -1, "Időállapotok megjelenítése sikertelen!"},
      {"list_set_idogepcount", i(ret_xl_list_set_idogepcount), -1, -1, "Időállapotok megjelenítése sikertelen!"},
      {"cimmut_kiadvanytopic", i(ret_xl_cimmut_kiadvanytopic), -1, -1, "Kiadványok keresése sikertelen!"},
      {"cimmut_ctrlg", i(ret_xl_cimmut_ctrlg), -1, -1, "Kapcsolatok keresése sikertelen!"},
      {"szotarfocim_open", i(ret_xl_szotarfocim_open), -1, -1, "Szótár megnyitása sikertelen!"},
      {"szotaralcim_open", i(ret_xl_szotaralcim_open), -1, -1, "Szótár megnyitása sikertelen!"},
      {"szotarteljes_open", i(ret_xl_szotarteljes_open), -1, -1, "Szótár megnyitása sikertelen!"},
      {"szotartszo_open", i(ret_xl_szotartszo_open), -1, -1, "Szótár megnyitása sikertelen!"},
      {"find_nextword", l(ret_xl_find_nextword), -1, -1, "Nincs több találat!"},
      {"find_prevword", l(ret_xl_find_prevword), -1, -1, "Nincs több találat!"},
      {"find_nextalci", l(ret_xl_find_nextalci), -1, -1, "Nincs több találat!"},
      {"find_prevalci", l(ret_xl_find_prevalci), -1, -1, "Nincs több találat!"},
      {"find_nextxlbj", l(ret_xl_find_nextxlbj), -1, -1, "Nincs több találat!"},
      {"find_prevxlbj", l(ret_xl_find_prevxlbj), -1, -1, "Nincs több találat!"},
      {"find_nextxtsz", l(ret_xl_find_nextxtsz), -1, -1, "Nincs több találat!"},
      {"find_prevxtsz", l(ret_xl_find_prevxtsz), -1, -1, "Nincs több találat!"},
      {"find_nextindex", l(ret_xl_find_nextindex), -1, -1, "Nincs több találat!"},
      {"find_previndex", l(ret_xl_find_previndex), -1, -1, "Nincs több találat!"},
      {"find_nextindex", l(ret_xl_find_nextindex), 70000, 0, nullptr},
      {"find_nextmodify", l(ret_xl_find_nextmodify), -1, -1, "Nincs több módosult szövegrész!"},
      {"find_nextmodify", l(ret_xl_find_nextmodify), 0, 0, nullptr},
      {"find_nextketkez", l(ret_xl_find_nextketkez), -1, -1, "Nincs több módosuló szövegrész!"},
      {"tszo_index", i(ret_xl_tszo_index), -1, -1, "Tárgyszó keresése sikertelen!"},
      {"find_paragraf", l(ret_xl_find_paragraf), 0, -1, "Paragrafus keresése sikertelen!"},
      {"find_paragraf", l(ret_xl_find_paragraf), -1, -1, "Paragrafus keresése sikertelen!"},
      {"find_paragraf", l(ret_xl_find_paragraf), 1, 0, nullptr},
      {"text_kzlinfo", i(ret_xl_text_kzlinfo), 5, 0, nullptr},
      {"text_kzlinfo", i(ret_xl_text_kzlinfo), -5, -1, nullptr},
  };
  for (const Row& r : rows) {
    // Emptied for each row, so a box left from the row before cannot satisfy this one.
    boxes.clear();
    EXPECT_EQ(r.answer, r.check(r.result)) << r.name << "(" << r.result << ")";
    // A null text demands silence, not just any answer: for cimmut_open with -3 the check must
    // return -1 and leave the list empty.
    if (!r.text) {
      EXPECT_TRUE(boxes.empty()) << r.name << "(" << r.result << ") shows no box";
      continue;
    }
    // Must hold before boxes[0] is read; it also catches a check that shows two boxes for one
    // code.
    ASSERT_EQ(1u, boxes.size()) << r.name << "(" << r.result << ")";
    EXPECT_EQ(r.text, boxes[0].text) << r.name << "(" << r.result << ")";
    EXPECT_EQ("Figyelem", boxes[0].caption);
    EXPECT_EQ(1, boxes[0].type);
    // These checks give no owner window, unlike the gazette information check, which has its own
    // test.
    EXPECT_EQ(0, boxes[0].owner);
  }
}

TEST_F(EngResult, GazetteInformationBoxBelongsToItsDialog) {
  // Zero is the one result of this check that opens a box. The table above shows the neighbours: 5
  // answers 0 and -5 answers -1, both silently.
  EXPECT_EQ(-1, ret_xl_text_kzlinfo(0));
  ASSERT_EQ(1u, boxes.size());
  // The box is owned by window 1018 and not by 0, so it belongs to that dialog.
  EXPECT_EQ(1018, boxes[0].owner);
  EXPECT_EQ("Figyelem", boxes[0].caption);
  EXPECT_EQ("Erről az anyagról nem áll rendelkézesre közlönyinformáció!", boxes[0].text);
}

TEST_F(EngResult, ReferenceTextsByCodeAndProgramType) {
  struct Case {
    int code, progtype;
    std::string text;  // empty: no box
  };
  // Built from the same site constant as the program's text, so a changed address does not break
  // the comparison.
  const std::string eu = std::string("Az Ön által keresett norma nem szerepel adatbázisainkban. "
                                     "Kérjük, nézze meg a ") + engresult_eu_site + " címen.";
  // Only code -1 is tried with several program types, and its text differs for 100, 102 and 107.
  // Codes -7 and -30 have no text: the check still answers -1 but opens nothing.
  const std::vector<Case> cases = {
      {-6, 100, kMany},
      {-5, 100, "Ez az anyag nem elérhető."},
      {-4, 100, "A Tavorin CD EU Kodrix adatbazisaiból ez az anyag nem elérhető."},
      {-3, 100, eu},
      {-2, 100, "A Tavorin Kodrix adatbázisai az ön által keresett normát nem tartalmazzák. "
                "Kérjük nézze meg a Tavorin Kodrix Plusz terméken!"},
      {-1, 100, "A keresett anyag nem található vagy nem elérhető. Érdeklődjön "
                "Ügyfélszolgálatunknál!"},
      {-1, 102, "Az aktuális adatbázisban nem szerepel a megadott jogszabály!"},
      {-1, 107, "A keresett anyag a Tavorin Kodrixon található!"},
      {-7, 100, ""},
      {-30, 102, ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // The check reads the type from this global at the time of the call, so it has to be set
    // before each one.
    FuncReg.progtype = (int16_t)c.progtype;
    // The second argument switches the box on; the answer stays -1 for every one of these codes.
    EXPECT_EQ(-1, ret_xl_text_openreference(c.code, 1)) << c.code;
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.code;
      continue;
    }
    ASSERT_EQ(1u, boxes.size()) << c.code << " type " << c.progtype;
    EXPECT_EQ(c.text, boxes[0].text) << c.code << " type " << c.progtype;
  }
  // The other editions send the user elsewhere with a text of their own.
  for (int type : {104, 105, 111}) {
    boxes.clear();
    FuncReg.progtype = (int16_t)type;
    EXPECT_EQ(-1, ret_xl_text_openreference(-2, 1));
    ASSERT_EQ(1u, boxes.size());
    // Only the site is looked for, because the wording around it is particular to these types.
    EXPECT_NE(std::string::npos, boxes[0].text.find(engresult_eu_site)) << type;
  }
  boxes.clear();
  EXPECT_EQ(-1, ret_xl_text_openreference(-2, 0)) << "switch off: silent";
  // A code above zero is a success and gives 0 without a box even with the switch on.
  EXPECT_EQ(0, ret_xl_text_openreference(4, 1));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EngResult, RepeatedChangeSearchOpensNoSecondBox) {
  struct Guarded {
    const char* name;
    int (*check)(long);
  };
  // Both guarded checks go through the same steps, each starting from an empty list of boxes.
  for (const Guarded& g : {Guarded{"nextmodify", ret_xl_find_nextmodify},
                           Guarded{"nextketkez", ret_xl_find_nextketkez}}) {
    boxes.clear();
    std::vector<int> inner;
    // The same command arriving while the box runs its nested loop: even
    // a hit stops, and no box opens.
    inside_box = [&] {
      inner.push_back(g.check(5));
      inner.push_back(g.check(-1));
    };
    EXPECT_EQ(-1, g.check(-1)) << g.name;
    // Cleared so that the box opened by the later miss is recorded without any inner calls.
    inside_box = nullptr;
    // Both inner calls answer -1, including the one with 5, which would give 0 at any other time.
    EXPECT_EQ(std::vector<int>({-1, -1}), inner) << g.name;
    EXPECT_EQ(1u, boxes.size()) << g.name;
    // Once the box is closed the check answers again.
    EXPECT_EQ(0, g.check(3)) << g.name;
    // The guard is released when the box closes: 3 counts as a hit again, and -2 opens the second
    // box in the list.
    EXPECT_EQ(-1, g.check(-2)) << g.name;
    EXPECT_EQ(2u, boxes.size()) << g.name;
  }
}

TEST_F(EngResult, EngineStartResults) {
  // Start results of zero or above are not all successes: 0 and 4 go on, while 1 and 2 stop the
  // start.
  EXPECT_EQ(0, ret_xl_begin(0));
  EXPECT_EQ(0, ret_xl_begin(4));
  EXPECT_EQ(0, ret_xl_begin(-3)) << "a negative start goes on";
  EXPECT_EQ(-1, ret_xl_begin(1));
  EXPECT_TRUE(boxes.empty()) << "the start-up tells the user why";
  EXPECT_EQ(-1, ret_xl_begin(2)) << "the setup program is offered and the start stops";
  // The directory contains a blank on purpose, to show that the argument is passed whole and
  // neither split nor quoted.
  snprintf(progdir, sizeof progdir, "/opt/tavorin dir/");
  char program[4200], argument[4200];
  // Fills two separate buffers, each with its size: the program to run and its single argument,
  // which is /f: followed by progdir with its closing slash.
  engresult_setup_command(program, sizeof program, argument, sizeof argument);
  EXPECT_STREQ("/f:/opt/tavorin dir/", argument) << "one argument, blanks and all";
  size_t n = strlen(program);
  // Guards the pointer arithmetic below: setup.exe has nine characters, and a shorter path would
  // put program + n - 9 in front of the buffer.
  ASSERT_GE(n, 9u);
  EXPECT_STREQ("setup.exe", program + n - 9);
  // The path must use forward slashes only, as the platform expects.
  EXPECT_EQ(nullptr, strchr(program, '\\'));
}

}  // namespace

namespace {

// Without a recorder the checks' boxes go through the installed services,
// like the engine's own.
class BoxCounter : public AppEngineServices {
 public:
  // Keeps the owner and the text of each box and answers at once, so nothing appears on the
  // screen.
  int HMessageBox(void* owner, const char* caption, const char* text, int buttons) override {
    // The owner arrives as a pointer but carries a window number, so it is turned back into an
    // integer and never dereferenced.
    owners.push_back((int)(intptr_t)owner);
    texts.push_back(text);
    return 10;
  }
  std::vector<int> owners;
  std::vector<std::string> texts;
};

TEST(EngResultBox, DefaultBoxIsTheInstalledServicesBox) {
  // Declared outside the block so that it outlives the scoped installation and its records can
  // still be read afterwards.
  BoxCounter services;
  {
    // This is a plain TEST without the fixture, so no recorder is set and the checks must reach
    // this object through the installed services.
    ScopedService<XlAppServices> use(xl_app_services, services);
    EXPECT_EQ(-1, ret_xl_text_kzlinfo(0));
    EXPECT_EQ(-1, ret_xl_tszo_index(-4));
    EXPECT_EQ(-1, ret_xl_cimmut_open(-1));
  }
  // Must hold before texts[1] is read; three failing checks have to give exactly three boxes.
  ASSERT_EQ(3u, services.texts.size());
  // Shows that the owner survives the way through the services: 1018 for the gazette check and 0
  // for the other two.
  EXPECT_EQ(std::vector<int>({1018, 0, 0}), services.owners);
  EXPECT_EQ("Tárgyszó keresése sikertelen!", services.texts[1]);
}

}  // namespace
