// Common module: the code pages of the texts the program shows. Literals
// of the program and of the engine's platform layer are UTF-8 source text;
// database and menu texts are CWI-2; widgets show ISO-8859-2. A text that is
// valid UTF-8 with at least one multi-byte sequence is read as UTF-8, any
// other as CWI-2 (CWI-2's Hungarian letters lie in 0x81-0xA7 and never form
// UTF-8). The status line's and dialogs' texts of the program (translated)
// are here too. Relies on toolkit/conv for the CWI-2 table and on the
// translation table.
#ifndef XT_COMMON_APPTEXT_H
#define XT_COMMON_APPTEXT_H

#include "toolkit/dialog.h"
#include "toolkit/statusline.h"

// 1 when text is valid UTF-8 and holds a multi-byte sequence, else 0.
int apptext_is_utf8(const char* text);
// The display form (ISO-8859-2) of a UTF-8 or CWI-2 text in out (size bytes,
// always terminated; cut to fit). A character without an ISO-8859-2 form
// becomes "?". Returns out.
char* apptext_display(const char* text, char* out, int size);
// The CWI-2 form of a UTF-8 literal (for the translation table); a text that
// is not UTF-8 is copied as it is. Same buffer rules. Returns out.
char* apptext_cwi(const char* text, char* out, int size);
// ISO-8859-2 byte of a code point, 0 when it has none (0 maps to 0).
int apptext_latin2(unsigned code);

// The status line's and abort box's texts and the dialogs' texts as the
// program shows them: UTF-8 literals or CWI-2 texts, translated by the
// language option, shown in ISO-8859-2. The start installs them.
class AppStatusTexts : public StatusLineTexts {
 public:
  const char* translate(const char* text) override;
  void display(const char* text, char* out, int size) override;
};
class AppDialogTexts : public DialogTexts {
 public:
  const char* translate(const char* text) override;
};
extern AppStatusTexts app_status_texts;
extern AppDialogTexts app_dialog_texts;

#endif
