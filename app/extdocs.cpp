// Application core: external documents and pages (see extdocs.h). Every
// start goes through the toolkit's launchers, which run the program from an
// argument vector; a local file is looked for first, so that a missing file
// shows the command's text instead of handing the viewer a name it cannot
// open.
#include "app/extdocs.h"
#include "common/cmdids.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/appdirs.h"
#include "app/appoptions.h"
#include "app/appservices.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "toolkit/extprog.h"
#include "views/forward.h"

const char kExtProgSection[] = "Programok";
const char* const kExtProgKeys[7] = {"PDF",     "PostScript", "Szovegszerkeszto", "Bongeszo",
                                     "Bemutato", "Tablazat",   "Sugo"};

namespace {

const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kWordFailed[] = "A WinWord elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kDemoFailed[] =
    "A bemutato elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kSite[] = "http://www.tavorin.hu/";

enum How {
  kBrowserPage,  // StartBrowser with a web address
  kBrowserFile,  // StartBrowser with a file of the program directory
  kWord,         // StartWW
  kPdf,          // ShellExec
  kHelp,         // the compiled-help viewer
  kRun           // RunExeFile with the quoted path
};

// One command: how it starts, what (an address below kSite, or a file of the
// program directory; with the DVD flag set the second name when there is
// one), the browser's title and the text shown when the start fails.
struct ExtDoc {
  unsigned id;
  How how;
  const char* what;
  const char* what_dvd;
  const char* title;
  const char* fail;
};

const ExtDoc kDocs[] = {
    {IDM_ONLINE_PASSWORD, kBrowserPage, "online/jelszo", nullptr, "Online jelszó", kBrowserFailed},
    {IDM_PAGE_HOME, kBrowserPage, "", nullptr, nullptr, kBrowserFailed},
    {IDM_PAGE_TIPS, kBrowserPage, "tippek", nullptr, nullptr, kBrowserFailed},
    {IDM_PAGE_KERDOIV, kBrowserPage, "kerdoiv", nullptr, nullptr, kBrowserFailed},
    {IDM_PAGE_MEGRENDELES, kBrowserPage, "megrendeles", nullptr, nullptr, kBrowserFailed},
    {IDM_PAGE_ADO, kBrowserPage, "ado", nullptr, "Adó", kBrowserFailed},
    {IDM_PAGE_PARTNEREK1, kBrowserPage, "partnerek/1", nullptr, "Adó", nullptr},
    {IDM_PAGE_PARTNEREK2, kBrowserPage, "partnerek/2", nullptr, "Adó", nullptr},
    {IDM_PAGE_PARTNEREK3, kBrowserPage, "partnerek/3", nullptr, "Adó", nullptr},
    {IDM_PAGE_TERMEKEK1, kBrowserPage, "termekek/1", nullptr, "Adó", nullptr},
    {IDM_PAGE_TERMEKEK2, kBrowserPage, "termekek/2", nullptr, "Adó", nullptr},
    {IDM_PAGE_TERMEKEK3, kBrowserPage, "termekek/3", nullptr, "Adó", nullptr},
    {IDM_FILE_SZERZOK, kBrowserFile, "szerzok.htm", nullptr, "Szerzők", kBrowserFailed},
    {IDM_FILE_BEMUTATO, kBrowserFile, "demo/bemutato.htm", nullptr, nullptr, kBrowserFailed},
    {IDM_FILE_TANANYAG, kBrowserFile, "tananyag/index.htm", "tananyagdvd/index.htm", "Tananyag",
     nullptr},
    {IDM_WORD_QUIBTB, kWord, "quibtb.doc", nullptr, nullptr, kWordFailed},
    // The template the word processor starts from (its macro switches are
    // the other system's own).
    {IDM_WORD_TEMPLATE, kWord, "TVW.DOT", nullptr, nullptr, kWordFailed},
    {IDM_WORD_RESZVET, kWord, "reszvet.rtf", nullptr, nullptr, kWordFailed},
    {IDM_WORD_KERDOIV, kWord, "kerdoiv.rtf", nullptr, nullptr, kWordFailed},
    {IDM_WORD_MEGRENDELES, kWord, "megrend.rtf", nullptr, nullptr, kWordFailed},
    {IDM_WORD_MEGRENDELO, kWord, "demo/megrendelo.rtf", nullptr, nullptr,
     "A WinWord elindítása nem sikerült!"},
    {IDM_PDF_HELLO, kPdf, "hello.pdf", nullptr, nullptr, nullptr},
    {IDM_PDF_HIRDETES, kPdf, "hirdetes.pdf", nullptr, nullptr, nullptr},
    {IDM_PDF_MAGAZIN, kPdf, "magazin.pdf", nullptr, nullptr, nullptr},
    {IDM_PDF_HIRLEVEL, kPdf, "hirlevel.pdf", "hirleveldvd.pdf", nullptr, nullptr},
    {IDM_PDF_HIRLEVEL2, kPdf, "hirlevel2.pdf", nullptr, nullptr, nullptr},
    {IDM_HELP_1091, kHelp, nullptr, nullptr, nullptr, nullptr},  // the registry names the file
    {IDM_HELP_1099, kHelp, nullptr, nullptr, nullptr, nullptr},
    {IDM_HELP_UJDONSAG, kHelp, "ujdonsag.chm", nullptr, nullptr, nullptr},
    {IDM_HELP_HIREK, kHelp, "hirek.chm", "hirekdvd.chm", nullptr, nullptr},
    {IDM_DEMO_TERMEK1, kRun, "demo/termek1.swf", nullptr, nullptr, kDemoFailed},
    {IDM_DEMO_TERMEK2, kRun, "demo/termek2.swf", nullptr, nullptr, kDemoFailed},
    {IDM_DEMO_TERMEK3, kRun, "demo/termek3.swf", nullptr, nullptr, kDemoFailed},
    {IDM_DEMO_BEMUTATO1, kRun, "demo/bemutato1.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO2, kRun, "demo/bemutato2.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO3, kRun, "demo/bemutato3.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO4, kRun, "demo/bemutato4.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO5, kRun, "demo/bemutato5.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO6, kRun, "demo/bemutato6.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO7, kRun, "demo/bemutato7.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_DEMO_BEMUTATO8, kRun, "demo/bemutato8.swf", nullptr, nullptr,
     "A bemutato elindítása nem sikerült!"},
    {IDM_RUN_ERTESITO, kRun, "ertesito", nullptr, nullptr,
     "A program nem található a gépen, telepítse a kiegészítő lemezről!"},
};

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The browser's window title, translated (the launchers do not use it, the
// translation table is still asked as for every shown text).
std::string translated(const char* text) {
  if (!text) return "";
  char buf[256];
  snprintf(buf, sizeof buf, "%s", text);
  const char* t = szotar_fgv(buf);
  return t ? t : buf;
}

// Starts one program-directory file; true when the program started.
bool start_file(How how, const char* path, const char* title) {
  switch (how) {
    case kBrowserFile: return StartBrowser(path, nullptr, translated(title).c_str(), 0) == 1;
    case kWord: return StartWW(path, 0) == 1;
    case kPdf: return ShellExec(path, 0) == 1;
    case kHelp: {
      char* argv[] = {extprog_name(6), const_cast<char*>(path), nullptr};
      return extprog_spawn(argv) > 0;
    }
    case kRun: {
      // One quoted word; a name holding a quote could not be passed whole.
      if (strchr(path, '"')) return false;
      std::string command = std::string("\"") + path + "\"";
      int r = RunExeFile(command.c_str());
      // A Flash file goes to the browser (1 when started), a program is run
      // (0 when started).
      return strstr(path, ".swf") ? r == 1 : r == 0;
    }
    case kBrowserPage: break;
  }
  return false;
}

bool run(const ExtDoc& d) {
  if (d.how == kBrowserPage) {
    std::string address = std::string(kSite) + d.what;
    return StartBrowser(address.c_str(), nullptr, translated(d.title).c_str(), 0) == 1;
  }
  const char* name = FuncReg.dvd && d.what_dvd ? d.what_dvd : d.what;
  if (d.id == IDM_HELP_1091) name = FuncReg.helpfile1091;
  if (d.id == IDM_HELP_1099) name = FuncReg.helpfile1099;
  if (!name || !name[0]) return false;
  char path[APPDIR_LEN + 256];
  if (extdoc_progfile(name, path, sizeof path) != 0) return false;
  return start_file(d.how, path, d.title);
}

}  // namespace

int extdoc_progfile(const char* relative, char* out, int size) {
  std::string path = getprogdir();
  std::string rest = relative ? relative : "";
  for (char& c : rest)
    if (c == '\\') c = '/';
  bool found = true;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    std::string part =
        rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? rest.size() + 1 : slash + 1;
    if (part.empty()) continue;
    char next[APPDIR_LEN + 256];
    if (appdir_find_nocase(path.c_str(), part.c_str(), next, sizeof next) != 0) found = false;
    path = next;
    if (slash != std::string::npos) path += '/';
  }
  snprintf(out, size, "%s", path.c_str());
  return found && (int)path.size() < size && is_file(path) ? 0 : -1;
}

void load_external_programs() {
  for (int kind = 0; kind < EXTPROG_KINDS; kind++) {
    char name[160] = "";
    ReadIniFile(kExtProgSection, kExtProgKeys[kind], "", name, sizeof name);
    extprog_set(kind, name);
  }
}

int extdoc_command(unsigned id) {
  for (const ExtDoc& d : kDocs) {
    if (d.id != id) continue;
    if (!run(d) && d.fail) app_messagebox("Figyelem", d.fail, 1);
    return 1;
  }
  return 0;
}

void open_startpage() {
  // The browser is a program of its own: only a page shown in one of our
  // windows can be brought forward, any other is opened again (a running
  // browser shows it in its open window).
  if (startpage_handle != -1 && handle_to_tipus(startpage_handle) > 0 &&
      app_frame->is_created(startpage_handle)) {
    app_frame->activate(startpage_handle);
    return;
  }
  static const char* const kPages[3] = {"startpagehu.htm", "startpageen.htm", "startpagede.htm"};
  int language = opciorendszer_language >= 0 && opciorendszer_language <= 2
                     ? opciorendszer_language
                     : 0;
  char path[APPDIR_LEN + 32];
  int r = 0;
  if (extdoc_progfile(kPages[language], path, sizeof path) == 0)
    r = StartBrowser(path, nullptr, translated("Induló oldal").c_str(), 0);
  startpage_handle = r == 1 ? r : -1;
  if (r != 1) app_messagebox("Figyelem", kBrowserFailed, 1);
}
