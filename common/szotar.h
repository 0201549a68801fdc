// Common module: translation of the program's Hungarian user texts into
// English or German. The table is compiled at build time from
// resources/texts/szotar.tsv (tools/xttexts); the language comes from the
// options. Relies on nothing else.
#ifndef XT_COMMON_SZOTAR_H
#define XT_COMMON_SZOTAR_H

// One row: the Hungarian text and its German and English texts, all CWI-2.
// A row without translation has null German and English texts.
struct tag_SzotarRow {
  const char* hu;
  const char* de;
  const char* en;
};

// The table in file order; a Hungarian text that stands in several rows is
// translated by its first row.
extern const tag_SzotarRow szotar_arr[];
extern const int szotar_count;

// Language of the user interface: 0 Hungarian, 1 English, 2 (or any other
// value) German. Set by the options; read here on every call.
extern int opciorendszer_language;

// The text to show for a Hungarian user text: the argument itself (language
// 0, no row matches the whole text byte for byte, or the row has no text in
// that language) or a constant text of the table, which the caller must not
// change or free. A null argument gives null.
char* szotar_fgv(char* text);

// The text to show for a message filled in from a format of the table (a
// file name, a number or a reason put into "A %s állomány írása
// sikertelen!"), which no row matches as a whole: the first row whose format
// the text fits gives its translation filled with the same pieces, each
// piece translated in turn when it is a text of the table (a reason, the
// word for an operation; two levels deep). Only formats with a letter
// outside their conversions are tried; "%s" takes the shortest piece that
// lets the rest fit, "%d" and its kin a whole number. Written to out (size
// bytes, cut to fit); null when the language is 0, no format fits or the
// fitting row has no text in the language. All texts CWI-2.
const char* szotar_filled(const char* text, char* out, int size);

// Count words: English and German put a noun after a count in the singular
// only for one, Hungarian always. A translation therefore writes each word
// that follows a count as "{singular|plural}"; this resolves every such
// group of a filled text in place by the whole number nearest before it in
// the text (the first after it when none stands before): the singular for
// exactly 1, else the plural. szotar_filled does it itself for a row whose
// translation has groups; a caller that fills a translated format on its
// own calls it on the result when the format has a "{". A text without a
// group is left as it is. Null is allowed.
void szotar_counted(char* text);

#endif
