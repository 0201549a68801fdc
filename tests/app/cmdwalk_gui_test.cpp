// The whole-program command walk: xtavorin on the sample installation under
// X (the display in $DISPLAY, else a private Xvfb with mwm as window
// manager; tests/support/program.h). For each kind of window a user can
// have active, every item of the main menu that the menu file lists is
// chosen with the pointer, as a user chooses it: the menu bar entry is
// clicked, then the item (a cascade first when it sits in one). An item the
// program shows greyed is left alone; for an enabled one the dialog or box
// it opens is closed with Escape (first pass) or confirmed with Return
// (second pass). The walk fails when the program ends, a sanitizer reports,
// the program stays busy over 10 s of its processor time after a command
// (the clock is no measure on a loaded machine), or a command of the
// table of expected effects shows none. Besides the menu file's items the
// walk chooses the items the program adds at run time: the databases', the
// favourites' (the settings name one) and the windows' entries. Each window
// kind, pass and half of the menu bar is a test of its own, so they run side
// by side. The toolbar's buttons are clicked in every kind, and an
// installation with 40 more databases is walked in two kinds and both
// passes. The sample's own database 80, whose titles and texts may leave as
// HTML and XML, is walked as a title index and a law text. Commands on the
// selected rows get every row selected first; the note dialog, whose field
// keeps Return, is confirmed with its button. Two kinds are centre windows: the sample's
// portal list (a registry naming it makes the database command show it) and
// the hit list of the documents related to the first law over every
// database (the relations dialog, confirmed with Return).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "tests/support/dialog_list.h"
#include "tests/support/many_databases.h"
#include "tests/support/program.h"
#include "toolkit/resfile.h"

namespace {

using Area = xttest::LogArea;
using xttest::output_of;
using xttest::parse_area;

// ---------------------------------------------------------------------------
// The menu file's main menu

struct FileItem {
  int command = -1;
  bool separator = false;
  std::vector<FileItem> subs;  // a cascade's items
};

// The items of the menu file's menu `name`, as the tree the frame builds;
// empty when the file or the menu cannot be read.
std::vector<FileItem> read_menu(const std::string& path, const std::string& name) {
  std::vector<FileItem> top;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return top;
  long at = -1;
  for (;;) {
    tag_MenuHeader h;
    if (readMenuHeader(f, &h) != RS_MENUHEADER_SIZE || h.items == -1) break;
    if (name == h.name) at = h.items;
  }
  std::vector<tag_MenuStr> flat;
  if (at >= 0 && fseek(f, at, SEEK_SET) == 0) {
    tag_MenuStr m;
    while (readMenuStr(f, &m) == RS_MENUSTR_SIZE && m.flags != MF_END) flat.push_back(m);
  }
  fclose(f);
  size_t i = 0;
  std::function<FileItem()> one = [&]() {
    FileItem it;
    const tag_MenuStr& m = flat[i++];
    it.command = m.command;
    it.separator = (m.flags & MF_SEPARATOR) != 0;
    for (int k = 0; k < m.subcount && i < flat.size(); k++) it.subs.push_back(one());
    return it;
  };
  while (i < flat.size()) top.push_back(one());
  return top;
}

// ---------------------------------------------------------------------------
// Tables

// The window kinds the walk runs in.
enum Kind {
  kNone,
  kTitle,
  kNarrowed,
  kLawText,
  kSubtitles,
  kFootnotes,
  kKeywords,
  kCompare,
  kCentre,   // the portal list of the databases, a centre window
  kHitList,  // the documents related to a law over every database, a centre window
  kOwnTitle, // the title index of the own database 80 (HTML and XML export)
  kOwnText   // its first text
};

const char* kind_name(Kind k) {
  static const char* const names[] = {"none",      "title",    "narrowed", "lawtext",
                                      "subtitles", "footnotes", "keywords", "compare",
                                      "centre",    "hitlist",  "owntitle", "owntext"};
  return names[k];
}

// Where the walk chooses the commands: the main menu or the toolbar.
enum Road { kMenu, kToolbar };

// What an enabled command must visibly do. The walk sees: a dialog or box
// shown (kShows), a window opened (kOpens), a file written below the
// installation (kWrites), the law text's caret moved to another paragraph
// (kMoves), the program ended (kEnds), an outside program (a stand-in)
// started (kStarts), a window activated (kActivates), paragraphs selected
// (kSelects: "Másolás" chosen next copies them). A command not listed may
// do any of these or nothing.
enum Effect {
  kShows = 1,
  kOpens = 2,
  kWrites = 4,
  kMoves = 8,
  kEnds = 16,
  kStarts = 32,
  kActivates = 64,  // a window made the active one (its notice 1026)
  kSelects = 128,   // paragraphs selected: "Másolás" then copies them
};

struct Expected {
  int command;
  unsigned effects;  // any one of them suffices
  unsigned kinds = 0;  // bit per Kind where it holds; 0 every kind
  KeySym pass = 0;     // the pass where it holds (what its dialog is closed with); 0 both
};

constexpr unsigned bit(Kind k) { return 1u << k; }
// The law text and the windows that belong to it.
constexpr unsigned kTextKinds =
    1u << kLawText | 1u << kSubtitles | 1u << kFootnotes | 1u << kKeywords | 1u << kCompare;
// The kinds whose active window is a title index.
constexpr unsigned kTitleKinds = 1u << kTitle | 1u << kNarrowed | 1u << kOwnTitle;
// Every kind but the portal list's: there the database command shows the
// portal list again rather than the database dialog.
constexpr unsigned kNotPortal = ~(1u << kCentre);

const Expected kExpected[] = {
    {1013, kShows, kNotPortal},  // Adatbázis megnyitása
    {1000, kShows},           // Nyomtatás
    {1210, kShows},           // Nyomtatási beállítások
    {1211, kShows},           // Oldalbeállítás
    {1005, kStarts},          // Online jelszó (the browser)
    {1009, kEnds},            // Kilépés
    {1060, kShows},           // Betűtípus
    {1061, kShows},           // Színek
    {1062, kShows},           // Eszköztár
    {1064, kShows},           // Rendszer
    {1065, kShows},           // Szöveg
    {1028, kShows},           // Címek nagyítása
    {1023, kShows},           // Szűkítés hozzáadása
    {1020, kShows},           // Szűkítés mentése
    {1021, kShows},           // Kijelölt sorok mentése
    {1024, kShows},           // Szűkítés törlése
    {10202, kShows},          // Címmutatók összehasonlítása
    {1030, kOpens},           // Alcímek
    {1031, kOpens | kShows},  // Lábjegyzetek (a text without footnotes says so)
    {1032, kOpens | kShows},  // Tárgyszavak (the same)
    {1043, kShows},           // Időállapot választása
    {1044, kShows},           // Jogszabály információ
    {1045, kShows},           // Bekezdés információ
    {1038, kShows},           // Megjegyzés
    {1042, kShows},           // Könyvjelzők listája
    {1001, kShows | kWrites}, // Exportálás szövegfájlba
    {1201, kShows, bit(kTitle) | bit(kNarrowed) | bit(kLawText)},  // Karakterek és bekezdések száma
    {1056, kShows},           // Keresés a szövegben
    {1052, kShows},           // Teljes szöveges keresés
    {1053, kShows},           // Közlöny szerint
    {1054, kShows},           // Bekezdés keresése
    {1055, kShows},           // Tárgyszavak (search)
    {1202, kShows},           // Online keresés
    {1699, kShows},           // Ugrás adatbázisban
    {1600, kShows},           // Ugrás az aktuális adatbázisban
    {1700, kShows},           // Ugrás jogszabályra
    {1082, kShows},           // Tippek
    // Confirmed, the dialog does its work.
    {1013, kOpens, kNotPortal, XK_Return},    // the database chosen opens
    {101, kWrites, kTitleKinds, XK_Return},   // the exported topic
    {1001, kWrites, 0, XK_Return},            // the export file
    {1000, kWrites, ~bit(kNone), XK_Return},  // printed into the file tavorin.ps
    {1020, kWrites, kTitleKinds, XK_Return},  // the saved narrowing
    // The selected rows (the walk selects every row first).
    {1021, kWrites, kTitleKinds, XK_Return},  // saved as a narrowing
    {102, kWrites, kTitleKinds, XK_Return},   // exported
    // The note, saved with its button (the own text's first paragraph takes
    // none: a box says so).
    {1038, kWrites, bit(kLawText), XK_Return},
    // The own database's texts and titles may leave as HTML and XML.
    {1003, kWrites, bit(kOwnTitle) | bit(kOwnText)},  // HTML export: the page
    {1004, kWrites, bit(kOwnText)},                    // XML export: the file
    {1033, kOpens, bit(kLawText), XK_Return}, // the comparison window
    // Commands without a dialog.
    {1069, kWrites},                          // Beállítások mentése: the settings file
    {1029, kOpens, bit(kTitle) | bit(kNarrowed)},  // Gyorsnézet
    {1037, kMoves, bit(kLawText)},            // Következő változás
    {1034, kSelects, bit(kLawText) | bit(kCompare)},  // Aktuális bekezdés kijelölése
    {1035, kSelects, bit(kLawText) | bit(kCompare)},  // Teljes szöveg kijelölése
    {1012, kWrites, bit(kLawText) | bit(kCompare)},   // Másolás: tavorin.exp
    {1089, kShows},           // Adatbázis információ
    {1083, kShows},           // Névjegy
};

// What the Return pass types into the dialog of a command that saves under
// a name or a text of the user's before confirming it.
const std::map<int, const char*> kTyped = {
    {1020, "walk"},  // Szűkítés mentése: the narrowing's name
    {1021, "walk"},  // Kijelölt sorok mentése: the same
    {1038, "walk"},  // Megjegyzés: the note
};

// Dialogs the Return pass confirms with a click on their button rather than
// with Return, which their multi-line field keeps: the dialog's title, the
// point in the template's units and the template's size. (A box shown
// instead of the dialog is closed as any other.)
struct UnitPoint {
  const char* title;
  int x, y, w, h;
};
const std::map<int, UnitPoint> kConfirmAt = {
    // Megjegyzés: "Mentés" (5,147, 58 x 18 of 260 x 170).
    {1038, {"Megjegyz.*", 34, 156, 260, 170}},
};

// Commands on the selected rows of a title index: the walk selects every
// row ("Összes sor kijelölése", 1026) before it chooses them.
const std::set<int> kOnSelection = {1021, 102};

// Commands the walk never chooses: they end or restart what the walk runs in.
const std::set<int> kNotWalked = {
    1009,  // Kilépés: ends the program (checked once, on its own)
};

// Every effect expected of command in kind k and pass `key`: each listed
// row must be met.
std::vector<unsigned> expected_effects(int command, Kind k, KeySym key) {
  std::vector<unsigned> v;
  for (const Expected& e : kExpected)
    if (e.command == command && (e.kinds == 0 || (e.kinds & bit(k))) &&
        (e.pass == 0 || e.pass == key))
      v.push_back(e.effects);
  return v;
}

// ---------------------------------------------------------------------------
// A posted menu as the program logs it

using Posted = xttest::PostedItem;
using xttest::parse_menupost;

// The files below dir with their sizes and change times.
void list_files(const std::string& dir, std::map<std::string, std::string>* out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string p = dir + "/" + n;
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      list_files(p, out);
    } else {
      (*out)[p] = std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                  std::to_string(st.st_mtim.tv_nsec);
    }
  }
  closedir(d);
}

// Whether the caller named a display, read before any case ran: the
// in-process cases of this program set $DISPLAY to the Xvfb they start.
const bool kCallersDisplay = getenv("DISPLAY") && *getenv("DISPLAY");

// mwm on the display the tests started themselves (on a display of the
// caller's, whatever window manager it has stays).
class WindowManager {
 public:
  WindowManager() {
    if (kCallersDisplay) return;
    // The display is started here, in the test process: a child that
    // started it would start a server of its own, which the program never
    // sees.
    const std::string display = xttest::program_display().name();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("mwm", "mwm", (char*)nullptr);
      _exit(127);
    }
  }
  pid_t pid() const { return pid_; }
  ~WindowManager() {
    // mwm takes SIGTERM only when the server next sends it something.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      // The focus mwm set last stays when it ends: the keyboard follows the
      // pointer again, as the cases after the walk found it.
      if (::Display* d = xttest::program_display().open_display()) {
        XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
        XCloseDisplay(d);
      }
    }
  }

 private:
  pid_t pid_ = -1;
};

// ---------------------------------------------------------------------------

class CommandWalk : public xttest::ProgramTest {
 protected:
  static void SetUpTestSuite() { wm_.reset(new WindowManager); }
  static void TearDownTestSuite() { wm_.reset(); }
  // The stand-ins go with the case: the cases after it find the search
  // path they had.
  void TearDown() override {
    ProgramTest::TearDown();
    if (!saved_path_.empty()) setenv("PATH", saved_path_.c_str(), 1);
  }

  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    // Outside programs (browser, viewers, the print command) are stand-ins
    // that note their start and end at once; nothing reaches the network.
    bin_ = tmp_.file("bin");
    mkdir(bin_.c_str(), 0755);
    started_ = tmp_.file("started.txt");
    for (const char* name : {"tbrowser", "lpr", "lp", "xdg-open"}) {
      std::string p = bin_ + "/" + name;
      ASSERT_TRUE(xttest::write_file(
          p, std::string("#!/bin/sh\nprintf '%s\\n' \"") + name + " $*\" >> '" + started_ +
                 "'\ncat >/dev/null\n"));
      chmod(p.c_str(), 0755);
    }
    std::string ini = "[Programok]\n";
    for (const char* key :
         {"PDF", "PostScript", "Szovegszerkeszto", "Bongeszo", "Bemutato", "Tablazat", "Sugo"})
      ini += std::string(key) + "=tbrowser\n";
    // A favourite, the sample's first law, so that the favourites' cascade
    // has an item of its own to walk.
    ini += "[Kedvencek]\nKedvenc00=1 $ A10T0043.TV $ Kedvenc\n";
    ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", ini));
    saved_path_ = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (bin_ + ":" + saved_path_).c_str(), 1);
    menu_ = read_menu(inst_.root() + "source/def.mnu", "HUNMENU");
    ASSERT_EQ(menu_.size(), 8u) << "the menu file's main menu";
  }

  void add_forty() {
    std::string error;
    ASSERT_TRUE(xtinst::add_many_databases(inst_.root(), 40, &error)) << error;
  }

  // ---- the program and the window kind it shows ----

  // Starts the program and brings it to window kind k; false (with a
  // failure) when that did not work.
  bool bring_up(Kind k) {
    stop();
    frame_ = 0;
    text_ = -1;
    unlink(logpath_.c_str());
    if (k == kCentre && !name_portal()) return fail("the portal list in the registry");
    start({"/S"});
    frame_ = find_frame();
    if (!frame_) return false;
    Area list = parse_area(wait_line("listarea "), "listarea");
    if (!list.window) return false;
    bars_.clear();
    for (const std::string& l : log()) {
      Bar b;
      int idx;
      if (sscanf(l.c_str(), "menu %d %d %d %d %d", &idx, &b.x, &b.y, &b.w, &b.h) == 5)
        bars_.push_back(b);
    }
    tools_.clear();
    for (const std::string& l : log()) {
      Tool t;
      if (sscanf(l.c_str(), "toolbutton %d %d %d %d %d", &t.command, &t.x, &t.y, &t.w, &t.h) == 5)
        tools_.push_back(t);
    }
    if (bars_.size() != menu_.size()) {
      ADD_FAILURE() << "menu bar entries " << bars_.size();
      return false;
    }
    switch (k) {
      case kTitle:
        break;
      case kNarrowed:
        if (!narrow()) return false;
        break;
      case kOwnTitle:
      case kOwnText:
        if (!open_own(k == kOwnText)) return false;
        break;
      case kNone:
        // The index's close notice comes after the command's own line, at
        // the program's pace.
        if (!choose(1073, {6}) ||
            !xttest::poll_until(
                [&] {
                  return !logged_after("cimmutato 1028 " + std::to_string(list.handle), 0).empty();
                },
                "the title index's close notice"))
          return fail("the title index closed");
        break;
      default: {
        std::string h = std::to_string(list.handle);
        if (!key_until(list.window, XK_Return, 0, "cimmutato 1025 " + h + " 0"))
          return fail("the first law opened");
        std::string opened = wait_line("opentext " + h + " 0 ");
        int hd = 0, row = 0, slot = -1, paras = 0;
        if (sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras) != 4)
          return fail("the law text opened");
        text_ = 4000 + slot;
        if (wait_line("textarea " + std::to_string(text_) + " ").empty()) return false;
        if (k == kSubtitles && !open_side(1030, {4}, "4100")) return false;
        if (k == kFootnotes && !open_side(1031, {4}, "4300")) return false;
        if (k == kKeywords && !open_side(1032, {4}, "4400")) return false;
        if (k == kCompare && !open_compare()) return false;
        if (k == kHitList && !open_hit_list()) return false;
        break;
      }
      case kCentre: {
        // The database command shows the portal list the registry names.
        size_t before = log().size();
        if (!choose(1013, {0})) return fail("the database command");
        if (wait_line_from("center 1029 ", before).empty())
          return fail("the portal list's window");
        break;
      }
    }
    return settle("the set-up");
  }

  // The own database 80 from the database dialog (Ctrl+O; its last row,
  // below the sample's databases and the editions that are not installed),
  // and with `text` its first text, opened with Return.
  bool open_own(bool text) {
    size_t from = log().size();
    if (!key_until(frame_, XK_o, ControlMask, "273 1013")) return fail("Ctrl+O");
    Window dlg = 0;
    if (!xttest::poll_until([&] { return (dlg = dialog_named("Adatb.*megnyit.*")) != 0; },
                            "the database dialog"))
      return fail("the database dialog");
    if (!settle("the database dialog shown")) return false;
    bool opened = xttest::resend_until(
        [&] {
          if (!shown(dlg)) return;
          Window list = xttest::dialog_list_window(dpy_, dlg);
          for (int i = 0; i < 16; i++) {
            send_key(list ? list : dlg, XK_Down);
            work_until([&] { return quiet(); });
          }
          send_key(list ? list : dlg, XK_Return);
        },
        [&] { return !logged_after("cimmut_open ", from).empty(); }, "the own database opened",
        [&] { return quiet(); });
    if (!opened) return fail("the own database's title index");
    Area own = parse_area(wait_line_from("listarea ", from), "listarea");
    if (!own.window || !log_has("statusbar 1 " + xttest::iso("Sorok száma: 3")))
      return fail("the own database's three titles");
    if (!text) return true;
    std::string h = std::to_string(own.handle);
    size_t before = log().size();
    if (!key_until(own.window, XK_Return, 0, "cimmutato 1025 " + h + " 0"))
      return fail("the own database's first text opened");
    std::string opened_text = wait_line_from("opentext " + h + " 0 ", before);
    int hd = 0, row = 0, slot = -1, paras = 0;
    if (sscanf(opened_text.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras) != 4)
      return fail("the own database's text");
    text_ = 4000 + slot;
    return !wait_line("textarea " + std::to_string(text_) + " ").empty();
  }

  // Names the sample's portal list in the installation's registry, so that
  // the database command shows it.
  bool name_portal() {
    static FuncRegStruct reg;
    if (funcreg_read(inst_.registry().c_str(), &reg) != FUNCREG_SIZE) return false;
    snprintf(reg.portalstem, sizeof reg.portalstem, "%s", "adatbazisok");
    return funcreg_write(inst_.registry().c_str(), &reg) == 0;
  }

  // The documents related to the open law over every database (Keresés,
  // "Kapcsolatok (teljes)"): the dialog comes filled in with the law's year,
  // number and issuer and is confirmed with Return; the hit list opens in a
  // centre window.
  bool open_hit_list() {
    size_t before = log().size();
    if (!choose(10594, {4})) return fail("the relations command");
    Window dlg = 0;
    if (!xttest::poll_until([&] { return (dlg = dialog_named("Kapcsol.*dokumentumok")) != 0; },
                            "the relations dialog"))
      return fail("the relations dialog");
    if (!settle("the relations dialog shown")) return false;
    if (!resend_until_gone(dlg, [&] {
          output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " key Return");
        }, "the relations dialog confirmed"))
      return false;
    if (!wait_line_from("center 1029 ", before).empty()) return true;
    std::string shown_now;
    for (Window w : dialogs()) shown_now += " '" + name_of(w) + "'";
    return fail("the hit list's window; shown:" + shown_now);
  }

  // The full-text search (Ctrl+T) for the text word "gondoskodik", which
  // every law of database 1 holds, narrows the title index.
  bool narrow() {
    size_t before = log().size();
    Window dlg = open_search_on_text_words(frame_);
    if (!dlg) return fail("the search dialog");
    Window words = open_words_dialog(dlg);
    if (!words) return fail("the words dialog");
    output_of("xdotool windowfocus --sync " + std::to_string(words) +
              " type --delay 30 gondoskodik");
    send_key(words, XK_Return);
    if (!xttest::poll_until([&] { return !shown(words); }, "the words dialog gone")) return false;
    // "Keresés a címmutatóban" (103 at 5,195, 80 x 18 of 330 x 220).
    if (!resend_until_gone(dlg, [&] {
          raise(dlg);
          click_units(dlg, 45, 204, 330, 220);
        }, "the search dialog after a click on its search button"))
      return false;
    if (!settle("the search")) return false;
    const std::string count = "statusbar 1 " + xttest::iso("Sorok száma: ");
    bool narrowed = xttest::poll_until(
        [&] {
          std::vector<std::string> l = log();
          for (size_t i = before; i < l.size(); i++)
            if (l[i].rfind(count, 0) == 0 && atoi(l[i].c_str() + count.size()) != 23) return true;
          return false;
        },
        "the row count of the narrowed index");
    return narrowed || fail("the narrowed index");
  }

  // The program is not running (any more); reaps it when it ended, keeping
  // its exit status.
  bool ended_now() {
    if (pid_ <= 0) return true;
    int st = wait_exit(0);
    if (st == -1) return false;
    exit_status_ = st;
    return true;
  }

  bool fail(const std::string& what) {
    ADD_FAILURE() << "could not set up: " << what << "\n" << log_text() << output();
    return false;
  }

  // Opens a side window of the law text with its command.
  bool open_side(int command, std::vector<int> path, const std::string& kind_base) {
    size_t before = log().size();
    if (!choose(command, path)) return fail("command " + std::to_string(command));
    (void)kind_base;
    return !wait_line(" 1029 ", 1, before).empty() || settle("the side window");
  }

  bool open_compare() {
    size_t before = log().size();
    if (!choose(1033, {4})) return fail("the comparison command");
    // "Hasonlítás": yes (Return, the default); then in "Időgép" the oldest
    // state, taken with a double click. A key or click is sent again only
    // while its window is still there and the program has not answered it:
    // on a loaded machine the program can look quiet while it waits for the
    // X server, and input sent again after the window has gone lands on the
    // window below it.
    Window question = 0, states = 0;
    if (!xttest::poll_until([&] { return (question = dialog_named("Hasonl.*")) != 0; },
                            "the Hasonlítás question"))
      return fail("the Hasonlítás question");
    auto states_shown = [&] { return (states = dialog_named("Id.*g.*p")) != 0; };
    if (!xttest::resend_until(
            [&] {
              if (shown(question) && !states_shown())
                output_of("xdotool windowfocus --sync " + std::to_string(question) +
                          " key Return");
            },
            [&] { return states_shown() || !logged_after("comparal ", before).empty(); },
            "the question answered", [&] { return quiet(); }))
      return fail("the question answered");
    if (states && !settle("the time states shown")) return false;
    // A double click on the first state (the list's top row) takes it.
    if (states) {
      XWindowAttributes a = {};
      XGetWindowAttributes(dpy_, states, &a);
      xttest::resend_until(
          [&] {
            if (shown(states) && logged_after("comparal ", before).empty())
              click(states, a.width * 30 / 100, a.height * 12 / 100, 2);
          },
          [&] { return !shown(states) || !logged_after("comparal ", before).empty(); },
          "the first time state taken with a double click", [&] { return quiet(); });
    }
    // The comparison window comes once the comparison is made: its own
    // notice, not the program's first quiet moment, says so.
    if (wait_line_from("comparal ", before).empty()) return fail("the comparison window");
    return settle("the comparison");
  }

  // Neither the program nor the window manager has anything left to do (a
  // box the program has asked to show is on the screen once the window
  // manager is done with it).
  bool calm() {
    bool program = quiet();
    bool wm = !wm_ || wm_->pid() <= 0 || wm_idle_(wm_->pid(), 0);
    return program && wm;
  }

  // The processor time the program has used so far, in ms.
  long cpu_ms() {
    std::string stat = xttest::file_text("/proc/" + std::to_string(pid_) + "/stat");
    size_t paren = stat.rfind(')');
    unsigned long utime = 0, stime = 0;
    if (paren == std::string::npos ||
        sscanf(stat.c_str() + paren + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
               &utime, &stime) != 2)
      return 0;
    return (long)((utime + stime) * 1000 / (unsigned long)sysconf(_SC_CLK_TCK));
  }

  // Waits until cond holds; false when it does not because the program has
  // spent 10 s of processor time meanwhile (a command that keeps it busy so
  // long hangs it for the user), or within a bound of the clock far beyond
  // that. The program's own time is the measure: on a loaded machine the
  // clock runs on while the program waits for a processor.
  bool work_until(const std::function<bool()>& cond) {
    long from = cpu_ms();
    bool held = false;
    xttest::detail::poll([&] { return (held = cond()) || cpu_ms() - from >= 10000; },
                         5 * xttest::kGuiWaitMs);
    return held;
  }

  // The program has nothing left to do within 10 s of its processor time: a
  // command that keeps it busy longer hangs it for the user.
  bool settle(const std::string& after) {
    if (work_until([&] { return calm(); })) return true;
    ADD_FAILURE() << "the program stayed busy over 10 s of processor time after " << after;
    return false;
  }

  std::string logged_after(const std::string& part, size_t from) {
    std::vector<std::string> l = log();
    for (size_t i = from; i < l.size(); i++)
      if (l[i].find(part) != std::string::npos) return l[i];
    return "";
  }

  // ---- menus ----

  // The items of the first menu logged after line `from` that is on the
  // screen, waited for up to ms. A menu shell holds several pulldowns (a
  // menu's cascades share one) and logs every one it manages when it maps
  // one of them: the first line of such a burst could be a pulldown posted
  // before, whose items then stood for the new one's, and an item added at
  // run time went unchosen.
  std::vector<Posted> posted_after(size_t from, int ms) {
    std::vector<Posted> items;
    xttest::detail::poll(
        [&] {
          std::vector<std::string> l = log();
          bool first = true;
          for (size_t i = from; i < l.size(); i++) {
            unsigned long win = 0;
            if (sscanf(l[i].c_str(), "menupost %lu", &win) != 1) continue;
            if (!shown((Window)win)) {
              first = false;
              continue;
            }
            items = parse_menupost(l[i]);
            if (!first) stale_reads_++;
            return true;
          }
          return false;
        },
        ms);
    return items;
  }

  // Posts menu bar entry `bar` with a click; its items, or empty when it did
  // not post.
  std::vector<Posted> post_bar(int bar) {
    std::vector<Posted> items;
    xttest::resend_until(
        [&] {
          take_menus_down();
          size_t before = log().size();
          raise(frame_);
          const Bar& b = bars_[bar];
          click(frame_, b.x + b.w / 2, b.y + b.h / 2);
          items = posted_after(before, 3000);
        },
        [&] { return !items.empty(); }, "the menu " + std::to_string(bar) + " posted",
        [&] { return quiet(); }, 2000);
    if (items.empty()) {
      // What was on the screen instead, for the failure.
      screenshot(0, "menu" + std::to_string(bar));
      ADD_FAILURE() << "windows: "
                    << output_of("xdotool search --onlyvisible --name . getwindowname %@")
                    << "\npop-ups: " << xttest::popups(dpy_).size() << "\n"
                    << log_text().substr(log_text().size() > 3000 ? log_text().size() - 3000 : 0);
    }
    return items;
  }

  // Posts the cascade `index` (counted among the cascades) of a posted menu.
  std::vector<Posted> post_cascade(const std::vector<Posted>& menu, int index) {
    const Posted* c = nullptr;
    for (const Posted& p : menu)
      if (p.command == -1 && index-- == 0) c = &p;
    if (!c) return {};
    size_t before = log().size();
    click(0, c->x + c->w / 2, c->y + c->h / 2);
    return posted_after(before, xttest::kGuiWaitMs);
  }

  void take_menus_down() {
    for (int i = 0; i < 4 && !xttest::popups(dpy_).empty(); i++) output_of("xdotool key Escape");
  }

  // Where command sits in the menu file's main menu: the bar entry and the
  // cascade (counted among its menu's cascades), -1 when not in one.
  bool place_of(int command, int* bar, int* cascade) {
    auto learned = learned_.find(command);
    if (learned != learned_.end())
      return *bar = learned->second.first, *cascade = learned->second.second, true;
    for (size_t b = 0; b < menu_.size(); b++) {
      int c = 0;
      for (const FileItem& it : menu_[b].subs) {
        if (it.command == command && it.subs.empty()) return *bar = (int)b, *cascade = -1, true;
        if (!it.subs.empty()) {
          for (const FileItem& s : it.subs)
            if (s.command == command) return *bar = (int)b, *cascade = c, true;
          c++;
        }
      }
    }
    return false;
  }

  // Chooses command from the main menu with the pointer when it is enabled;
  // 1 when chosen (its WM_COMMAND came), 0 when greyed, -1 when not shown.
  int choose_state(int command) {
    int bar = -1, cascade = -1;
    if (!place_of(command, &bar, &cascade)) return -1;
    std::vector<Posted> items = post_bar(bar);
    if (items.empty()) {
      frame_ = 0;  // the walk starts the program again
      return -2;
    }
    if (cascade >= 0) items = post_cascade(items, cascade);
    const Posted* it = nullptr;
    for (const Posted& p : items)
      if (p.command == command) it = &p;
    if (!it || !it->on) {
      take_menus_down();
      return it ? 0 : -1;
    }
    size_t before = log().size();
    std::string line = std::to_string(273) + " " + std::to_string(command);
    Posted at = *it;
    xttest::resend_until([&] { click(0, at.x + at.w / 2, at.y + at.h / 2); },
                         [&] { return !logged(line, before, true).empty(); },
                         "the command " + std::to_string(command) + " chosen",
                         [&] { return quiet() || ended_now(); });
    return logged(line, before, true).empty() ? -1 : 1;
  }
  // Clicks the toolbar's button of command; 1 when chosen (its WM_COMMAND
  // came), 0 when it did not come from clicks the program was quiet after
  // (a greyed button), -1 when the toolbar has no such button.
  int choose_tool(int command) {
    const Tool* t = nullptr;
    for (const Tool& x : tools_)
      if (x.command == command) t = &x;
    if (!t) return -1;
    take_menus_down();
    raise(frame_);
    size_t before = log().size();
    std::string line = "273 " + std::to_string(command);
    for (int i = 0; i < 2; i++) {
      click(frame_, t->x + t->w / 2, t->y + t->h / 2);
      if (xttest::detail::poll([&] { return !logged(line, before, true).empty(); }, 2000) ||
          (work_until([&] { return quiet() || ended_now(); }) &&
           !logged(line, before, true).empty()))
        return 1;
      if (ended_now()) break;
    }
    return 0;
  }

  // The items the program adds to the menus at run time (the databases'
  // items, the favourites, the window list): every item of the posted
  // menus of bar entries [from, to) and of their cascades whose command the
  // menu file does not list, in menu order. Their places are learnt for
  // choose_state. Items posted below the screen's bottom edge cannot be
  // clicked: they go into `unreachable`. Of a menu with more than eight
  // added items (40 databases) the first, the middle and the last
  // reachable one are taken, the others go into `passed`: they are the
  // same command for another database.
  std::vector<int> learn_added(size_t from, size_t to, std::vector<int>* unreachable,
                               std::vector<int>* passed) {
    std::set<int> in_file;
    std::function<void(const std::vector<FileItem>&)> note = [&](const std::vector<FileItem>& v) {
      for (const FileItem& it : v) {
        in_file.insert(it.command);
        note(it.subs);
      }
    };
    note(menu_);
    int bottom = DisplayHeight(dpy_, DefaultScreen(dpy_));
    std::vector<int> added;
    auto take = [&](const std::vector<Posted>& items, int bar, int cascade) {
      std::vector<int> here;
      for (const Posted& p : items) {
        if (p.command <= 0 || in_file.count((int)p.command) || learned_.count((int)p.command))
          continue;
        if (p.y + p.h / 2 >= bottom) {
          unreachable->push_back((int)p.command);
          continue;
        }
        here.push_back((int)p.command);
      }
      for (size_t i = 0; i < here.size(); i++) {
        if (here.size() > 8 && i != 0 && i != here.size() / 2 && i + 1 != here.size()) {
          passed->push_back(here[i]);
          continue;
        }
        learned_[here[i]] = {bar, cascade};
        added.push_back(here[i]);
      }
    };
    for (size_t bar = from; bar < to && bar < bars_.size(); bar++) {
      std::vector<Posted> items = post_bar((int)bar);
      take(items, (int)bar, -1);
      int cascades = 0;
      for (const Posted& p : items) cascades += p.command == -1;
      for (int c = 0; c < cascades; c++) {
        std::vector<Posted> top = post_bar((int)bar);
        if (top.empty()) break;
        take(post_cascade(top, c), (int)bar, c);
      }
      take_menus_down();
    }
    return added;
  }

  // "Másolás" (1012) chosen, its question whether to append answered No:
  // the text it copied into the write directory's tavorin.exp ("" when it
  // copied nothing or could not be chosen).
  std::string copied_text() {
    std::string exp = inst_.root() + "kuka/tavorin.exp";
    unlink(exp.c_str());
    std::string text;
    if (choose_state(1012) != 1) return text;
    // "Hozzáfűzi az előző exporthoz?": Escape, not appended.
    close_boxes(XK_Escape);
    if (work_until([&] { return calm() || ended_now(); }))
      text = xttest::file_text(exp);
    return text;
  }

  // For the set-up: the command must be enabled and chosen.
  bool choose(int command, std::vector<int>) { return choose_state(command) == 1; }

  // ---- what a command did ----

  // The windows of the program's dialogs and boxes: its shown top-level
  // windows (by the program's class) other than the frame, without the
  // pop-ups (menus, tips), in the order the server stacks them.
  std::vector<Window> dialogs() {
    std::vector<Window> out;
    for (const std::string& id :
         xttest::lines_of(output_of("xdotool search --onlyvisible --class XTavorin"))) {
      Window w = (Window)strtoul(id.c_str(), nullptr, 10);
      if (!w || w == frame_) continue;
      XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      XWindowAttributes a = {};
      Status ok = XGetWindowAttributes(dpy_, w, &a);
      XSync(dpy_, False);
      XSetErrorHandler(old);
      if (ok && !a.override_redirect && a.map_state == IsViewable) out.push_back(w);
    }
    return out;
  }

  // The shown dialog or box of the program whose title matches `pattern`;
  // 0 when there is none.
  Window dialog_named(const std::string& pattern) {
    std::regex re(pattern);
    for (Window w : dialogs()) {
      std::string name = output_of("xdotool getwindowname " + std::to_string(w));
      if (!name.empty() && name.back() == '\n') name.pop_back();
      if (std::regex_match(name, re)) return w;
    }
    return 0;
  }

  // The newest of the program's dialogs and boxes (one no other of them is
  // transient for); 0 when none is shown.
  Window newest_dialog() {
    std::vector<Window> d = dialogs();
    if (d.empty()) return 0;
    std::set<Window> owners;
    for (Window x : d) {
      Window of = 0;
      XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      if (XGetTransientForHint(dpy_, x, &of)) owners.insert(of);
      XSync(dpy_, False);
      XSetErrorHandler(old);
    }
    Window w = d.back();
    for (Window x : d)
      if (!owners.count(x)) w = x;
    return w;
  }

  std::string name_of(Window w) {
    std::string n = output_of("xdotool getwindowname " + std::to_string(w));
    if (!n.empty() && n.back() == '\n') n.pop_back();
    return n;
  }

  // Closes every dialog and box the program shows, the newest first, with
  // `key` (Escape or Return), and goes on while the answers bring up more
  // (a wizard's next page, a box that comes once the dialog has gone),
  // until the program is calm with none shown. A window that stays after
  // two Returns gets Escape; one that stays after two Escapes as well is
  // reported (`stuck`) and the closing ends. The titles of what was shown.
  std::vector<std::string> close_boxes(KeySym key, std::string* stuck = nullptr) {
    std::vector<std::string> seen;
    std::map<Window, int> tries;
    for (int round = 0; round < 40; round++) {
      work_until([&] { return calm() || ended_now(); });
      if (ended_now()) break;
      Window w = newest_dialog();
      if (!w) break;
      int& n = tries[w];
      if (n == 0) seen.push_back(name_of(w));
      if (n >= 4) {
        if (stuck) *stuck = name_of(w);
        break;
      }
      const char* k = key == XK_Return && n < 2 ? "Return" : "Escape";
      n++;
      output_of("xdotool windowfocus --sync " + std::to_string(w) + " key " + k);
      work_until([&] { return !shown(w) || calm(); });
    }
    return seen;
  }

  // The paragraph the law text's caret went to last between log lines from
  // and to (its window's notice 1036); -1 when it did not move there.
  long caret_para(size_t from, size_t to) {
    std::vector<std::string> l = log();
    long para = -1;
    for (size_t i = from; i < l.size() && i < to; i++) {
      char proc[32];
      unsigned msg = 0, h = 0;
      long p = 0;
      if (sscanf(l[i].c_str(), "%31s %u %u %ld", proc, &msg, &h, &p) == 4 && msg == 1036 &&
          (int)h == text_)
        para = p;
    }
    return para;
  }

  // ---- the walk ----

  // The menu bar's entries walked: the first half (`kFront`), the second
  // (`kBack`) or all.
  enum Half { kFront, kBack, kAll };

  void walk(Kind kind, KeySym key, Road road = kMenu, Half half = kAll) {
    ASSERT_TRUE(bring_up(kind));
    std::vector<int> commands;
    if (road == kToolbar) {
      for (const Tool& t : tools_) commands.push_back(t.command);
      ASSERT_FALSE(commands.empty()) << "no toolbar button in the log\n" << log_text();
    }
    for (size_t bar = 0; road == kMenu && bar < menu_.size(); bar++) {
      if ((half == kFront && bar >= menu_.size() / 2) || (half == kBack && bar < menu_.size() / 2))
        continue;
      for (const FileItem& it : menu_[bar].subs) {
        if (!it.separator && it.subs.empty() && it.command > 0) commands.push_back(it.command);
        for (const FileItem& s : it.subs)
          if (!s.separator && s.command > 0) commands.push_back(s.command);
      }
    }
    // The items the program adds: the databases', the favourites', the
    // windows'.
    std::vector<int> added, unreachable, passed;
    if (road == kMenu) {
      size_t from = half == kBack ? menu_.size() / 2 : 0;
      size_t to = half == kFront ? menu_.size() / 2 : menu_.size();
      added = learn_added(from, to, &unreachable, &passed);
      commands.insert(commands.end(), added.begin(), added.end());
    }
    std::set<int> greyed, absent;
    for (int command : commands) {
      if (kNotWalked.count(command)) continue;
      if (!frame_ || ended_now()) {
        ASSERT_TRUE(bring_up(kind));
      }
      // A command on the selected rows gets every row selected first.
      const bool on_selection = kOnSelection.count(command) && (bit(kind) & kTitleKinds);
      if (on_selection) {
        EXPECT_EQ(choose_state(1026), 1) << "[" << kind_name(kind) << "] rows selected before "
                                         << command;
        settle("the rows selected");
      }
      std::map<std::string, std::string> files_before;
      list_files(inst_.root().substr(0, inst_.root().size() - 1), &files_before);
      size_t before = log().size();
      long caret = caret_para(0, before);
      size_t starts = xttest::file_text(started_).size();
      auto t0 = std::chrono::steady_clock::now();
      int state = road == kToolbar ? choose_tool(command) : choose_state(command);
      if (state == 0) {
        greyed.insert(command);
        continue;
      }
      if (state == -2) continue;  // failed
      if (state < 0) {
        absent.insert(command);
        continue;
      }
      // The program answers: quiet within 10 s of its processor time (a
      // modal dialog waits for input, so it is quiet too), alive, no
      // sanitizer report.
      bool ended = false;
      if (!work_until([&] { return calm() || (ended = ended_now()); }))
        ADD_FAILURE() << "[" << kind_name(kind) << "] " << command
                      << ": the program stayed busy over 10 s of processor time";
      std::string stuck;
      // A save that asks for a name or a text gets one before Return.
      auto typed = kTyped.find(command);
      if (key == XK_Return && typed != kTyped.end() && !ended_now()) {
        if (Window w = newest_dialog()) {
          output_of("xdotool windowfocus --sync " + std::to_string(w) + " type --delay 30 " +
                    typed->second);
          work_until([&] { return calm(); });
        }
      }
      // A dialog whose field keeps Return is confirmed with its button.
      auto confirm = kConfirmAt.find(command);
      std::string confirmed;  // the title of the dialog confirmed so
      if (key == XK_Return && confirm != kConfirmAt.end() && !ended_now()) {
        Window w = newest_dialog();
        const UnitPoint& at = confirm->second;
        if (w && std::regex_match(name_of(w), std::regex(at.title))) {
          confirmed = name_of(w);
          resend_until_gone(w, [&] {
            raise(w);
            click_units(w, at.x, at.y, at.w, at.h);
          }, "the dialog of " + std::to_string(command) + " confirmed with its button");
        }
      }
      std::vector<std::string> shown_titles = close_boxes(key, &stuck);
      if (!confirmed.empty()) shown_titles.insert(shown_titles.begin(), confirmed);
      EXPECT_EQ(stuck, "") << "[" << kind_name(kind) << "] " << command
                           << ": a window closes neither with Return nor with Escape";
      if (!ended && pid_ > 0 && ended_now()) ended = true;
      if (!ended) settle("closing what " + std::to_string(command) + " showed");
      std::string out = output();
      EXPECT_EQ(out.find("ERROR: AddressSanitizer"), std::string::npos)
          << "[" << kind_name(kind) << "] " << command << "\n" << out;
      EXPECT_EQ(out.find("runtime error:"), std::string::npos)
          << "[" << kind_name(kind) << "] " << command << "\n" << out;
      if (out.find("ERROR: AddressSanitizer") != std::string::npos ||
          out.find("runtime error:") != std::string::npos)
        return;
      // What it did.
      unsigned did = 0;
      if (!shown_titles.empty()) did |= kShows;
      if (ended) did |= kEnds;
      std::vector<std::string> l = log();
      bool changed = ended;
      for (size_t i = before; i < l.size(); i++) {
        char proc[32];
        unsigned msg = 0, h = 0;
        if (sscanf(l[i].c_str(), "%31s %u %u", proc, &msg, &h) == 3 && isalpha(proc[0])) {
          if (msg == 1029 || msg == 1033 || msg == 1068) did |= kOpens, changed = true;
          if (msg == 1026) did |= kActivates;
          if (msg == 1028 || msg == 1032 || msg == 1067) changed = true;
        }
      }
      if (text_ >= 0 && caret_para(before, l.size()) != caret && caret_para(before, l.size()) >= 0)
        did |= kMoves;
      std::map<std::string, std::string> files_after;
      list_files(inst_.root().substr(0, inst_.root().size() - 1), &files_after);
      std::string written;
      bool typed_written = false;
      for (auto& [p, s] : files_after)
        if (files_before[p] != s && p.find("testlog") == std::string::npos &&
            p.find("/out") == std::string::npos) {
          did |= kWrites, written += " " + p.substr(inst_.root().size());
          if (typed != kTyped.end() &&
              xttest::file_text(p).find(typed->second) != std::string::npos)
            typed_written = true;
        }
      // An outside program runs on its own: the stand-in notes its start
      // when the system gets round to it, which on a loaded machine can be
      // after the program is calm again.
      std::vector<unsigned> wanted = expected_effects(command, kind, key);
      // An added item opens its database or text, or activates its window.
      bool is_added = learned_.count(command) != 0;
      if (is_added) wanted.push_back(kShows | kOpens | kActivates | kMoves);
      auto started = [&] { return xttest::file_text(started_).size() != starts; };
      for (unsigned want : wanted)
        if ((want & kStarts) && !(did & want)) xttest::detail::poll(started, xttest::kGuiWaitMs);
      if (started()) did |= kStarts;
      // A selection is seen through "Másolás", which copies the selected
      // paragraphs into the write directory's tavorin.exp.
      if ((command == 1034 || command == 1035) && (kind == kLawText || kind == kCompare) &&
          !ended && !copied_text().empty())
        did |= kSelects;
      std::string titles;
      for (const std::string& t : shown_titles) titles += " '" + t + "'";
      long ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - t0).count();
      printf("[%s %s%s] %d (%ld ms):%s%s%s%s%s%s%s%s\n", kind_name(kind),
             key == XK_Return ? "Return" : "Escape", road == kToolbar ? " toolbar" : "", command, ms, did & kShows ? " shows" : "", titles.c_str(), did & kOpens ? " opens" : "",
             did & kWrites ? " writes" : "", written.c_str(), did & kMoves ? " moves" : "",
             did & kEnds ? " ENDS" : "", did & kStarts ? " starts" : "");
      if (did & (kActivates | kSelects))
        printf("[%s] %d:%s%s\n", kind_name(kind), command, did & kActivates ? " activates" : "",
               did & kSelects ? " selects" : "");
      fflush(stdout);
      EXPECT_FALSE(ended) << "[" << kind_name(kind) << "] " << command
                          << ": the program ended\n" << out;
      for (unsigned want : wanted)
        EXPECT_NE(did & want, 0u) << "[" << kind_name(kind) << "] " << command
                                  << ": none of the expected effects " << want;
      // What the user typed is what was saved.
      if (key == XK_Return && typed != kTyped.end() && (did & kWrites)) {
        EXPECT_TRUE(typed_written) << "[" << kind_name(kind) << "] " << command << ": '"
                                   << typed->second << "' in none of the written files:"
                                   << written;
      }
      // The selection would stay for the commands after it.
      if (on_selection) frame_ = 0;
      // An added item may have made another window the active one.
      if (ended || changed || is_added || !dialogs().empty()) frame_ = 0;  // start again
    }
    std::string g, a, d, u;
    for (int c : greyed) g += " " + std::to_string(c);
    for (int c : absent) a += " " + std::to_string(c);
    for (int c : added) d += " " + std::to_string(c);
    for (int c : unreachable) u += " " + std::to_string(c);
    printf("[%s] greyed:%s\n[%s] not in the menu:%s\n[%s] added items:%s\n"
           "[%s] below the screen:%s\n[%s] added items passed over: %zu\n"
           "[%s] menus whose log began with another pulldown: %d\n",
           kind_name(kind), g.c_str(), kind_name(kind), a.c_str(), kind_name(kind), d.c_str(),
           kind_name(kind), u.c_str(), kind_name(kind), passed.size(), kind_name(kind),
           stale_reads_);
  }

  struct Bar {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Tool {
    int command = 0, x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Tool> tools_;
  std::map<int, std::pair<int, int>> learned_;  // an added item's bar and cascade
  int stale_reads_ = 0;  // posted menus whose log burst began with another pulldown
  static std::unique_ptr<WindowManager> wm_;
  xttest::Idle wm_idle_;
  std::vector<FileItem> menu_;
  std::vector<Bar> bars_;
  std::string bin_, started_, saved_path_;
  Window frame_ = 0;
  int text_ = -1;
  int exit_status_ = -1;  // the program's, once it ended
};

std::unique_ptr<WindowManager> CommandWalk::wm_;

// Each kind, pass and half of the menu bar on its own, so they run side by
// side and each stays well within the test timeout.
TEST_F(CommandWalk, NoWindowEscapeFront) { walk(kNone, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, NoWindowEscapeBack) { walk(kNone, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, NoWindowReturnFront) { walk(kNone, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, NoWindowReturnBack) { walk(kNone, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, TitleIndexEscapeFront) { walk(kTitle, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, TitleIndexEscapeBack) { walk(kTitle, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, TitleIndexReturnFront) { walk(kTitle, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, TitleIndexReturnBack) { walk(kTitle, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, NarrowedTitleIndexEscapeFront) { walk(kNarrowed, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, NarrowedTitleIndexEscapeBack) { walk(kNarrowed, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, NarrowedTitleIndexReturnFront) { walk(kNarrowed, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, NarrowedTitleIndexReturnBack) { walk(kNarrowed, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, LawTextEscapeFront) { walk(kLawText, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, LawTextEscapeBack) { walk(kLawText, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, LawTextReturnFront) { walk(kLawText, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, LawTextReturnBack) { walk(kLawText, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, SubtitlesEscapeFront) { walk(kSubtitles, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, SubtitlesEscapeBack) { walk(kSubtitles, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, SubtitlesReturnFront) { walk(kSubtitles, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, SubtitlesReturnBack) { walk(kSubtitles, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, FootnotesEscapeFront) { walk(kFootnotes, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, FootnotesEscapeBack) { walk(kFootnotes, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, FootnotesReturnFront) { walk(kFootnotes, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, FootnotesReturnBack) { walk(kFootnotes, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, KeywordsEscapeFront) { walk(kKeywords, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, KeywordsEscapeBack) { walk(kKeywords, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, KeywordsReturnFront) { walk(kKeywords, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, KeywordsReturnBack) { walk(kKeywords, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, ComparisonEscapeFront) { walk(kCompare, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, ComparisonEscapeBack) { walk(kCompare, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, ComparisonReturnFront) { walk(kCompare, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, ComparisonReturnBack) { walk(kCompare, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, CentreEscapeFront) { walk(kCentre, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, CentreEscapeBack) { walk(kCentre, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, CentreReturnFront) { walk(kCentre, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, CentreReturnBack) { walk(kCentre, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, HitListEscapeFront) { walk(kHitList, XK_Escape, kMenu, kFront); }
TEST_F(CommandWalk, HitListEscapeBack) { walk(kHitList, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, HitListReturnFront) { walk(kHitList, XK_Return, kMenu, kFront); }
TEST_F(CommandWalk, HitListReturnBack) { walk(kHitList, XK_Return, kMenu, kBack); }

// The own database's title index and text: the Szöveg menu (in the back
// half) holds their HTML and XML export, which write the files checked.
TEST_F(CommandWalk, OwnTitleIndexEscapeBack) { walk(kOwnTitle, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, OwnTitleIndexReturnBack) { walk(kOwnTitle, XK_Return, kMenu, kBack); }
TEST_F(CommandWalk, OwnLawTextEscapeBack) { walk(kOwnText, XK_Escape, kMenu, kBack); }
TEST_F(CommandWalk, OwnLawTextReturnBack) { walk(kOwnText, XK_Return, kMenu, kBack); }

// The toolbar's buttons, clicked, in every kind.
TEST_F(CommandWalk, ToolbarNoWindow) {
  walk(kNone, XK_Escape, kToolbar);
  walk(kNone, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarTitleIndex) {
  walk(kTitle, XK_Escape, kToolbar);
  walk(kTitle, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarNarrowedTitleIndex) {
  walk(kNarrowed, XK_Escape, kToolbar);
  walk(kNarrowed, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarLawText) {
  walk(kLawText, XK_Escape, kToolbar);
  walk(kLawText, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarSubtitles) {
  walk(kSubtitles, XK_Escape, kToolbar);
  walk(kSubtitles, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarFootnotes) {
  walk(kFootnotes, XK_Escape, kToolbar);
  walk(kFootnotes, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarKeywords) {
  walk(kKeywords, XK_Escape, kToolbar);
  walk(kKeywords, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarComparison) {
  walk(kCompare, XK_Escape, kToolbar);
  walk(kCompare, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarCentre) {
  walk(kCentre, XK_Escape, kToolbar);
  walk(kCentre, XK_Return, kToolbar);
}
TEST_F(CommandWalk, ToolbarHitList) {
  walk(kHitList, XK_Escape, kToolbar);
  walk(kHitList, XK_Return, kToolbar);
}

// An installation with 40 selected databases more than the sample's: the
// database menus grow, every other command stays.
TEST_F(CommandWalk, FortyDatabasesNoWindowEscapeFront) {
  add_forty();
  walk(kNone, XK_Escape, kMenu, kFront);
}
TEST_F(CommandWalk, FortyDatabasesNoWindowEscapeBack) {
  add_forty();
  walk(kNone, XK_Escape, kMenu, kBack);
}
TEST_F(CommandWalk, FortyDatabasesTitleIndexEscapeFront) {
  add_forty();
  walk(kTitle, XK_Escape, kMenu, kFront);
}
TEST_F(CommandWalk, FortyDatabasesTitleIndexEscapeBack) {
  add_forty();
  walk(kTitle, XK_Escape, kMenu, kBack);
}
TEST_F(CommandWalk, FortyDatabasesNoWindowReturnFront) {
  add_forty();
  walk(kNone, XK_Return, kMenu, kFront);
}
TEST_F(CommandWalk, FortyDatabasesNoWindowReturnBack) {
  add_forty();
  walk(kNone, XK_Return, kMenu, kBack);
}
TEST_F(CommandWalk, FortyDatabasesTitleIndexReturnFront) {
  add_forty();
  walk(kTitle, XK_Return, kMenu, kFront);
}
TEST_F(CommandWalk, FortyDatabasesTitleIndexReturnBack) {
  add_forty();
  walk(kTitle, XK_Return, kMenu, kBack);
}

// The sample installation lets a user try the relations: the issuer list
// of the relations dialog is there, so each of its commands shows the
// dialog, not "Jogterületek megjelenítése sikertelen!".
TEST_F(CommandWalk, RelationsOpenOnTheSample) {
  ASSERT_TRUE(bring_up(kTitle));
  for (int command : {1059, 10594}) {
    ASSERT_EQ(choose_state(command), 1) << command << "\n" << log_text();
    std::vector<Window> shown_now;
    ASSERT_TRUE(xttest::poll_until(
        [&] { return !(shown_now = dialogs()).empty() && quiet(); }, "the relations dialog"));
    for (Window w : shown_now)
      EXPECT_EQ(output_of("xdotool getwindowname " + std::to_string(w)).rfind("Figyelem", 0),
                std::string::npos)
          << command << ": a box instead of the dialog";
    close_boxes(XK_Escape);
    ASSERT_TRUE(dialogs().empty());
  }
}

// The comparison of two time states of the sample's first law: only the
// changed section is marked, every other paragraph is paired with its
// former self; nothing is marked as a paragraph new in whole. The
// comparison text is the file the program writes for the window.
TEST_F(CommandWalk, ComparisonMarksOnlyTheChangedParagraphs) {
  ASSERT_TRUE(bring_up(kLawText));
  int text = 0, state = -1;
  ASSERT_EQ(sscanf(logged("textstate ").c_str(), "textstate %d %d", &text, &state), 2);
  ASSERT_GE(state, 0) << "the first law has time states\n" << log_text();
  std::map<std::string, std::string> before;
  list_files(inst_.root() + "kuka", &before);
  ASSERT_TRUE(open_compare());
  std::map<std::string, std::string> after;
  list_files(inst_.root() + "kuka", &after);
  std::string compared;
  for (auto& [path, stamp] : after)
    if (!before.count(path)) {
      std::string text = xttest::file_text(path);
      if (text.find("@V~@G") != std::string::npos) compared = text;
    }
  ASSERT_FALSE(compared.empty()) << "no comparison text in the write directory";
  EXPECT_EQ(compared.find("@V~@G68~"), std::string::npos) << "a paragraph marked as new\n"
                                                         << compared;
  EXPECT_EQ(compared.find("@V~@G132~"), std::string::npos) << "a paragraph marked as gone\n"
                                                          << compared;
  EXPECT_TRUE(compared.find("@V~@G64~") != std::string::npos ||
              compared.find("@V~@G128~") != std::string::npos)
      << "the changed section marked word by word\n" << compared;
}

// The documents related to the first law over every database: a hit list
// with one line per database whose documents refer to it (a law of
// database 1 and a court decision of database 2), and the first line opens
// database 1's title index narrowed to the law that refers to it.
TEST_F(CommandWalk, HitListNamesEachDatabaseThatRefersToTheLaw) {
  ASSERT_TRUE(bring_up(kHitList));
  std::string created = logged("center 1029 ");
  unsigned centre = 0;
  ASSERT_EQ(sscanf(created.c_str(), "center 1029 %u", &centre), 1) << log_text();
  std::map<std::string, std::string> files;
  list_files(inst_.root() + "kuka", &files);
  std::vector<std::string> lines;
  for (auto& [path, stamp] : files) {
    std::string text = xttest::file_text(path);
    if (text.rfind("1 FEJLEC # @G2~Tal\xa0lati lista", 0) == 0) lines = xttest::lines_of(text);
  }
  ASSERT_EQ(lines.size(), 3u) << "the hit list in the write directory";
  EXPECT_EQ(lines[1].rfind("1.1 SZUKITES 01, 01cimmut.mn1, ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("1.2 SZUKITES 02, 02cimmut.mn1, ", 0), 0u) << lines[2];
  Area area = parse_area(wait_line("textarea " + std::to_string(centre) + " "), "textarea");
  ASSERT_NE(area.window, 0u) << log_text();
  size_t before = log().size();
  ASSERT_TRUE(key_until(area.window, XK_Down, 0, "center 1027 " + std::to_string(centre) + " 1"))
      << log_text();
  const std::string opened = "centreopen " + std::to_string(centre) + " 1 ";
  ASSERT_TRUE(xttest::resend_until([&] { send_key(area.window, XK_Return); },
                                   [&] { return !logged(opened, before).empty(); },
                                   "the hit list's first line opened", [&] { return quiet(); }))
      << log_text();
  ASSERT_FALSE(wait_line_from("cimmutato 1029 ", before).empty()) << log_text();
  const std::string count = "statusbar 1 " + xttest::iso("Sorok száma: 1");
  EXPECT_TRUE(xttest::poll_until(
      [&] {
        std::vector<std::string> l = log();
        for (size_t i = before; i < l.size(); i++)
          if (l[i] == count) return true;
        return false;
      },
      "the narrowed title index of one row"))
      << log_text();
}

// Copying and counting act on a law text (and a comparison, or a title
// index): without a window their items are greyed, with a law text enabled,
// and counting there shows its box.
TEST_F(CommandWalk, CopyAndCountAreGreyedWithoutTheirWindow) {
  ASSERT_TRUE(bring_up(kNone));
  EXPECT_EQ(choose_state(1012), 0) << "Másolás";
  EXPECT_EQ(choose_state(1201), 0) << "Karakterek és bekezdések száma";
  ASSERT_TRUE(bring_up(kLawText));
  EXPECT_EQ(choose_state(1201), 1) << log_text();
  ASSERT_TRUE(xttest::poll_until([&] { return dialog_named("Inform.*") != 0; }, "the count box"));
  close_boxes(XK_Return);
  EXPECT_EQ(choose_state(1012), 1) << log_text();
}

// In the comparison window the selection commands act as on a law text:
// "Aktuális bekezdés kijelölése" (1034) selects the current paragraph and
// "Teljes szöveg kijelölése" (1035) every one, which "Másolás" then copies;
// the changed-paragraph commands (1037, 10371) have no paragraph days to
// go by there and are greyed.
TEST_F(CommandWalk, SelectionActsOnTheComparisonAndChangesAreGreyed) {
  ASSERT_TRUE(bring_up(kCompare));
  EXPECT_EQ(choose_state(1037), 0) << "Következő változás";
  EXPECT_EQ(choose_state(10371), 0) << "Következő változó";
  EXPECT_TRUE(copied_text().empty()) << "nothing selected yet";
  ASSERT_EQ(choose_state(1034), 1) << log_text();
  ASSERT_TRUE(settle("1034"));
  std::string one = copied_text();
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1) << "the current paragraph\n" << one;
  ASSERT_EQ(choose_state(1035), 1) << log_text();
  ASSERT_TRUE(settle("1035"));
  std::string all = copied_text();
  EXPECT_GT(std::count(all.begin(), all.end(), '\n'), 5) << "every paragraph\n" << all;
  EXPECT_NE(all.find("tszer"), std::string::npos) << all;
  // On the law text the changed-paragraph command stays.
  ASSERT_TRUE(bring_up(kLawText));
  EXPECT_EQ(choose_state(1037), 1) << log_text();
}

// Kilépés ends the program, with status 0.
TEST_F(CommandWalk, ExitEndsTheProgram) {
  ASSERT_TRUE(bring_up(kTitle));
  ASSERT_EQ(choose_state(1009), 1) << log_text();
  close_boxes(XK_Return);
  EXPECT_EQ(pid_ > 0 ? wait_end() : exit_status_, 0) << output();
}

}  // namespace
