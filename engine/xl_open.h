// Document engine: opening documents, plain files and title indexes as lists
// in the list table, and making a list current by swapping the open files of
// the engine. A document is unpacked from the text store named by its title
// line into the write directory; its paragraph work files are built by the
// work-file passes and its time state is chosen at the database's closing
// date. Relies on the engine state, the catalogue, the file names, the text
// store readers, the text cipher, the record windows (xl_records.h), the
// work-file passes (xl_workfiles.h), the time states and the platform layer.
// Not re-entrant: one current list at a time.
#ifndef XT_ENGINE_XL_OPEN_H
#define XT_ENGINE_XL_OPEN_H

enum {
  XL_OPEN_TEXT = 1,     // opened document
  XL_OPEN_TEXTDEL = 3,  // document whose text file is removed at close
  XL_OPEN_FILE = 4,     // plain file
  XL_TITLEPART = 130,   // title and extra text of a title line, each
};

// Opens the document of title line `line` (database `dbase`, title file
// `fileno`) in `slot` with open mode `mode`; owner and its days decide the
// time state of texts of storage kinds 11, 21 and 31. The slot (the caller
// closes it after a failure), -2 on any failure, -5 when the picture
// archive's data file is missing.
int xl_list_open(int owner, int slot, int mode, const char* line, int dbase,
                 unsigned ownerfrom, unsigned ownerto, int fileno);
// Opens the document named by `ref` (a file name as in title lines) from the
// database of `list` or the databases it refers to, in a new slot. The slot,
// -1 (not found or opening failed), -2 (not found, and a foreign-law
// extension), -5 (not found in an own database), -6 (no free slot).
int xl_text_openreference(int list, const char* ref);
// Opens the plain file `path` as a document list. The slot, -2 when no slot
// is free, -1 when opening failed (the slot is freed again).
int xl_text_openfile(int owner, const char* path, int modifymark, const char* title);
// Texts of storage kinds 2 to 11 up to this many bytes (stored and
// expanded; for the shared-block kinds their block and table) are read, and
// items split into a text and an attachment, in memory when a document, its
// continuation text or its gazette version is unpacked; the list's own
// text is then split into paragraphs from memory too. Larger ones go
// through a file first. The text file the list keeps and the passes' work
// files are scratch files held in memory up to the same bound (they spill
// into files of their names beyond it, see io_memtmpfopen); an
// attachment's file is always a file. 0 sends every text through a file
// and keeps every work file on disk. Returns the old bound.
enum { XL_TEXT_MEMBOUND = 16 << 20 };
long xl_text_setmembound(long bytes);

// Opens the title index of catalogue entry `dbase` as a list of kind 2. The
// slot, -2 when no slot is free, -1 on failure (the slot is freed again).
int xl_cimmut_open(int dbase, int unused);
// Removes the topic of a title list and shows every title. 0 or -1.
int xl_cimmut_notopic(int list);
// Rereads a title index whose files the online update changed, with the
// database's load date. The marks of the titles it still lists (by file
// name) stay; the user is told how many marked titles it no longer lists.
// 0 or -1.
int xl_cimmut_refresh(int list);
// 1 when the stored title files of a title list (of a database updated
// online or user-made) are no longer the ones its copies were made from:
// another size than its copy of the title text, or another file or change
// time of the title text or the record file (a load in another copy
// replaces them, also by files of the same size); 0 when they are, or when
// the new files hold the very titles and records of the copies (only the
// header's version differs); -1 for a slot that holds no title list.
int xl_cimmut_changed(int list);
// The reading of the title files and the text store of an online
// database, for the life of the object (null for other databases): another
// copy's load of its title index, which moves texts to other places of the
// store, does not commit meanwhile. A title line read under it names the
// text it is opened with.
class IoFileSetRead;
IoFileSetRead* xl_title_set_read(int dbase);
// 1 when the list was read again (xl_cimmut_refresh) since the last call
// with clear 1, which forgets it: the window showing the list reads it
// again. 0 otherwise, also for a slot without a title list.
int xl_cimmut_refreshed(int list, int clear);
// Restricts a title list to the titles of one publication issue (kind,
// year, issue number text, label). The list, or -1.
int xl_cimmut_kiadvanytopic(int list, int kind, int year, const char* number, const char* label);
// Unpacks the gazette version of a document list's text and builds its base
// files. 1 on success, -1 on failure.
int xl_list_openkzl(int list);
// Makes `slot` current, always swapping the open files; -1 deselects every
// list. 0, or -1 (invalid slot, a file that cannot be closed or opened).
int xl_list_select2(int slot);

#endif
