// Common module: the names of the three resource files and the walks over
// the dialog-template and menu files: finding a template by name and reading
// its controls, loading a menu table by name. Building the dialog from the
// template belongs to the dialog layer. Relies on toolkit/resfile.h and the
// source directory of common/appdirs.h.
#ifndef XT_COMMON_RESOURCE_H
#define XT_COMMON_RESOURCE_H

#include <cstdio>

#include "toolkit/resfile.h"

enum { RESNAME_LEN = 4096 };

extern char rfn[RESNAME_LEN];        // dialog-template file, "def.rs" at start
extern char mfn[RESNAME_LEN];        // menu file, "def.mnu" at start
extern char helpfilehu[RESNAME_LEN]; // help-name files, "def.hlp" at start
extern char helpfileen[RESNAME_LEN];
extern char helpfilede[RESNAME_LEN];

// rfn = source directory + name.
void SetRSFile(char* name);
// mfn = source directory + name ("/tavorin/source/" + name when no source
// directory is known).
void SetMNUFile(char* name);
// The Hungarian help name is the name; English and German replace its fifth
// character from the end by 'a' and 'n'.
void SetHelpFile(char* name);

// Reads the next dialog header; 1 while one was read whole and it is not the
// end header (controls offset -1), else 0.
int NextDialogHeader(FILE* f, tag_DlgHeader* header);
// 1 when the file holds a dialog of that exact name (header filled), else 0,
// also when the file cannot be opened.
int FindDialog(char* name, tag_DlgHeader* header, char* file);
// Calls fn for each control of the template whose controls start at offset,
// up to the first record of a type outside 0..10 or a short read. Returns
// the number of controls, or -1 when the file cannot be opened or the
// offset lies outside it.
int ForEachTemplateControl(char* file, long offset,
                           void (*fn)(const tag_Control* control, void* ctx), void* ctx);

// What is wrong with the dialog-template file, as its format tells: the
// header list ends with its end header; every text field holds its closing
// zero; each dialog's controls lie in the file, whole records up to one of
// another type or the file's end. Null for a sound file and for a missing one (the
// lookups then find nothing). The text is valid until the next call.
const char* DialogFileDamage(const char* file);

// Reads the next menu header; 1 while one was read whole and it is not the
// end header (items offset -1), else 0.
int NextMenuHeader(FILE* f, tag_MenuHeader* header);
// The menu of that exact name from mfn as a malloc'ed table, end item
// included; null when the file, the name or memory is missing, or when the
// table is damaged (no end item, a cascade reaching past the end).
tag_MenuStr* LoadOwnMenuFromFile(char* name);
// Same from a given file.
tag_MenuStr* LoadMenuFromFile(const char* file, const char* name);
// Frees a table of LoadOwnMenuFromFile; null is allowed.
void DestroyOwnMenu(tag_MenuStr* menu);
// 1 when every cascade of the table ends before its end item, else 0.
int menu_table_ok(const tag_MenuStr* menu, long count);

#endif
