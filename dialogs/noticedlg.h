// Dialogs: the tip of the day, the start message of the function registry,
// the narrowing notices after a saved topic was loaded, the sample-document
// notice of the centre list, the EU source note of a law text, and notices
// of the same form that no command opens (the questionnaires among them).
// Each notice's show-again choice goes to its option (saved with the
// settings); the start message's goes to the function registry file.
// Relies on the search side's tip list, the engine's openers, the engine
// windows, the function registry, the options, the external-program
// launchers and the dialog controls.
#ifndef XT_DIALOGS_NOTICEDLG_H
#define XT_DIALOGS_NOTICEDLG_H

#include <string>

enum {
  DLG_TIPS = 1002,    // TIPDLG, EUTIPDLG
  DLG_NOTICE = 1044,  // start message and the notices
  DLG_QUIBTBLOGO = 1043,  // the questionnaire's logo notice
  DLG_UHU = 1047,     // news of a quarterly disc
  NOTICE_SHOWN_MAX = 1023,   // characters of a tip shown
  EUFORRAS_MAX = 63999,      // characters of an EU source text
  EUFORRAS_LINE = 80         // a wrapped line breaks at the first space after this many
};

// Tip state: the number of tips in the open tip file and the tip shown.
extern int tippszam;
extern int tipp;

// TIPDLG / EUTIPDLG: a random tip of the registry's tip file; 101 shows the
// next one (the last is followed by the first); OK and Cancel store the
// check box in opciorendszer_tippek / opciorendszer_eutippek. A tip file
// that cannot be opened or holds no tip abandons the dialog (-2 on 272).
long fgv_sugo_tippek(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_sugo_eutippek(unsigned msg, unsigned wParam, unsigned long lParam);

// Start message, dialog 1044 built in code by dynamicstartmessage: 600 and
// 607 open the order form and the order page; 601 ends with 1 and, with
// the show-again box cleared, writes the registry back with no start
// message any more.
long fgv_dynamicstartmessage(unsigned msg, unsigned wParam, unsigned long lParam);
// Builds and runs the start-message dialog from the registry's text and
// flags (buttons by flag bits 4, 8 and 12). Its result; 0 and no dialog in
// the self-test run or without a frame.
int dynamicstartmessage();

// SZUKITESMESSAGEDLG: the tax-guidance notice after a saved topic of the
// tax database was loaded (the second one for the 2003/07 issue). 600 opens
// the supplement document in a new law-text window, 601 stores the
// show-again box in opciorendszer_szukitmessage.
long fgv_szukitmessage(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_szukitmessage2(unsigned msg, unsigned wParam, unsigned long lParam);
// Which narrowing notice a loaded topic file calls for: 1 for names holding
// "0013.S01", "0026.S01" or "0014.S01", 2 for "0012.S01" (case ignored), 0
// for none.
int szukitmessage_kind(const char* topicfile);
// Runs the notice a loaded topic file calls for while the option is on.
// The dialog's result, or -1 when none was due.
int szukitmessage_show(const char* topicfile);

// MORLASTARTMESSAGEBOX: the sample-document notice; buttons 1 and 2 store
// the show-again box in opciorendszer_MorlamessageBox and end with 1.
long fgv_jogerosmasodfokMessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// 1 when opening centre line `text` of database 32 of type 0 calls for it
// (while the option is on).
int jogerosmasodfok_due(int dno, const char* text, int type);
// Builds and runs that notice (its template name is longer than a template
// name may be). Its result; 0 and no dialog in the self-test run or without
// a frame.
int jogerosmasodfok_show();

// EUFORRASMESSAGE: the EU source text of the active law text, wrapped when
// it has no line end; 1, 2 and 702 end with 1.
long fgv_euforrasmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// The wrapping of a source text without line ends: the first space after
// more than EUFORRAS_LINE characters of a line becomes CR-LF. A text that
// holds a line end is given back unchanged.
std::string euforras_wrap(const std::string& text);

// ---- Notices of the same form that no command opens ----
// Text in static 603, show-again box 602 set on 272, the option taking the
// box's state on the ending buttons. notice_show builds the form (static
// 603, box 602, buttons 1 and 2) and runs it with proc; 0 and no dialog in
// the self-test run or without a frame.
int notice_show(long (*proc)(unsigned, unsigned, unsigned long));
// Where the commentary on administrative offences is found.
long fgv_99900069TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99900218KORmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// What the local-government add-on database offers for the law.
long fgv_99000065TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_95700004TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99400064TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99700135TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99600025TVmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99200170KORmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99200023KORmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99200033KORmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// Tax notices (option opciorendszer_QUIBTBMessage).
long fgv_00000011ADOmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_00000012ADOmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_00000019ADOmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// A repealed act and a translated code's state; button 1 hidden.
long fgv_99000077INFMessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_99200022TVAMessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// The closing date of the foreign-language database (66); the box reads
// "do not show again" and the option is stored inverted; ends on 601.
long fgv_qormessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// New content of the template database; decisions missing from a disc.
long fgv_kelmomessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_dtmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// An authorship notice (no option).
long fgv_prameMessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
// Dialog 1047: the news of a quarterly disc, one line each in list 200
// (translated); buttons 1 and 2 end it with 1. uhudialog_show builds the
// form (list 200, buttons 1 and 2) and runs it; 0 and no dialog in the
// self-test run or without a frame.
long fgv_uhudialog(unsigned msg, unsigned wParam, unsigned long lParam);
int uhudialog_show();
// Questionnaire notices: the form of notice_show with button 600
// "Kitöltés" beside 1 and 601 (questionnaire_show builds it). 600 opens the
// notice's questionnaire: a document of the program directory in the word
// processor ("quibtb.doc", "morla.doc", "fenro.doc"), or, for
// fgv_morlamessage, the questionnaire page in the browser; a document that
// is missing or a program that does not start shows the box of the start's
// failure. 1, 601, 600 and the window's close store the show-again box in
// the option (opciorendszer_QUIBTBMessage, opciorendszer_Morlamessage for
// both local-government ones, opciorendszer_startmessage) and end with 1.
long fgv_quibtbmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_morlamessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_morlamessage(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_fenrostartmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
int questionnaire_show(long (*proc)(unsigned, unsigned, unsigned long));
// Dialog 1043: the questionnaire's logo notice. 501 opens "quibtb.pdf" of
// the program directory with the PDF reader (the dialog stays); 1 and 2 end
// it with 1. quibtblogo_show builds the form (static 603, buttons 501, 1
// and 2) and runs it; 0 and no dialog in the self-test run or without a
// frame.
long fgv_quibtblogo(unsigned msg, unsigned wParam, unsigned long lParam);
int quibtblogo_show();
// Procedures that answer 0 to every message.
long fgv_nerbistartmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_startmessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_logomessagebox(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_ndim_hatalyosit(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
