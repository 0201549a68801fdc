// Document engine: the report of a damaged file of an installation (a
// title, record, dates or index file cut short, zeroed or garbled). The user
// gets one "Figyelem" box naming the file and what is wrong, once per file
// in a run, however often the file is opened; the caller then goes on with
// what is sound. Relies on the application services' message box.
#ifndef XT_ENGINE_XL_DAMAGE_H
#define XT_ENGINE_XL_DAMAGE_H

// Reports that the file at `path` is damaged, `what` saying how. Returns
// -1, so a caller can return its result.
int xl_damaged(const char* path, const char* what);
// Forgets the files reported so far (a new engine start).
void xl_damaged_reset();

#endif
