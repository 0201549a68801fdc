// Document engine: the engine's process-wide state in one place.
// Settings, directories, limits, the catalogue of databases (dbasestru), the
// table of open lists (liststru), the record windows and the shared working
// buffers, and the life cycle that builds and ends them. Every other engine
// module reads and writes through these declarations. Relies on the platform
// layer (engine/platform/) for files and memory.
#ifndef XT_ENGINE_XL_STATE_H
#define XT_ENGINE_XL_STATE_H

struct IO_FILE;      // platform layer's file handle (engine/platform/xl_io.h)
struct beallitstru;  // search topic; its layout belongs to the topic module

// ---------------------------------------------------------------------------
// Fixed sizes
// ---------------------------------------------------------------------------
enum {
  XL_LISTMAX_HARD = 64,     // list slots never exceed this
  XL_DBASEMAX_HARD = 255,   // catalogue entries never exceed this
  XL_PATHMAX = 4096,        // a path in the engine's DOS form, without terminator
  XL_REFMAX = 255,          // references and links of one database
  XL_WORKFILES = 24,        // work files of one list
  XL_WORKNAMELEN = 64,      // room of one work-file name (relative to WRITEPATH)
  XL_TEXTBUF = 64000,       // each of the six shared text buffers
  XL_CAPTIONLEN = 131,      // captions of a list (130 characters + terminator)
  XL_DATETEXTLEN = 41,      // date and label texts of a list (40 + terminator)
  XL_SEARCHWORDLEN = 82,    // one search word of a list (81 wide chars + 0)
};

// Sizes of the records held by the record windows (bytes, packed on disk).
enum {
  XL_PARASIZE = 29,   // parastru
  XL_CIMSIZE = 16,    // heading record
  XL_LBJSIZE = 16,    // footnote record
  XL_TSZSIZE = 14,    // keyword record
  XL_XLSTSIZE = 22,   // title record (the largest layout)
  XL_LINESIZE = 26,   // line record
};

// ---------------------------------------------------------------------------
// Engine settings
// ---------------------------------------------------------------------------
extern int xl_language;  // 1 Hungarian, 2 English, 3 German
extern int xl_isdvd;     // disc kind of the edition: 0 CD, 1 DVD
extern int xl_prgtype;   // program type of the start (100-121)
extern int MAX_TIK;      // newest format generation accepted
extern int lowmemo;      // low-memory mode of the current start
extern int xl_DT;        // current database (catalogue index), -1 none
extern int xl_MT;        // current list (slot), -1 none

// ---------------------------------------------------------------------------
// Directories (DOS form, each XL_PATHMAX+1 bytes; empty after construction)
// ---------------------------------------------------------------------------
extern char CDDRIVE[];      // disc mount point, ends with a separator when set
extern char CDPATH[];       // default disc directory of databases naming none
extern char PROGRAMPATH[];  // program directory
extern char WRITEPATH[];    // write directory: temporary, work and comment files
extern char INIPATH[];      // directory of the settings files
extern char BITMAP0PATH[];
extern char BITMAP1PATH[];
extern char BITMAP3PATH[];
extern char BITMAP4PATH[];
extern char DATABASEINI[];  // the installation's database.ini as the start found it

// ---------------------------------------------------------------------------
// Limits (constructed, normal and low-memory values are set by the life cycle)
// ---------------------------------------------------------------------------
extern int XL_ACT_LISTMAX;  // slots of the list table
extern int DBASEMAX;        // entries of the catalogue
extern int IPAR;            // paragraph records per paragraph window
extern int ICIM;            // heading records per heading window
extern int ILBJ;            // footnote records per footnote window
extern int ITSZ;            // keyword records per keyword window
extern int IXLST;           // title records per title window
extern int ISELE;           // selection bytes per selection window
extern int COMMPERTEXTMAX;  // user comments per text
extern int LINESIZE;        // the line buffer holds LINESIZE*8 bytes
extern int LINECOUNT;       // line records held
extern long NUM_JOG;        // titles per database
extern long NUM_BYTE;       // bytes of the title selection bit vector
extern long NUM_BITS;       // bits of the title selection bit vector

// ---------------------------------------------------------------------------
// Catalogue of databases
// ---------------------------------------------------------------------------
struct dbasestru {
  int no;                  // database number; -1 empty
  char name[32];           // display name
  char shortname[32];      // short display name
  char date[32];           // state of the data (first line of the dates file)
  // Directory texts, owned by the record (null when not set); each is
  // allocated with room for one more separator.
  char* cddir;             // on the disc
  char* cimdir;            // title files and most database files
  char* datdir;            // text store and include files
  char* idxdir;            // search indexes
  char* dicdir;            // dictionaries
  char* pictdir;           // picture archive
  int reference[XL_REFMAX];
  int referencecount;
  int link[XL_REFMAX];
  int linkcount;
  int morvela;             // special value, -1 when not given
  int cdrom;               // 1: read from the disc
  int kiegcd;              // 1: the supplementary data file exists
  int online;              // 1: available only online
  int own;                 // 1: own database (80-99 or above 999)
  int exthead;             // 1: second field of the title header >= 20
  int select;              // 1: offered for selection
  int missing;             // placeholder: 0 real, 1 not installed, 2 the same for 11
  int onlineapa;           // number of the online parent; 1 when ONLINE names none
  char onlinedate[5];      // data state of the online copy (YYMM)
  int type;                // format generation; -1 before the header is read
  unsigned closedat;       // closing day (low 16 bits); 0xFFF2 open
  int additional;          // 1: came from an additional configuration file
  int upg;                 // 1: the second title file is in use
  int upgno;               // number naming the second title file (no + 20 or no)
  int upgtype;             // format generation of the second title file
};

extern dbasestru** dbaset;  // DBASEMAX records while started, else null
extern int dbasecount;      // index of the last record filled by the readers, -1 none

// ---------------------------------------------------------------------------
// Table of open lists
// ---------------------------------------------------------------------------
// List kinds.
enum {
  XL_LIST_FREE = 0,
  XL_LIST_TEXT = 1,       // document
  XL_LIST_CIMMUT = 2,     // title index
  XL_LIST_TEXTDEL = 3,    // document whose source file is removed at close
  XL_LIST_FILE = 4,       // plain file
  XL_LIST_CENTER = 5,     // centre list
};

// The four source and temporary paths of a list (full paths). Any of them
// whose name holds "$$$" is removed when the list closes; for kind 3 the
// source as well.
enum {
  XL_SRC_TEXT = 0,    // document: the unpacked text; title index: first title text
  XL_SRC_CONT = 1,    // document: continuation text; title index: second title text
  XL_SRC_ATTACH = 2,  // document: unpacked attachment; title index: title record file
  XL_SRC_KZL = 3,     // document: gazette version's text; title index: version file
  XL_SRC_COUNT = 4,
};

// The 24 work files of a list, names relative to WRITEPATH; an empty name is
// unused. All are removed when the list closes.
enum {
  XL_WF_BASEPARA = 0,   // base paragraph file
  XL_WF_BASELBJ,        // base footnote file
  XL_WF_BASETSZ,        // base keyword file
  XL_WF_TIMES,          // time-state file
  XL_WF_PARA,           // visible paragraph file
  XL_WF_CIM,            // heading file
  XL_WF_LBJ,            // footnote file
  XL_WF_TSZ,            // keyword file
  XL_WF_BIT,            // companion file / visible-set bit file
  XL_WF_SELE,           // selection bit file of a title index
  XL_WF_CIMCACHE,       // title-line cache file of a title index
  XL_WF_KZLBASEPARA,    // gazette version: base paragraph file
  XL_WF_KZLBASELBJ,     // gazette version: base footnote file
  XL_WF_KZLBASETSZ,     // gazette version: base keyword file
  XL_WF_KZLTIMES,       // gazette version: time-state file
  XL_WF_INCL,           // include scratch file
  XL_WF_COMPARE,        // comparison text
  XL_WF_SPARE0,         // free for the opening modules
  XL_WF_SPARE1,
  XL_WF_SPARE2,
  XL_WF_SPARE3,
  XL_WF_SPARE4,
  XL_WF_SPARE5,
  XL_WF_SPARE6,
};

// Companion-database answers remembered per list (99: not asked yet).
enum {
  XL_ASK_QORN = 0,
  XL_ASK_QORA,
  XL_ASK_QORM,
  XL_ASK_EUN,
  XL_ASK_EUA,
  XL_ASK_EUF,
  XL_ASK_EUM,
  XL_ASK_INDOKOL,   // shared by the two justification questions
  XL_ASK_MORVELA,
  XL_ASK_COUNT,
  XL_ASK_NOTYET = 99,
};

// What tells one stored file from another of the same name: a file
// replaced whole (another copy's load renames a new one over it) is another
// file, one rewritten in place has another change time, whatever its size.
struct xl_filestamp {
  long long dev, ino, size, mtime_ns, ctime_ns;  // all 0: no such file
};

struct liststru {
  // The list table's own fields.
  int dbase;                                   // catalogue index of the list's database
  int kind;                                    // XL_LIST_*
  char src[XL_SRC_COUNT][XL_PATHMAX + 1];      // source and temporary paths
  IO_FILE* own[2];                             // two open files of the list's own
  char work[XL_WORKFILES][XL_WORKNAMELEN];     // work-file names, relative to WRITEPATH
  char centerdir[XL_PATHMAX + 1];              // centre list: directory of its selection files
  char centersrc[XL_PATHMAX + 1];              // centre list: file it was generated from

  // Document as opened from its title line.
  int storekind;        // storage kind of the text store
  int generation;       // text generation (cipher selector)
  int keyindex;         // cipher key index
  int cipher;           // cipher selector: the generation, or the one in force at
                        // opening when the generation is newer than MAX_TIK
  int cimfileno;        // title file number the line came from (1 or 2)
  long storeindex;      // index of the text in the text store
  int dockind;          // document kind
  char textname[XL_PATHMAX + 1];     // document file name (stem and extension)
  char attachsuffix[XL_WORKNAMELEN]; // attachment suffix, upper case ("" none)
  char continuation[XL_PATHMAX + 1]; // name of the continuation text ("" none)

  // Time states and date window.
  int hastimes;          // 1: the text has time states
  unsigned fromday;      // window from-day
  unsigned today;        // window to-day (first day no longer in force)
  unsigned shownfrom;    // shown from-day
  double stateday;       // state day (0xFFF2 at first)
  unsigned nextday;      // from-day of the state after the chosen one (0xFFF1 none)
  double prevday;        // from-day of the state before the chosen one
  int stateindex;        // chosen state's index
  int changecount;       // number of changes
  char statelabel[XL_DATETEXTLEN];  // chosen state's label
  char datetext[XL_DATETEXTLEN];    // date text of the list
  unsigned firstmarkday; // day of the first "@#" field of paragraph 0 (0xFFF1 none)
  int modifymark;        // changed-marking flag
  int haskzl;            // 1: the gazette version has been unpacked
  int inclfrom;          // include-year window of the kind-1 include switch
  int inclto;

  // Counts of the visible tables and the other counts.
  long paracount;        // visible paragraphs (centre list: line count)
  long cimcount;         // headings
  long lbjcount;         // footnotes
  long tszcount;         // keyword entries
  long xrefcount;        // cross references
  long cimmutcount;      // title count N of a title index
  long cimmutcount1;     // titles of the first title file
  long visiblecount;     // visible titles or lines
  long selecount;        // selected titles or paragraphs
  long subtitlecount;    // subtitle count of a title index
  long footnotecount;    // footnote count of a title index
  int settings[9];       // nine list settings of a title index (-1 at opening)

  // Open footnote of a text list.
  long lbjpara;          // paragraph number, -1 none
  int lbjno;             // footnote number within the paragraph

  // Captions.
  char title[XL_CAPTIONLEN];        // caption
  char title2[XL_CAPTIONLEN];       // second caption
  char label[XL_CAPTIONLEN];        // short label
  char tabtitle1[XL_CAPTIONLEN];    // tab title: the database's short name
  char tabtitle2[XL_CAPTIONLEN];    // tab title: identifier of the text or the title
  char printlabel[32];              // database label of print headers
  char name[21];                    // centre list: caption argument
  char szkname[XL_PATHMAX + 1];     // saved selection last loaded: name
  char szktitle[XL_CAPTIONLEN];     //   and title

  // Search words and topic.
  wchar_t searchword[3][XL_SEARCHWORDLEN];  // words for hit marking
  beallitstru* topic;   // copy of the topic last applied; allocated with io_malloc
                        // by the topic module, freed by xl_end

  // Remembered companion-database answers (XL_ASK_*).
  int ask[XL_ASK_COUNT];

  // Title index read from copies: the stored title text and record file as
  // they were when copied, and whether the copies were made again since
  // the window showing the list last read it (xl_cimmut_refreshed).
  xl_filestamp stored[2];
  int refreshed;
  int walking;  // token of the walk of its rows (XlListWalk), 0 none: not read again meanwhile
};

extern liststru** xl_list;  // XL_ACT_LISTMAX records while started, else null

// Title-index stamp of the current database (title file length for
// generation 73 or lower, else the title count of the header line).
extern long xl_cimmutstamp;

// ---------------------------------------------------------------------------
// Current database's shared files
// ---------------------------------------------------------------------------
enum {
  XL_INCL_1 = 0,   // NN01.inc
  XL_INCL_11,      // NN11.inc
  XL_INCL_2,       // NN02.inc
  XL_INCL_3,       // NN03.inc
  XL_INCL_4,       // NN04.inc
  XL_INCL_5,       // NN05.inc
  XL_INCL_6,       // NN06.inc
  XL_INCL_COUNT,
};
extern IO_FILE* xl_inclfile[XL_INCL_COUNT];  // null when the file is missing

// ---------------------------------------------------------------------------
// Record windows and shared working buffers (allocated by xl_list_init)
// ---------------------------------------------------------------------------
struct xl_window {
  char* buf;    // room for `size` records
  long org;     // number of the first record held, -1 while it holds nothing
  int size;     // records it holds
};
extern xl_window xl_win_para;      // visible paragraphs
extern xl_window xl_win_basepara;  // base paragraphs
extern xl_window xl_win_cim;       // headings
extern xl_window xl_win_lbj;       // visible footnotes
extern xl_window xl_win_baselbj;   // base footnotes
extern xl_window xl_win_tsz;       // keywords
extern xl_window xl_win_basetsz;   // base keywords
extern xl_window xl_win_xlst;      // title records
extern xl_window xl_win_sele;      // title selection bytes

extern long xl_cimcache_org;    // first line of the cached title block, -1 none
extern int xl_cimcache_file;    // title file number of the cached block
extern long xl_cimcache_pos;    // last line read from the cache, -1 none
extern long xl_parapos;         // paragraph number held in the paragraph buffer, -1
extern long xl_textahead_org;   // text offset of the bytes read ahead of the paragraph
                                // reader (xl_get_text_para), -1 none
extern long xl_linepos;         // line position of the line buffer, -1

extern char* xl_linebuf;        // LINESIZE*8 bytes
extern char* xl_linerec;        // LINECOUNT line records
extern int* xl_commlist;        // COMMPERTEXTMAX comment identifiers of the current text
extern char* line_puff;         // six shared text buffers of XL_TEXTBUF bytes
extern char* search_para;
extern char* sgdpara;
extern char* ret_puff;
extern char* paraclr;
extern long paraclr_used;       // bytes of paraclr from its start that may be non-zero
extern char* para_puff;
extern unsigned char* i_bit;    // title selection bit vector, NUM_BYTE bytes

// The time-state day of the current list (0xFFF2 open) and the last-change day.
extern unsigned xl_timeday;
extern unsigned xl_lastchangeday;

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------
// Sets every setting, directory, limit and handle to its constructed value.
// Once per process, before anything else of the engine. Returns 0.
int xl_constructor();
// Prepares a start (limits, list table, catalogue records, windows, buffers,
// record cache). 0, or -1 when memory runs out (nothing of this call stays).
int xl_list_init(int lowmemo);
// Ends a start: closes the current database and every list, frees the
// catalogue, buffers and windows, closes the record cache. Returns 0.
int xl_end();
// 1, 2 or 3 sets the language of database files (0); anything else -1.
int xl_setlanguage(int language);
// Completes the directories after the configuration files have been read
// and adds the disc-only database when the disc has no database.ini.
// The argument is not used. Returns 0.
int xl_dbase_path_default(char* progdir);
// Removes the leftover "*.$$$" files of the write directory, unless another
// running copy shares the write directory: only files last written before
// the sweep began (a copy that starts meanwhile keeps its own). Removes the
// markers of ended copies and marks this copy as running. Waits for the
// file system's clock (one tick at most) only when no other copy runs and
// a file to remove was written in the same tick as the sweep began. The
// argument is not used. Returns 0.
int TmpDelete(int);
// How many times the sweeps of this process waited for the file system's
// clock.
long xl_sweep_clock_waits();
// A write directory that refuses writing is told once per start, in a box
// that names it. While held, the start keeps that box back (the user's
// language is not known before the settings are read); letting go shows a
// box kept back, once. Held across xl_end, so that a start tried again
// keeps it back too.
void xl_writedir_tell_hold(bool hold);
// Whether the write directory refused writing when this copy last tried
// to mark itself running there (at the start or before a work file).
bool xl_writedir_unwritable();
// The box that names the write directory that refuses writing: what
// fails for it says so in the same words.
void xl_writedir_tell();

// ---------------------------------------------------------------------------
// Current database
// ---------------------------------------------------------------------------
// Makes catalogue entry `dbase` current: include files, keyword tree, title
// stamp and key material. 0, or -1 (xl_DT keeps its previous value).
int xl_object_init(int dbase);
// No current database; closes the include files and the keyword tree. 0.
int xl_object_close();

// ---------------------------------------------------------------------------
// List table
// ---------------------------------------------------------------------------
int xl_list_freemt();                 // first free slot, -1 when all are in use
int xl_list_checkmt(int slot);        // 0 valid slot, else -1
int xl_list_get_dbaseno(int slot);    // the list's database, 0 for an invalid slot
int xl_list_get_mt();                 // the current list
int xl_list_get_listmax();            // XL_ACT_LISTMAX
// The slot's record, or null for an invalid slot or an engine not started.
liststru* xl_list_rec(int slot);
// Makes `slot` current (nothing when it already is); -1 selects no list.
// Non-zero when a file cannot be closed or opened, or the slot is invalid.
int xl_list_select(int slot);
// Empties the record windows and caches; for slot != -1 also drops the
// list's record-cache entries (that result is returned); 0 for -1.
int xl_list_clearbuffers(int slot);
// Close a list: its files, temporary paths and work files; the slot becomes
// free. 0, or -2 for an invalid slot or when no list could be deselected.
int xl_list_close(int slot);
int xl_cimmut_close(int slot);
int xl_text_close(int slot);
// Removes a centre list's selection files and work directory, then closes it.
int xl_center_close(int slot);
// Removes the selection files ("*.s*", "*.z*") of a centre search's work
// directory `dir` (the write directory's "NNNNNNNN" and a separator), the
// directory, and then the "NNNNNNNN.$$$" that reserved its name.
void xl_center_dropdir(const char* dir);

#endif
