// The program's own resources in English and German: every dialog template
// (title and control texts, looked up in the translation table as the
// dialogs show them), every menu of the English and German menu sets and
// every toolbar tip of the function registry, and every text the program's
// code shows (read from the literals of its sources: the boxes and
// questions, their captions and the pieces put into them, the status line,
// the dialogs' own texts; and the texts built from pieces at run time). Each
// test lists the texts that would still show in Hungarian, naming the file
// and line; the list must be empty apart from the proper names below. Reads
// the compiled resources of the build tree and the source tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "dialogs/oldszukit.h"
#include "engine/xl_codepage.h"
#include "toolkit/resfile.h"

namespace {

// Texts that read the same in every language because they are names.
const char* const kProperNames[] = {
    "Unicode",  // the character standard (system options' check box)
};

struct Language {
  int value;  // opciorendszer_language
  const char* name;
  const char* menus;  // prefix of the language's menu names
};
const Language kLanguages[] = {{1, "English", "GB"}, {2, "German", "DE"}};

std::string program_file(const char* name) {
  return std::string(XT_BINARY_DIR) + "/program/" + name;
}

// CWI-2 -> UTF-8 for the failure messages.
std::string utf8(const std::string& cwi) {
  static const struct { unsigned char byte; const char* utf8; } kLetters[] = {
      {0xA0, "á"}, {0x82, "é"}, {0xA1, "í"}, {0xA2, "ó"}, {0x94, "ö"}, {0x93, "ő"}, {0xA3, "ú"},
      {0x81, "ü"}, {0x96, "ű"}, {0x8F, "Á"}, {0x90, "É"}, {0x8D, "Í"}, {0x95, "Ó"}, {0x99, "Ö"},
      {0xA7, "Ő"}, {0x97, "Ú"}, {0x9A, "Ü"}, {0x98, "Ű"}, {0x84, "ä"}, {0x8E, "Ä"}, {0xE1, "ß"}};
  std::string out;
  for (unsigned char c : cwi) {
    const char* l = nullptr;
    for (const auto& k : kLetters)
      if (k.byte == c) l = k.utf8;
    if (l)
      out += l;
    else if (c == '\n')
      out += "\\n";
    else
      out += (char)c;
  }
  return out;
}

bool proper_name(const std::string& cwi) {
  for (const char* n : kProperNames)
    if (cwi == n) return true;
  return false;
}

bool has_letter(const std::string& s) {
  for (unsigned char c : s)
    if (isalpha(c) || c >= 0x80) return true;
  return false;
}

// The text as shown in the language: a Hungarian text the table does not
// translate comes back as it is.
bool stays_hungarian(const std::string& text, int language) {
  if (text.empty() || !has_letter(text) || proper_name(text)) return false;
  opciorendszer_language = language;
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back(0);
  const char* shown = szotar_fgv(buf.data());
  opciorendszer_language = 0;
  return text == shown;
}

std::string field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

class TranslationWalk : public ::testing::Test {
 protected:
  void TearDown() override { opciorendszer_language = 0; }
};

struct Collect {
  std::string dialog;
  std::vector<std::pair<std::string, std::string>>* texts;  // where, CWI-2 text
};

void collect(const tag_Control* c, void* ctx) {
  Collect* k = (Collect*)ctx;
  std::string text = field(c->text, sizeof c->text);
  if (text.empty() || text[0] == '#') return;  // a picture's file name
  k->texts->push_back({k->dialog + " control " + std::to_string(c->id), text});
}

TEST_F(TranslationWalk, EveryDialogTemplateTextIsTranslated) {
  std::string file = program_file("source/def.rs");
  FILE* f = fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr) << file << " is built by the xtresources target";
  std::vector<char> path(file.begin(), file.end());
  path.push_back(0);
  std::vector<std::pair<std::string, std::string>> texts;
  tag_DlgHeader h;
  int dialogs = 0;
  while (NextDialogHeader(f, &h)) {
    dialogs++;
    std::string name = field(h.name, sizeof h.name);
    texts.push_back({name + " title", field(h.title, sizeof h.title)});
    Collect k{name, &texts};
    EXPECT_GE(ForEachTemplateControl(path.data(), h.controls, collect, &k), 0) << name;
  }
  fclose(f);
  ASSERT_GT(dialogs, 50) << "the whole template file was read";
  for (const Language& l : kLanguages) {
    std::vector<std::string> left;
    for (const auto& [where, text] : texts)
      if (stays_hungarian(text, l.value)) left.push_back(where + ": " + utf8(text));
    EXPECT_TRUE(left.empty()) << l.name << ", still Hungarian:\n" << joined(left);
  }
}

// A menu label without its mnemonic mark and accelerator text.
std::string label(const tag_MenuStr& m) {
  std::string s = field(m.text, sizeof m.text);
  size_t tab = s.find('\t');
  if (tab != std::string::npos) s.resize(tab);
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

// Letters Hungarian has and English and German lack (CWI-2): á é í ó ő ú ű
// and their capitals.
bool hungarian_letter(const std::string& s) {
  static const unsigned char kOnly[] = {0xA0, 0x82, 0xA1, 0xA2, 0x93, 0xA3, 0x96,
                                        0x8F, 0x90, 0x8D, 0x95, 0xA7, 0x97, 0x98};
  for (unsigned char c : s)
    for (unsigned char o : kOnly)
      if (c == o) return true;
  return false;
}

// The English and German menus are menus of their own: an item stays
// Hungarian when it holds a Hungarian letter or reads as an item of the
// Hungarian menus.
TEST_F(TranslationWalk, EnglishAndGermanMenusHoldNoHungarianItem) {
  std::string file = program_file("source/def.mnu");
  const char* kinds[] = {"MENU", "MENUX", "MENUCIMMUT", "MENUJOGSZAB", "MENUJOGSZABI"};
  std::set<std::string> hungarian;
  for (const char* kind : kinds) {
    tag_MenuStr* t = LoadMenuFromFile(file.c_str(), (std::string("HUN") + kind).c_str());
    ASSERT_NE(t, nullptr) << file << " HUN" << kind;
    for (int i = 0; t[i].flags != MF_END; i++)
      if (!(t[i].flags & MF_SEPARATOR)) hungarian.insert(label(t[i]));
    DestroyOwnMenu(t);
  }
  for (const Language& l : kLanguages) {
    std::vector<std::string> left;
    int items = 0;
    for (const char* kind : kinds) {
      std::string name = std::string(l.menus) + kind;
      tag_MenuStr* t = LoadMenuFromFile(file.c_str(), name.c_str());
      ASSERT_NE(t, nullptr) << name;
      for (int i = 0; t[i].flags != MF_END; i++) {
        if (t[i].flags & MF_SEPARATOR) continue;
        items++;
        std::string s = label(t[i]);
        if (proper_name(s) || !has_letter(s)) continue;
        if (hungarian_letter(s) || hungarian.count(s))
          left.push_back(name + " item " + std::to_string(i) + ": " + utf8(s));
      }
      DestroyOwnMenu(t);
    }
    EXPECT_GT(items, 100) << l.name;
    EXPECT_TRUE(left.empty()) << l.name << ", still Hungarian:\n" << joined(left);
  }
}

// The tips as the frame gets them: ANSI in the registry, CWI-2 after the
// start's conversion, then translated by the toolbar.
TEST_F(TranslationWalk, EveryToolbarTipIsTranslated) {
  std::string file = program_file("xtavorin.rg");
  static FuncRegStruct reg;
  ASSERT_GT(funcreg_read(file.c_str(), &reg), 0) << file;
  std::vector<std::string> tips;
  for (const FuncRegToolBar* bar : {reg.toolbar, reg.toolbarold})
    for (int i = 0; i < FUNCREG_TOOLBAR && bar[i].kind != -1; i++) {
      if (bar[i].kind == -2) continue;
      char tip[sizeof bar[i].tip + 1] = {};
      memcpy(tip, bar[i].tip, sizeof bar[i].tip);
      tips.push_back(xl_convert_ansi2cwi(tip));
    }
  ASSERT_GT(tips.size(), 10u);
  for (const Language& l : kLanguages) {
    std::vector<std::string> left;
    for (const std::string& t : tips)
      if (stays_hungarian(t, l.value)) left.push_back(utf8(t));
    EXPECT_TRUE(left.empty()) << l.name << ", still Hungarian:\n" << joined(left);
  }
}

// á é í ó ö ő ú ü ű and their capitals in CWI-2: a text with one is a
// Hungarian user text.
bool hungarian_text(const std::string& s) {
  static const unsigned char kLetters[] = {0xA0, 0x82, 0xA1, 0xA2, 0x94, 0x93, 0xA3, 0x81, 0x96,
                                           0x8F, 0x90, 0x8D, 0x95, 0x99, 0xA7, 0x97, 0x9A, 0x98};
  for (unsigned char c : s)
    for (unsigned char l : kLetters)
      if (c == l) return true;
  return false;
}

// ---- The program's sources ----
//
// Every text the program's own code can show: the string literals of the
// sources of every folder that shows something to the user. Two rules,
// each a walk of the code rather than a list of texts, so that a new text
// is met without anyone naming it:
//  - a literal with a Hungarian letter is a user text wherever it stands
//    (a box's text or caption, a reason or piece put into one, a status or
//    abort-box text, a dialog's text);
//  - a literal with a letter in the caption or text argument of a call that
//    shows a box is one too (a caption such as "Figyelem" has no accented
//    letter). The box functions are found in the code: the two that put a
//    box on the screen (the message box and the abort box) and, in turn,
//    every function that hands one of its text parameters to such an
//    argument of a box function (a function static or in an anonymous
//    namespace counts in its own file only). XT_WALK_BOXES=1 prints them.
//    The format of an snprintf whose target goes to such an argument is a
//    box's text too, and so is a parameter used as that format.
// A format ("A %s állomány ...") is its own row: the message box translates
// the filled text by it. Texts that are not the user's (HTML the export
// writes, patterns the engine reads, names handed to outside programs) are
// listed below with the reason, a file whose every literal is such a text
// as a whole (and it must show no box); a listed text no literal holds any
// more fails the walk too, so the list cannot outlive its texts.

const char* const kSourceFolders[] = {"app",    "common", "dialogs", "engine",
                                      "online", "search", "toolkit", "views"};

// The functions that put a box on the screen themselves, with the places
// of their caption and text: the message box and the abort box. A function
// local to its file is named "file|name".
const std::map<std::string, std::set<int>> kBoxRoots = {
    {"common/msgbox.cpp|box_on_motif", {0, 1}}, {"AbortDialog", {0}}};

// The report of a fault of the program itself (a misused toolkit call),
// which shows its text in a box before the program ends: its texts are
// English, as the error line prints them, and no box function of the walk.
const char* const kFaultReports[] = {"FatalErr"};

// Literals with Hungarian letters that are no text of a box, each with the
// reason; texts is a list ended by a null, and a null alone stands for
// every literal of the file.
struct NotUserText {
  const char* file;  // path below the source tree
  const char* texts[12];  // as the source writes them (UTF-8, or CWI-2 escapes)
  const char* why;
};
const NotUserText kNotUserTexts[] = {
    {"dialogs/oldszukit.cpp", {" t\xA0vols\xA0gra"},
     "a piece of the built choice texts, walked whole below"},
    {"app/dispatch.cpp", {"szűkített címmutató"}, "the subject of a mail the mail program sends"},
    {"app/dispatch.cpp", {"HTML export szöveg", "HTML export címmutató"},
     "titles StartBrowser takes and shows nowhere"},
    {"app/extdocs.cpp", {"Online jelszó", "Adó", "Szerzők"},
     "titles StartBrowser takes and shows nowhere"},
    {"app/htmlexport.cpp",
     {"A szöveg időállapota:", "Időállapot váltás:", "Tavorin Kodrix - Címmutató"},
     "the exported HTML page's own text"},
    {"app/searchcmd.cpp", {"Keresési eredmény"}, "a hit list window's caption, no box"},
    {"app/searchopen.cpp", {"Keresési eredmény"}, "a hit list window's caption, no box"},
    {"online/qiro.cpp",
     {"Címmutató kijelölés visszavonása", "Teljes adatbázis kijelölés visszavonása",
      "Szöveg kijelölés visszavonása"},
     "new names of menu items, no box"},
    {"online/draftleg_amend.cpp",
     {"Jogszabálytervezet", "@BJogszabálytervezet módosította.~",
      "@BJogszabálytervezet hatályon kívül helyezte.~", "@BJogszabálytervezet beiktatta.~@G0~ "},
     "markup the draft processing writes into a database's texts"},
    {"engine/dbtext/makedbase_dates.cpp",
     {"közlönyállapot", "határozatlan", "Nizzáig", "Nizzától", "EU-csatlakozásig",
      "EU-csatlakozástól"},
     "the Hungarian row of time-state names that have their English and German rows"},
    {"engine/xl_timestate.cpp",
     {"Nizza után", "EU-csatlakozásig", "EU-csatlakozástól", "határozatlan", "közlönyállapot"},
     "time-state names as a database's dates file writes them"},
    {"engine/dbtext/xl_dates.cpp",
     {"január", "február", "március", "április", "május", "június", "július", "október"},
     "month names of the dates a database's texts and dates carry"},
    {"engine/dbtext/makedbase_markup.cpp", {"optimize.exe hibás sor:%s %d %s\n"},
     "a line on standard error"},
    {"engine/xl_centre.cpp",
     {": Személyzeti és munkaügyek", ": Bérszámfejtés", ": Iratok, nyomtatványok",
      ": Hasznos információk", "100 FEJLEC # @G4~Saját adatbázisok:"},
     "lines of a centre file the engine writes"},
    {"engine/xl_markup.cpp", {"AEÉ 0"}, "a markup code the engine looks for"},
    {"engine/xl_place.cpp", {"$Ő"}, "a pattern of paragraph references"},
    {"search/xl_index.cpp", {"!#%&()-.:;@[]Ő"}, "characters the word index splits at"},
    {"engine/xl_select.cpp", {"á%s"}, "the separator of a reference key"},
    {"engine/xl_start.cpp",
     {"Adó és számvitel", "Önkormányzati kiadás", "Munkajogi kiadás", "Qor kiadás",
      "Környezetvédelmi kiadás"},
     "names of the editions' databases in the catalogue"},
    {"engine/xl_open.cpp", {"Címmutató: %s", "Kiadvány: %.64s %s%s %s"},
     "a list's title and label, which its caption and print header show"},
    {"engine/xl_select.cpp",
     {"Címmutató: %s", "Hivatkozás: %s", "Hivatkozás:%.100s", "Hivatkozás: %ld. %s",
      "Hivatkozás:%ld.%s", "Hivatkozás: %d. %ld. %s", "Hivatkozás:%d.%ld.%s"},
     "a list's title and label, which its caption and print header show"},
    {"engine/xl_select_export.cpp", {"Címmutató: %.*s"}, "the title line of an exported topic"},
    {"search/xl_topic.cpp",
     {"Címmutató: Szűkítés", "%s: szűkítés", "Címmutató: %s"},
     "a list's title and label, which its caption and print header show"},
    {"search/xl_dbase_topic.cpp", {nullptr}, "the markup of a search's description in a centre file"},
    {"search/xl_words34.cpp", {"és"}, "a stop word of the word index"},
};

std::string source_text(const char* utf8) {
  char buf[2048];
  return apptext_cwi(utf8, buf, sizeof buf);
}

struct Token {
  enum Kind { kIdent, kString, kPunct } kind;
  std::string text;  // a literal's decoded bytes, CWI-2; "->" and "::" are one
  int line;
};

// The tokens of a C++ source: identifiers (numbers too), string literals
// (adjacent ones joined as the compiler joins them, escapes decoded, UTF-8
// in CWI-2) and punctuation. Comments, character literals and #include
// lines are skipped.
std::vector<Token> tokens_of(const std::string& code) {
  std::vector<Token> out;
  std::string cur;
  int line = 1, cur_line = 1;
  bool open = false;  // a literal that may still be continued
  auto flush = [&] {
    if (!open) return;
    char buf[4096];
    out.push_back({Token::kString, apptext_cwi(cur.c_str(), buf, sizeof buf), cur_line});
    cur.clear();
    open = false;
  };
  bool line_start = true;
  size_t i = 0;
  while (i < code.size()) {
    char c = code[i];
    if (c == '\n') {
      line++;
      line_start = true;
      i++;
      continue;
    }
    if (isspace((unsigned char)c)) {
      i++;
      continue;
    }
    if (line_start && c == '#' && code.compare(i, 8, "#include") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    line_start = false;
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      size_t end = code.find("*/", i + 2);
      if (end == std::string::npos) break;
      line += (int)std::count(code.begin() + (long)i, code.begin() + (long)end, '\n');
      i = end + 2;
      continue;
    }
    if (c == '"') {
      if (!open) cur_line = line;
      open = true;
      for (i++; i < code.size() && code[i] != '"'; i++) {
        if (code[i] != '\\') {
          cur += code[i];
          continue;
        }
        char e = code[++i];
        if (e == 'x') {
          unsigned v = 0;
          while (i + 1 < code.size() && isxdigit((unsigned char)code[i + 1]))
            v = v * 16 + (unsigned)strtol(code.substr(++i, 1).c_str(), nullptr, 16);
          cur += (char)v;
        } else {
          cur += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == '0' ? '\0' : e;
        }
      }
      i++;
      continue;
    }
    flush();
    if (c == '\'') {
      for (i++; i < code.size() && code[i] != '\''; i++)
        if (code[i] == '\\') i++;
      i++;
      continue;
    }
    if (isalnum((unsigned char)c) || c == '_') {
      size_t j = i;
      while (j < code.size() && (isalnum((unsigned char)code[j]) || code[j] == '_')) j++;
      out.push_back({Token::kIdent, code.substr(i, j - i), line});
      i = j;
      continue;
    }
    if ((c == '-' && code.compare(i, 2, "->") == 0) || (c == ':' && code.compare(i, 2, "::") == 0)) {
      out.push_back({Token::kPunct, code.substr(i, 2), line});
      i += 2;
      continue;
    }
    out.push_back({Token::kPunct, std::string(1, c), line});
    i++;
  }
  flush();
  return out;
}

bool keyword(const std::string& s) {
  static const std::set<std::string> k = {
      "if",    "while",  "for",   "switch", "return", "sizeof",  "catch", "decltype",
      "const", "int",    "char",  "long",   "void",   "unsigned", "bool", "double",
      "auto",  "static", "short", "float",  "struct", "override", "noexcept", "final",
      "alignof", "static_assert", "operator", "new", "delete", "throw", "case"};
  return k.count(s) != 0;
}

// One source read: its tokens, its calls and its function definitions.
struct Source {
  std::string path;  // below the source tree
  std::vector<Token> tokens;
  struct Call {
    std::string callee;
    size_t open;                                  // token index of the parenthesis
    std::vector<std::pair<size_t, size_t>> args;  // token ranges [first, end)
  };
  std::vector<Call> calls;
  struct Function {
    std::string name;
    std::vector<std::string> text_params;  // by place; "" for one that is no text
    size_t body, end;                      // token indexes of the braces
    bool local;  // static or in an anonymous namespace: seen in this file only
  };
  std::vector<Function> functions;
  // For each string literal: the calls it stands inside, each with the
  // place of the argument that holds it and the index of its parenthesis.
  struct Enclosing {
    std::string callee;
    int place;
    size_t open;
  };
  std::vector<std::vector<Enclosing>> enclosing;
};

Source read_source(const std::string& path, const std::string& code) {
  Source s;
  s.path = path;
  s.tokens = tokens_of(code);
  const std::vector<Token>& t = s.tokens;
  s.enclosing.resize(t.size());
  struct Paren {
    std::string callee;
    size_t open, arg_start;
    int braces;  // brace depth at the parenthesis: commas deeper are not its
    std::vector<std::pair<size_t, size_t>> args;
  };
  std::vector<Paren> parens;
  std::vector<size_t> braces;
  int anonymous = 0;  // open anonymous namespaces
  std::vector<bool> anonymous_brace;
  std::vector<size_t> open_of(t.size(), 0);
  for (size_t i = 0; i < t.size(); i++) {
    const Token& k = t[i];
    if (k.kind == Token::kString) {
      for (const Paren& p : parens)
        if (!p.callee.empty()) s.enclosing[i].push_back({p.callee, (int)p.args.size(), p.open});
      continue;
    }
    if (k.kind != Token::kPunct) continue;
    if (k.text == "(") {
      std::string callee;
      if (i > 0 && t[i - 1].kind == Token::kIdent && !keyword(t[i - 1].text)) {
        callee = t[i - 1].text;
        // A member's call ("->show", ".box") never names a file's own
        // function: it is marked so.
        if (i > 1 && (t[i - 2].text == "->" || t[i - 2].text == ".")) callee = "." + callee;
      }
      parens.push_back({callee, i, i + 1, (int)braces.size(), {}});
    } else if (k.text == "," && !parens.empty() && parens.back().braces == (int)braces.size()) {
      parens.back().args.push_back({parens.back().arg_start, i});
      parens.back().arg_start = i + 1;
    } else if (k.text == ")" && !parens.empty()) {
      Paren p = parens.back();
      parens.pop_back();
      open_of[i] = p.open;
      if (i > p.arg_start || !p.args.empty()) p.args.push_back({p.arg_start, i});
      if (!p.callee.empty()) s.calls.push_back({p.callee, p.open, p.args});
    } else if (k.text == "{") {
      braces.push_back(i);
      anonymous_brace.push_back(i > 0 && t[i - 1].text == "namespace");
      anonymous += anonymous_brace.back();
    } else if (k.text == "}" && !braces.empty()) {
      size_t body = braces.back();
      braces.pop_back();
      anonymous -= anonymous_brace.back();
      anonymous_brace.pop_back();
      // A definition: name ( params ) [qualifiers] { ... }
      size_t j = body;
      while (j > 0 && t[j - 1].kind == Token::kIdent &&
             (t[j - 1].text == "const" || t[j - 1].text == "override" ||
              t[j - 1].text == "noexcept" || t[j - 1].text == "final"))
        j--;
      if (j == 0 || t[j - 1].text != ")") continue;
      size_t close = j - 1, open = open_of[close];
      if (open == 0 || t[open - 1].kind != Token::kIdent || keyword(t[open - 1].text)) continue;
      bool is_static = false;
      for (size_t m = open - 1; m > 0 && t[m - 1].text != ";" && t[m - 1].text != "}" &&
                                t[m - 1].text != "{";
           m--)
        is_static = is_static || t[m - 1].text == "static";
      Source::Function f{t[open - 1].text, {}, body, i, anonymous > 0 || is_static};
      // Each parameter by place: its name when it is a text (a char
      // pointer or a string), the last identifier before its comma or its
      // default value.
      std::string last;
      bool in_default = false, text = false;
      int depth = 0;
      for (size_t m = open + 1; m <= close; m++) {
        const std::string& x = t[m].text;
        bool punct = t[m].kind == Token::kPunct;
        if (punct && (x == "(" || x == "<" || x == "[")) depth++;
        if (punct && (x == ")" || x == ">" || x == "]") && m < close) depth--;
        if (m == close || (depth == 0 && x == ",")) {
          if (m < close || open + 1 < close) f.text_params.push_back(text ? last : "");
          last.clear();
          in_default = text = false;
        } else if (depth == 0 && x == "=") {
          in_default = true;
        } else if (!in_default && t[m].kind == Token::kIdent) {
          if (x == "string") text = true;
          if (!keyword(x)) last = x;
        } else if (!in_default && punct && x == "*" && m > 0 && t[m - 1].text == "char") {
          text = true;
        }
      }
      s.functions.push_back(f);
    }
  }
  return s;
}

std::vector<Source> program_sources() {
  namespace fs = std::filesystem;
  std::vector<Source> out;
  const fs::path root(XT_SOURCE_DIR);
  std::vector<fs::path> files;
  for (const char* folder : kSourceFolders)
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back(read_source(fs::relative(f, root).string(), ss.str()));
  }
  return out;
}

// The box functions by name, each with the places of its arguments that
// become a box's caption or text: the roots, and every function that hands
// one of its own text parameters to such a place of a box function (as a
// whole or within an expression: a converted or defaulted text), until no
// more are found. A parameter that only goes into a text made there (a
// file name put into a format) does not make a box function.
using BoxFunctions = std::map<std::string, std::set<int>>;

// The key of a function as a call in `s` names it: its own file's local
// function of that name, else the program-wide one.
std::string key_of(const Source& s, const std::string& callee, const BoxFunctions& box) {
  if (callee[0] == '.') return callee.substr(1);
  const std::string& name = callee;
  std::string local = s.path + "|" + name;
  if (box.count(local)) return local;
  for (const Source::Function& f : s.functions)
    if (f.local && f.name == name) return local;
  return name;
}

// The box functions, and the calls that write a box's text from a format
// ("path|index of the parenthesis" of an snprintf whose target goes to a
// box): their format argument is a box text too.
struct Boxes {
  BoxFunctions functions;
  std::set<std::string> format_calls;
};

// The formats snprintf and sprintf take, by the place of the argument.
int format_place(const std::string& callee) {
  return callee == "snprintf" ? 2 : callee == "sprintf" ? 1 : -1;
}

Boxes box_functions(const std::vector<Source>& sources) {
  Boxes boxes;
  BoxFunctions& box = boxes.functions;
  box = kBoxRoots;
  for (bool grew = true; grew;) {
    grew = false;
    for (const Source& s : sources)
      for (const Source::Function& f : s.functions) {
        bool fault = false;
        for (const char* r : kFaultReports) fault = fault || f.name == r;
        if (fault) continue;
        const std::string key = f.local ? s.path + "|" + f.name : f.name;
        auto inside = [&](const Source::Call& c) {
          return !c.args.empty() && c.args[0].first > f.body && c.args.back().second < f.end;
        };
        // The identifiers a box of the function shows: its parameters and
        // the texts it makes for a box.
        std::set<std::string> shown;
        for (const Source::Call& c : s.calls) {
          if (!inside(c)) continue;
          auto callee = box.find(key_of(s, c.callee, box));
          if (callee == box.end()) continue;
          for (int place : callee->second)
            if (place < (int)c.args.size())
              for (size_t m = c.args[place].first; m < c.args[place].second; m++)
                if (s.tokens[m].kind == Token::kIdent) shown.insert(s.tokens[m].text);
        }
        // A text written from a format into one of them shows that format.
        std::vector<std::pair<size_t, size_t>> shown_ranges;
        for (const Source::Call& c : s.calls) {
          if (!inside(c)) continue;
          int place = format_place(c.callee);
          if (place >= 0 && place < (int)c.args.size() && s.tokens[c.args[0].first].kind == Token::kIdent &&
              shown.count(s.tokens[c.args[0].first].text)) {
            shown_ranges.push_back(c.args[place]);
            boxes.format_calls.insert(s.path + "|" + std::to_string(c.open));
          }
          auto callee = box.find(key_of(s, c.callee, box));
          if (callee == box.end()) continue;
          for (int p : callee->second)
            if (p < (int)c.args.size()) shown_ranges.push_back(c.args[p]);
        }
        for (const auto& [first, end] : shown_ranges)
          for (size_t m = first; m < end; m++) {
            if (s.tokens[m].kind != Token::kIdent) continue;
            for (size_t p = 0; p < f.text_params.size(); p++)
              if (!f.text_params[p].empty() && f.text_params[p] == s.tokens[m].text &&
                  box[key].insert((int)p).second)
                grew = true;
          }
      }
  }
  return boxes;
}

// A format without its conversions ("%s", "%.*s" read the same everywhere).
std::string without_conversions(const std::string& f) {
  std::string out;
  for (size_t i = 0; i < f.size(); i++) {
    if (f[i] != '%') {
      out += f[i];
      continue;
    }
    size_t j = i + 1;
    while (j < f.size() && strchr("-+ #0123456789.*hlzj", f[j])) j++;
    i = j;  // the conversion's letter
  }
  return out;
}

struct UserText {
  std::string where;  // file:line
  std::string text;   // CWI-2
};

std::vector<UserText> user_texts(const std::vector<Source>& sources, const Boxes& boxes,
                                 std::vector<bool>* used) {
  const BoxFunctions& box = boxes.functions;
  std::vector<UserText> out;
  for (const Source& s : sources)
    for (size_t i = 0; i < s.tokens.size(); i++) {
      const Token& t = s.tokens[i];
      if (t.kind != Token::kString || !has_letter(without_conversions(t.text))) continue;
      bool in_box = false;
      for (const Source::Enclosing& e : s.enclosing[i]) {
        auto f = box.find(key_of(s, e.callee, box));
        in_box = in_box || (f != box.end() && f->second.count(e.place)) ||
                 (e.place == format_place(e.callee) &&
                  boxes.format_calls.count(s.path + "|" + std::to_string(e.open)));
      }
      if (!hungarian_text(t.text) && !in_box) continue;
      bool listed = false;
      for (size_t k = 0; k < std::size(kNotUserTexts); k++) {
        const NotUserText& n = kNotUserTexts[k];
        if (s.path != n.file) continue;
        // A file listed whole shows no box.
        if (!n.texts[0]) {
          if (in_box)
            out.push_back({s.path + ":" + std::to_string(t.line) +
                               " (a file listed as showing no box)",
                           t.text});
          listed = true;
          (*used)[k] = true;
        }
        for (size_t j = 0; j < std::size(n.texts) && n.texts[j]; j++)
          if (t.text == source_text(n.texts[j])) {
            listed = true;
            (*used)[k] = true;
          }
      }
      if (!listed) out.push_back({s.path + ":" + std::to_string(t.line), t.text});
    }
  return out;
}

TEST_F(TranslationWalk, EveryTextTheProgramsCodeShowsIsTranslated) {
  std::vector<Source> sources = program_sources();
  ASSERT_GT(sources.size(), 100u) << "the sources were read";
  Boxes boxes = box_functions(sources);
  const BoxFunctions& box = boxes.functions;
  // The walk found the program's boxes: the message box's own entry
  // points and a wrapper of each layer.
  for (const char* f : {"app_messagebox", "HMessageBox", "box", "online_message", "PLATIO_HIBA",
                        "online/update.cpp|critical", "views/printdlg.cpp|message"})
    EXPECT_TRUE(box.count(f)) << f << " is not taken for a box function";
  if (getenv("XT_WALK_BOXES"))
    for (const auto& [name, places] : box)
      printf("box function %s: %s\n", name.c_str(), testing::PrintToString(places).c_str());
  std::vector<bool> used(std::size(kNotUserTexts), false);
  std::vector<UserText> texts = user_texts(sources, boxes, &used);
  for (int k = 0; k < OLDSZUKIT_CHOICES; k++)
    texts.push_back({"oldszukit choice " + std::to_string(k), oldszukit_choice_text(k)});
  ASSERT_GT(texts.size(), 300u) << "the sources' texts were found";
  for (const Language& l : kLanguages) {
    std::vector<std::string> left;
    for (const UserText& t : texts)
      if (stays_hungarian(t.text, l.value)) left.push_back(t.where + ": " + utf8(t.text));
    EXPECT_TRUE(left.empty()) << l.name << ", still Hungarian (give each a row in "
                              << "resources/texts/szotar.tsv):\n"
                              << joined(left);
  }
  // Every listed text is still there.
  for (size_t k = 0; k < std::size(kNotUserTexts); k++) {
    const NotUserText& n = kNotUserTexts[k];
    for (size_t j = 0; j < std::size(n.texts) && n.texts[j]; j++) {
      bool found = false;
      for (const Source& s : sources)
        for (const Token& t : s.tokens)
          found = found || (s.path == n.file && t.kind == Token::kString &&
                            t.text == source_text(n.texts[j]));
      EXPECT_TRUE(found) << n.file << ": \"" << n.texts[j]
                         << "\" is listed as no user text, but no literal there holds it";
    }
    EXPECT_TRUE(used[k]) << n.file << " is listed, but holds no such text";
  }
}

}  // namespace
