// Document engine: user comments, one note of up to 1,024 bytes per
// paragraph, kept for all databases in "comment.idx" (18-byte commentstru
// records: database number, document file name, paragraph identifier;
// database byte 0xFF marks a free record) and "comment.dat" (1,024-byte
// texts, paired by position) in the folder "comment" of the write
// directory. Rewrites replace the pair as one, through a journal. Relies on the engine
// state, the records (xl_records.h), the paragraph accessors and the
// platform layer.
#ifndef XT_ENGINE_XL_COMMENT_H
#define XT_ENGINE_XL_COMMENT_H

enum { XL_COMMENTLEN = 1024 };

// Full paths of the two files (XL_PATHMAX+1 bytes each). Returns idx.
char* xl_comment_paths(char* idx, char* dat);
// Completes a replacement of the pair that a crash interrupted after its
// journal was written, or drops the new files of one interrupted before:
// the pair then reads as the old or the new state, never a mix. Done at
// start and before every reading here. 0, or -1 (the journal stays).
int xl_comment_recover();
// Rebuilds the list of commented paragraph identifiers of text list `list`
// (document file name `name`, null: the list's own) and its count. 0, or -1
// (no index file, unreadable, bad list).
int xl_comment_create(int list, const char* name);
// Comment of paragraph para into out (XL_COMMENTLEN+1 bytes): 0 with the
// text, 0 with "" when it has none; -1 on failure (no identifier, files).
int xl_comment_read(int list, long para, char* out);
// Adds or replaces the paragraph's comment (cut at 1,023 bytes). 0 or -1.
int xl_comment_write(int list, long para, const char* text);
// Removes the paragraph's comment; every other record is kept in order.
// 0 (also when it had none), or -1 (old files kept).
int xl_comment_delete(int list, long para);
// 1 when identifier id is in the list's comment list, 0 otherwise.
int xl_comment_has(int list, long id);

#endif
