// Engine code pages: CWI-2 (the databases), the engine's ANSI (ISO-8859-1
// with ô/õ standing for ő, û for ű, Ô/Õ for Ő, Û for Ű) and Unicode code
// points in 32-bit ints; markup to wide text; the trailing-space trimmer and
// the file-name/link-code substitution pair. Relies on nothing else.
#pragma once

// Convert a terminated text in place; return it (null stays null).
char* xl_convert_cwi2ansi(char* text);
char* xl_convert_ansi2cwi(char* text);

// Convert `length` bytes of ANSI text plus the byte after them (normally the
// terminator) to code points in out, which must hold length+1 ints; length
// -1 means strlen(text). Returns out, or null for a null text or out.
int* xl_convert_ansi2unicode(char* text, int* out, int length);

// Convert a terminated wide text and its terminator to ANSI in out (which
// must hold as many bytes as the text has characters plus one). Code points
// with no ANSI form become a space. Null for a null text or out.
char* xl_convert_unicode2ansi(int* text, char* out, int unused);

// Convert a CWI-2 markup text (at most 63,999 bytes are taken) to a terminated
// wide text; "@#Y<n>" becomes the code point n and the rest of that field up
// to its "~" is dropped. out must hold strlen(markup)+1 ints. Returns out.
int* xl_convert_bori2unicode(char* markup, int* out);

// Remove trailing spaces in place; returns the text.
char* xl_remspaces(char* text);

// Document file name -> link code: spaces dropped, every other byte through
// the file-name table. out must hold strlen(filename)+1 bytes. Returns the
// count of bytes written (the terminator not counted).
int xl_fname2kerhiv(char* filename, char* out);

// Link code -> file name through the inverse table; returns the count.
int xl_kerhiv2fname(char* code, char* out);
