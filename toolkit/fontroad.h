// Windowing toolkit: the choice between the two roads of drawing text in the
// document windows, anti-aliased scalable fonts through Xft and fontconfig
// or the server's core bitmap fonts, and the font families fontconfig has
// installed. Relies on fontconfig only.
#ifndef XT_TOOLKIT_FONTROAD_H
#define XT_TOOLKIT_FONTROAD_H

#include <string>
#include <vector>

// The environment variable that turns the Xft road off ("0", "off", "no",
// "false"); anything else, or none, leaves it on.
#define TK_XFT_ENV "XTAVORIN_XFT"

// 1 unless the environment turns the Xft road off. Whether it is usable on a
// display (the RENDER extension, a face found) is for the drawing code.
int tk_xft_wanted();
// 1 unless environment variable `name` says "0", "off", "no" or "false"
// (in any case).
int tk_env_switch_on(const char* name);

// The scalable font families fontconfig has that hold the Hungarian letters
// (ő ű Ő Ű), sorted and without repeats, plus the names the databases use
// ("Arial", "Courier New", "Times New Roman") when fontconfig gives them a
// metric-compatible face. Empty when fontconfig has none.
std::vector<std::string> tk_fontconfig_families();

// The metric-compatible free family of a family the databases name
// (Times New Roman: Liberation Serif, Arial: Liberation Sans, Courier New:
// Liberation Mono, and the X families fixed, Courier, Helvetica and Times
// alike); other names are returned as they are. Case does not matter.
const char* tk_free_family(const char* family);

// The character of an ISO-8859-2 byte (the display texts' bytes) as a
// Unicode code point: ő is 0x151, ű 0x171.
unsigned tk_latin2_ucs4(unsigned char byte);

#endif
