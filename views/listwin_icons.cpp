// Document views: built-in 12 x 12 XPM images of the margin icons (keyword
// position, comment, justification, four flags, bookmark, clip,
// word-processor document, sample), the footer and the change mark.
// Relies on nothing.
#include "views/listwin_icons.h"

namespace {

// Holds small pictures as XPM text arrays and hands one out by index. In each array the first
// string gives width, height, number of colours and characters per pixel, the next strings map a
// character to a colour, and the last twelve are the pixel rows from top to bottom. An edit must
// keep these in step: an XPM reader goes by the counts, so a missing row or colour could make it
// read past the array. The margin images are private and reached through listwin_margin_xpm, while
// the footer and change mark are exported by name.
const char* const keyword_xpm[] = {
    "12 12 3 1", ". c None", "k c #806000", "y c #F0C000",
    "............", "...yyyy.....", "..yy..yy....", "..y....y....",
    "..yy..yy....", "...yyyyk....", "......kk....", ".....kk.....",
    "....kkkk....", "...kk.......", "..kkkk......", "............"};

const char* const comment_xpm[] = {
    "12 12 3 1", ". c None", "b c #000000", "y c #FFFF80",
    "bbbbbbbbbbb.", "byyyyyyyyyb.", "byybbbbbyyb.", "byyyyyyyyyb.",
    "byybbbbyyyb.", "byyyyyyyyyb.", "byybbbbbbyb.", "byyyyyyyyyb.",
    "bbbbbyybbbb.", "....byb.....", "....bb......", "............"};

// Doubles as the fallback image of listwin_margin_xpm. No colour is None, so the white ground is
// opaque and covers what lies behind it.
const char* const justification_xpm[] = {
    "12 12 3 1", ". c None", "b c #000080", "w c #FFFFFF",
    "bbbbbbbbbbbb", "bwwwwwwwwwwb", "bwwwwbbbbwwb", "bwwwwwwbwwwb",
    "bwwwwwwbwwwb", "bwwwwwwbwwwb", "bwwwwwwbwwwb", "bwwbwwwbwwwb",
    "bwwwbbbwwwwb", "bwwwwwwwwwwb", "bwwwwwwwwwwb", "bbbbbbbbbbbb"};

// Colour letters count only within their own array: 'b' is blue here but black in comment_xpm.
const char* const en_xpm[] = {
    "12 12 3 1", "b c #000080", "r c #C00000", "w c #FFFFFF",
    "bbbbbwwbbbbb", "bbbbbwwbbbbb", "bbbbbrrbbbbb", "bbbbbrrbbbbb",
    "wwwwwrrwwwww", "rrrrrrrrrrrr", "rrrrrrrrrrrr", "wwwwwrrwwwww",
    "bbbbbrrbbbbb", "bbbbbrrbbbbb", "bbbbbwwbbbbb", "bbbbbwwbbbbb"};

const char* const de_xpm[] = {
    "12 12 3 1", "k c #000000", "r c #E00000", "y c #FFD000",
    "kkkkkkkkkkkk", "kkkkkkkkkkkk", "kkkkkkkkkkkk", "kkkkkkkkkkkk",
    "rrrrrrrrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr",
    "yyyyyyyyyyyy", "yyyyyyyyyyyy", "yyyyyyyyyyyy", "yyyyyyyyyyyy"};

const char* const hu_xpm[] = {
    "12 12 3 1", "r c #D00000", "w c #FFFFFF", "g c #008000",
    "rrrrrrrrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr", "rrrrrrrrrrrr",
    "wwwwwwwwwwww", "wwwwwwwwwwww", "wwwwwwwwwwww", "wwwwwwwwwwww",
    "gggggggggggg", "gggggggggggg", "gggggggggggg", "gggggggggggg"};

const char* const fr_xpm[] = {
    "12 12 3 1", "b c #0030A0", "w c #FFFFFF", "r c #E00000",
    "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr",
    "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr",
    "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr", "bbbbwwwwrrrr"};

// With two colours the first string says 2 and just two colour strings precede the rows.
const char* const bookmark_xpm[] = {
    "12 12 2 1", ". c None", "r c #C00000",
    "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..",
    "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..", "..rrrrrrrr..",
    "..rrr..rrr..", "..rr....rr..", "..r......r..", "............"};

const char* const clip_xpm[] = {
    "12 12 2 1", ". c None", "g c #404040",
    "....gggg....", "...g....g...", "...g.gg.g...", "...g.gg.g...",
    "...g.gg.g...", "...g.gg.g...", "...g.gg.g...", "...g.gg.g...",
    "...g....g...", "...g....g...", "....gggg....", "............"};

const char* const doc_xpm[] = {
    "12 12 3 1", ". c None", "b c #0040C0", "w c #FFFFFF",
    "bbbbbbbb....", "bwwwwwwbb...", "bwbbbbwwbb..", "bwwwwwwwwb..",
    "bwbbbbbbwb..", "bwwwwwwwwb..", "bwbbbbbbwb..", "bwwwwwwwwb..",
    "bwbbbbbbwb..", "bwwwwwwwwb..", "bbbbbbbbbb..", "............"};

const char* const sample_xpm[] = {
    "12 12 3 1", ". c None", "g c #008000", "w c #FFFFFF",
    "gggggggggggg", "gwwwwwwwwwwg", "gwwggggwwwwg", "gwgwwwwwwwwg",
    "gwwgggwwwwwg", "gwwwwwgwwwwg", "gwwwwwgwwwwg", "gwggggwwwwwg",
    "gwwwwwwwwwwg", "gwwwwwwwwwwg", "gwwwwwwwwwwg", "gggggggggggg"};

}  // namespace

// The extern declaration in the included header gives this array external linkage; a const array
// at namespace scope would otherwise be private to this file and its users would not link.
const char* const listwin_footer_xpm[] = {
    "12 12 2 1", ". c None", "b c #000000",
    "............", "............", "............", "............",
    "............", "............", "............", "............",
    "bbbbbbbbbbbb", "............", "b.b.b.b.b.b.", "............"};

// Needs the header's extern in the same way. Everything around the red mark in columns 4 to 7 is
// None, so the background stays visible there.
const char* const listwin_modify_xpm[] = {
    "12 12 2 1", ". c None", "r c #E00000",
    "....rrrr....", "....rrrr....", "....rrrr....", "....rrrr....",
    "....rrrr....", "....rrrr....", "....rrrr....", "............",
    "............", "....rrrr....", "....rrrr....", "............"};

// The result points to a static array: it stays valid for the whole run and must not be freed.
const char* const* listwin_margin_xpm(int i) {
  switch (i) {
    case 0: return keyword_xpm;
    case 1: return comment_xpm;
    case 5: return en_xpm;
    case 6: return de_xpm;
    case 7: return hu_xpm;
    case 8: return fr_xpm;
    case 9: return bookmark_xpm;
    case 10: return clip_xpm;
    case 11: return doc_xpm;
    case 12: return sample_xpm;
    // Takes 2, 3, 4, negative numbers and everything from 13 up, so the result is never null.
    default: return justification_xpm;
  }
}
