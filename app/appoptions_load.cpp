// Application core: reading the options from the settings store at start
// and writing them back (see appoptions.h). In a file of its own so that a
// test may put its own recorders in place of the two. Relies on the
// settings store, the function registry, the engine's catalogue and the
// toolkit's keyboard switch.
#include <stdio.h>
#include <string.h>

#include "app/appoptions.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "engine/xl_catalog.h"
#include "toolkit/stubs.h"

namespace {

// One option of the settings file: section, key, and an int or a text
// variable with its default. Rows with a kind other than plain need the
// handling named by the kind.
enum Kind { kPlain, kStartMsg, kStartMsgTxt, kKeyboard, kLastDbase, kLoadF2 };
// A non-null text marks a text option, otherwise number points to the int. read_opt and write_opt
// both test text first and share the same rows, so a setting added to a table is loaded and saved
// without further code.
struct Opt {
  const char* section;
  const char* key;
  int* number;        // int option, or
  char* text;         // text option of `size` bytes
  int size;
  // Default for an int option. Rows of kind kStartMsg and kKeyboard don't use it: read_opt takes
  // their default from the registry or from the keyboard code page.
  int def;
  const char* tdef;
  Kind kind;
};

#define I(sec, key, var, def) {sec, key, &var, nullptr, 0, def, nullptr, kPlain}
// The size is taken with sizeof, so var has to be a char array whose length is known here; for a
// pointer it would give the pointer's size and long names would be cut.
#define S(sec, key, var, def) {sec, key, nullptr, var, (int)sizeof var, 0, def, kPlain}
#define X(sec, key, var, def, kind) {sec, key, &var, nullptr, 0, def, nullptr, kind}

// The options in the file's order (a new file gets its sections so).
const Opt kMain[] = {
    I("Ablakok", "Visszaallitas", opcio_ablak_restore, 0),
    I("Nagyitas", "Cimmutato", opciofontpercent_cimmutato, 120),
    I("Nagyitas", "Szoveg", opciofontpercent_szoveg, 110),
    I("Nagyitas", "Nyomtato", opciofontpercent_nyomtatas, 80),
    S("Szin", "Cimmutato", opciocolor_cimmut, kSchemeTavorin),
    S("Szin", "Szoveg", opciocolor_szoveg, kSchemeTavorin),
    S("Szin", "Nyomtato", opciocolor_nyomtatas, kSchemeFeketeFeher),
    S("Szin", "Ikonsor", opciocolor_ikonsor, kSchemeTavorin),
    S("Font", "Cimmutato", opciofont_cimmutato, kDefaultFont),
    S("Font", "Szoveg", opciofont_szoveg, kDefaultFont),
    S("Font", "Nyomtatas", opciofont_nyomtatas, kDefaultFont),
    I("Rendszer", "Unicode", opciorendszer_unicode, 1),
    I("Rendszer", "Tipp", opciorendszer_tippek, 1),
    I("Rendszer", "EUTipp", opciorendszer_eutippek, 1),
    X("Rendszer", "StartMessage", opciorendszer_startmessage, 0, kStartMsg),
    X("Rendszer", "StartMessageTxt", opciorendszer_startmessagetxt, 1, kStartMsgTxt),
    I("Rendszer", "QORMessage200110", opciorendszer_qorszovegmessage, 1),
    I("Rendszer", "QORStartMessage200310", opciorendszer_qorstartmessage, 1),
    I("Rendszer", "QUIBTB200204msg", opciorendszer_QUIBTBMessage, 1),
    I("Rendszer", "MORLA200311msg", opciorendszer_Morlamessage, 1),
    I("Rendszer", "MORLA200311msgbox", opciorendszer_MorlamessageBox, 1),
    I("Rendszer", "FenroCD200401msg", opciorendszer_FenroMessage, 1),
    I("Rendszer", "SzukitMessage", opciorendszer_szukitmessage, 1),
    I("Rendszer", "KELMO200009msg", opciorendszer_KelmoMessage, 1),
    I("Rendszer", "DT200307msg", opciorendszer_VorlaboxMessage, 1),
    I("Rendszer", "AutoLoad", opciorendszer_autoload, 0),
    X("Rendszer", "LastDbase", opciorendszer_lastdatabase_no, 1, kLastDbase),
    I("Rendszer", "Szukit", opciorendszer_szukit, 1),
    I("Rendszer", "Alcim", opciorendszer_alcim, 0),
    I("Rendszer", "Toolbar", opciorendszer_icon, 1),
    I("Rendszer", "Ido", opciorendszer_ido, 1),
    I("Rendszer", "Nyelv", opciorendszer_language, 0),
    X("Rendszer", "Billentyuzet", opciorendszer_keyboard, 1, kKeyboard),
    I("Szoveg", "Kep", opcioszoveg_kep, 1),
    I("Szoveg", "Valtozas", opcioszoveg_valtozott_bekezdes, 1),
    I("Szoveg", "Valtozo", opcioszoveg_valtozo_bekezdes, 1),
    I("Szoveg", "Targyszo", opcioszoveg_targyszo, 1),
    I("Szoveg", "Zaszlo", opcioszoveg_zaszlo, 1),
    I("Szoveg", "Egyuttmozgas", opcioszoveg_egyuttmozgas, 1),
    S("Nyomtatas", "Felhasznalo", opcionyomtatas_username, ""),
    I("Nyomtatas", "Teszt", opcionyomtatas_checkoldalszam, 1),
    I("Nyomtatas", "Tartalom", opcionyomtatas_tartalom, 0),
    I("Nyomtatas", "Kethasab", opcionyomtatas_kethasab, 0),
    I("Nyomtatas", "Kep", opcionyomtatas_kep, 1),
    I("Nyomtatas", "Labjegyzet", opcionyomtatas_labjegyzet, 1),
    I("Nyomtatas", "Megjegyzes", opcionyomtatas_megjegyzes, 1),
    I("Nyomtatas", "Valtpara", opcionyomtatas_valtozott_bekezdes, 1),
    I("Nyomtatas", "Valtozopara", opcionyomtatas_valtozo_bekezdes, 0),
    I("Nyomtatas", "Keresett", opcionyomtatas_keresett, 0),
    I("Nyomtatas", "Kerhiv", opcionyomtatas_hivatkozas, 1),
    I("Nyomtatas", "ParosParatlan", opcionyomtatas_parosparatlan, 0),
    I("Nyomtatas", "Tol", opcionyomtatas_from, -1),
    I("Nyomtatas", "Ig", opcionyomtatas_to, -1),
    I("Nyomtatas", "Start", opcionyomtatas_start, 1),
    I("Oldal", "Balmargo", opcionyomtatasoldal_leftmargo, 20),
    I("Oldal", "Jobbmargo", opcionyomtatasoldal_rightmargo, 20),
    I("Oldal", "Fejlec", opcionyomtatasoldal_header, 20),
    I("Oldal", "Lablec", opcionyomtatasoldal_footer, 30),
    I("Oldal", "Kotes", opcionyomtatasoldal_kotes, 0),
    I("Include", "IncludeAll", opcioinclude_radio, 0),
    I("Include", "Dontveny", opcioinclude_dontvenyradio, 2),
    I("Include", "Dontveny_Tol", opcioinclude_dontvenyevtol, 1975),
    I("Include", "Dontveny_Ig", opcioinclude_dontvenyevig, 2006),
    I("Include", "Verseny", opcioinclude_versenyradio, 0),
    I("Include", "Apeh", opcioinclude_apehradio, 1),
    I("Include", "Szk", opcioinclude_szkradio, 2),
    I("Include", "Bh", opcioinclude_bhradio, 0),
    I("Include", "EBh", opcioinclude_ebhradio, 0),
    I("Include", "Komm", opcioinclude_kommradio, 0),
    I("Include", "Indokol", opcioinclude_indokolradio, 0),
    I("Cimmutato", "szukitesujablakba", opciorendszer_szukitesujablakba, 0),
};

// Read after the toolbar and the favourites, written after them.
const Opt kTail[] = {
    I("Tvalkotas", "LoadCtrlG", opcioonline_loadctrlg, 0),
    X("Tvalkotas", "LoadF2", opcioonline_loadf2, 1, kLoadF2),
    I("Ablak", "Pult", opcio_ablak_pult, 1),
    I("Ablak", "JogszabPult", opcio_jogszab_pult, 1),
    I("Cimmutato", "Tooltip", opcio_cimmutato_tooltip, 0),
};
#undef I
#undef S
#undef X

// The custom colours' keys in the registry's order.
struct Colour {
  const char* key;
  long* var;
};
// Row i takes its default from FuncReg.colors[i], so the order must not change. The strings are
// the stored key names, "szoveg_serach_back" included: with another spelling a colour saved
// earlier would no longer be found. A missing row would be zero-filled and pass null pointers to
// the store calls.
const Colour kColours[FUNCREG_COLORS] = {
    {"cimmut_text_back", &color_egyedi_cimmut_textbk},
    {"cimmut_text", &color_egyedi_cimmut_text},
    {"cimmut_cursor_back", &color_egyedi_cimmut_cursorbk},
    {"cimmut_cursor", &color_egyedi_cimmut_cursor},
    {"cimmut_sele_back", &color_egyedi_cimmut_selebk},
    {"cimmut_sele", &color_egyedi_cimmut_sele},
    {"cimmut_cursel_back", &color_egyedi_cimmut_curselbk},
    {"cimmut_cursel", &color_egyedi_cimmut_cursel},
    {"cimmut_search_back", &color_egyedi_cimmut_searchbk},
    {"cimmut_search", &color_egyedi_cimmut_search},
    {"szoveg_text_back", &color_egyedi_szoveg_textbk},
    {"szoveg_text", &color_egyedi_szoveg_text},
    {"szoveg_sele_back", &color_egyedi_szoveg_selebk},
    {"szoveg_sele", &color_egyedi_szoveg_sele},
    {"szoveg_serach_back", &color_egyedi_szoveg_searchbk},
    {"szoveg_search", &color_egyedi_szoveg_search},
    {"szoveg_kerhiv_back", &color_egyedi_szoveg_kerhivbk},
    {"szoveg_kerhiv", &color_egyedi_szoveg_kerhiv},
    {"szoveg_link_back", &color_egyedi_szoveg_linkbk},
    {"szoveg_link", &color_egyedi_szoveg_link},
};

// The StartMessage keys end in the registry's two key texts (fixed fields
// that need not be terminated).
void startmsg_key(char* out, size_t size, const char* stem) {
  // The strnlen result serves as precision for "%.*s", so a field filled to its last byte is not
  // read past its end. For example, the stem "StartMessage" with the key texts "A" and "B" gives
  // "StartMessageAB".
  snprintf(out, size, "%s%.*s%.*s", stem, (int)strnlen(FuncReg.startmsgkey1, sizeof FuncReg.startmsgkey1),
           FuncReg.startmsgkey1, (int)strnlen(FuncReg.startmsgkey2, sizeof FuncReg.startmsgkey2),
           FuncReg.startmsgkey2);
}

void read_opt(const Opt& o) {
  if (o.text) {
    ReadIniFile(o.section, o.key, o.tdef, o.text, o.size);
    return;
  }
  char key[64];
  switch (o.kind) {
    case kStartMsg:
      // With no flags in the registry the option is 0 and the store isn't asked, whatever an
      // earlier run saved there.
      if (FuncReg.startmsgflags == 0) {
        *o.number = 0;
        return;
      }
      startmsg_key(key, sizeof key, o.key);
      ReadIniFileInt(o.section, key, FuncReg.startmsgdefault, o.number);
      return;
    case kStartMsgTxt:
      startmsg_key(key, sizeof key, o.key);
      ReadIniFileInt(o.section, key, o.def, o.number);
      return;
    case kKeyboard:
      // The default follows the keyboard: 0 when IsCP852 returns 1, otherwise 1. It counts only
      // until a value has been saved under the key.
      ReadIniFileInt(o.section, o.key, IsCP852() == 1 ? 0 : 1, o.number);
      return;
    case kLastDbase:
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      // The dt is worked out anew from the database number at each load; saveoptions stores only
      // the number.
      opciorendszer_lastdatabase_dt = xl_dbase_no2dt(*o.number);
      return;
    case kLoadF2:
      // Without the registry's dvd mark the option is forced to 0 and the stored value is left
      // unread.
      if (!FuncReg.dvd) {
        *o.number = 0;
        return;
      }
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      return;
    case kPlain:
      ReadIniFileInt(o.section, o.key, o.def, o.number);
      return;
  }
}

// Counterpart of read_opt. Only the two start message kinds need a built key, made by the same
// startmsg_key so that the next load finds it; the other kinds are stored under the row's own key
// with the value the variable holds now.
void write_opt(const Opt& o) {
  if (o.text) {
    WriteIniFile(o.section, o.key, o.text);
    return;
  }
  char key[64];
  if (o.kind == kStartMsg || o.kind == kStartMsgTxt) {
    startmsg_key(key, sizeof key, o.key);
    WriteIniFileInt(o.section, key, *o.number);
    return;
  }
  WriteIniFileInt(o.section, o.key, *o.number);
}

// Covers a name that is still empty after reading, such as a key stored with no value. loadoptions
// uses it for the colour schemes and fonts, but not for the printing user name, which may stay
// empty.
void default_if_empty(char* name, size_t size, const char* def) {
  if (!name[0]) snprintf(name, size, "%s", def);
}

// What the registry's program type changes in the options read.
void program_type_overrides() {
  // Runs after the store has been read, so these values win over the saved ones; as the variables
  // belong to kMain, saveoptions later writes the changed values back.
  switch (FuncReg.progtype) {
    case 103:
    case 119:
      opciorendszer_tippek = 0;
      opciorendszer_unicode = 1;
      // 119 shares the settings of 103 and also turns this one off; for 103 it stays as read.
      if (FuncReg.progtype == 119) opciorendszer_szukit = 0;
      break;
    case 104:
    case 105:
    case 107:
    case 108:
    case 118:
      opciorendszer_tippek = 0;
      break;
    case 102:
    case 106:
      opciorendszer_autoload = 0;
      break;
    default:
      break;
  }
}

}  // namespace

// The order matters: read kMain, correct the values, then read colours, toolbar, favourites and
// kTail, and only then apply. The set functions at the end work from the option variables, so a
// correction made after them would have no effect until they run again. The window colour records
// must already exist because setcolorstru fills them.
int loadoptions() {
  for (const Opt& o : kMain) read_opt(o);
  // Court-decision years of older settings.
  if (opcioinclude_dontvenyevtol == 1977) opcioinclude_dontvenyevtol = 1975;
  // A stored end year of 2003 becomes 2006, while 1997 and 2006 stay as they are.
  if (opcioinclude_dontvenyevig >= 1998 && opcioinclude_dontvenyevig <= 2005)
    opcioinclude_dontvenyevig = 2006;
  // This option and the next are set to 0 whatever was read, so their stored values have no effect
  // on the run.
  opcionyomtatas_valtozo_bekezdes = 0;
  opciorendszer_szukitesujablakba = 0;
  default_if_empty(opciocolor_cimmut, sizeof opciocolor_cimmut, kSchemeTavorin);
  default_if_empty(opciocolor_szoveg, sizeof opciocolor_szoveg, kSchemeTavorin);
  default_if_empty(opciocolor_ikonsor, sizeof opciocolor_ikonsor, kSchemeTavorin);
  default_if_empty(opciocolor_nyomtatas, sizeof opciocolor_nyomtatas, kSchemeFeketeFeher);
  default_if_empty(opciofont_cimmutato, sizeof opciofont_cimmutato, kDefaultFont);
  default_if_empty(opciofont_szoveg, sizeof opciofont_szoveg, kDefaultFont);
  default_if_empty(opciofont_nyomtatas, sizeof opciofont_nyomtatas, kDefaultFont);
  program_type_overrides();

  // The registry colour is only the default for a missing key. Going through unsigned keeps a
  // value with its top bit set from turning negative where long is wider than 32 bits.
  for (int i = 0; i < FUNCREG_COLORS; i++)
    ReadIniFileHexaLong("Egyedi", kColours[i].key, (long)(unsigned)FuncReg.colors[i],
                        kColours[i].var);
  // Must come before setcolorstru, which also sets up the toolbar.
  load_toolbarown();
  // Fills only the table, packed without gaps: if Kedvenc00 is empty and Kedvenc01 is valid, the
  // latter lands in row 0. The menu items are added separately by kedvenc_menu_fill.
  kedvenc_load();
  for (const Opt& o : kTail) read_opt(o);

  setcolorstru();
  setprintingstru();
  setjogszabstylestru();
  setopcioinclude();
  setopciodontveny();
  setopcioverseny();
  setopcioapeh();
  setopcioszk();
  setopciobh();
  setopcioebh();
  setopciokomm();
  setopcioindokol();
  setopciojogszab();
  return 0;
}

int saveoptions() {
  // Zero means loadoptions has not run, since its default here is 120. Without this test a program
  // ending early would overwrite the user's settings with unloaded values.
  if (opciofontpercent_cimmutato == 0) return 0;
  for (const Opt& o : kMain) write_opt(o);
  for (int i = 0; i < FUNCREG_COLORS; i++)
    WriteIniFileHexaLong("Egyedi", kColours[i].key, *kColours[i].var);
  char key[16];
  // n lives on after the first loop and tells the second where to start: five valid rows write
  // Tool00 to Tool04, then Tool05 to Tool99 are emptied. The limit of 100 keeps the key number at
  // two digits.
  int n = 0;
  for (; n < CountToolBarOwn && n < TOOLBAROWN_ROWS && n < 100; n++) {
    const tag_ToolBarStr& row = ToolBarOwn[n];
    // The first row of kind -1 or without a picture ends the toolbar; rows after it are not saved.
    if (row.kind == -1 || !row.picture) break;
    snprintf(key, sizeof key, "Tool%02d", n);
    // A row of kind -2 is stored as 0 instead of its command.
    WriteIniFileInt("ToolBar", key, row.kind == -2 ? 0 : row.command);
  }
  // Keys of a longer toolbar of an earlier run are dropped from the file.
  for (; n < 100; n++) {
    snprintf(key, sizeof key, "Tool%02d", n);
    WriteIniFile("ToolBar", key, "");
  }
  int fav = 0;
  for (; fav < KEDVENC_ROWS && Kedvencek[fav].dno != -1; fav++) {
    if (!Kedvencek[fav].filename[0]) continue;
    char value[INI_ENTRYLINE];
    snprintf(key, sizeof key, "Kedvenc%02d", fav);
    // Must match what parse_favourite expects, for example "12 $ ABC $ Title". The title stands
    // last because everything after the second separator is taken as title, so it may itself
    // contain " $ ".
    snprintf(value, sizeof value, "%d $ %s $ %s", Kedvencek[fav].dno, Kedvencek[fav].filename,
             Kedvencek[fav].title);
    WriteIniFile("Kedvencek", key, value);
  }
  // The favourites are read back at the next start: keys of favourites
  // removed since are emptied.
  for (; fav < KEDVENC_ROWS; fav++) {
    // Only whether the key holds something matters, so a few bytes are enough. Keys that are
    // already empty aren't written again. With two favourites left of three, fav starts at 2 and
    // Kedvenc02 is emptied.
    char old[4];
    snprintf(key, sizeof key, "Kedvenc%02d", fav);
    ReadIniFile("Kedvencek", key, "", old, sizeof old);
    if (old[0]) WriteIniFile("Kedvencek", key, "");
  }
  for (const Opt& o : kTail) write_opt(o);
  return 0;
}
