// Document views, printing: what the PostScript side receives of a markup
// text: strings with their escapes, the text arrays of words and control
// procedures, the paragraph codes in printer units, table rows and BMP
// pictures as hexadecimal image data. Everything is appended to a string, so
// the encoder needs neither a display nor an output stream. Relies on the
// markup records and field helpers of views/markup.h.
#ifndef XT_VIEWS_PSTEXT_H
#define XT_VIEWS_PSTEXT_H

#include <string>
#include <vector>

#include "views/markup.h"

// Unit conversions of the printer: tenths of a millimetre to points and to
// tenths of a point (both truncate); tenths of a point to points.
int tmm_to_point(int tmm);
int tmm_to_tp(int tmm);
inline int tp_to_point(int tp) { return tp / 10; }

// Appends text as a PostScript string: "(" ... ")", with bytes below 0x20,
// from 0x80 on and ( ) < > [ ] { } / % \ written as "\ooo". A character that
// would make the string reach `limit` characters is dropped with all after it.
void psconv_str(std::string* out, const char* text, int limit);

// String limits of the callers.
enum {
  PS_HEADER_STRMAX = 300,
  PS_ROW_STRMAX = 1875,
  PS_PARA_STRMAX = 75000,
  PS_MAXCOLUMNS = 200,
};

// The character state the printer keeps while it writes text arrays.
struct PsTextState {
  tag_CStor stor;   // state the markup asks for
  tag_CStor pstor;  // state last sent to the PostScript side
  int fontpercent = 100;
  int footnotes = 0;  // "@B" writes {LJ} when set
  int note = 0;       // inside a note paragraph
};

// Resets both states without output: size 9 "Times New Roman" plain, or in a
// note italic size 9 "Times".
void ps_reset_state(PsTextState* st);

// The font number of a state: 4 for a Courier family, 8 for Helvetica, else
// 0, plus 1 bold, 2 italic, 3 both.
int ps_font_number(const tag_CStor& s);

// Applies the field at `field` (an "@" with a "~" later) to st. When out is
// given, the procedure elements the field asks for are appended to *out
// (none, one, or {ST} and {} for a forced line break). Returns the position
// after the field.
char* DoControlPS(char* field, PsTextState* st, std::vector<std::string>* out);

// Counts the elements of a text as the array header announces them: 2 per
// word, 2 per control field, 3 per forced line break. Leaves st untouched.
int ps_count_elements(const char* text);

// Appends the text as a PostScript array on the operand stack (see the
// format notes in docs/formats.md): below 200 counted elements written one
// after another and closed by "N array astore", else stored by index into
// "N array". Each string is limited to strmax. Returns the elements written.
int put_PSarray(std::string* out, const char* text, int strmax, PsTextState* st);

// Paragraph codes for printing (kind, margins in tenths of a point, spacing,
// level, alignment, note, indent, picture and table offsets); reading stops
// at a picture, note, closing-line or table code. 0 when the text ran out.
int PSscan_para(tagScanResults* sr, const char* text);

// A table paragraph (kind 2 "@L" or 3 "@u"/"@w") as cell arrays, column
// descriptions and "ptbl". 0 written (or nothing to write), 1 malformed row.
int print_table_ps(std::string* out, const char* text, const tagScanResults& sr,
                   PsTextState* st);

// BMP pictures. Reads an uncompressed 1-, 4-, 8- or 24-bit Windows BMP and
// appends its pixels as "%06x " groups (RRGGBB), nine to a line. 0, or 1 when
// the file is unreadable or not such a picture (nothing appended then).
int ps_bmp_pixels(const char* path, std::string* out, long* width, long* height);
// The picture as a named image dictionary / as a picture row ("rimg").
int BmpToPS_str(std::string* out, const char* path, const char* name);
int PrintBmp_str(std::string* out, const char* path, int after, int before, int left,
                 int right);

#endif
