// Document engine: issuer look-ups in the issuer list (the areas-of-law list
// of a database, whose extension column holds the issuers of document file
// names). A kind letter "X" stands for no letter and is looked up as "0",
// as 0 is. An issuer list that is already open is used as it is; otherwise
// the database's list is opened for the look-up and closed again.
// Relies on the catalogue, the file-name issuer code and the small-list
// family of the issuer list.
#ifndef XT_ENGINE_XL_KIBO_H
#define XT_ENGINE_XL_KIBO_H

// Row of the issuer list whose abbreviation equals abbr regardless of case
// (abbr is upper-cased in place) and whose kind letter is kind; -1 when
// absent or when no list can be read. Uses the current database's list.
int xl_kibo2sorrend(char* abbr, int kind);
// The same over catalogue entry dbase's list when none is open.
int xl_kibo2sorrend_in(int dbase, char* abbr, int kind);

// Row whose abbreviation has the issuer code of the file-name extension ext
// and whose kind letter is kind; name and abbr (len + 1 bytes each, may be
// null) receive its name and abbreviation cut to len characters, kindletter
// (may be null) its kind letter. The outputs are emptied first. The row, or
// -1. Uses the current database's list.
int xl_kibo_keres(const char* ext, int kind, char* name, char* abbr, char* kindletter, int len);

#endif
