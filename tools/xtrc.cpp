// Resource compiler: turns the program's reviewable resource texts into the
// binary files the program reads at start: the function registry
// ("xtavorin.rg"), the menu file and the dialog-template file. Texts are
// UTF-8 in the sources; menu and dialog texts are stored in CWI-2, registry
// texts in the engine's ANSI code page. Every limit the program enforces
// fatally at run time (menu registrations, duplicate command ids,
// accelerator table size) is an error here instead, and so is a menu,
// toolbar or accelerator command id the code has no name for
// (common/cmdids.h), and so is a control of a dialog whose controls the
// code names (common/ctlids.h) without a name there, or such a name
// without its control. Relies on the record
// layouts of toolkit/resfile.h and common/funcreg.h.
//
//   xtrc registry <registry.txt> <out.rg>
//   xtrc menus <out.mnu> <menu.txt>...
//   xtrc dialogs <out.rs> <dialog.txt>...
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/funcreg.h"
#include "toolkit/resfile.h"

namespace {

// Limits counted here by check_menu and the accelerator branch of compile_registry. Keep them no
// higher than what the program itself accepts, or a file that compiles here would stop it at run
// time.
enum { MAX_MENU_REGISTRATIONS = 180, MAX_ACCELS = 40 };

// The one exception type that main catches and prints. Throwing it from any depth unwinds the
// stack, which lets an unfinished Output remove its temporary file.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Text conversion ----

// Decodes UTF-8 into code points; malformed input is an error.
std::vector<unsigned> utf8_decode(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    unsigned cp;
    int more;
    // The lead byte gives the number of trailing bytes and the top bits of the code point. Each
    // trailing byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if (c < 0x80) {
      cp = c;
      more = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      more = 3;
    } else {
      throw Error("malformed UTF-8");
    }
    // Checked before the trailing bytes are read, so the loop below cannot run past the end. With
    // the lead byte at index 4 and two bytes to follow, the text must have at least 7 bytes.
    if (i + more >= s.size())
      throw Error("truncated UTF-8");
    for (int k = 1; k <= more; k++) {
      unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80)
        throw Error("malformed UTF-8");
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += more + 1;
  }
  return out;
}

// The program's code page for menus and dialogs: ASCII plus the Hungarian
// and German letters the resources use.
std::string to_cwi(const std::string& utf8) {
  static const std::map<unsigned, unsigned char> table = {
      {0xE1, 0xA0}, {0xE9, 0x82}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xF6, 0x94},  {0x151, 0x93},
      {0xFA, 0xA3}, {0xFC, 0x81}, {0x171, 0x96}, {0xC1, 0x8F}, {0xC9, 0x90}, {0xCD, 0x8D},
      {0xD3, 0x95}, {0xD6, 0x99}, {0x150, 0xA7}, {0xDA, 0x97}, {0xDC, 0x9A}, {0x170, 0x98},
      {0xE4, 0x84}, {0xC4, 0x8E}, {0xDF, 0xE1}};
  std::string out;
  for (unsigned cp : utf8_decode(utf8)) {
    if (cp < 0x80) {
      out += (char)cp;
      continue;
    }
    // A letter outside the table is an error rather than a replacement character, so a text cannot
    // lose letters unnoticed. A resource with a new letter needs a new table row.
    auto it = table.find(cp);
    if (it == table.end())
      throw Error("character U+" + std::to_string(cp) + " has no CWI-2 form here");
    out += (char)it->second;
  }
  return out;
}

// The engine's ANSI: ISO-8859-1, with ô/û (Ô/Û) standing for ő/ű (Ő/Ű), as
// the engine itself writes them.
std::string to_ansi(const std::string& utf8) {
  std::string out;
  for (unsigned cp : utf8_decode(utf8)) {
    // These four letters lie above 0xFF and are mapped before the range test, which would
    // otherwise refuse them. Other code points up to 0xFF keep their value as the byte.
    if (cp == 0x151)
      cp = 0xF4;
    else if (cp == 0x171)
      cp = 0xFB;
    else if (cp == 0x150)
      cp = 0xD4;
    else if (cp == 0x170)
      cp = 0xDB;
    if (cp > 0xFF)
      throw Error("character U+" + std::to_string(cp) + " has no ANSI form");
    out += (char)cp;
  }
  return out;
}

// ---- Tokenizer ----

struct Token {
  enum Kind { WORD, STRING, OPEN, CLOSE, END } kind;
  std::string text;
  int line;
};

// Holds a whole source file in memory and hands it out as words, quoted strings and braces.
// Callers look ahead with peek() and consume with next() or the typed readers, which throw with
// file and line when the token is of another kind.
class Lexer {
 public:
  Lexer(const std::string& file) : file_(file) {
    FILE* f = fopen(file.c_str(), "rb");
    if (!f)
      throw Error(file + ": " + strerror(errno));
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
      src_.append(buf, n);
    fclose(f);
  }

  Token next() {
    skip();
    // The token starts as END, so the end of the source needs no further work, and asking again at
    // the end gives END again.
    Token t{Token::END, "", line_};
    if (pos_ >= src_.size())
      return t;
    char c = src_[pos_];
    if (c == '{' || c == '}') {
      pos_++;
      t.kind = c == '{' ? Token::OPEN : Token::CLOSE;
      return t;
    }
    if (c == '"') {
      pos_++;
      t.kind = Token::STRING;
      while (true) {
        // A string may not run over a line end, so a forgotten quote is reported on its own line
        // instead of swallowing the text after it. A line break inside a text is written as \n.
        if (pos_ >= src_.size() || src_[pos_] == '\n')
          fail("unterminated string");
        char d = src_[pos_++];
        if (d == '"')
          break;
        if (d == '\\') {
          if (pos_ >= src_.size())
            fail("unterminated string");
          char e = src_[pos_++];
          d = e == 't' ? '\t' : e == 'n' ? '\n' : e;
        }
        t.text += d;
      }
      return t;
    }
    t.kind = Token::WORD;
    // A word ends at white space, a brace, a quote or a comment sign, so items can be written
    // without spaces between them. The cases above have taken the other first characters, so a
    // word has at least one character.
    while (pos_ < src_.size() && !isspace((unsigned char)src_[pos_]) && src_[pos_] != '{' &&
           src_[pos_] != '}' && src_[pos_] != '"' && src_[pos_] != '#')
      t.text += src_[pos_++];
    return t;
  }

  // Reads a token in full and then sets position and line back. A malformed string therefore
  // already throws when it is peeked at, and after a peek fail() still reports the line reached by
  // the last consumed token.
  Token peek() {
    size_t p = pos_;
    int l = line_;
    Token t = next();
    pos_ = p;
    line_ = l;
    return t;
  }

  [[noreturn]] void fail(const std::string& msg) {
    throw Error(file_ + ":" + std::to_string(line_) + ": " + msg);
  }

  std::string word(const char* what) {
    Token t = next();
    if (t.kind != Token::WORD)
      fail(std::string("expected ") + what);
    return t.text;
  }

  std::string string(const char* what) {
    Token t = next();
    if (t.kind != Token::STRING)
      fail(std::string("expected ") + what + " in double quotes");
    return t.text;
  }

  long number(const char* what, long lo, long hi) {
    std::string w = word(what);
    char* end = nullptr;
    errno = 0;
    // Base 0 takes decimal, 0x hex and octal with a leading zero, so 0x10 is 16 and 010 is 8.
    // errno is cleared first because strtol sets it only on overflow, and the test of *end refuses
    // trailing characters as in "12a".
    long v = strtol(w.c_str(), &end, 0);
    if (errno || !*w.c_str() || *end)
      fail(std::string("expected ") + what + ", got \"" + w + "\"");
    if (v < lo || v > hi)
      fail(std::string(what) + " " + w + " out of range");
    return v;
  }

  // Judges by the first characters only: "7", "-1" and "+5" count as numbers, a lone "-" does not.
  // Something like "3abc" passes here and is refused by number() afterwards. Menu parsing uses
  // this to tell an optional command id from a flag word.
  bool next_is_number() {
    Token t = peek();
    if (t.kind != Token::WORD || t.text.empty())
      return false;
    char c = t.text[0];
    return isdigit((unsigned char)c) || ((c == '-' || c == '+') && t.text.size() > 1);
  }

 private:
  // Moves to the next token over white space and comments. A comment stops before its line end, so
  // the newline branch still counts that line.
  void skip() {
    while (pos_ < src_.size()) {
      char c = src_[pos_];
      if (c == '\n') {
        line_++;
        pos_++;
      } else if (isspace((unsigned char)c)) {
        pos_++;
      } else if (c == '#') {
        while (pos_ < src_.size() && src_[pos_] != '\n')
          pos_++;
      } else {
        break;
      }
    }
  }

  std::string file_;
  std::string src_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Copies a converted text into a fixed field; it must fit with its zero.
void put_text(Lexer& lx, char* field, size_t size, const std::string& text, const char* what) {
  // A text as long as the field is refused, since the closing zero needs a byte: a 20-byte field
  // takes up to 19 bytes. The size is that of the converted text, not of the UTF-8 source.
  if (text.size() >= size)
    lx.fail(std::string(what) + " \"" + text + "\" longer than " + std::to_string(size - 1) +
            " bytes");
  // The whole field is cleared first, so a shorter text put over a longer one, as parse_changes
  // does, leaves no rest of the old one in the file.
  memset(field, 0, size);
  memcpy(field, text.data(), text.size());
}

// ---- Output ----

class Output {
 public:
  explicit Output(const std::string& name) : name_(name), tmp_(name + ".tmp") {
    f_ = fopen(tmp_.c_str(), "wb");
    if (!f_)
      throw Error(tmp_ + ": " + strerror(errno));
  }
  ~Output() {
    if (f_) {
      fclose(f_);
      remove(tmp_.c_str());
    }
  }
  FILE* file() { return f_; }
  // For writers that report failure by a negative result. Data still in the stdio buffer can fail
  // later, which is why commit() tests fclose as well.
  void check(int r) {
    if (r < 0)
      throw Error(tmp_ + ": write failed");
  }
  // Replaces the target only once everything was written.
  void commit() {
    FILE* f = f_;
    // Cleared before the close, so that the destructor does not close the file a second time when
    // the error below is thrown.
    f_ = nullptr;
    if (fclose(f) != 0 || rename(tmp_.c_str(), name_.c_str()) != 0) {
      remove(tmp_.c_str());
      throw Error(name_ + ": " + strerror(errno));
    }
  }

 private:
  std::string name_, tmp_;
  FILE* f_;
};

// ---- Menus ----

struct Menu {
  // The items lie in one flat list in which a cascade comes directly before its sub-items and its
  // subcount gives how many direct ones it has. Once a menu is in the list of compile_menus, its
  // last item is the MF_END record.
  std::string name;
  std::vector<tag_MenuStr> items;
};

short menu_flag(Lexer& lx, const std::string& w) {
  if (w == "grayed")
    return MF_GRAYED1;
  if (w == "disabled")
    return MF_GRAYED2;
  if (w == "checked")
    return MF_CHECKED;
  lx.fail("unknown item flag \"" + w + "\"");
}

// Parses items up to "}" (or "end" at top level) into out; returns the
// number of direct items.
int parse_items(Lexer& lx, std::vector<tag_MenuStr>& out, bool top) {
  int count = 0;
  while (true) {
    Token t = lx.peek();
    if (t.kind == Token::CLOSE && !top) {
      lx.next();
      return count;
    }
    if (t.kind == Token::WORD && t.text == "end" && top) {
      lx.next();
      return count;
    }
    if (t.kind == Token::END)
      lx.fail(top ? "menu without \"end\"" : "cascade without \"}\"");
    tag_MenuStr m;
    memset(&m, 0, sizeof m);
    // -1 means that the item sends no command. It is kept by separators and cascades, and by items
    // written without an id.
    m.command = -1;
    if (t.kind == Token::WORD && t.text == "separator") {
      lx.next();
      m.flags = MF_SEPARATOR;
      out.push_back(m);
      count++;
      continue;
    }
    std::string text = to_cwi(lx.string("item text"));
    put_text(lx, m.text, sizeof m.text, text, "menu text");
    if (lx.next_is_number())
      m.command = (short)lx.number("command id", -1, 32767);
    // Reads flag words until something else comes. "end" and "separator" are excluded because they
    // begin the next thing in the menu; any other word is taken as a flag, and menu_flag refuses
    // it if unknown.
    while (lx.peek().kind == Token::WORD && !lx.next_is_number() && lx.peek().text != "end" &&
           lx.peek().text != "separator")
      m.flags |= menu_flag(lx, lx.next().text);
    // The position is kept as an index, because parsing the sub-items adds to the same vector and
    // may move its storage; a pointer or reference to the item would then be invalid.
    size_t at = out.size();
    out.push_back(m);
    count++;
    if (lx.peek().kind == Token::OPEN) {
      lx.next();
      if (m.command != -1)
        lx.fail("a cascade sends no command");
      // The sub-items are appended directly after their cascade. The result counts direct items
      // only: a cascade holding one item and an inner cascade of three gets 2, not 5.
      int n = parse_items(lx, out, false);
      if (n == 0)
        lx.fail("empty cascade");
      out[at].subcount = (short)n;
    }
  }
}

// The command ids the code knows by name.
const std::set<int>& named_commands() {
  static const std::set<int> ids = {
#define XT_COMMAND_ID_VALUE(name, id) id,
      XT_COMMAND_IDS(XT_COMMAND_ID_VALUE)
#undef XT_COMMAND_ID_VALUE
  };
  return ids;
}

// What the frame does with a table: every push button with a command id is
// registered; a second registration of an id, or more than 180, is fatal.
// An id without a name in common/cmdids.h would reach no handler the code
// can name.
void check_menu(Lexer& lx, const Menu& m) {
  std::set<int> ids;
  int regs = 0;
  for (const tag_MenuStr& it : m.items) {
    // Cascades, separators and items without a command are not registered, so they count neither
    // toward the limit nor as duplicates.
    if (it.subcount > 0 || (it.flags & MF_SEPARATOR) || it.command == -1)
      continue;
    if (!ids.insert(it.command).second)
      lx.fail("menu " + m.name + ": command id " + std::to_string(it.command) + " used twice");
    regs++;
  }
  if (regs > MAX_MENU_REGISTRATIONS)
    lx.fail("menu " + m.name + ": " + std::to_string(regs) + " items, at most " +
            std::to_string(MAX_MENU_REGISTRATIONS));
  for (int id : ids)
    if (!named_commands().count(id))
      lx.fail("menu " + m.name + ": command id " + std::to_string(id) +
              " has no name in common/cmdids.h");
}

// A toolbar button's or an accelerator's command id, refused when the code
// has no name for it.
int16_t named_command(Lexer& lx, long min) {
  long id = lx.number("command id", min, 32767);
  if (!named_commands().count((int)id))
    lx.fail("command id " + std::to_string(id) + " has no name in common/cmdids.h");
  return (int16_t)id;
}

// The index of the cascade that holds item `target` of a menu table; -1
// for an item of the top level.
int parent_of(const std::vector<tag_MenuStr>& items, size_t target) {
  // The back of this stack is the innermost cascade still open. With A holding B and D, B holding
  // C, and E after them, the list is A B C D E: C finds B, D finds A once B is used up, and E
  // finds none.
  std::vector<std::pair<int, int>> open;  // a cascade and its sub-items still to come
  for (size_t i = 0; i < items.size(); i++) {
    // Used-up cascades are dropped before the item is looked at, possibly several at once when
    // inner and outer ones end at the same item.
    while (!open.empty() && open.back().second == 0)
      open.pop_back();
    int parent = open.empty() ? -1 : open.back().first;
    // The item uses up one place of its cascade before it is opened itself, so a nested cascade
    // counts once in its parent and its own sub-items count only in itself.
    if (!open.empty())
      open.back().second--;
    if (i == target)
      return parent;
    if (items[i].subcount > 0)
      open.push_back({(int)i, items[i].subcount});
  }
  return -1;
}

// "menu NAME like BASE": the items of a menu defined before, changed up to
// "end" by command id: `<id> "text"` gives the item a new text, `<id>
// removed` takes it out. An edition's menu that differs from another in a
// few items is written as those items.
void parse_changes(Lexer& lx, const std::vector<Menu>& menus, Menu& m) {
  std::string base = lx.word("base menu name");
  auto it = std::find_if(menus.begin(), menus.end(),
                         [&](const Menu& b) { return b.name == base; });
  if (it == menus.end())
    lx.fail("menu " + m.name + " like " + base + ", which is not defined before it");
  m.items.assign(it->items.begin(), it->items.end() - 1);  // without the end record
  while (!(lx.peek().kind == Token::WORD && lx.peek().text == "end")) {
    if (lx.peek().kind == Token::END)
      lx.fail("menu without \"end\"");
    long id = lx.number("command id", 0, 32767);
    // Only plain items can be changed: separators and cascades are passed over. The search runs on
    // the changed copy, so an item already removed is not found a second time.
    auto item = std::find_if(m.items.begin(), m.items.end(), [&](const tag_MenuStr& i) {
      return i.command == id && i.subcount == 0 && !(i.flags & MF_SEPARATOR);
    });
    if (item == m.items.end())
      lx.fail("menu " + base + " has no item " + std::to_string(id));
    if (lx.peek().kind == Token::STRING) {
      put_text(lx, item->text, sizeof item->text, to_cwi(lx.string("item text")), "menu text");
      continue;
    }
    if (lx.word("\"removed\" or an item text") != "removed")
      lx.fail("expected \"removed\" or an item text after " + std::to_string(id));
    // The parent has to be found while the item is still in the list, since parent_of relies on
    // subcounts that match it. A cascade comes before its sub-items, so its index stays right
    // after the erase.
    size_t at = (size_t)(item - m.items.begin());
    int parent = parent_of(m.items, at);
    m.items.erase(item);
    // The parent's count has to go down with the removal, or the cascade would claim the item that
    // follows its last one. Taking out the last sub-item is an error, as an empty cascade is in
    // parse_items.
    if (parent >= 0 && --m.items[parent].subcount == 0)
      lx.fail("empty cascade");
  }
  lx.next();
}

int compile_menus(const std::string& out, const std::vector<std::string>& inputs) {
  std::vector<Menu> menus;
  std::set<std::string> names;
  for (const std::string& in : inputs) {
    Lexer lx(in);
    while (lx.peek().kind != Token::END) {
      if (lx.word("\"menu\"") != "menu")
        lx.fail("expected \"menu\"");
      Menu m;
      m.name = lx.word("menu name");
      if (m.name.size() >= RS_NAME_LEN)
        lx.fail("menu name " + m.name + " longer than 19 characters");
      // The names are collected over all the input files, so a menu may not be defined again in
      // another file either. The menus list is shared too, so "like" can refer to a menu from an
      // earlier file.
      if (!names.insert(m.name).second)
        lx.fail("menu " + m.name + " defined twice");
      if (lx.peek().kind == Token::WORD && lx.peek().text == "like") {
        lx.next();
        parse_changes(lx, menus, m);
      } else {
        parse_items(lx, m.items, true);
      }
      // Runs before the end record is added, and for changed copies as well as for menus written
      // in full.
      check_menu(lx, m);
      tag_MenuStr end;
      memset(&end, 0, sizeof end);
      end.command = -1;
      end.flags = MF_END;
      m.items.push_back(end);
      menus.push_back(m);
    }
  }
  Output o(out);
  // The file holds all headers, the closing header, then the items of each menu in the same order.
  // Two menus make three headers, so the first menu's items start at 3 * RS_MENUHEADER_SIZE and
  // the second's follow after the first's, end record included.
  long offset = (long)(menus.size() + 1) * RS_MENUHEADER_SIZE;
  for (const Menu& m : menus) {
    tag_MenuHeader h;
    memset(&h, 0, sizeof h);
    memcpy(h.name, m.name.c_str(), m.name.size());
    h.items = (int32_t)offset;
    o.check(writeMenuHeader(o.file(), &h));
    offset += (long)m.items.size() * RS_MENUSTR_SIZE;
  }
  tag_MenuHeader endh;
  memset(&endh, 0, sizeof endh);
  endh.items = -1;
  o.check(writeMenuHeader(o.file(), &endh));
  for (const Menu& m : menus)
    for (const tag_MenuStr& it : m.items)
      o.check(writeMenuStr(o.file(), &it));
  o.commit();
  return 0;
}

// ---- Dialogs ----

struct Dialog {
  tag_DlgHeader header;
  std::vector<tag_Control> controls;
};

short control_type(Lexer& lx, const std::string& w) {
  // The position in this list is the number stored in the file ("static" is 0, "edit" is 3,
  // "group" is 10), so the order has to match the RS_CT_ constants, and a new type needs its place
  // in both.
  static const char* names[] = {"static", "rstatic", "cstatic", "edit",  "defbutton", "button",
                                "radio",  "check",   "list",    "combo", "group"};
  for (int i = 0; i <= RS_CT_GROUP; i++)
    if (w == names[i])
      return (short)i;
  lx.fail("unknown control type \"" + w + "\"");
}

// The control names of common/ctlids.h: for each template named there, its
// named ids ("*" rows hold for every template).
struct ControlName {
  const char* name;
  const char* templates;
  int id;
};
const ControlName kControlNames[] = {
#define XT_CONTROL_ID_ROW(name, templates, id) {#name, templates, id},
    XT_CONTROL_IDS(XT_CONTROL_ID_ROW)
#undef XT_CONTROL_ID_ROW
};

std::map<std::string, std::map<int, std::string>> named_controls() {
  std::map<std::string, std::map<int, std::string>> out;
  for (const ControlName& c : kControlNames) {
    std::string list = c.templates;
    // Splits the template list at spaces. Repeated spaces give empty pieces, which are skipped,
    // and a row naming two templates enters its id under both.
    for (size_t at = 0; at < list.size();) {
      size_t end = list.find(' ', at);
      if (end == std::string::npos) end = list.size();
      if (end > at) out[list.substr(at, end - at)][c.id] = c.name;
      at = end + 1;
    }
  }
  return out;
}

// A template whose controls the code names has a name for each of them,
// and each of its names has its control: a renumbered control or a stale
// name would leave the code talking to nothing.
void check_control_names(Lexer& lx, const std::string& name, const std::set<int>& ids) {
  static const auto named = named_controls();
  auto it = named.find(name);
  // A template that has no row of its own is not checked at all, so its controls may have ids
  // without names.
  if (it == named.end()) return;
  const std::map<int, std::string>& everywhere = named.at("*");
  for (int id : ids)
    if (!it->second.count(id) && !everywhere.count(id))
      lx.fail("dialog " + name + ": control id " + std::to_string(id) +
              " has no name in common/ctlids.h");
  // The other direction covers the template's own names only. Names from the "*" rows are accepted
  // in every checked dialog but need not appear in it.
  for (const auto& n : it->second)
    if (!ids.count(n.first))
      lx.fail("dialog " + name + ": " + n.second + " names control " + std::to_string(n.first) +
              ", which the dialog does not have");
}

int compile_dialogs(const std::string& out, const std::vector<std::string>& inputs) {
  std::vector<Dialog> dialogs;
  std::set<std::string> names;
  for (const std::string& in : inputs) {
    Lexer lx(in);
    while (lx.peek().kind != Token::END) {
      if (lx.word("\"dialog\"") != "dialog")
        lx.fail("expected \"dialog\"");
      Dialog d;
      memset(&d.header, 0, sizeof d.header);
      std::string name = lx.word("dialog name");
      put_text(lx, d.header.name, sizeof d.header.name, name, "dialog name");
      if (!names.insert(name).second)
        lx.fail("dialog " + name + " defined twice");
      std::set<int> ids;
      while (true) {
        std::string key = lx.word("dialog field");
        if (key == "end")
          break;
        if (key == "rect") {
          d.header.x = (short)lx.number("x", -32768, 32767);
          d.header.y = (short)lx.number("y", -32768, 32767);
          d.header.width = (short)lx.number("width", 0, 32767);
          d.header.height = (short)lx.number("height", 0, 32767);
        } else if (key == "border") {
          d.header.border = (short)lx.number("border flag", 0, 1);
        } else if (key == "style") {
          // The range takes a style written either as signed or as unsigned 32-bit number.
          // 0x80000000 is accepted and stored with the same bits, as -2147483648.
          d.header.style = (int32_t)lx.number("style", INT32_MIN, UINT32_MAX);
        } else if (key == "title") {
          put_text(lx, d.header.title, sizeof d.header.title, to_cwi(lx.string("title")), "title");
        } else if (key == "font") {
          put_text(lx, d.header.fontname, sizeof d.header.fontname, lx.string("font name"),
                   "font name");
          d.header.fontsize = (short)lx.number("font size", 1, 200);
        } else if (key == "control") {
          tag_Control c;
          memset(&c, 0, sizeof c);
          c.type = control_type(lx, lx.word("control type"));
          c.id = (short)lx.number("control id", -1, 32767);
          put_text(lx, c.text, sizeof c.text, to_cwi(lx.string("control text")), "control text");
          c.x = (short)lx.number("x", -32768, 32767);
          c.y = (short)lx.number("y", -32768, 32767);
          c.width = (short)lx.number("width", 0, 32767);
          c.height = (short)lx.number("height", 0, 32767);
          if (lx.peek().kind == Token::WORD && lx.peek().text == "style") {
            lx.next();
            c.style = (int32_t)lx.number("style", INT32_MIN, UINT32_MAX);
          }
          // Controls with id -1 may occur any number of times; they stay out of ids and so out of
          // the name check too.
          if (c.id != -1 && !ids.insert(c.id).second)
            lx.fail("dialog " + name + ": control id " + std::to_string(c.id) + " used twice");
          d.controls.push_back(c);
        } else {
          lx.fail("unknown dialog field \"" + key + "\"");
        }
      }
      // Waits for "end", because a name without its control can be found only when all controls
      // are known. The end record is added after it.
      check_control_names(lx, name, ids);
      tag_Control end;
      memset(&end, 0, sizeof end);
      end.type = -1;
      d.controls.push_back(end);
      dialogs.push_back(d);
    }
  }
  Output o(out);
  // Same layout as the menu file: headers, a closing header with -1, then the controls. Each
  // dialog's offset moves on by its controls and the end record, so that record has to be in the
  // vector by now.
  long offset = (long)(dialogs.size() + 1) * RS_DLGHEADER_SIZE;
  for (Dialog& d : dialogs) {
    d.header.controls = (int32_t)offset;
    o.check(writeDlgHeader(o.file(), &d.header));
    offset += (long)d.controls.size() * RS_CONTROL_SIZE;
  }
  tag_DlgHeader endh;
  memset(&endh, 0, sizeof endh);
  endh.controls = -1;
  o.check(writeDlgHeader(o.file(), &endh));
  for (const Dialog& d : dialogs)
    for (const tag_Control& c : d.controls)
      o.check(writeControl(o.file(), &c));
  o.commit();
  return 0;
}

// ---- Registry ----

void put_ansi(Lexer& lx, char* field, size_t size, const char* what) {
  put_text(lx, field, size, to_ansi(lx.string(what)), what);
}

int compile_registry(const std::string& in, const std::string& out) {
  static FuncRegStruct reg; // 62 KB: not on the stack
  memset(&reg, 0, sizeof reg);
  // The record is zeroed first, so fields missing from the source stay 0 or empty. These four need
  // -1 as "none" instead, since 0 would be a valid database number or index.
  reg.opendno = -1;
  reg.lastnotice = -1;
  reg.toolbarlast = -1;
  reg.toolbaroldlast = -1;
  int toolbars[2] = {0, 0};
  int accels = 0;
  std::set<std::string> seen;
  Lexer lx(in);
  while (lx.peek().kind != Token::END) {
    std::string key = lx.word("registry field");
    // These fields fill tables and may come many times. Any other field is refused the second
    // time, so that a later line cannot silently replace an earlier one.
    bool repeatable = key == "toolbar" || key == "toolbarold" || key == "accel" ||
                      key == "color" || key == "icon" || key == "notice";
    if (!repeatable && !seen.insert(key).second)
      lx.fail("field " + key + " given twice");
    if (key == "progtype") {
      reg.progtype = (int16_t)lx.number("program type", 0, 32767);
    } else if (key == "maxgeneration") {
      reg.maxgeneration = (int16_t)lx.number("generation", 0, 32767);
    } else if (key == "dvd") {
      reg.dvd = (int16_t)lx.number("DVD flag", 0, 1);
    } else if (key == "logswitch") {
      reg.logswitch = (int16_t)lx.number("log switch", 0, 1);
    } else if (key == "startmsgflags") {
      reg.startmsgflags = (int16_t)lx.number("start-message flags", 0, 0x7FFF);
    } else if (key == "startmsgdefault") {
      reg.startmsgdefault = (int16_t)lx.number("start-message default", 0, 1);
    } else if (key == "opendno") {
      reg.opendno = (int16_t)lx.number("database number", -1, 99);
    } else if (key == "title") {
      put_ansi(lx, reg.title, sizeof reg.title, "title");
    } else if (key == "version") {
      put_ansi(lx, reg.version, sizeof reg.version, "version");
    } else if (key == "startmsg") {
      put_ansi(lx, reg.startmsg, sizeof reg.startmsg, "start message");
    } else if (key == "orderdoc") {
      put_ansi(lx, reg.orderdoc, sizeof reg.orderdoc, "order document");
    } else if (key == "orderurl") {
      put_ansi(lx, reg.orderurl, sizeof reg.orderurl, "order address");
    } else if (key == "portalstem") {
      put_ansi(lx, reg.portalstem, sizeof reg.portalstem, "portal stem");
    } else if (key == "startmsgkeys") {
      put_ansi(lx, reg.startmsgkey1, sizeof reg.startmsgkey1, "first key text");
      put_ansi(lx, reg.startmsgkey2, sizeof reg.startmsgkey2, "second key text");
    } else if (key == "helpfile") {
      put_ansi(lx, reg.helpfile, sizeof reg.helpfile, "help-name file");
    } else if (key == "dlgfile") {
      put_ansi(lx, reg.dlgfile, sizeof reg.dlgfile, "dialog file");
    } else if (key == "menufile") {
      put_ansi(lx, reg.menufile, sizeof reg.menufile, "menu file");
    } else if (key == "kerhivfile") {
      put_ansi(lx, reg.kerhivfile, sizeof reg.kerhivfile, "conversion table file");
    } else if (key == "logofile") {
      put_ansi(lx, reg.logofile, sizeof reg.logofile, "logo file");
    } else if (key == "dbaselistfile") {
      put_ansi(lx, reg.dbaselistfile, sizeof reg.dbaselistfile, "database list file");
    } else if (key == "helpfile1091") {
      put_ansi(lx, reg.helpfile1091, sizeof reg.helpfile1091, "help file");
    } else if (key == "helpfile1099") {
      put_ansi(lx, reg.helpfile1099, sizeof reg.helpfile1099, "help file");
    } else if (key == "tipsfile") {
      put_ansi(lx, reg.tipsfile, sizeof reg.tipsfile, "tips file");
    } else if (key == "toolbar" || key == "toolbarold") {
      int which = key == "toolbar" ? 0 : 1;
      FuncRegToolBar* tb = which ? reg.toolbarold : reg.toolbar;
      // One record stays free for the end mark.
      if (toolbars[which] >= FUNCREG_TOOLBAR - 1)
        lx.fail("more than " + std::to_string(FUNCREG_TOOLBAR - 1) + " toolbar entries");
      // The entry is the next free one of the chosen toolbar; both toolbars keep their own count
      // and may be mixed in the source.
      FuncRegToolBar& t = tb[toolbars[which]];
      if (lx.peek().kind == Token::WORD && lx.peek().text == "spacer") {
        lx.next();
        // A spacer is told apart by kind -2 and has no command. A button's id starts at 1, so 0
        // does not occur as a button command.
        t.command = 0;
        t.kind = -2;
      } else {
        put_ansi(lx, t.picture, sizeof t.picture, "picture file");
        put_ansi(lx, t.tip, sizeof t.tip, "tool tip");
        t.command = named_command(lx, 1);
        t.kind = 0;
      }
      toolbars[which]++;
    } else if (key == "accel") {
      if (accels >= MAX_ACCELS)
        lx.fail("more than " + std::to_string(MAX_ACCELS) + " accelerators");
      reg.acctable[accels].key = (int16_t)lx.number("key code", 0, 0xFFFF);
      reg.acctable[accels].command = named_command(lx, 0);
      // Compares the new entry with those before it; accels is raised only afterwards, so the
      // entry is not compared with itself.
      for (int i = 0; i < accels; i++)
        if (reg.acctable[i].command == reg.acctable[accels].command)
          lx.fail("command " + std::to_string(reg.acctable[i].command) + " has two accelerators");
      accels++;
    } else if (key == "color") {
      long i = lx.number("colour index", 0, FUNCREG_COLORS - 1);
      long r = lx.number("red", 0, 255), g = lx.number("green", 0, 255),
           b = lx.number("blue", 0, 255);
      // Red goes into the lowest byte and blue into the third: 255, 128, 0 gives 0x0080FF.
      reg.colors[i] = (int32_t)(r | (g << 8) | (b << 16));
    } else if (key == "icon") {
      long i = lx.number("icon entry", 0, FUNCREG_ICONS - 1);
      put_ansi(lx, reg.icons[i], sizeof reg.icons[i], "icon file");
    } else if (key == "notice") {
      if (reg.lastnotice + 1 >= FUNCREG_NOTICES)
        lx.fail("more than " + std::to_string(FUNCREG_NOTICES) + " notices");
      // lastnotice is the index of the last notice and starts at -1, so raising it first puts the
      // first notice at index 0.
      FuncRegNotice& n = reg.notices[++reg.lastnotice];
      n.dno = (int16_t)lx.number("database number", 0, 99);
      put_ansi(lx, n.filename, sizeof n.filename, "text name");
      put_ansi(lx, n.text, sizeof n.text, "notice text");
    } else {
      lx.fail("unknown registry field \"" + key + "\"");
    }
  }
  // End marks: kind -1 after each toolbar, {-1, -1} after the accelerators.
  reg.toolbar[toolbars[0]].kind = -1;
  reg.toolbar[toolbars[0]].command = -1;
  reg.toolbarold[toolbars[1]].kind = -1;
  reg.toolbarold[toolbars[1]].command = -1;
  // The last index is one less than the count: three entries give 2 with the end mark at index 3,
  // and an empty toolbar gives -1 with the mark at index 0.
  reg.toolbarlast = (int16_t)(toolbars[0] - 1);
  reg.toolbaroldlast = (int16_t)(toolbars[1] - 1);
  reg.acctable[accels].key = -1;
  reg.acctable[accels].command = -1;

  Output o(out);
  // The record is written as it lies in memory, padding included, so the program reading it needs
  // the same layout of FuncRegStruct and the same byte order.
  if (fwrite(&reg, 1, sizeof reg, o.file()) != sizeof reg)
    throw Error(out + ": write failed");
  o.commit();
  return 0;
}

// A plain list file the program reads line by line (the tips): the UTF-8
// lines of the source in CWI-2, each ended by CR LF; lines starting with
// "#" stay comments in the output too, as the reader skips them.
int compile_lines(const std::string& out, const std::string& in) {
  FILE* f = fopen(in.c_str(), "rb");
  if (!f)
    throw Error(in + ": " + strerror(errno));
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0)
    text.append(buf, n);
  fclose(f);
  // Opened before any line is converted. An error in a later line still leaves no partial file,
  // because the exception passes through the destructor of Output.
  Output o(out);
  size_t at = 0, line = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    std::string l = text.substr(at, end - at);
    line++;
    // Sources with CR LF lose the CR here, so the CR LF added below does not end up as CR CR LF.
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    std::string cwi;
    // to_cwi knows nothing of files and lines, so its message gets the position here. This
    // function reads without a Lexer, which would otherwise supply it.
    try {
      cwi = to_cwi(l);
    } catch (const Error& e) {
      throw Error(in + ":" + std::to_string(line) + ": " + e.what());
    }
    o.check(fprintf(o.file(), "%s\r\n", cwi.c_str()));
    at = end + 1;
  }
  o.commit();
  return 0;
}

int usage() {
  fprintf(stderr,
          "usage: xtrc registry <registry.txt> <out.rg>\n"
          "       xtrc menus <out.mnu> <menu.txt>...\n"
          "       xtrc dialogs <out.rs> <dialog.txt>...\n"
          "       xtrc lines <out> <lines.txt>\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  // Each command takes at least an input and an output, so four arguments with the program name
  // are the minimum. The registry command names its input first, the others their output.
  if (argc < 4)
    return usage();
  std::string cmd = argv[1];
  try {
    if (cmd == "registry" && argc == 4)
      return compile_registry(argv[2], argv[3]);
    if (cmd == "lines" && argc == 4)
      return compile_lines(argv[2], argv[3]);
    // The arguments after the output file are the sources, read in the order given; for menus that
    // order decides which bases "like" can find.
    std::vector<std::string> inputs(argv + 3, argv + argc);
    if (cmd == "menus")
      return compile_menus(argv[2], inputs);
    if (cmd == "dialogs")
      return compile_dialogs(argv[2], inputs);
  } catch (const Error& e) {
    fprintf(stderr, "xtrc: %s\n", e.what());
    return 1;
  }
  // Reached by an unknown command, and by registry or lines with too many arguments. It returns 2,
  // while errors in the sources return 1.
  return usage();
}
