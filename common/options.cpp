// The option variables with their values before the settings are read, and
// the storage of the own toolbar and its palette (filled by the application
// core).
#include "common/options.h"

int opcio_ablak_restore = 0;
int opciofontpercent_cimmutato = 0;
int opciofontpercent_szoveg = 0;
int opciofontpercent_nyomtatas = 0;
char opciocolor_cimmut[16] = "Tavorin";
char opciocolor_szoveg[16] = "Tavorin";
char opciocolor_nyomtatas[16] = "FeketeFeh\xE9r";
char opciocolor_ikonsor[16] = "Tavorin";
char opciofont_cimmutato[32] = "Times New Roman";
char opciofont_szoveg[32] = "Times New Roman";
char opciofont_nyomtatas[32] = "Times New Roman";
int opciorendszer_unicode = 1;
int opciorendszer_tippek = 1, opciorendszer_eutippek = 1;
int opciorendszer_startmessage = 0, opciorendszer_startmessagetxt = 1;
int opciorendszer_qorszovegmessage = 1, opciorendszer_qorstartmessage = 1;
int opciorendszer_QUIBTBMessage = 1, opciorendszer_Morlamessage = 1;
int opciorendszer_MorlamessageBox = 1, opciorendszer_FenroMessage = 1;
int opciorendszer_szukitmessage = 1, opciorendszer_KelmoMessage = 1;
int opciorendszer_VorlaboxMessage = 1;
int opciorendszer_autoload = 0;
int opciorendszer_lastdatabase_no = -1;
int opciorendszer_lastdatabase_dt = -1;
int opciorendszer_szukit = 1, opciorendszer_alcim = 0, opciorendszer_icon = 1;
int opciorendszer_ido = 1;
int opciorendszer_keyboard = 1;
int opcioszoveg_kep = 1, opcioszoveg_valtozott_bekezdes = 1, opcioszoveg_valtozo_bekezdes = 1;
int opcioszoveg_targyszo = 1, opcioszoveg_zaszlo = 1, opcioszoveg_egyuttmozgas = 1;
char opcionyomtatas_username[32] = "";
int opcionyomtatas_checkoldalszam = 1, opcionyomtatas_tartalom = 0, opcionyomtatas_kethasab = 0;
int opcionyomtatas_kep = 1, opcionyomtatas_labjegyzet = 1, opcionyomtatas_megjegyzes = 1;
int opcionyomtatas_valtozott_bekezdes = 1, opcionyomtatas_valtozo_bekezdes = 0;
int opcionyomtatas_keresett = 0, opcionyomtatas_hivatkozas = 1, opcionyomtatas_parosparatlan = 0;
int opcionyomtatas_from = -1, opcionyomtatas_to = -1, opcionyomtatas_start = 1;
int opcionyomtatas_oldalak = 0, opcionyomtatas_preview = 0;
int opcionyomtatasoldal_leftmargo = 20, opcionyomtatasoldal_rightmargo = 20;
int opcionyomtatasoldal_header = 20, opcionyomtatasoldal_footer = 30;
int opcionyomtatasoldal_kotes = 0;
int opcioinclude_radio = 0, opcioinclude_dontvenyradio = 2;
int opcioinclude_dontvenyevtol = 1975, opcioinclude_dontvenyevig = 2006;
int opcioinclude_versenyradio = 0, opcioinclude_apehradio = 1, opcioinclude_szkradio = 2;
int opcioinclude_bhradio = 0, opcioinclude_ebhradio = 0, opcioinclude_kommradio = 0;
int opcioinclude_indokolradio = 0;
int opciorendszer_szukitesujablakba = 0, opcio_cimmutato_tooltip = 0;
int opcioonline_loadctrlg = 0, opcioonline_loadf2 = 0;
int opcio_ablak_pult = 1, opcio_jogszab_pult = 1;

long color_egyedi_cimmut_textbk, color_egyedi_cimmut_text;
long color_egyedi_cimmut_cursorbk, color_egyedi_cimmut_cursor;
long color_egyedi_cimmut_selebk, color_egyedi_cimmut_sele;
long color_egyedi_cimmut_curselbk, color_egyedi_cimmut_cursel;
long color_egyedi_cimmut_searchbk, color_egyedi_cimmut_search;
long color_egyedi_szoveg_textbk, color_egyedi_szoveg_text;
long color_egyedi_szoveg_selebk, color_egyedi_szoveg_sele;
long color_egyedi_szoveg_searchbk, color_egyedi_szoveg_search;
long color_egyedi_szoveg_kerhivbk, color_egyedi_szoveg_kerhiv;
long color_egyedi_szoveg_linkbk, color_egyedi_szoveg_link;

const char kSchemeTavorin[] = "Tavorin";
const char kSchemeRegi[] = "Tavorin r\xE9gi";
const char kSchemeMonochrome[] = "Monochrome";
const char kSchemeEgyedi[] = "Egyedi";
const char kSchemeFeketeFeher[] = "FeketeFeh\xE9r";
const char kDefaultFont[] = "Times New Roman";

tag_ToolBarStr ToolBarOwn[TOOLBAROWN_ROWS];
int CountToolBarOwn = 0;
tag_ToolBarStr ToolBarPaletta[TOOLBARPALETTA_ROWS + 1];
