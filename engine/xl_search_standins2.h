// Document engine: stand-ins (weak definitions) for the pieces the paragraph
// work files, the paragraph markup and the time states call but whose own
// modules are not in the tree yet: the title look-up of a document by file
// name. Each carries the real name with a minimal behaviour; the real
// module's strong definition overrides it, and the stand-in is then deleted.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS2_H
#define XT_ENGINE_XL_SEARCH_STANDINS2_H

// Finds the title line of document `name` in the title index of catalogue
// entry `dbase`: its title number, -1 when not found, -2 when the title text
// cannot be read. `line` (size bytes, may be null) receives the line,
// *fileno the title file holding it. Stand-in: the first title text only,
// plain lines only (database types up to 73), names compared in upper case;
// `strict` is not used.
int xl_cimmut_locate(int dbase, const char* name, char* line, int size, int* fileno,
                     int strict);

#endif
