// The program's own resources in English and German: every dialog template
// (title and control texts, looked up in the translation table as the
// dialogs show them), every menu of the English and German menu sets and
// every toolbar tip of the function registry, and the texts the dialog code
// and the menu upkeep set themselves (read from their sources' literals, and
// the texts built from pieces at run time). Each test lists the texts
// that would still show in Hungarian; the list must be empty apart from the
// proper names below. Reads the compiled resources of the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
  const char* kinds[] = {"MENU", "MENUCIMMUT", "MENUJOGSZAB", "MENUJOGSZABI"};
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

// The string literals of a C++ source, adjacent ones joined as the compiler
// joins them, escapes decoded (\xNN bytes are CWI-2 already), UTF-8 ones in
// CWI-2. Comments are skipped.
std::vector<std::string> source_literals(const std::string& code) {
  std::vector<std::string> out;
  std::string cur;
  bool open = false;  // a literal that may still be continued
  size_t i = 0;
  auto flush = [&] {
    if (!open) return;
    char buf[2048];
    out.push_back(apptext_cwi(cur.c_str(), buf, sizeof buf));
    cur.clear();
    open = false;
  };
  while (i < code.size()) {
    char c = code[i];
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == '\'') {
      flush();
      i++;
      while (i < code.size() && code[i] != '\'') i += code[i] == '\\' ? 2 : 1;
      i++;
    } else if (c == '"') {
      open = true;
      for (i++; i < code.size() && code[i] != '"'; i++) {
        if (code[i] != '\\') {
          cur += code[i];
          continue;
        }
        char e = code[++i];
        if (e == 'x') {
          cur += (char)strtol(code.substr(i + 1, 2).c_str(), nullptr, 16);
          i += 2;
        } else {
          cur += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
      }
      i++;
    } else {
      if (!isspace((unsigned char)c)) flush();
      i++;
    }
  }
  flush();
  return out;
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

// Pieces the code builds longer texts from: the built texts are walked
// instead (below).
const char* const kPieces[] = {" t\xA0vols\xA0gra"};

TEST_F(TranslationWalk, EveryTextTheDialogCodeAndTheMenuUpkeepSetIsTranslated) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> texts;  // where, CWI-2 text
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(XT_SOURCE_DIR) / "dialogs"))
    if (e.path().extension() == ".cpp") files.push_back(e.path());
  files.push_back(fs::path(XT_SOURCE_DIR) / "app" / "menurefresh.cpp");
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    ASSERT_TRUE(in) << f;
    std::stringstream ss;
    ss << in.rdbuf();
    for (const std::string& t : source_literals(ss.str())) {
      bool piece = false;
      for (const char* p : kPieces) piece = piece || t == p;
      if (!piece && hungarian_text(t)) texts.push_back({f.filename().string(), t});
    }
  }
  for (int k = 0; k < OLDSZUKIT_CHOICES; k++)
    texts.push_back({"oldszukit choice " + std::to_string(k), oldszukit_choice_text(k)});
  ASSERT_GT(texts.size(), 50u) << "the sources were read";
  for (const Language& l : kLanguages) {
    std::vector<std::string> left;
    for (const auto& [where, text] : texts)
      if (stays_hungarian(text, l.value)) left.push_back(where + ": " + utf8(text));
    EXPECT_TRUE(left.empty()) << l.name << ", still Hungarian:\n" << joined(left);
  }
}

}  // namespace
