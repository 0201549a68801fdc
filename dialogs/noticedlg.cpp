// Dialogs: tips, the start message and the notices (see noticedlg.h).
// Relies on the search side's tip list, the engine's openers, the engine
// windows and result checks, the function registry, the options, the
// external-program launchers, the dialogs' message box and the dialog
// controls.
#include "dialogs/noticedlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/appdirs.h"
#include "common/options.h"
#include "common/szotar.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/apptext.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/extprog.h"
#include "toolkit/frame.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

// Number of tips in the open tip list. Closing the dialog sets it back to 0, and the next-tip
// command tests it before dividing by it.
int tippszam = 0;
// Row of the tip on show, from 0 to tippszam-1.
int tipp = 0;

namespace {

// A UTF-8 literal in the CWI-2 form the controls take.
std::string cwi(const char* utf8) {
  // The converted text with its terminator has to fit these 1024 bytes; a longer literal needs a
  // larger buffer.
  char out[1024];
  apptext_cwi(utf8, out, sizeof out);
  return out;
}

// A fixed-size registry text as a terminated string.
template <size_t N>
std::string field(const char (&text)[N]) {
  // strnlen stops at N, so a registry array filled to its last byte without a terminator is still
  // read within its bounds.
  return std::string(text, strnlen(text, N));
}

// ---- Tips ----

void show_tip(int id) {
  char text[NOTICE_SHOWN_MAX + 1] = "";
  // Reads from the list tips() opened at init, so it may run only between xl_tipp_open and
  // xl_tipp_close.
  xl_tipp_str(tipp, text, sizeof text);
  ET_SetText(id, IDC_TIP_TEXT, text, nullptr);
}

long tips(int* option, unsigned msg, unsigned wParam) {
  const int id = DLG_TIPS;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    // A local copy, because xl_tipp_open takes a writable string.
    std::string name = field(FuncReg.tipsfile);
    int n = xl_tipp_open(0, &name[0]);
    if (ret_xl_tipp_open(n) != 0) return -2;
    if (n <= 0) {
      // A file without tips: nothing to pick from or step through.
      xl_tipp_close();
      // A count of 0 passed the check above, so the check is run once more with a negative value
      // before the dialog is given up.
      ret_xl_tipp_open(-1);
      return -2;
    }
    tippszam = n;
    // The random number is used as a row without further checking, so it has to lie between 0 and
    // tippszam-1.
    tipp = io_random(tippszam);
    show_tip(id);
    CB_SetCheck(id, IDC_TIP_AT_START, *option == 1 ? 1 : 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_TIP_NEXT:
      if (tippszam > 0) {
        // Wraps from the last tip to the first: with 5 tips, row 4 gives (4 + 1) % 5 = 0.
        tipp = (tipp + 1) % tippszam;
        show_tip(id);
      }
      return 1;
    // Cancel does the same as OK: the check box is stored in either case, and the tip list is
    // closed before the dialog goes.
    case IDC_OK:
    case IDC_CANCEL:
      *option = CB_GetCheck(id, IDC_TIP_AT_START) ? 1 : 0;
      xl_tipp_close();
      tippszam = 0;
      DestroyDialog(id, 0);
      return 1;
    case IDC_HELP:
      ShowHelp(id);
      return 1;
  }
  return 0;
}

// ---- Narrowing notices ----

// Opens the supplement document of database 1 in a new law-text window.
// 0 when it is shown (the dialog then ends), -1 when it could not be.
int open_supplement(const char* name) {
  int ti;
  {
    // The inner block ends p before the result check below runs; the same pattern surrounds the
    // text opening.
    DialogPass p;
    ti = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  }
  if (ret_xl_cimmut_open(ti) != 0) return -1;
  char file[32];
  // The opener gets a writable copy of the name, cut at 31 characters.
  snprintf(file, sizeof file, "%s", name);
  int text;
  {
    DialogPass p;
    text = xl_text_openkerhiv(ti, file);
    // The title index was needed only to open the text, so it is closed at once, whether or not
    // the text opened.
    xl_cimmut_close(ti);
  }
  if (ret_xl_text_openkerhiv(text) != 0) return -1;
  // The notice goes only after both opens succeeded, and before the new window is created. From
  // here on the answer is 0 even if no window comes about, since there is no dialog left to return
  // to.
  DestroyDialog(DLG_NOTICE, 0);
  if (dialog_app_services->open_law_window(text, mt_to_handle(text, HK_JOGSZAB), "szukitmessage") < 0) {
    // No window came about: the text would be left without one.
    DialogPass p;
    xl_text_close(text);
  }
  return 0;
}

const char kGuidelineText[] =
    "Az iránymutatások alkalmazására lásd az Adó és Ellenőrzési Értesítő %s "
    "számának Mellékletét.";

long szukit(const char* issue, const char* document, unsigned msg, unsigned wParam) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    // The sentence is translated before the issue goes in: the table holds
    // it with its "%s".
    std::string form = cwi(kGuidelineText);
    // szotar_fgv takes a writable string, hence the std::string copy instead of the literal.
    const char* shown = szotar_fgv(&form[0]);
    char text[512];
    std::string issue_cwi = cwi(issue ? issue : "");
    // A translation that lost its "%s" could not show the issue, so the untranslated sentence
    // serves as the format then. With issue "2003/05." the text reads "... Értesítő 2003/05.
    // számának Mellékletét."
    snprintf(text, sizeof text, strstr(shown, "%s") ? shown : form.c_str(), issue_cwi.c_str());
    ST_SetText(id, IDC_NOTICE_TEXT, text);
    // Starts checked, so the notice keeps coming unless the user clears the box.
    CB_SetCheck(id, IDC_NOTICE_AGAIN, 1);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // This branch does not store the check box. When the supplement opens, open_supplement has
  // already ended the dialog and the option keeps its value.
  if (wParam == IDC_NOTICE_OPEN) {
    open_supplement(document);  // a failure was reported; the notice stays
    return 1;
  }
  if (wParam == IDC_NOTICE_CLOSE || wParam == IDC_CANCEL) {
    // The window's own close acts as the close button.
    opciorendszer_szukitmessage = CB_GetCheck(id, IDC_NOTICE_AGAIN) ? 1 : 0;
    DestroyDialog(id, 0);
    return 1;
  }
  return 0;
}

// Only text is raised to upper case, so part must be given in upper case already. The range test
// changes nothing but a to z; accented bytes stay as they are whatever the locale. A null text
// counts as empty.
bool contains_nocase(const char* text, const char* part) {
  std::string t = text ? text : "";
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return t.find(part) != std::string::npos;
}

}  // namespace

// Both tip dialogs read the same FuncReg.tipsfile and share tipp and tippszam; they differ only in
// the option that keeps their check box.
long fgv_sugo_tippek(unsigned msg, unsigned wParam, unsigned long) {
  return tips(&opciorendszer_tippek, msg, wParam);
}

long fgv_sugo_eutippek(unsigned msg, unsigned wParam, unsigned long) {
  return tips(&opciorendszer_eutippek, msg, wParam);
}

// ---- Start message ----

long fgv_dynamicstartmessage(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    CB_SetCheck(id, IDC_NOTICEBOX_AGAIN, 1);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_NOTICEBOX_OPEN: {
      // The two parts are joined without a separator, so the program directory has to end in one.
      std::string doc = std::string(getprogdir()) + field(FuncReg.orderdoc);
      // The ordering buttons leave the message open; only the close button and IDC_CANCEL end it.
      StartWW(doc.c_str(), 0);
      return 1;
    }
    case IDC_NOTICEBOX_WEBORDER:
      StartBrowser(field(FuncReg.orderurl).c_str(), "", "", 0);
      return 1;
    case IDC_NOTICEBOX_CLOSE:
      // With the box cleared, the whole flag word is zeroed and the registry saved. With it
      // checked, nothing is written.
      if (!CB_GetCheck(id, IDC_NOTICEBOX_AGAIN)) {
        FuncReg.startmsgflags = 0;
        SaveFuncreg();
      }
      DestroyDialog(id, 1);
      return 1;
    case IDC_CANCEL:
      // Closed by the window manager: the message comes again next time.
      DestroyDialog(id, 0);
      return 1;
  }
  return 0;
}

int dynamicstartmessage() {
  // Answers 0 without showing anything in test mode or before there is a first window.
  if (argv_test || !FirstWin) return 0;
  const int id = DLG_NOTICE;
  // All the notices of DLG_NOTICE share one dialog number, so while one of them is up no other can
  // be created.
  if (IsDlgCreated(id)) return 0;
  int flags = FuncReg.startmsgflags;
  char text[sizeof FuncReg.startmsg + 1];
  // The precision limits the copy to the array's size, because a full startmsg has no terminator;
  // text is one byte longer to hold it.
  snprintf(text, sizeof text, "%.*s", (int)sizeof FuncReg.startmsg, FuncReg.startmsg);
  // The registry text is ANSI, unlike the UTF-8 literals that go through cwi(), and is converted
  // in place. This must precede the strlen(text) below, which passes the text's length to the
  // control.
  xl_convert_ansi2cwi(text);
  // The controls are added between creating and running the dialog, since the procedure's init
  // message already sets the check box.
  CreateDialogInd(6, 17, 320, 180, fgv_dynamicstartmessage, cwi("Figyelem").c_str(), 0x80,
                  "BorDlg", 14, "Arial", 0, id);
  AddStaticText(id, IDC_NOTICEBOX_TEXT, text, 5, 5, 310, 120, (int)strlen(text), 1);
  AddCheckBox(id, IDC_NOTICEBOX_AGAIN,
              cwi("Az üzenet a következő indításkor is megjelenjen").c_str(), 5, 125, 170, 15, 0,
              0);
  // Each button appears only if its flag is set. Without FR_STARTMSG_NEXT there is no close
  // button, and the dialog ends only through IDC_CANCEL, which keeps the flags.
  if (flags & FR_STARTMSG_NEXT)
    AddButton(id, IDC_NOTICEBOX_CLOSE, cwi("Tovább").c_str(), 5, 145, 80, 20, 1);
  if (flags & FR_STARTMSG_ORDER)
    AddButton(id, IDC_NOTICEBOX_OPEN, cwi("Megrendelőlap").c_str(), 120, 145, 80, 20, 0);
  if (flags & FR_STARTMSG_WEBORDER)
    AddButton(id, IDC_NOTICEBOX_WEBORDER, cwi("Megrendelés interneten").c_str(), 235, 145, 80, 20,
              0);
  return ExecDialog(id);
}

// ---- Narrowing notices ----

long fgv_szukitmessage(unsigned msg, unsigned wParam, unsigned long) {
  // Issue and supplement belong together: this pair is shown for kind 1 of szukitmessage_kind, the
  // pair of fgv_szukitmessage2 for kind 2.
  return szukit("2003/05.", "A03K0506.APE", msg, wParam);
}

long fgv_szukitmessage2(unsigned msg, unsigned wParam, unsigned long) {
  return szukit("2003/07.", "A03K0706.APE", msg, wParam);
}

// Looks for the file name anywhere in the string, in any letter case, so a full path works too:
// "data\0012.s01" is raised to "DATA\0012.S01" and gives 2. Null or any other name gives 0.
int szukitmessage_kind(const char* topicfile) {
  if (!topicfile) return 0;
  if (contains_nocase(topicfile, "0013.S01") || contains_nocase(topicfile, "0026.S01") ||
      contains_nocase(topicfile, "0014.S01"))
    return 1;
  if (contains_nocase(topicfile, "0012.S01")) return 2;
  return 0;
}

// -1 means that no notice was due, either because the user switched it off or because the topic
// file has none; otherwise the dialog's result is passed on.
int szukitmessage_show(const char* topicfile) {
  if (!opciorendszer_szukitmessage) return -1;
  switch (szukitmessage_kind(topicfile)) {
    case 1: return app_run_dialog("SZUKITESMESSAGEDLG", fgv_szukitmessage, DLG_NOTICE);
    case 2: return app_run_dialog("SZUKITESMESSAGEDLG", fgv_szukitmessage2, DLG_NOTICE);
  }
  return -1;
}

// ---- Sample-document notice ----

long fgv_jogerosmasodfokMessagebox(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    // The table holds the heading and the sentence each on its own, not the
    // text they make together.
    std::string heading = "Figyelem!";
    // The sentence is looked up with its leading blank, so the blank is part of the key and has to
    // stay the same in the table.
    std::string sentence = cwi(
        " Az egyes ügyleírásokhoz kapcsolódó mintadokumentumokat megtekintheti az kelmominta "
        "adatbázisban!");
    std::string text = std::string("\r\n\r\n") + szotar_fgv(&heading[0]) + "\r\n\r\n" +
                       szotar_fgv(&sentence[0]);
    ST_SetText(id, IDC_NOTICEBOX_TEXT, text.c_str());
    CB_SetCheck(id, IDC_NOTICEBOX_AGAIN, 1);
    // Replaces the captions given at creation: the check box was made with an empty one, and the
    // cancel button changes from "Mégsem" to "Vissza".
    SetCtrlCaption(id, IDC_NOTICEBOX_AGAIN, cwi("Az üzenet legközelebb is megjelenjen").c_str());
    SetCtrlCaption(id, IDC_CANCEL, "Vissza");
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    // Notice forms 0 and 1 store their check box in this option too, so clearing it there also
    // stops jogerosmasodfok_due from answering 1.
    opciorendszer_MorlamessageBox = CB_GetCheck(id, IDC_NOTICEBOX_AGAIN) ? 1 : 0;
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

int jogerosmasodfok_due(int dno, const char* text, int type) {
  // All the conditions must hold: database 32, type 0, a text containing "J! GY" in exactly this
  // letter case, and the option still on. The null test has to come before strstr.
  return dno == 32 && type == 0 && text && strstr(text, "J! GY") && opciorendszer_MorlamessageBox
             ? 1
             : 0;
}

int jogerosmasodfok_show() {
  if (argv_test || !FirstWin) return 0;
  const int id = DLG_NOTICE;
  if (IsDlgCreated(id)) return 0;
  CreateDialogInd(60, 40, 260, 140, fgv_jogerosmasodfokMessagebox, cwi("Figyelem").c_str(), 0x80,
                  "BorDlg", 14, "Arial", 0, id);
  // The text is empty for now and comes with the init message. Where the start message passes its
  // text's length, 699 is given here, as the length of the empty string would say nothing about
  // the text to come.
  AddStaticText(id, IDC_NOTICEBOX_TEXT, "", 5, 5, 250, 80, 699, 1);
  AddCheckBox(id, IDC_NOTICEBOX_AGAIN, "", 5, 90, 250, 12, 0, 0);
  AddButton(id, IDC_OK, cwi("Rendben").c_str(), 45, 115, 70, 18, 1);
  AddButton(id, IDC_CANCEL, cwi("Mégsem").c_str(), 145, 115, 70, 18, 0);
  return ExecDialog(id);
}

// ---- EU source note ----

std::string euforras_wrap(const std::string& text) {
  // A text that already has line breaks is taken as laid out and returned unchanged.
  if (text.find('\r') != std::string::npos || text.find('\n') != std::string::npos) return text;
  std::string out;
  size_t line = 0;
  for (char c : text) {
    // A line breaks at the first blank after more than EUFORRAS_LINE characters, and the CR-LF
    // replaces that blank. Words are never split, so lines can run longer than the limit. If the
    // limit were 5, "abcde fgh ij" would keep its first blank (line is 5) and break at the second
    // (line is 9), giving "abcde fgh" and "ij".
    if (c == ' ' && line > EUFORRAS_LINE) {
      out += "\r\n";
      line = 0;
      continue;
    }
    out += c;
    line++;
  }
  return out;
}

long fgv_euforrasmessagebox(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    static char source[EUFORRAS_MAX + 1];
    // The buffer is static and still holds the text of the previous call, so it is emptied in case
    // no law text is active; the dialog then opens with an empty field.
    source[0] = 0;
    int h = dialog_app_services->active_window();
    if (h > 0 && handle_to_tipus(h) == HK_JOGSZAB) {
      DialogPass p;
      xl_text_forrasstr(handle_to_mt(h), source, sizeof source);
    }
    ET_SetText(id, IDC_EUSOURCE_TEXT, euforras_wrap(source).c_str(), nullptr);
    return 1;
  }
  if (msg == DLG_MSG_COMMAND &&
      (wParam == IDC_OK || wParam == IDC_CANCEL || wParam == IDC_EUSOURCE_CLOSE)) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

// ---- Notices of the same form that no command opens ----

namespace {

// What sets one notice apart from the next; notice_form() does the rest for all of them.
struct NoticeForm {
  const char* text;  // UTF-8
  int* option;       // null: none
  // When false, notice_form() does not handle IDC_OK, so the button neither closes the notice nor
  // stores the check box.
  bool end1;         // button 1 ends it (button 2 always does)
  // Hides button 1 at init. This is independent of end1: forms 5 and 6 hide the button yet would
  // still accept its command.
  bool hide1;
};

const char kMorlaText[] =
    "A jogszabály megjegyzéseiben hivatkozott szabálysértési kommentár a Tavorin "
    "Kodrix önkormányzati kiegészítő adatbázisában található.";
const char kOnkormText[] =
    "Az önkormányzati kiegészítő adatbázis ehhez a jogszabályhoz feldolgozást, "
    "kulcsfogalmakat, kommentárt, irat- és rendeletmintákat is kínál.";

// The XT_NOTICE lines pick a form by its place here, so new entries belong at the end. Several
// forms share an option: 2, 3 and 4 all write opciorendszer_QUIBTBMessage, so the last one closed
// decides its value.
const NoticeForm kForms[] = {
    {kMorlaText, &opciorendszer_MorlamessageBox, true, false},   // 0
    {kOnkormText, &opciorendszer_MorlamessageBox, true, false},  // 1
    {"Az illetékrendeletet egy későbbi rendelet hatályon kívül helyezte.",
     &opciorendszer_QUIBTBMessage, false, false},                // 2
    {"", &opciorendszer_QUIBTBMessage, false, false},            // 3
    {"A kommentár a jogszabály későbbi módosítását is feldolgozza.", &opciorendszer_QUIBTBMessage,
     true, false},                                               // 4
    {"A szakképzési hozzájárulásról szóló törvényt hatályon kívül helyezték.",
     &opciorendszer_startmessage, true, true},                   // 5
    {"Az idegen nyelvű Munka Törvénykönyve a fordítás időpontjának állapotát tükrözi.",
     &opciorendszer_FenroMessage, true, true},                   // 6
    {"Megújult az iratminta-adatbázis tartalma.", &opciorendszer_KelmoMessage, false, false},  // 7
    {"Egyes bírósági határozatok erről a lemezről hiányoznak.", &opciorendszer_VorlaboxMessage,
     false, false},                                              // 8
    {"A gyűjtemény szerzői jogai a kiadót illetik.", nullptr, true, false},  // 9
};

long notice_form(const NoticeForm& f, unsigned msg, unsigned wParam) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    ST_SetText(id, IDC_NOTICEBOX_TEXT, cwi(f.text).c_str());
    // Set for every form; for form 9, which has no option, the state is simply dropped at the end.
    CB_SetCheck(id, IDC_NOTICEBOX_AGAIN, 1);
    if (f.hide1) CT_Show(id, IDC_OK, 0);
    return 1;
  }
  // An IDC_OK that the form does not accept falls through to the 0 at the bottom, as any unhandled
  // message does.
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_CANCEL || (wParam == IDC_OK && f.end1))) {
    if (f.option) *f.option = CB_GetCheck(id, IDC_NOTICEBOX_AGAIN) ? 1 : 0;
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

}  // namespace

// Creates the common frame for any procedure of this form; the empty text is filled by the
// procedure itself at init. 0 means nothing was shown: test mode, no first window, a null
// procedure, or another notice still up.
int notice_show(long (*proc)(unsigned, unsigned, unsigned long)) {
  if (argv_test || !FirstWin || !proc) return 0;
  const int id = DLG_NOTICE;
  if (IsDlgCreated(id)) return 0;
  CreateDialogInd(60, 40, 260, 140, proc, cwi("Figyelem").c_str(), 0x80, "BorDlg", 14, "Arial", 0,
                  id);
  AddStaticText(id, IDC_NOTICEBOX_TEXT, "", 5, 5, 250, 80, 699, 1);
  AddCheckBox(id, IDC_NOTICEBOX_AGAIN, cwi("Az üzenet legközelebb is megjelenjen").c_str(), 5, 90,
              250, 12, 0, 0);
  AddButton(id, IDC_OK, cwi("Rendben").c_str(), 45, 115, 70, 18, 1);
  AddButton(id, IDC_CANCEL, cwi("Mégsem").c_str(), 145, 115, 70, 18, 0);
  return ExecDialog(id);
}

// Each use defines a complete dialog procedure that hands its messages to notice_form() with a
// fixed entry of kForms. Separate functions are needed because a dialog procedure has no parameter
// that could carry the form.
#define XT_NOTICE(name, form) \
  long name(unsigned msg, unsigned wParam, unsigned long) { return notice_form(kForms[form], msg, wParam); }
// The second argument is the index in kForms. Several procedures may share a form: the first two
// here both show entry 0.
XT_NOTICE(fgv_99900069TVmessagebox, 0)
XT_NOTICE(fgv_99900218KORmessagebox, 0)
XT_NOTICE(fgv_99000065TVmessagebox, 1)
XT_NOTICE(fgv_95700004TVmessagebox, 1)
XT_NOTICE(fgv_99400064TVmessagebox, 1)
XT_NOTICE(fgv_99700135TVmessagebox, 1)
XT_NOTICE(fgv_99600025TVmessagebox, 1)
XT_NOTICE(fgv_99200170KORmessagebox, 1)
XT_NOTICE(fgv_99200023KORmessagebox, 1)
XT_NOTICE(fgv_99200033KORmessagebox, 1)
XT_NOTICE(fgv_00000011ADOmessagebox, 2)
XT_NOTICE(fgv_00000012ADOmessagebox, 3)
XT_NOTICE(fgv_00000019ADOmessagebox, 4)
XT_NOTICE(fgv_99000077INFMessagebox, 5)
XT_NOTICE(fgv_99200022TVAMessagebox, 6)
XT_NOTICE(fgv_kelmomessagebox, 7)
XT_NOTICE(fgv_dtmessagebox, 8)
XT_NOTICE(fgv_prameMessagebox, 9)
#undef XT_NOTICE

long fgv_qormessagebox(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    char date[32] = "";
    // The catalogue call wants a list position, so database number 66 is converted first. date
    // starts empty, in case nothing is written to it.
    xl_dbase_date(xl_dbase_no2dt(66), date);
    // The date is database text (CWI-2): it joins the converted format.
    std::string text = cwi("Az idegen nyelvű adatbázis lezárásának dátuma: ") + date;
    ST_SetText(id, IDC_NOTICEBOX_TEXT, text.c_str());
    SetCtrlCaption(id, IDC_NOTICEBOX_AGAIN, cwi("Többet ne jelenjen meg ez az üzenet.").c_str());
    // The sense is reversed here: a check means "do not show again". An option of 0 shows as
    // checked, and a checked box is stored as 0 at the end, so the state survives reopening.
    CB_SetCheck(id, IDC_NOTICEBOX_AGAIN, opciorendszer_qorszovegmessage == 0 ? 1 : 0);
    return 1;
  }
  if (msg == DLG_MSG_COMMAND &&
      (wParam == 0 || wParam == IDC_NOTICEBOX_CLOSE || wParam == IDC_OK || wParam == IDC_CANCEL)) {
    // Its form has no close button 601 of its own: OK and the window's
    // close (1, 2) end it as 0 and 601 do.
    opciorendszer_qorszovegmessage = CB_GetCheck(id, IDC_NOTICEBOX_AGAIN) ? 0 : 1;
    DestroyDialog(id, 0);
    return 1;
  }
  return 0;
}

// ---- News of a quarterly disc ----

namespace {

const char* const kUhuNews[] = {
    "Előző negyedévben megjelent jogszab.",
    "Előző negyedévben módosított jogszab.",
    "Előző negyedévben hatályon kívül hely.",
};

}  // namespace

long fgv_uhudialog(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_UHU;
  if (msg == DLG_MSG_INIT) {
    for (const char* line : kUhuNews) {
      // Converted to CWI-2 first and then translated, in a copy of its own because szotar_fgv
      // takes a writable string.
      std::string text = cwi(line);
      LB_AddItem(id, IDC_NOTICEBOX_LIST, szotar_fgv(&text[0]));
    }
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

int uhudialog_show() {
  if (argv_test || !FirstWin) return 0;
  // Has its own dialog number, so unlike the notices it is not held back by an open DLG_NOTICE.
  const int id = DLG_UHU;
  if (IsDlgCreated(id)) return 0;
  CreateDialogInd(60, 40, 260, 140, fgv_uhudialog, cwi("Figyelem").c_str(), 0x80, "BorDlg", 14,
                  "Arial", 0, id);
  AddListBox(id, IDC_NOTICEBOX_LIST, 5, 5, 250, 100, 0);
  AddButton(id, IDC_OK, cwi("Rendben").c_str(), 45, 115, 70, 18, 1);
  AddButton(id, IDC_CANCEL, cwi("Mégsem").c_str(), 145, 115, 70, 18, 0);
  return ExecDialog(id);
}

// ---- Questionnaires ----

namespace {

const char kWordFailed[] = "A WinWord elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kQuestionnairePage[] = "http://www.tavorin.hu/kerdoiv";
const char kQuestionnairePdf[] = "quibtb.pdf";

struct Questionnaire {
  const char* text;      // UTF-8
  const char* document;  // in the program directory; null: the page in the browser
  int* option;
};

// The four procedures below choose their entry by its index, so the order is fixed. Entries 1 and
// 2 store their check box in the same option.
const Questionnaire kQuestionnaires[] = {
    {"Kérjük, töltse ki adózási kiadványunk kérdőívét: véleménye segít a következő kiadás "
     "összeállításában.",
     "quibtb.doc", &opciorendszer_QUIBTBMessage},  // 0
    {"Kérjük, töltse ki az önkormányzati kiegészítő adatbázisról szóló kérdőívünket!", "morla.doc",
     &opciorendszer_Morlamessage},  // 1
    {"Az önkormányzati kiegészítő adatbázisról szóló kérdőívünket honlapunkon töltheti ki.",
     nullptr, &opciorendszer_Morlamessage},  // 2
    {"Kérjük, töltse ki az idegen nyelvű adatbázisról szóló kérdőívünket!", "fenro.doc",
     &opciorendszer_startmessage},  // 3
};

// A file of the program directory (its name in any letter case); false when
// there is none.
bool progfile(const char* name, std::string* path) {
  char found[APPDIR_LEN + 256];
  // path is set only when the file was found; on false it keeps its earlier content.
  if (appdir_find_nocase(getprogdir(), name, found, sizeof found) != 0) return false;
  *path = found;
  return true;
}

// Opens the questionnaire; a start that fails is told in its box.
void open_questionnaire(const Questionnaire& q) {
  if (!q.document) {
    // StartBrowser and StartWW both count as started only when they answer 1; any other value
    // brings up the failure box.
    if (StartBrowser(kQuestionnairePage, "", "", 0) != 1)
      dialog_messagebox->show("Figyelem", kBrowserFailed, 1);
    return;
  }
  std::string path;
  // A missing document is told as a start that failed, rather than handing
  // the word processor a name it cannot open.
  if (!progfile(q.document, &path) || StartWW(path.c_str(), 0) != 1)
    dialog_messagebox->show("Figyelem", kWordFailed, 1);
}

long questionnaire(const Questionnaire& q, unsigned msg, unsigned wParam) {
  const int id = DLG_NOTICE;
  if (msg == DLG_MSG_INIT) {
    ST_SetText(id, IDC_NOTICEBOX_TEXT, cwi(q.text).c_str());
    CB_SetCheck(id, IDC_NOTICEBOX_AGAIN, 1);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // Other commands are turned away before the option is written, so it changes only when the
  // dialog is about to end.
  if (wParam != IDC_OK && wParam != IDC_CANCEL && wParam != IDC_NOTICEBOX_OPEN &&
      wParam != IDC_NOTICEBOX_CLOSE)
    return 0;
  // The window's close (2) acts as the close button.
  *q.option = CB_GetCheck(id, IDC_NOTICEBOX_AGAIN) ? 1 : 0;
  // Runs while the dialog is still up, so a failure box appears before it closes. The dialog then
  // ends with 1 whether or not the questionnaire could be started.
  if (wParam == IDC_NOTICEBOX_OPEN) open_questionnaire(q);
  DestroyDialog(id, 1);
  return 1;
}

}  // namespace

long fgv_quibtbmessagebox(unsigned msg, unsigned wParam, unsigned long) {
  return questionnaire(kQuestionnaires[0], msg, wParam);
}
long fgv_morlamessagebox(unsigned msg, unsigned wParam, unsigned long) {
  return questionnaire(kQuestionnaires[1], msg, wParam);
}
long fgv_morlamessage(unsigned msg, unsigned wParam, unsigned long) {
  return questionnaire(kQuestionnaires[2], msg, wParam);
}
long fgv_fenrostartmessagebox(unsigned msg, unsigned wParam, unsigned long) {
  return questionnaire(kQuestionnaires[3], msg, wParam);
}

// Same frame as notice_show() but with three buttons. All of them end the dialog and store the
// check box; only IDC_NOTICEBOX_OPEN also starts the questionnaire.
int questionnaire_show(long (*proc)(unsigned, unsigned, unsigned long)) {
  if (argv_test || !FirstWin || !proc) return 0;
  const int id = DLG_NOTICE;
  if (IsDlgCreated(id)) return 0;
  CreateDialogInd(60, 40, 260, 140, proc, cwi("Figyelem").c_str(), 0x80, "BorDlg", 14, "Arial", 0,
                  id);
  AddStaticText(id, IDC_NOTICEBOX_TEXT, "", 5, 5, 250, 80, 699, 1);
  AddCheckBox(id, IDC_NOTICEBOX_AGAIN, cwi("Az üzenet legközelebb is megjelenjen").c_str(), 5, 90,
              250, 12, 0, 0);
  AddButton(id, IDC_NOTICEBOX_OPEN, cwi("Kitöltés").c_str(), 10, 115, 70, 18, 1);
  AddButton(id, IDC_OK, cwi("Rendben").c_str(), 95, 115, 70, 18, 0);
  AddButton(id, IDC_NOTICEBOX_CLOSE, cwi("Bezárás").c_str(), 180, 115, 70, 18, 0);
  return ExecDialog(id);
}

long fgv_quibtblogo(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_QUIBTBLOGO;
  if (msg == DLG_MSG_INIT) {
    ST_SetText(id, IDC_NOTICEBOX_TEXT, cwi("Kérjük, olvassa el és töltse ki kérdőívünket!").c_str());
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // Leaves the dialog open, so the document can be opened repeatedly; OK or cancel ends it. There
  // is no check box here and no option is stored.
  if (wParam == IDC_NOTICEBOX_QUESTIONNAIRE) {
    // As the program's other PDF documents: a viewer that does not start
    // is not told.
    std::string path;
    // ShellExec runs only if the file exists in the program directory; if it is missing, the click
    // has no effect and no box appears.
    if (progfile(kQuestionnairePdf, &path)) ShellExec(path.c_str(), 0);
    return 1;
  }
  if (wParam == IDC_OK || wParam == IDC_CANCEL) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

int quibtblogo_show() {
  if (argv_test || !FirstWin) return 0;
  // Its own number lets this dialog open even while a notice of DLG_NOTICE is up; only a second
  // copy of itself is refused.
  const int id = DLG_QUIBTBLOGO;
  if (IsDlgCreated(id)) return 0;
  CreateDialogInd(60, 40, 260, 140, fgv_quibtblogo, cwi("Kérdőív").c_str(), 0x80, "BorDlg", 14,
                  "Arial", 0, id);
  AddStaticText(id, IDC_NOTICEBOX_TEXT, "", 5, 5, 250, 80, 699, 1);
  AddButton(id, IDC_NOTICEBOX_QUESTIONNAIRE, cwi("Kérdőív").c_str(), 10, 115, 70, 18, 1);
  AddButton(id, IDC_OK, cwi("Rendben").c_str(), 95, 115, 70, 18, 0);
  AddButton(id, IDC_CANCEL, cwi("Mégsem").c_str(), 180, 115, 70, 18, 0);
  return ExecDialog(id);
}

long fgv_nerbistartmessagebox(unsigned, unsigned, unsigned long) { return 0; }
long fgv_startmessagebox(unsigned, unsigned, unsigned long) { return 0; }
long fgv_logomessagebox(unsigned, unsigned, unsigned long) { return 0; }
long fgv_ndim_hatalyosit(unsigned, unsigned, unsigned long) { return 0; }
