// Resource files of the windowing toolkit: the dialog-template file, the menu
// file and the records the function registry hands to the frame (toolbar,
// accelerators). States the on-disk layouts once; the readers here are used by
// the application's template and menu loaders, the writers by the resource
// compiler (tools/xtrc) and the tests. Relies on stdio only.
#ifndef XT_TOOLKIT_RESFILE_H
#define XT_TOOLKIT_RESFILE_H

#include <cstdint>
#include <cstdio>

// Sizes of the records as they lie in the files: little-endian, no padding.
enum {
  RS_DLGHEADER_SIZE = 240,
  RS_CONTROL_SIZE = 118,
  RS_MENUHEADER_SIZE = 24,
  RS_MENUSTR_SIZE = 66,
  RS_NAME_LEN = 20,     // dialog and menu names
  RS_TEXT_LEN = 100,    // dialog title, font name, control text
  RS_MENUTEXT_LEN = 60  // menu item text
};

// Default resource file names, renamed at start by the function registry.
#define RS_DEFAULT_DLGFILE "def.rs"
#define RS_DEFAULT_MENUFILE "def.mnu"
#define RS_DEFAULT_HELPFILE "def.hlp"

// One dialog of the dialog-template file (240 bytes on disk, read field by
// field; the in-memory struct may be padded). `controls` is the file offset
// of the first control record; -1 marks the end of the header list.
struct tag_DlgHeader {
  char name[RS_NAME_LEN];    // matched exactly, case-sensitive
  short x, y, width, height; // dialog units
  short border;              // non-zero: face "BorDlg"
  int32_t style;
  char title[RS_TEXT_LEN];
  char fontname[RS_TEXT_LEN];
  short fontsize;
  int32_t controls;
};

// Control types of tag_Control::type; any other value ends a control list.
enum {
  RS_CT_STATIC = 0,   // left-aligned; a text "#file" makes it a picture
  RS_CT_RSTATIC = 1,  // right-aligned
  RS_CT_CSTATIC = 2,  // centred
  RS_CT_EDIT = 3,
  RS_CT_DEFBUTTON = 4,
  RS_CT_BUTTON = 5,
  RS_CT_RADIO = 6,
  RS_CT_CHECK = 7,
  RS_CT_LIST = 8,     // style 0x10: owner-drawn (id < 6001) or tree list
  RS_CT_COMBO = 9,
  RS_CT_GROUP = 10
};

// One control of a dialog template (118 bytes on disk).
struct tag_Control {
  char text[RS_TEXT_LEN];
  short x, y, width, height;
  short reserved; // read and ignored
  short id;
  short type;     // RS_CT_*
  int32_t style;
};

// One menu of the menu file (24 bytes): its name ("HUNMENU", "GBMENUCIMMUT",
// ...) and the file offset of its first item; -1 ends the header list.
struct tag_MenuHeader {
  char name[RS_NAME_LEN];
  int32_t items;
};

// Flags of tag_MenuStr::flags.
enum {
  MF_END = -1,          // ends an item table (kept as its terminator)
  MF_GRAYED1 = 1,
  MF_GRAYED2 = 2,
  MF_CHECKED = 8,
  MF_BYPOSITION = 0x400, // only as an argument of InsertMenu
  MF_SEPARATOR = 0x800
};

// One menu item, the same 66 bytes on disk and in memory. A cascade
// (subcount > 0) is followed directly by its subcount items, recursively.
// "&" marks the mnemonic; a tab separates the accelerator text.
struct tag_MenuStr {
  char text[RS_MENUTEXT_LEN];
  short command; // -1: sends nothing
  short flags;   // MF_*
  short subcount;
};
static_assert(sizeof(tag_MenuStr) == RS_MENUSTR_SIZE, "menu item is read whole");

// One toolbar button as the frame takes it; built from the function
// registry's toolbar records. Kind -1 ends the table, -2 is a spacer.
struct tag_ToolBarStr {
  char* picture; // file name in the resource directory
  char* text;    // tool tip, CWI-2
  short command;
  int kind;
};

// One keyboard shortcut: PC key code and command id. A table ends at the
// first entry whose command is -1 (the registry's writer also sets key -1).
struct tag_AccTableStr {
  short key;
  short command;
};
static_assert(sizeof(tag_AccTableStr) == 4, "accelerator records are read whole");

// Readers: read one record field by field from the current position.
// Return the record size, or -1 when a field cannot be read whole; the
// fields read so far stay filled, the rest keep their previous contents.
int read_short(FILE* f, short* value);
int read_long(FILE* f, int32_t* value);
int readDlgHeader(FILE* f, tag_DlgHeader* h);
int readControl(FILE* f, tag_Control* c);
int readMenuHeader(FILE* f, tag_MenuHeader* h);
int readMenuStr(FILE* f, tag_MenuStr* m);

// The same readers over the engine's open file (its stream is read
// directly; a null file reads nothing and gives -1).
struct IO_FILE;
int read_short(IO_FILE* f, short* value);
int read_long(IO_FILE* f, int32_t* value);
int readDlgHeader(IO_FILE* f, tag_DlgHeader* h);
int readControl(IO_FILE* f, tag_Control* c);
int readMenuHeader(IO_FILE* f, tag_MenuHeader* h);
int readMenuStr(IO_FILE* f, tag_MenuStr* m);

// Writers, the readers' counterparts: write one record at the current
// position (text fields zero-padded, always terminated inside the field).
// Return the record size, or -1 on a write error.
int writeDlgHeader(FILE* f, const tag_DlgHeader* h);
int writeControl(FILE* f, const tag_Control* c);
int writeMenuHeader(FILE* f, const tag_MenuHeader* h);
int writeMenuStr(FILE* f, const tag_MenuStr* m);

// Help-name file of a language: the name with its fifth character from the
// end replaced by `letter` ('a' English, 'n' German). Names shorter than five
// characters are copied unchanged. out must hold size bytes; always
// terminated.
void rs_helpname(const char* name, char letter, char* out, int size);

#endif
