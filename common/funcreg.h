// Common module: the function registry, the installation's fixed
// description of the program edition (engine start, titles, resource file
// names, toolbars, accelerators, notices, colours, icon files, log switch),
// read whole from "<program>.rg" next to the program, and the cross-reference
// conversion table it names. The record below is the file's exact byte
// layout. Relies on toolkit/resfile.h for the toolbar and accelerator records.
#ifndef XT_COMMON_FUNCREG_H
#define XT_COMMON_FUNCREG_H

#include <cstdint>

#include "toolkit/resfile.h"

enum {
  FUNCREG_SIZE = 62121,
  FUNCREG_NOTICES = 29,   // whole notice records; a 30th would overlap the next field
  FUNCREG_TOOLBAR = 40,
  FUNCREG_ACCELS = 45,    // whole accelerator records in the 182-byte field
  FUNCREG_COLORS = 20,
  FUNCREG_ICONS = 58,
  FUNCREG_PATH_LEN = 4096
};

// The records are packed by attribute rather than by pragma: the compiler
// then refuses a pointer or reference bound to a field that lies off its
// alignment.

// A document notice shown when a text opens (388 bytes less one: 387).
struct __attribute__((packed)) FuncRegNotice {
  int16_t dno;          // database number
  char filename[128];   // text name
  char text[257];
};

// A toolbar button as stored: picture file, ANSI tool tip, command, kind
// (-1 ends the toolbar, -2 spacer).
struct __attribute__((packed)) FuncRegToolBar {
  char picture[128];
  char tip[256];
  int16_t command;
  int16_t kind;
};

// Accelerator as stored: PC key code, command id.
struct __attribute__((packed)) FuncRegAcc {
  int16_t key;
  int16_t command;
};

// Start-message flags (startmsgflags).
enum {
  FR_STARTMSG_DIALOG = 0x1,
  FR_STARTMSG_PAGE = 0x2,
  FR_STARTMSG_NEXT = 0x10,     // "Tovább" button
  FR_STARTMSG_ORDER = 0x100,   // "Megrendelőlap" button
  FR_STARTMSG_WEBORDER = 0x1000 // "Megrendelés interneten" button
};

// The registry record: 62,121 bytes, little-endian, no padding. Offsets in
// the comments are the file's byte offsets. Most numbers lie at odd offsets:
// read them by value (FuncReg.progtype), never bind a reference or pointer
// to them (std::min, a const short& parameter), which would be unaligned.
struct __attribute__((packed)) FuncRegStruct {
  char reserved0[76];                      //     0
  int16_t startmsgflags;                   //    76 FR_STARTMSG_*
  char startmsg[1024];                     //    78 text, or start page (program dir relative)
  char orderdoc[128];                      //  1102 document of the "Megrendelőlap" button
  char orderurl[128];                      //  1230 address of the "Megrendelés interneten" button
  int16_t opendno;                         //  1358 database command 1013 opens; -1 none
  char portalstem[129];                    //  1360 portal centre list stem; empty none
  FuncRegNotice notices[FUNCREG_NOTICES];  //  1489
  char notices_rest[386];                  // 12712 the cut-off 30th record
  int16_t lastnotice;                      // 13098 index of the last notice; < 0 none
  char reserved1[7802];                    // 13100
  char reserved2[5];                       // 20902
  char version[32];                        // 20907 program information dialog
  char startmsgkey1[5];                    // 20939 StartMessage option key texts
  char startmsgkey2[3];                    // 20944
  int16_t maxgeneration;                   // 20947 highest supported data generation
  char title[1024];                        // 20949 product title (ANSI)
  char reserved3[2];                       // 21973
  char helpfile[128];                      // 21975 help-name file
  char dlgfile[128];                       // 22103 dialog-template file
  char menufile[128];                      // 22231 menu file
  FuncRegToolBar toolbar[FUNCREG_TOOLBAR]; // 22359
  int16_t toolbarlast;                     // 37879 index of the last record; < 0 none
  FuncRegToolBar toolbarold[FUNCREG_TOOLBAR]; // 37881 the older button set
  int16_t toolbaroldlast;                  // 53401
  FuncRegAcc acctable[FUNCREG_ACCELS];     // 53403 ends at key -1
  char acctable_rest[2];                   // 53583
  char kerhivfile[128];                    // 53585 conversion table, program dir relative
  int16_t startmsgdefault;                 // 53713 default of the StartMessage option
  int16_t progtype;                        // 53715 100: the full program
  char logofile[128];                      // 53717
  char dbaselistfile[128];                 // 53845 handed to the engine start
  int16_t dvd;                             // 53973 non-zero: DVD edition
  int32_t colors[FUNCREG_COLORS];          // 53975 0x00BBGGRR, background before foreground
  char icons[FUNCREG_ICONS][128];          // 54055 margin icons and marks
  int16_t logswitch;                       // 61479 non-zero: keep the usage log
  char reserved4[256];                     // 61481
  char helpfile1091[128];                  // 61737
  char helpfile1099[128];                  // 61865
  char tipsfile[128];                      // 61993
};

static_assert(sizeof(FuncRegNotice) == 387, "notice record");
static_assert(sizeof(FuncRegToolBar) == 388, "toolbar record");
static_assert(sizeof(FuncRegStruct) == FUNCREG_SIZE, "registry record");

// Cross-reference conversion table: 256 rows of four 128-byte fields (text
// name; redirected text name; label of field 1; label of field 2). The row
// after the last one read is empty and ends the table.
enum { KERHIV_ROWS = 256, KERHIV_FIELD = 128 };
typedef char KerhivRow[4][KERHIV_FIELD];

extern FuncRegStruct FuncReg;
extern char funcregfn[FUNCREG_PATH_LEN];
// The toolbars as the frame takes them; the texts point into FuncReg. Each is
// ended by an entry of kind -1 (so the first entry ends an empty toolbar).
extern tag_ToolBarStr ToolBar[FUNCREG_TOOLBAR + 1];
extern tag_ToolBarStr ToolBarOld[FUNCREG_TOOLBAR + 1];
extern KerhivRow KerhivKonv[KERHIV_ROWS];

// Reads the registry for the program path (the command line's first word):
// fills FuncReg (defaults when the file is missing), the two toolbars and the
// conversion table of the program's directory. A last-notice index beyond
// the 29 whole records is cut to 28. Returns LoadKerhivFile's result.
int LoadFuncreg(char* path);
// Defaults of a missing registry: all zero, opendno -1.
void InitFuncReg();
// Fills KerhivKonv from the file; 0 when it is missing or cannot be opened,
// else the close result. The table always ends with an empty row.
int LoadKerhivFile(char* file);
// Called with the program path before the registry is read; does nothing.
void WriteCDP(char* path);
// Replaces funcregfn with the bytes LoadFuncreg read and only the fields changed
// since (never the tips converted for the toolbar). 0, or -1 (old file kept).
int SaveFuncreg();

// The registry file of a program path: path + ".rg", where the last path
// component is matched ignoring case in the program's directory (the
// directory part and the real name keep their case). When no file matches,
// out gets the lower-cased name in the given directory. out holds size bytes.
// Returns 0 when a file was found, -1 otherwise.
int funcreg_filename(const char* path, char* out, int size);
// Reads a record from a file: a shorter file fills only its length, the rest
// is zeroed. Returns the bytes read, or -1 when the file cannot be opened.
long funcreg_read(const char* file, FuncRegStruct* reg);
// Writes a record to a file. Returns 0, or -1 on any failure.
int funcreg_write(const char* file, const FuncRegStruct* reg);

#endif
