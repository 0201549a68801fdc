// mksample OUT: writes a small, realistic sample installation into OUT with
// the fixture writer (tests/fixture): OUT/database.ini, six databases under
// OUT/db/01/ (laws, one of them a law text of 3,000 paragraphs, with subject
// keywords, the gazette issues that published them and a time-machine
// calendar), OUT/db/02/ (court decisions, referred to by the laws),
// OUT/db/03/ (a title index of 100,000 lines whose texts are not stored, for
// scrolling long lists), OUT/db/50/ and OUT/db/53/ (an EU regulation and
// its translation, which the regulation's translation icon opens) and
// OUT/db/80/ (an own database, whose texts export as HTML and XML), the
// write directory OUT/kuka/ and an empty disc drive OUT/cd/. OUT is meant
// as the program directory: the program's own files can sit beside
// database.ini; mksample puts the portal list of the databases there
// (adatbazisok.mn1), and the information texts of the databases
// (NNinfo.dat) in their directories. Every database carries word indexes
// of its titles, headings and texts (database 3: of its titles), so that it
// can be searched. Every title and text is invented for the sample.
//
// mksample --big OUT: writes the large installation instead: one database,
// OUT/db/01/, of 100,000 titles whose texts are stored (the first a law
// with three time states), with its word indexes and time-machine
// calendar, for the benchmarks of searching and comparing in a large
// database. It takes some seconds.
//
// mksample --picture-link OUT: the sample installation as above, with one
// paragraph more in the first law: a definition link ("ábra") whose list
// names a picture, which opens the picture window (the long-run memory
// script measures that window kind with it).
//
// mksample --start-message REGISTRY: sets the sample's start message and a
// document notice on its first law in a copy of the program's function
// registry.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_big.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_links.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/fixture/fixture_long.h"
#include "tests/fixture/fixture_registry.h"
#include "tests/fixture/fixture_sample_index.h"

namespace {

using xtfix::day;
using xtfix::Document;
using xtfix::Paragraph;

std::string hex4(std::uint16_t d) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x", d);
  return buf;
}

// Running technical identifiers of paragraphs ("@0"), unique per database.
struct Ids {
  unsigned next = 0x100;
  std::string take() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "@0%x~", next++);
    return buf;
  }
};

struct LawEntry {
  int year;
  char letter;
  int number;
  const char* ext;
  const char* citation;  // before "|"
  const char* subject;   // after "|"
  const char* scope;     // what the law covers, for the body text
};

// Invented laws and decrees of database 1.
const LawEntry kLaws[] = {
    {2010, 'T', 43, "TV", "2010. évi XLIII. törvény", "a közösségi kertekről",
     "a települések közösségi kertjeire és azok fenntartóira"},
    {2009, 'T', 112, "TV", "2009. évi CXII. törvény", "a helyi kulturális egyesületek támogatásáról",
     "a helyi kulturális egyesületek költségvetési támogatására"},
    {2008, 'T', 17, "TV", "2008. évi XVII. törvény", "a kisvízfolyások karbantartásáról",
     "a kisvízfolyások medrének és partjának karbantartására"},
    {2007, 'T', 64, "TV", "2007. évi LXIV. törvény", "a községi könyvtárak nyitvatartásáról",
     "a községi könyvtárak nyitvatartási rendjére"},
    {2006, 'T', 5, "TV", "2006. évi V. törvény", "a kerékpáros turizmus fejlesztéséről",
     "a kerékpáros turizmus útvonalaira és pihenőhelyeire"},
    {2005, 'T', 88, "TV", "2005. évi LXXXVIII. törvény", "az iskolai úszásoktatásról",
     "az általános iskolák úszásoktatására"},
    {2004, 'T', 31, "TV", "2004. évi XXXI. törvény", "a vásárok és piacok rendjéről",
     "a vásárok, piacok és búcsúk szervezésére"},
    {2003, 'T', 120, "TV", "2003. évi CXX. törvény", "a közterületi szobrok védelméről",
     "a közterületen álló szobrok és emlékművek védelmére"},
    {2002, 'T', 9, "TV", "2002. évi IX. törvény", "a méhészeti tevékenység bejelentéséről",
     "a méhészeti tevékenység bejelentésére és nyilvántartására"},
    {2001, 'T', 76, "TV", "2001. évi LXXVI. törvény", "a hegyközségi utak használatáról",
     "a hegyközségek kezelésében álló utakra"},
    {1999, 'T', 58, "TV", "1999. évi LVIII. törvény", "a falusi vendéglátásról",
     "a falusi szálláshelyek és vendéglátóhelyek működésére"},
    {1997, 'T', 140, "TV", "1997. évi CXL. törvény", "a muzeális gyűjtemények kölcsönzéséről",
     "a muzeális gyűjtemények tárgyainak kölcsönzésére"},
    {2010, 'R', 212, "KR", "212/2010. (VII. 1.) Korm. rendelet",
     "a közösségi kertek nyilvántartásáról",
     "a közösségi kertek települési nyilvántartására"},
    {2009, 'R', 301, "KR", "301/2009. (XII. 22.) Korm. rendelet",
     "az egyesületi támogatások elszámolásáról",
     "a helyi egyesületeknek nyújtott támogatások elszámolására"},
    {2008, 'R', 45, "KR", "45/2008. (III. 5.) Korm. rendelet",
     "a vízügyi kisberuházások engedélyezéséről",
     "a kisvízfolyásokat érintő kisberuházásokra"},
    {2006, 'R', 18, "KR", "18/2006. (II. 1.) Korm. rendelet",
     "a kerékpáros pihenőhelyek kialakításáról",
     "a kerékpáros pihenőhelyek kialakítására"},
    {2005, 'R', 233, "KR", "233/2005. (X. 20.) Korm. rendelet",
     "az uszodák használati díjairól",
     "az önkormányzati uszodák használati díjaira"},
    {2007, 'M', 12, "MR", "12/2007. (IV. 3.) OKM rendelet",
     "a könyvtári beiratkozás díjáról",
     "a községi könyvtárakba történő beiratkozás díjára"},
    {2004, 'M', 7, "MR", "7/2004. (II. 12.) FVM rendelet",
     "a piaci árusítóhelyek jelöléséről",
     "a piaci árusítóhelyek jelölésére"},
    {2002, 'M', 40, "MR", "40/2002. (VI. 28.) FVM rendelet",
     "a méhcsaládok vándoroltatásáról",
     "a méhcsaládok vándoroltatásának bejelentésére"},
    {2003, 'H', 61, "OGY", "61/2003. (VI. 10.) OGY határozat",
     "a szoborvédelmi programról",
     "a közterületi szobrok felmérésének programjára"},
    {2000, 'H', 14, "OGY", "14/2000. (III. 2.) OGY határozat",
     "a vidéki vendéglátás fejlesztésének irányairól",
     "a vidéki vendéglátás fejlesztésére"},
};

// Subject keywords of database 1, in keyword order: the line number of a
// keyword in the keyword list is its number in the "@y" field of the laws
// (indexes in kLaws) it belongs to.
struct KeywordEntry {
  const char* word;
  std::vector<int> laws;
};

const KeywordEntry kKeywords[] = {
    {"EGYESÜLETEK", {1, 13}},
    {"FÜRDŐK ÉS USZODÁK", {5, 16}},
    {"KERÉKPÁROS TURIZMUS", {4, 15}},
    {"KÖNYVTÁRAK", {3, 17}},
    {"KÖZÖSSÉGI KERTEK", {0, 12}},
    {"MÉHÉSZET", {8, 19}},
    {"MÚZEUMOK ÉS SZOBROK", {7, 11, 20}},
    {"PIACOK ÉS VÁSÁROK", {6, 18}},
    {"ÚTHASZNÁLAT", {9}},
    {"VENDÉGLÁTÁS", {10, 21}},
    {"VÍZÜGY", {2, 14}},
};
// The paragraph-level text of every keyword in each of its laws: the
// keyword stands in the paragraph on the law's entry into force.
const char kKeywordPlace[] = "hatálybalépés";

int keyword_of(std::size_t law) {
  for (std::size_t k = 0; k < sizeof kKeywords / sizeof kKeywords[0]; ++k)
    for (int l : kKeywords[k].laws)
      if (static_cast<std::size_t>(l) == law) return static_cast<int>(k);
  return -1;
}

struct CaseEntry {
  int year;
  int number;
  const char* citation;
  const char* subject;
  int law;  // index in kLaws the decision applies
};

// Invented court decisions of database 2.
const CaseEntry kCases[] = {
    {2005, 112, "BH 2005. 112.", "A piaci helypénz megállapításának feltételei", 6},
    {2006, 45, "BH 2006. 45.", "A kerékpárút fenntartójának kártérítési felelőssége", 4},
    {2007, 203, "BH 2007. 203.", "A könyvtári nyitvatartás korlátozásának jogszerűsége", 3},
    {2008, 77, "BH 2008. 77.", "A meder karbantartására kötelezett személye", 2},
    {2009, 150, "BH 2009. 150.", "Az egyesületi támogatás visszakövetelése", 1},
    {2010, 9, "BH 2010. 9.", "A közösségi kert használati szerződésének felmondása", 0},
    {2003, 310, "BH 2003. 310.", "A szobor áthelyezésének engedélyezése", 7},
    {2002, 58, "BH 2002. 58.", "A méhészeti bejelentés elmulasztásának következményei", 8},
};

std::string law_file(const LawEntry& l) {
  return xtfix::make_file_name(l.year, l.letter, l.number, l.ext);
}

std::string case_file(const CaseEntry& c) {
  return xtfix::make_file_name(c.year, 'H', c.number, "BH");
}

// The first paragraph of a law: its dates ("@9": gazette day, day in force,
// no third day, changed marking on), the citation as main title, the subject.
void law_head(Document* d, const LawEntry& l, std::uint16_t in_force) {
  d->paragraphs.push_back({"@9" + hex4(in_force) + hex4(in_force) + "fff0,0~@Z10~@A1~" +
                           std::string(l.citation)});
  d->paragraphs.push_back({"@Z13~" + std::string(l.subject)});
}

Document make_law(std::size_t i, Ids* ids) {
  const LawEntry& l = kLaws[i];
  Document d;
  d.file_name = law_file(l);
  d.title = l.citation;
  d.extra = l.subject;
  d.kind = 1;
  d.version = 1;
  const std::uint16_t in_force = day(l.year, 7, 1);
  law_head(&d, l, in_force);
  const std::string scope = l.scope;
  const LawEntry& next = kLaws[(i + 1) % (sizeof kLaws / sizeof kLaws[0])];
  const std::string other = law_file(next);
  d.paragraphs.push_back({"@Z11~@A2~I. Fejezet"});
  d.paragraphs.push_back({"@Z13~@A3~Általános rendelkezések"});
  d.paragraphs.push_back({ids->take() + "@Z1~1. § (1) E jogszabály hatálya " + scope +
                          " terjed ki.@B1 A hatály részletes szabályait külön jogszabály "
                          "állapítja meg.~"});
  d.paragraphs.push_back({ids->take() + "@Z1~(2) E jogszabály alkalmazásában"});
  d.paragraphs.push_back({ids->take() + "@Z5~a) @G2~fenntartó@G0~: az a természetes vagy jogi "
                          "személy, aki a létesítmény működéséről gondoskodik;"});
  d.paragraphs.push_back({ids->take() + "@Z5~b) @G2~használó@G0~: aki a létesítményt a "
                          "fenntartóval kötött megállapodás alapján igénybe veszi."});
  d.paragraphs.push_back({"@Z11~@A2~II. Fejezet"});
  d.paragraphs.push_back({"@Z13~@A3~A fenntartó kötelezettségei"});
  d.paragraphs.push_back({ids->take() + "@Z1~2. § A fenntartó a létesítményt rendeltetésszerű "
                          "használatra alkalmas állapotban tartja, és erről évente "
                          "beszámol a települési önkormányzatnak."});
  d.paragraphs.push_back({ids->take() + "@Z1~3. § A bejelentés rendjére a @C~" +
                          std::string(next.citation) + "@D" + other + "~ szerinti szabályokat kell megfelelően alkalmazni."});
  d.paragraphs.push_back({ids->take() + "@Z11~@A2~III. Fejezet"});
  d.paragraphs.push_back({ids->take() + "@Z1~4. § (1) Ez a jogszabály " + std::to_string(l.year) +
                          ". július 1-jén lép hatályba.@y" + std::to_string(keyword_of(i)) + ",0~"});
  d.paragraphs.push_back({ids->take() + "@Z1~(2) E jogszabály végrehajtásáról a miniszter "
                          "gondoskodik."});
  return d;
}

// Laws whose text changed: their second section exists in two or three
// versions, each valid between two days.
void add_versions(Document* d, Ids* ids, const std::vector<std::uint16_t>& days,
                  const std::vector<std::string>& texts) {
  // Replace the undated section 2 by its versions.
  for (std::size_t k = 0; k < d->paragraphs.size(); ++k) {
    if (d->paragraphs[k].markup.find("2. § A fenntartó") == std::string::npos) continue;
    std::vector<Paragraph> versions;
    for (std::size_t v = 0; v < texts.size(); ++v) {
      Paragraph p;
      p.markup = ids->take() + "@1a" + std::to_string(k) + "~@Z1~" + texts[v];
      if (v > 0) p.markup += "@B" + std::to_string(v) + " Módosította a " +
                             std::to_string(2000 + v) + ". évi módosító törvény.~";
      p.from = days[v];
      p.to = v + 1 < days.size() ? days[v + 1] : xtfix::kDayNoEnd;
      versions.push_back(p);
    }
    d->paragraphs.erase(d->paragraphs.begin() + static_cast<long>(k));
    d->paragraphs.insert(d->paragraphs.begin() + static_cast<long>(k), versions.begin(),
                         versions.end());
    return;
  }
}

// Chain numbers ("@1"), which identify a paragraph across the versions of a
// law, as published texts carry them: every paragraph of the law gets one,
// except include paragraphs and those that have one (the versions of a
// changed section share theirs). The dates paragraph keeps its field first.
void add_chain_numbers(Document* d) {
  unsigned next = 0x1000;
  for (Paragraph& p : d->paragraphs) {
    std::string& m = p.markup;
    if (m.find("@1") != std::string::npos || m.rfind("@R", 0) == 0 || m.rfind("@j", 0) == 0)
      continue;
    char chain[16];
    std::snprintf(chain, sizeof chain, "@1%x~", next++);
    std::size_t at = m.rfind("@9", 0) == 0 ? m.find('~') + 1 : 0;
    m.insert(at, chain);
  }
}

Document make_case(const CaseEntry& c, Ids* ids) {
  Document d;
  d.file_name = case_file(c);
  d.title = c.citation;
  d.extra = c.subject;
  d.kind = 2;
  const LawEntry& law = kLaws[c.law];
  d.paragraphs.push_back({"@Z10~@A1~" + std::string(c.citation)});
  d.paragraphs.push_back({"@Z13~" + std::string(c.subject)});
  d.paragraphs.push_back({ids->take() + "@Z0~I. A felperes keresetében azt kérte, hogy a "
                          "bíróság állapítsa meg az alperes kötelezettségét."});
  d.paragraphs.push_back({ids->take() + "@Z0~II. A bíróság a @C~" + std::string(law.citation) +
                          "@D" + law_file(law) + "~ 1. §-a alapján a keresetnek helyt adott."});
  d.paragraphs.push_back({ids->take() + "@Z0~III. A felülvizsgálati kérelem nem alapos." +
                          "@BA döntés a " + std::to_string(c.year) +
                          ". évi gyűjteményben jelent meg.~"});
  return d;
}

// Paragraphs of the long law and lines of database 3.
constexpr int kLongParagraphs = 3000;
constexpr int kBigTitles = 100000;

// The long law of the fixture writer as the last document of database 1:
// its cross references point at a law of the sample, its three pictures
// (two more besides the map of the rest-area decree) go into the archives.
void add_long_law(xtfix::Database* laws) {
  Document d = xtfix::long_database(1, kLongParagraphs).documents[0];
  d.title = "2005. évi I. törvény";
  d.extra = "a helyi szabályozás egységes szövegéről";
  const std::string from = "@D" + xtfix::make_file_name(2005, 'T', 2, "TV") + "~";
  const std::string to = "@D" + law_file(kLaws[5]) + "~";
  for (Paragraph& p : d.paragraphs)
    for (std::size_t at = p.markup.find(from); at != std::string::npos;
         at = p.markup.find(from, at + to.size()))
      p.markup.replace(at, from.size(), to);
  laws->documents.push_back(d);
  for (unsigned k : {0u, 2u}) {
    xtfix::Picture pic{"abra" + std::to_string(k) + ".bml", xtfix::make_bmp8(80, 40, 3 + k),
                       xtfix::PictureCodec::Deflate};
    laws->pictures.push_back(pic);
    laws->print_pictures.push_back(pic);
  }
}

// The own database 80: rules of an invented municipality, one of them
// amended (two time states), with a footnote and a heading.
xtfix::Database own_database() {
  xtfix::Database own;
  own.number = 80;
  own.name = "Saját gyűjtemény";
  own.short_name = "Saját";
  // An extended title header: own databases with it export as HTML and XML.
  own.header_second = 20;
  own.references = {80};
  own.areas = {{1, 0, "SZ", "S", "Belső szabályzatok"}};
  struct Rule {
    int number;
    const char* citation;
    const char* subject;
    const char* duty;
  } rules[] = {
      {1, "1/2010. (II. 1.) belső szabályzat", "a közösségi kert használatáról",
       "A kert parcelláit a használók maguk gondozzák."},
      {2, "2/2010. (III. 15.) belső szabályzat", "a könyvtári kölcsönzés rendjéről",
       "Egyszerre legfeljebb öt könyv kölcsönözhető."},
      {3, "3/2010. (IX. 1.) belső szabályzat", "a piaci helyfoglalásról",
       "Az árusítóhelyet reggel hét óráig kell elfoglalni."},
  };
  Ids ids;
  for (const Rule& r : rules) {
    Document d;
    d.file_name = xtfix::make_file_name(2010, 'S', r.number, "SZ");
    d.title = r.citation;
    d.extra = r.subject;
    d.kind = 1;
    const std::uint16_t from = day(2010, 3, 1);
    d.paragraphs.push_back({"@9" + hex4(from) + hex4(from) + "fff0,0~@Z10~@A1~" +
                            std::string(r.citation)});
    d.paragraphs.push_back({"@Z13~" + std::string(r.subject)});
    d.paragraphs.push_back({"@Z11~@A2~Általános rendelkezések"});
    d.paragraphs.push_back({ids.take() + "@Z1~1. § " + r.duty +
                            "@B1 A szabályzatot a képviselő-testület fogadta el.~"});
    d.paragraphs.push_back({ids.take() + "@Z1~2. § Ez a szabályzat a kihirdetését követő "
                            "napon lép hatályba."});
    own.documents.push_back(d);
  }
  // The garden rule was amended: its first section in two versions.
  Document& garden = own.documents[0];
  Paragraph before = garden.paragraphs[3], after = garden.paragraphs[3];
  before.from = day(2010, 3, 1);
  before.to = after.from = day(2011, 1, 1);
  after.to = xtfix::kDayNoEnd;
  after.markup = ids.take() + "@Z1~1. § A kert parcelláit a használók maguk gondozzák, és "
                 "évente egyszer közös munkanapon vesznek részt.@B2 Módosította a "
                 "4/2010. (XII. 1.) belső szabályzat.~";
  garden.paragraphs[3] = before;
  garden.paragraphs.insert(garden.paragraphs.begin() + 4, after);
  return own;
}

// An invented EU regulation of database 50 and its translation in database
// 53, under one file name: database 53 holding a text of that name is what
// makes the text of 50 show its translation icon, which opens the other.
const char kEuFile[] = "A09R1107.EK";

xtfix::Database eu_database(int number) {
  const bool translation = number == 53;
  xtfix::Database db;
  db.number = number;
  db.name = translation ? "Uniós jogszabályok fordítása" : "Uniós jogszabályok";
  db.short_name = translation ? "EU fordítás" : "EU jogszabályok";
  db.references = {number};
  db.areas = {{1, 0, "EK", "R", "Rendeletek"}};
  Document d;
  d.file_name = kEuFile;
  d.title = "1107/2009/EK rendelet";
  d.extra = translation ? "a közösségi kertek vetőmagjairól (fordítás)"
                        : "a közösségi kertek vetőmagjairól";
  d.kind = 1;
  Ids ids;
  const std::uint16_t from = day(2009, 12, 14);
  d.paragraphs.push_back({"@9" + hex4(from) + hex4(from) + "fff0,0~@Z10~@A1~" + d.title});
  d.paragraphs.push_back({"@Z13~" + d.extra});
  if (translation)
    d.paragraphs.push_back({ids.take() + "@Z0~Fordítás: a rendelet szövegének a minta "
                            "kedvéért kitalált fordítása."});
  d.paragraphs.push_back({ids.take() + "@Z1~1. cikk E rendelet a közösségi kertekben vetett "
                          "magvak forgalmazására terjed ki."});
  d.paragraphs.push_back({ids.take() + "@Z1~2. cikk E rendelet a kihirdetését követő "
                          "huszadik napon lép hatályba."});
  db.documents.push_back(d);
  return db;
}

// The paragraph of --picture-link, after the first section's first
// subsection of the law: a definition link whose one entry is a picture.
// It takes no technical number, so that the other texts stay as they are.
void add_picture_link(Document* d) {
  xtfix::LinkEntry picture;
  picture.kind = 5;  // a kind that opens its one entry without a choice
  picture.file = d->file_name;
  picture.title = "ALAPRAJZ.WMF";
  picture.short_form = true;
  for (std::size_t k = 0; k < d->paragraphs.size(); ++k) {
    if (d->paragraphs[k].markup.find("1. § (1)") == std::string::npos) continue;
    Paragraph p{"@Z1~(1a) A kert alaprajzát az @g~ábra@h" +
                xtfix::link_list({picture}) + "~ mutatja."};
    d->paragraphs.insert(d->paragraphs.begin() + static_cast<long>(k) + 1, p);
    return;
  }
}

xtfix::Installation build(const std::string& root, bool picture_link) {
  xtfix::Installation inst;
  inst.root = root;
  inst.ini_comments = {"Minta telepítés: hat adatbázis, kitalált jogszabályokkal",
                       "Írta: mksample"};

  xtfix::Database laws;
  laws.number = 1;
  laws.name = "Hatályos jogszabályok";
  laws.short_name = "Jogszabályok";
  laws.references = {1, 2};
  laws.date_text = "2010. december 1.";
  laws.areas = {{1, 0, "TV", "T", "Törvények"},
                {2, 0, "KR", "R", "Kormányrendeletek"},
                {3, 0, "MR", "M", "Miniszteri rendeletek"},
                {4, 0, "OGY", "H", "Országgyűlési határozatok"}};
  Ids law_ids;
  for (std::size_t i = 0; i < sizeof kLaws / sizeof kLaws[0]; ++i)
    laws.documents.push_back(make_law(i, &law_ids));

  // Three time states: the first law, amended twice.
  add_versions(&laws.documents[0], &law_ids,
               {day(2010, 7, 1), day(2011, 1, 1), day(2012, 3, 15)},
               {"2. § A fenntartó a kertet évente kétszer ellenőrzi.",
                "2. § A fenntartó a kertet negyedévente ellenőrzi, és az ellenőrzés "
                "eredményét nyilvánosságra hozza.",
                "2. § A fenntartó a kertet negyedévente ellenőrzi, az ellenőrzés "
                "eredményét honlapján közzéteszi, és évente beszámol a képviselő-testületnek."});
  if (picture_link) add_picture_link(&laws.documents[0]);
  // Two time states: the library law and the market law.
  add_versions(&laws.documents[3], &law_ids, {day(2007, 7, 1), day(2009, 9, 1)},
               {"2. § A könyvtár hetente legalább húsz órát tart nyitva.",
                "2. § A könyvtár hetente legalább huszonnégy órát tart nyitva, "
                "ebből legalább négy órát szombaton."});
  add_versions(&laws.documents[6], &law_ids, {day(2004, 3, 1), xtfix::kDayEuAccession},
               {"2. § A helypénz mértékét a képviselő-testület rendeletben állapítja meg.",
                "2. § A helypénz mértékét a képviselő-testület rendeletben állapítja meg; "
                "a közösségi tagállamok árusaitól azonos mértékű helypénz kérhető."});

  // A table: fee rates of the pool decree, three columns (widths in tenths
  // of a point, a gap of ten points), every cell framed on all four sides.
  Document& pool = laws.documents[16];
  pool.paragraphs.push_back({"@Z13~@A3~Melléklet: Használati díjak"});
  auto fee_row = [](const std::string& what, const std::string& adult, const std::string& pupil) {
    return Paragraph{"@Z9~@u0,3,100~@M1~@v2400,0,3333~" + what + "@m1600,0,3333~" + adult +
                     "@m1600,0,3333~" + pupil};
  };
  pool.paragraphs.push_back(fee_row("@G4~Igénybevétel@G0~", "@G4~Felnőtt@G0~", "@G4~Diák@G0~"));
  pool.paragraphs.push_back(fee_row("Egyszeri belépő", "900 Ft", "600 Ft"));
  pool.paragraphs.push_back(fee_row("Havi bérlet", "9 000 Ft", "5 500 Ft"));
  pool.paragraphs.push_back(fee_row("Éves bérlet", "80 000 Ft", "48 000 Ft"));

  // Pictures (8-bit, with palettes): a map in the bicycle-rest-area decree, a
  // sign in the market-stall decree.
  laws.documents[15].paragraphs.push_back({"@Z13~@A3~Melléklet: A pihenőhely elrendezése"});
  // A short last paragraph shows as the closing line: these texts end with
  // one after the picture, as a published text does.
  laws.documents[15].paragraphs.push_back({"@Pabra1.bmp~"});
  laws.documents[15].paragraphs.push_back({"@N%~"});
  laws.documents[18].paragraphs.push_back({"@Z13~@A3~Melléklet: Az árusítóhely jelölése"});
  laws.documents[18].paragraphs.push_back({"@Parusitohely_jelolese.bmp~"});
  laws.documents[18].paragraphs.push_back({"@N%~"});
  laws.pictures = {
      {"abra1.bml", xtfix::make_bmp8(96, 64, 1), xtfix::PictureCodec::Deflate},
      {"arusitohely_jelolese.bml", xtfix::make_bmp8(64, 48, 2), xtfix::PictureCodec::Bzip2}};
  laws.print_pictures = laws.pictures;

  // An attached court decision (include of kind 1) in the market law, after
  // its marker paragraph.
  xtfix::IncludeFile bh;
  bh.kind = 1;
  bh.lines = {"@Z0~A piaci helypénz megállapításakor a képviselő-testület az árusítóhely "
              "nagyságát veheti figyelembe (BH 2005. 112.).",
              "@Z0~A vásár szervezője a helypénzről nyugtát köteles adni (BH 2004. 77.)."};
  laws.includes.push_back(bh);
  Document& market = laws.documents[6];
  char inc[96];
  std::snprintf(inc, sizeof inc, "@j1,2005,0,%ld~", xtfix::include_offset(bh, 0));
  market.paragraphs.push_back({"@Rinc$j1,54a6,fff1,BH,1~@Z0~Kapcsolódó bírósági határozat"});
  market.paragraphs.push_back({std::string(inc)});

  xtfix::Database cases;
  cases.number = 2;
  cases.name = "Bírósági határozatok";
  cases.short_name = "Határozatok";
  cases.references = {2, 1};
  cases.areas = {{1, 0, "BH", "H", "Bírósági határozatok"}};
  // The combined issuer list of the relations dialog, beside each
  // database's own.
  std::vector<xtfix::AreaOfLaw> every_area = laws.areas;
  every_area.push_back({5, 0, "BH", "H", "Bírósági határozatok"});
  laws.combined_areas = every_area;
  cases.combined_areas = every_area;
  Ids case_ids;
  for (const CaseEntry& c : kCases) cases.documents.push_back(make_case(c, &case_ids));

  // The market law refers to its decision in database 2.
  market.paragraphs.push_back({law_ids.take() + "@Z0~Lásd még: @C~" +
                               std::string(kCases[0].citation) + "@D" + case_file(kCases[0]) +
                               "~."});

  for (Document& d : laws.documents) add_chain_numbers(&d);
  add_long_law(&laws);

  inst.databases.push_back(laws);
  inst.databases.push_back(cases);
  // A title index of 100,000 lines.
  inst.databases.push_back(xtfix::big_title_database(3, kBigTitles));
  // An EU regulation and its translation.
  inst.databases.push_back(eu_database(50));
  inst.databases.push_back(eu_database(53));
  // Own databases come last: a first reading of database.ini stops at them.
  inst.databases.push_back(own_database());
  return inst;
}

// The keyword list of database 1: each keyword with a child per law, which
// names the law and the keyword's number (its paragraph), and the law's
// paragraph-level text.
std::vector<std::string> keyword_lines() {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < sizeof kKeywords / sizeof kKeywords[0]; ++k) {
    std::string line = kKeywords[k].word;
    for (int l : kKeywords[k].laws) {
      const std::string file = law_file(kLaws[l]);
      line += "#" + file + "," + std::to_string(k) + "|" + kLaws[l].subject + " " + file + ": " +
              kKeywordPlace;
    }
    lines.push_back(line);
  }
  return lines;
}

// The gazette that published the laws of database 1: publication 0, one
// issue a year holding that year's laws, named by their place in the title
// index.
std::vector<xtfix::NamedGazetteIssue> gazette_issues(const xtfix::ExpectedDatabase& laws) {
  std::vector<xtfix::NamedGazetteIssue> issues;
  for (int year = 1997; year <= 2010; ++year) {
    xtfix::NamedGazetteIssue issue;
    issue.year = year;
    issue.label = std::to_string(40 + year % 50);
    char date[32];
    std::snprintf(date, sizeof date, "%d.06.%02d.", year, 1 + year % 28);
    issue.date = date;
    for (const LawEntry& l : kLaws) {
      if (l.year != year) continue;
      for (const xtfix::ExpectedDocument& d : laws.documents)
        if (d.file_name == law_file(l))
          issue.entries.push_back({d.file_name, d.store_index, d.title_line_no});
    }
    if (!issue.entries.empty()) issues.push_back(issue);
  }
  return issues;
}

// Day numbers from here on are markers (after the Treaty of Nice, the EU
// accession, indefinite) or reserved, no calendar days.
constexpr std::uint16_t kFirstMarkerDay = 56248;

// The time-machine calendar of database 1: the program asks only whether
// it is there; it lists the days on which a text of the database changed.
std::string calendar_text(const xtfix::Database& laws) {
  std::vector<std::uint16_t> days;
  for (const Document& d : laws.documents)
    for (const Paragraph& p : d.paragraphs)
      for (std::uint16_t v : {p.from, p.to})
        if (v < kFirstMarkerDay) days.push_back(v);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::string text;
  for (std::uint16_t v : days) {
    int y, m, dd;
    if (!xtfix::date_of(v, &y, &m, &dd)) continue;
    char line[32];
    std::snprintf(line, sizeof line, "%d.%02d.%02d.\r\n", y, m, dd);
    text += line;
  }
  return text;
}

// Keywords, gazette issues and the calendar of database 1, in its title
// directory.
bool write_law_extras(const xtfix::Installation& inst, const xtfix::Written& written,
                      std::string* error) {
  const xtfix::ExpectedDatabase& laws = written.databases[0];
  const std::string dir = laws.dir;
  if (!xtfix::write_keyword_list(dir, "01mutato", keyword_lines(), error)) return false;
  if (!xtfix::write_list_file(dir + "01kiado.dat", {"0 Magyar Közlöny"}, error)) return false;
  if (!xtfix::write_named_gazette(dir, 1, 1, gazette_issues(laws), error)) return false;
  FILE* f = std::fopen((dir + "01naptar.dat").c_str(), "wb");
  const std::string calendar = calendar_text(inst.databases[0]);
  if (!f || std::fwrite(calendar.data(), 1, calendar.size(), f) != calendar.size() ||
      std::fclose(f) != 0) {
    *error = "cannot write " + dir + "01naptar.dat";
    return false;
  }
  return true;
}

// The portal list of the sample (program directory, "adatbazisok.mn1"): a
// registry that names the stem "adatbazisok" for its database command shows
// it as a centre window. Headings, the title indexes, a law's text, and a
// database this installation lacks, which the program shows as
// unavailable; the own databases are added by the program.
const char kPortalStem[] = "adatbazisok";

std::vector<std::string> portal_lines() {
  return {"1 FEJLEC # @G2~Jogszabályok",
          "1.1 CIMMUTATO 1, 01cimmut.mn1 # @l150~Hatályos jogszabályok",
          "1.2 SZOVEG 1, " + law_file(kLaws[0]) + " # @l150~" + kLaws[0].citation + " " +
              kLaws[0].subject,
          "1.3 CIMMUTATO 3, 03cimmut.mn1 # @l150~Jogszabályjegyzék",
          "2 FEJLEC # @G2~Bírósági gyakorlat",
          "2.1 CIMMUTATO 2, 02cimmut.mn1 # @l150~Bírósági határozatok",
          "2.2 CIMMUTATO 45, 45cimmut.mn1 # @l150~Európai bírósági döntések"};
}

// The database information texts ("NNinfo.dat", CWI-2, CR LF lines) in the
// title directories of the databases that have one.
bool write_info_texts(const xtfix::Written& written, std::string* error) {
  for (const xtfix::ExpectedDatabase& db : written.databases) {
    std::vector<std::string> lines;
    if (db.number == 1)
      lines = {"Hatályos jogszabályok", "",
               "A minta adatbázis " + std::to_string(sizeof kLaws / sizeof kLaws[0] + 1) +
                   " kitalált jogszabályt tartalmaz, köztük időállapotokkal, táblázattal és "
                   "ábrákkal.",
               "Zárás: 2010. december 1."};
    else if (db.number == 2)
      lines = {"Bírósági határozatok", "",
               "A minta " + std::to_string(sizeof kCases / sizeof kCases[0]) +
                   " kitalált bírósági határozata a jogszabályokra hivatkozik."};
    else if (db.number == 80)
      lines = {"Saját gyűjtemény", "", "Egy kitalált önkormányzat belső szabályzatai."};
    if (lines.empty()) continue;
    char name[32];
    std::snprintf(name, sizeof name, "%.2dinfo.dat", db.number);
    if (!xtfix::write_list_file(db.dir + name, lines, error)) return false;
  }
  return true;
}

// The start message of the sample: a plain start shows it until the user
// unticks "show again".
const char kStartMessage[] =
    "Üdvözöljük a Tavorin minta telepítésében! Az adatbázisok jogszabályai és "
    "bírósági határozatai kitaláltak; rajtuk a program minden funkciója kipróbálható.";

// The document notice of the sample's registry, shown when the first law
// (the one amended twice) opens.
const char kFirstLawNotice[] =
    "A közösségi kertekről szóló törvény szövegét a minta mindhárom időállapotában tartalmazza; "
    "a változásokat az Időgép mutatja.";

// The large installation (mksample --big): database 1 of kBigTitles titles
// with their texts.
xtfix::Installation build_big(const std::string& root) {
  xtfix::Installation inst;
  inst.root = root;
  inst.ini_comments = {"Nagy telepítés: egy adatbázis, 100 000 kitalált jogszabállyal",
                       "Írta: mksample --big"};
  xtfix::Database big = xtfix::big_text_database(1, kBigTitles);
  big.date_text = "2012. december 1.";
  inst.databases.push_back(big);
  return inst;
}

// Writes the installation of `big` (mksample --big) into root, with its word
// indexes and calendar; false with a message.
bool write_big(const std::string& root, xtfix::Written* written, std::string* error) {
  const xtfix::Installation inst = build_big(root);
  if (!xtfix::write_installation(inst, written, error) ||
      !xtfix::write_sample_indexes(*written, error))
    return false;
  const std::string path = written->databases[0].dir + "01naptar.dat";
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::string calendar = calendar_text(inst.databases[0]);
  if (!f || std::fwrite(calendar.data(), 1, calendar.size(), f) != calendar.size() ||
      std::fclose(f) != 0) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--start-message") {
    std::string error;
    if (!xtfix::set_start_message(argv[2], xtfix::kStartMessageDialog | xtfix::kStartMessageNext,
                                  kStartMessage, &error) ||
        !xtfix::set_document_notices(argv[2], {{1, law_file(kLaws[0]), kFirstLawNotice}},
                                     &error)) {
      std::fprintf(stderr, "mksample: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  const bool big = argc == 3 && std::string(argv[1]) == "--big";
  const bool picture_link = argc == 3 && std::string(argv[1]) == "--picture-link";
  if (argc != 2 && !big && !picture_link) {
    std::fprintf(stderr,
                 "usage: mksample OUT | mksample --big OUT | mksample --picture-link OUT | "
                 "mksample --start-message REGISTRY\n");
    return 2;
  }
  const char* out = argv[argc - 1];
  if (mkdir(out, 0777) != 0 && errno != EEXIST) {
    std::perror(out);
    return 1;
  }
  char resolved[PATH_MAX];
  if (!realpath(out, resolved)) {
    std::perror(out);
    return 1;
  }
  xtfix::Written written;
  std::string error;
  if (big) {
    if (!write_big(resolved, &written, &error)) {
      std::fprintf(stderr, "mksample: %s\n", error.c_str());
      return 1;
    }
    std::printf("database 01: %zu documents in %s\n", written.databases[0].documents.size(),
                written.databases[0].dir.c_str());
    return 0;
  }
  const xtfix::Installation inst = build(resolved, picture_link);
  if (!xtfix::write_installation(inst, &written, &error) ||
      !write_law_extras(inst, written, &error) || !write_info_texts(written, &error) ||
      !xtfix::write_centre_file(std::string(resolved) + "/" + kPortalStem + ".mn1",
                                portal_lines(), &error)) {
    std::fprintf(stderr, "mksample: %s\n", error.c_str());
    return 1;
  }
  // Word indexes of the titles, headings and texts, so that the sample can
  // be searched.
  if (!xtfix::write_sample_indexes(written, &error)) {
    std::fprintf(stderr, "mksample: %s\n", error.c_str());
    return 1;
  }
  // The pictures printing puts on title-index pages, in the program's
  // resource directory of the installation.
  std::string source = std::string(resolved) + "/source";
  mkdir(source.c_str(), 0777);
  for (const char* name : {"clock1.bmp", "dvdclock1.bmp"}) {
    std::string bmp = xtfix::make_bmp(16, 16, 7);
    FILE* f = std::fopen((source + "/" + name).c_str(), "wb");
    if (!f || std::fwrite(bmp.data(), 1, bmp.size(), f) != bmp.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "mksample: cannot write %s/%s\n", source.c_str(), name);
      return 1;
    }
  }
  for (const xtfix::ExpectedDatabase& db : written.databases)
    std::printf("database %02d: %zu documents in %s\n", db.number, db.documents.size(),
                db.dir.c_str());
  std::printf("database.ini: %s\nwrite directory: %s\n", written.ini_path.c_str(),
              written.write_dir.c_str());
  return 0;
}
