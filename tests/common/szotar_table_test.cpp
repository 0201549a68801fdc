// Tests of the user-text translation: the compiled table against its source
// file (every row translated, every text in CWI-2) and the look-up rules in
// the three languages.
#include "common/szotar.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The letters CWI-2 gives the Hungarian and German texts (code point, byte).
struct CwiLetter { unsigned code; unsigned char byte; };
const CwiLetter kCwiLetters[] = {
    {0xE1, 0xA0},   {0xE9, 0x82},   {0xED, 0xA1},   {0xF3, 0xA2}, {0xF6, 0x94},
    {0x151, 0x93},  {0xFA, 0xA3},   {0xFC, 0x81},   {0x171, 0x96}, {0xC1, 0x8F},
    {0xC9, 0x90},   {0xCD, 0x8D},   {0xD3, 0x95},   {0xD6, 0x99}, {0x150, 0xA7},
    {0xDA, 0x97},   {0xDC, 0x9A},   {0x170, 0x98},  {0xE4, 0x84}, {0xC4, 0x8E},
    {0xDF, 0xE1},
};

bool cwi_byte_ok(unsigned char c) {
  if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r') return true;
  for (const CwiLetter& l : kCwiLetters)
    if (l.byte == c) return true;
  return false;
}

// UTF-8 test text -> CWI-2; every non-ASCII letter must be in the set.
std::string cwi(const char* utf8) {
  std::string out;
  for (const unsigned char* p = (const unsigned char*)utf8; *p;) {
    if (*p < 0x80) { out += (char)*p++; continue; }
    unsigned code = (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    p += 2;
    bool found = false;
    for (const CwiLetter& l : kCwiLetters)
      if (l.code == code) { out += (char)l.byte; found = true; }
    EXPECT_TRUE(found) << "no CWI-2 letter for U+" << std::hex << code;
  }
  return out;
}

// Translate a test text (as a modifiable copy) in the given language.
std::string tr(const std::string& hu, int lang) {
  opciorendszer_language = lang;
  std::vector<char> buf(hu.begin(), hu.end());
  buf.push_back(0);
  char* r = szotar_fgv(buf.data());
  return r ? std::string(r) : std::string("<null>");
}

class SzotarTest : public ::testing::Test {
 protected:
  void TearDown() override { opciorendszer_language = 0; }
};

const char kMalformed[] = "Tavorin Kodrix); ,Tavorin Kodrix);Tavorin Kodrix;";

TEST_F(SzotarTest, EveryRowHasEnglishAndGermanButTheMalformedOne) {
  ASSERT_GT(szotar_count, 0);
  int untranslated = 0;
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& r = szotar_arr[i];
    ASSERT_NE(r.hu, nullptr) << "row " << i;
    ASSERT_NE(r.hu[0], 0) << "row " << i;
    if (strcmp(r.hu, kMalformed) == 0) {
      EXPECT_EQ(r.en, nullptr);
      EXPECT_EQ(r.de, nullptr);
      untranslated++;
      continue;
    }
    ASSERT_NE(r.en, nullptr) << "row " << i << ": " << r.hu;
    ASSERT_NE(r.de, nullptr) << "row " << i << ": " << r.hu;
    EXPECT_NE(r.en[0], 0) << "row " << i;
    EXPECT_NE(r.de[0], 0) << "row " << i;
  }
  EXPECT_EQ(untranslated, 1);
}

TEST_F(SzotarTest, EveryTextIsInTheCwi2LetterSet) {
  for (int i = 0; i < szotar_count; i++) {
    const char* texts[] = {szotar_arr[i].hu, szotar_arr[i].en, szotar_arr[i].de};
    for (const char* t : texts) {
      if (!t) continue;
      for (const unsigned char* p = (const unsigned char*)t; *p; p++)
        EXPECT_TRUE(cwi_byte_ok(*p)) << "row " << i << " byte 0x" << std::hex << (int)*p;
    }
  }
}

// The reviewable source: every character of every field is ASCII or one of
// the CWI-2 letters, and the compiled table holds its rows in order.
TEST_F(SzotarTest, SourceFileCharactersAreCwi2AndMatchTheTable) {
  std::string path = std::string(XT_SOURCE_DIR) + "/resources/texts/szotar.tsv";
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  char line[8192];
  int row = 0, lineno = 0;
  while (fgets(line, sizeof line, f)) {
    lineno++;
    if (line[0] == '#' || line[0] == '\n') continue;
    for (const unsigned char* p = (const unsigned char*)line; *p;) {
      if (*p < 0x80) { p++; continue; }
      ASSERT_EQ(*p & 0xE0, 0xC0) << "line " << lineno << ": not a two-byte letter";
      unsigned code = (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
      bool found = false;
      for (const CwiLetter& l : kCwiLetters) found = found || l.code == code;
      EXPECT_TRUE(found) << "line " << lineno << ": U+" << std::hex << code;
      p += 2;
    }
    char* tab = strchr(line, '\t');
    ASSERT_NE(tab, nullptr) << "line " << lineno;
    *tab = 0;
    ASSERT_LT(row, szotar_count);
    std::string key = cwi(line);
    // Escapes stand for the control characters in the table.
    std::string unescaped;
    for (size_t i = 0; i < key.size(); i++) {
      if (key[i] == '\\' && i + 1 < key.size()) {
        char e = key[++i];
        unescaped += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      } else {
        unescaped += key[i];
      }
    }
    EXPECT_EQ(unescaped, szotar_arr[row].hu) << "line " << lineno;
    row++;
  }
  fclose(f);
  EXPECT_EQ(row, szotar_count);
}

// The printf conversions of a text, in order ("%s", "%ld", "%.28s", ...).
std::vector<std::string> conversions(const char* t) {
  std::vector<std::string> out;
  for (const char* p = t; *p; p++) {
    if (*p != '%') continue;
    const char* start = p++;
    while (*p && strchr("-+ #0123456789.lh", *p)) p++;
    if (!*p) break;
    out.push_back(std::string(start, p + 1));
  }
  return out;
}

// Callers format translated texts with their own arguments and take the
// mnemonic from the "&": a translation must keep both.
TEST_F(SzotarTest, TranslationsKeepConversionsMnemonicsAndLineEnds) {
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& r = szotar_arr[i];
    const char* texts[] = {r.en, r.de};
    for (const char* t : texts) {
      if (!t) continue;
      EXPECT_EQ(conversions(t), conversions(r.hu)) << "row " << i << ": " << t;
      auto count = [](const char* s, char c) { return std::count(s, s + strlen(s), c); };
      EXPECT_EQ(count(t, '&'), count(r.hu, '&')) << "row " << i << ": " << t;
      EXPECT_EQ(count(t, '\n'), count(r.hu, '\n')) << "row " << i << ": " << t;
      EXPECT_EQ(count(t, '\r'), count(r.hu, '\r')) << "row " << i << ": " << t;
    }
  }
}

// A word after a count in English or German stands as "{singular|plural}":
// Hungarian has one form, so a row whose count is followed by a noun that
// English or German inflects must carry a group.
TEST_F(SzotarTest, CountWordsAreGroupsOnlyInTranslations) {
  for (int i = 0; i < szotar_count; i++) {
    const tag_SzotarRow& r = szotar_arr[i];
    EXPECT_EQ(strchr(r.hu, '{'), nullptr) << "row " << i << ": " << r.hu;
    for (const char* t : {r.en, r.de}) {
      if (!t || !strchr(t, '{')) continue;
      // Every group whole: "{", text, "|", text, "}".
      for (const char* g = strchr(t, '{'); g; g = strchr(g + 1, '{')) {
        const char* bar = strchr(g, '|');
        const char* end = strchr(g, '}');
        EXPECT_TRUE(bar && end && bar < end && !memchr(g + 1, '{', (size_t)(end - g - 1)))
            << "row " << i << ": " << t;
      }
    }
  }
}

struct CountedCase {
  const char* text;
  const char* shown;
};

const CountedCase kCounted[] = {
    {"1 {law|laws}", "1 law"},
    {"0 {law|laws}", "0 laws"},
    {"11 {law|laws}", "11 laws"},
    {"21 {law|laws}", "21 laws"},
    {"{is|are} 1 {law|laws}", "is 1 law"},
    {"{is|are} 2 {law|laws}", "are 2 laws"},
    {"2 {a|b} and 1 {c|d}", "2 b and 1 c"},
    {"no number {a|b}", "no number b"},
    {"not {a group", "not {a group"},
    {"not {a|group", "not {a|group"},
    {"1 {a{b|c}", "1 {ab"},
    {"plain 1 text", "plain 1 text"},
    {"", ""},
};

TEST_F(SzotarTest, CountGroupsTakeTheFormOfTheirCount) {
  for (const CountedCase& c : kCounted) {
    std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
    szotar_counted(buf.data());
    EXPECT_EQ(std::string(buf.data()), c.shown) << c.text;
  }
  szotar_counted(nullptr);
}

struct LookupCase {
  const char* hu;  // UTF-8; converted to CWI-2 before the look-up
  const char* en;
  const char* de;
};

const LookupCase kLookups[] = {
    {"Igen", "Yes", "Ja"},
    {"Nem", "No", "Nein"},
    {"Rendben", "OK", "In Ordnung"},
    {"Vissza", "Cancel", "Zurück"},
    {"Mégse", "Cancel", "Zurück"},
    {"&Mégse", "&Cancel", "&Zurück"},
    // The dialog templates' cancel buttons say "Mégsem".
    {"Mégsem", "Cancel", "Abbrechen"},
    // Where printing to a file and text export went.
    {"Nyomtatás állományba: %s", "Printed to the file: %s", "In die Datei gedruckt: %s"},
    {"Exportálás állományba: %s", "Exported to the file: %s", "In die Datei exportiert: %s"},
    {"Újra", "Repeat", "Erneut"},
    {"Angol", "English", "Englisch"},
    {"Megjelenés éve", "Date of publication", "Jahr des Erscheinens"},
    {"Saját adatbázisok", "Own databases", "Eigene Datenbank"},
    {"A megadott dokumentumhoz nincsenek kapcsolatok.", "No related links to the indicated document.",
     "In Verbindung mit dem angegebenen Dokument gibt es keine Rechtsnormen."},
    {"Valóban kilép a programból?", "Do you really want to exit the program?",
     "Wollen Sie das Programm wirklich verlassen?"},
    // Blanks at the ends, line ends and the generated tax-heading keys.
    {"   A keresésnek megfelelő anyagokat a szűkítésből ki&hagyja",
     "   E&xclude the matching material from the filter",
     "   Passende Materialien aus der Eingrenzung aus&lassen"},
    {"Lezárás dátuma: ", "Closing date: ", "Abschlussdatum: "},
    {"Keresés sikertelen!\n\nTúl sok találat.", "Search failed!\n\nToo many hits.",
     "Suche fehlgeschlagen!\n\nZu viele Treffer."},
    {"Munkatársak:\r\n", "Contributors:\r\n", "Mitarbeiter:\r\n"},
    {"E jogszabályhoz a CD Quib-Tb adatbázisában \"Gépjárműadó\"címszó alatt kommentár kapcsolódik.",
     "A commentary on this law is in the CD Quib-Tb database under the heading \"Vehicle tax\".",
     "Zu dieser Rechtsnorm gehört in der Datenbank der CD Quib-Tb ein Kommentar unter dem "
     "Stichwort \"Kraftfahrzeugsteuer\"."},
};

TEST_F(SzotarTest, LooksUpKeysInThreeLanguages) {
  for (const LookupCase& c : kLookups) {
    std::string hu = cwi(c.hu);
    EXPECT_EQ(tr(hu, 0), hu) << c.hu;
    EXPECT_EQ(tr(hu, 1), cwi(c.en)) << c.hu;
    EXPECT_EQ(tr(hu, 2), cwi(c.de)) << c.hu;
    // Any language other than 0 and 1 is German.
    EXPECT_EQ(tr(hu, 7), cwi(c.de)) << c.hu;
  }
}

TEST_F(SzotarTest, HungarianReturnsTheArgumentItself) {
  char text[] = "Igen";
  opciorendszer_language = 0;
  EXPECT_EQ(szotar_fgv(text), text);
}

TEST_F(SzotarTest, ResultIsTheFirstRowOfARepeatedKey) {
  std::string key = cwi("Megjelenés éve");
  int first = -1, repeats = 0;
  for (int i = 0; i < szotar_count; i++)
    if (key == szotar_arr[i].hu) {
      if (first < 0) first = i;
      repeats++;
    }
  ASSERT_GE(first, 0);
  ASSERT_GT(repeats, 1);
  std::vector<char> buf(key.begin(), key.end());
  buf.push_back(0);
  opciorendszer_language = 1;
  EXPECT_EQ(szotar_fgv(buf.data()), szotar_arr[first].en);
  opciorendszer_language = 2;
  EXPECT_EQ(szotar_fgv(buf.data()), szotar_arr[first].de);
}

// Texts that miss come back as the very argument, in every language.
TEST_F(SzotarTest, MissingKeysComeBackUnchanged) {
  const char* misses[] = {
      "Igen ",  // trailing blank
      "igen",   // letter case
      "IGEN",
      " Igen",  // leading blank
      "Nincs ilyen szöveg a táblában",
      "",
      kMalformed,  // matches a row without translations
  };
  for (const char* m : misses) {
    std::string t = cwi(m);
    for (int lang : {0, 1, 2}) {
      std::vector<char> buf(t.begin(), t.end());
      buf.push_back(0);
      opciorendszer_language = lang;
      EXPECT_EQ(szotar_fgv(buf.data()), buf.data()) << "\"" << m << "\" language " << lang;
      EXPECT_EQ(std::string(buf.data()), t);
    }
  }
  opciorendszer_language = 1;
  EXPECT_EQ(szotar_fgv(nullptr), nullptr);
}

// The same text in UTF-8 (as a caller that skipped the code page would pass
// it) is not a key: keys are CWI-2 bytes.
TEST_F(SzotarTest, KeysAreCwi2Bytes) {
  EXPECT_EQ(tr("Megjelenés éve", 1), "Megjelenés éve");
  EXPECT_EQ(tr(cwi("Megjelenés éve"), 1), "Date of publication");
}

// A message filled in from a format of the table (the engine's file
// messages, the damage report, the download failure) is shown by the
// format's row, its pieces kept or, where a piece is a text of the table
// itself, translated too.
struct FilledCase {
  const char* what;
  const char* hu;  // the filled text, UTF-8
  const char* en;  // null: no format fits
  const char* de;
};

const FilledCase kFilled[] = {
    {"a file name", "A /tmp/kertek.ps állomány írása sikertelen!",
     "Writing the file /tmp/kertek.ps failed!",
     "Das Schreiben der Datei /tmp/kertek.ps ist fehlgeschlagen!"},
    {"a reason that is a row", "Sérült fájl: /db/01cimmut.lq1 (a rekordfájl csonka)",
     "Damaged file: /db/01cimmut.lq1 (the record file is cut short)",
     "Beschädigte Datei: /db/01cimmut.lq1 (die Satzdatei ist abgeschnitten)"},
    {"a reason in brackets of its own",
     "Sérült fájl: /db/database.ini (az első sora (a fejléc) hibás, az adatbázis kimarad)",
     "Damaged file: /db/database.ini (its first line (the header) is damaged, the database is "
     "left out)",
     "Beschädigte Datei: /db/database.ini (seine erste Zeile (der Kopf) ist fehlerhaft, die "
     "Datenbank wird ausgelassen)"},
    {"a reason filled in itself", "Sérült fájl: def.mnu (a(z) GBMENU menü hiányzik belőle vagy hibás)",
     "Damaged file: def.mnu (its GBMENU menu is missing or damaged)",
     "Beschädigte Datei: def.mnu (das Menü GBMENU fehlt darin oder ist fehlerhaft)"},
    {"two levels of pieces",
     "A letöltés közben hiba történt. (Hiba jellege: nem tud összekapcsolódni a kiszolgálóval)",
     "An error occurred during the download. (Kind of error: cannot connect to the server)",
     "Beim Herunterladen ist ein Fehler aufgetreten. (Art des Fehlers: keine Verbindung zum "
     "Server möglich)"},
    {"a number and pieces",
     "/db/x.tv állomány megnyitásakor nem található. (errno:2) Megkisérli újra?",
     "File /db/x.tv was not found when opening. (errno:2) Do you want to try again?",
     "Datei /db/x.tv wurde beim Öffnen nicht gefunden. (errno:2) Möchten Sie es erneut versuchen?"},
    {"a precision", "Címmutató: 2010. december 1.", "Title index: 2010. december 1.",
     "Titelverzeichnis: 2010. december 1."},
    {"two numbers", "A szövegek 1200 karaktert és 3 bekezdést tartalmaznak.",
     "The texts hold 1200 characters and 3 paragraphs.",
     "Die Texte enthalten 1200 Zeichen und 3 Absätze."},
    {"one paragraph, many characters", "A szövegek 1200 karaktert és 1 bekezdést tartalmaznak.",
     "The texts hold 1200 characters and 1 paragraph.",
     "Die Texte enthalten 1200 Zeichen und 1 Absatz."},
    {"one character, no paragraph", "A szöveg 1 karaktert és 0 bekezdést tartalmaz.",
     "The text holds 1 character and 0 paragraphs.", "Der Text enthält 1 Zeichen und 0 Absätze."},
    {"one marked law gone",
     "A címmutatót a program újra beolvasta: 1 kijelölt jogszabály már nem szerepel benne, ezek "
     "kijelölése megszűnt.",
     "The program read the title index again: 1 marked law is no longer in it, its mark is gone.",
     "Das Programm hat das Titelverzeichnis neu eingelesen: 1 markierte Rechtsnorm steht nicht "
     "mehr darin, ihre Markierung ist aufgehoben."},
    {"eleven marked laws gone",
     "A címmutatót a program újra beolvasta: 11 kijelölt jogszabály már nem szerepel benne, ezek "
     "kijelölése megszűnt.",
     "The program read the title index again: 11 marked laws are no longer in it, their marks are "
     "gone.",
     "Das Programm hat das Titelverzeichnis neu eingelesen: 11 markierte Rechtsnormen stehen "
     "nicht mehr darin, ihre Markierungen sind aufgehoben."},
    {"one page", "Összesen 1 oldalt fog nyomtatni a program!\n Kívánja folytatni?",
     "The program will print 1 page in all!\n Do you want to continue?",
     "Das Programm wird insgesamt 1 Seite drucken!\n Wollen Sie fortfahren?"},
    {"a count word kept out of a piece", "A /tmp/{a|b}1.ps állomány írása sikertelen!",
     "Writing the file /tmp/{a|b}1.ps failed!",
     "Das Schreiben der Datei /tmp/{a|b}1.ps ist fehlgeschlagen!"},
    {"a format's number is no word", "Az adatbázisok megnyitása sikertelen (sok), a program nem indítható.",
     nullptr, nullptr},
    {"the literal part must be whole", "A /tmp/kertek.ps állomány írása sikertelen", nullptr, nullptr},
    {"no format", "Nincs ilyen szöveg a táblában", nullptr, nullptr},
};

TEST_F(SzotarTest, FilledTextsAreShownByTheirFormatsRow) {
  for (const FilledCase& c : kFilled) {
    SCOPED_TRACE(c.what);
    std::string hu = cwi(c.hu);
    char out[1024];
    opciorendszer_language = 0;
    EXPECT_EQ(szotar_filled(hu.c_str(), out, sizeof out), nullptr) << "Hungarian stays";
    const char* expected[] = {c.en, c.de};
    for (int lang : {1, 2}) {
      opciorendszer_language = lang;
      const char* shown = szotar_filled(hu.c_str(), out, sizeof out);
      if (!expected[lang - 1]) {
        EXPECT_EQ(shown, nullptr) << lang;
        continue;
      }
      ASSERT_NE(shown, nullptr) << lang;
      EXPECT_EQ(std::string(shown), cwi(expected[lang - 1])) << lang;
    }
  }
  // The result is cut to its buffer.
  opciorendszer_language = 1;
  char small[8];
  std::string hu = cwi(kFilled[0].hu);
  ASSERT_NE(szotar_filled(hu.c_str(), small, sizeof small), nullptr);
  EXPECT_EQ(std::string(small), "Writing");
}

}  // namespace
