// Online update: the automatic-download settings. Two XML settings files
// (".inix", root "AutodlDescriptor"): the connection values and the online
// load state of databases in "qiro.inix" of the program directory, the
// watch marks (databases, title indexes, single texts) in "qirowatch.inix"
// of the engine's temporary directory. The menu commands that mark the
// active database or text, the options dialog's load and save, the menu
// texts of the marks and the flush at shut-down. Nothing in the program
// acts on the marks yet (the engine's watcher hooks are empty).
//
// The two passwords of the connection record are kept in memory only and
// never written to either file; a file that holds them (written elsewhere)
// gives them up to memory when it is read, and the next save drops them.
//
// Relies on the class library's settings store (TvkXML), the engine's code
// pages and title look-ups, and, for the commands, the application core's
// active window, options and function registry and the toolkit's menus.
#ifndef XT_ONLINE_QIRO_H
#define XT_ONLINE_QIRO_H

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"
#include "engine/platform/service_slot.h"

// The record the online options dialog exchanges with the stores.
struct tag_retstru_dlg_qiro_settings {
  int frequency;
  char hour[3];
  char minute[3];
  char user[128];
  char password[128];
  char proxy[32];
  char proxyuser[128];
  char proxypassword[128];
  char host[128];
  char port[32];
};

// One settings store bound to one file: sections "Connection",
// "File2Watch", "TVK2Watch" and "DBASE2Watch", entries "Parameter".
class TvkAutodlInix : public TvkXML {
 public:
  TvkAutodlInix() {}
  ~TvkAutodlInix() {}

  // Binds the store to file and reads it. An absent file gives an empty
  // store; so does a file that cannot be read as a store (Unreadable()).
  void Init(const char* file);
  // Empties the four sections.
  void Clean();

  // Text entries: Name = name, content = value, attribute "dno" ("%03d").
  bool AddFile2Watch(const char* name, const char* value, int dno);
  bool AddTvk2Watch(const char* name, const char* value, int dno);
  // Database entry "%03d" with the list file's path as content and the
  // attributes fullload, idxflag, dno, dvd, dbaseini and watchflag "1".
  bool AddDbase2Watch(int dno, int fullload, int idxflag, int dvd, const char* dbaseini);

  // Walks a section from its first entry (First) or on from the last one
  // read (Next); dno is -1 for an entry without "dno". False at the end.
  bool GetFirstFile2Watch(CStringA& name, CStringA& value, int& dno);
  bool GetNextFile2Watch(CStringA& name, CStringA& value, int& dno);
  bool GetFirstTvk2Watch(CStringA& name, CStringA& value, int& dno);
  bool GetNextTvk2Watch(CStringA& name, CStringA& value, int& dno);
  // The same for database entries; false also at an entry that lacks one
  // of the attributes.
  bool GetFirstDbase2Watch(int& dno, int& fullload, int& idxflag, int& dvd, CStringA& dbaseini);
  bool GetNextDbase2Watch(int& dno, int& fullload, int& idxflag, int& dvd, CStringA& dbaseini);

  // Remove the entry of exactly that key (databases: "%03d" of the
  // number); 1 when one was removed.
  int DelFile2Watch(const char* name);
  int DelTvk2Watch(const char* name);
  int DelDbase2Watch(int dno);

  // Writes this run's changes onto the file as it is now, under the lock
  // shared by every copy of the program (what another copy saved stays):
  // 1 written (or nothing to write), 0 unbound, -1 failed (the old file
  // stays and the user is told).
  int Save();
  // The same at shut-down; 0 without writing when nothing changed (an
  // unreadable file is not replaced behind the user's back).
  int SaveAtEnd();
  // 1 when the bound file existed but could not be read.
  int Unreadable() const { return m_unreadable ? 1 : 0; }

 private:
  bool Text(const char* section, bool first, CStringA& name, CStringA& value, int& dno);
  bool AddText(const char* section, const char* name, const char* value, int dno);
  bool m_unreadable = false;
};

extern TvkAutodlInix m_TvkAutodlInixConnection;
extern TvkAutodlInix m_TvkAutodlInixWatch;

// The two stores' files at the start and at the end of the run; a test of
// the start-up order installs a recorder.
class QiroFiles {
 public:
  virtual ~QiroFiles() = default;
  // Binds the connection store to "qiro.inix" of the program directory
  // and the watch store to "qirowatch.inix" of the engine's temporary
  // directory. 0; a file that cannot be read leaves its store empty.
  virtual int init();
  // Writes this run's changes of both stores to their files. 0, or -1
  // when a save failed (the user was told).
  virtual int flush();
};
extern ServiceSlot<QiroFiles> qiro_files;

inline int qiro_init() { return qiro_files->init(); }
inline int qiro_flush() { return qiro_files->flush(); }
// qiro_init with the two paths given (tests, and qiro_init itself).
int qiro_bind(const char* connection_file, const char* watch_file);

// Full load and index flag of database dno's entry in the connection
// store; both -1 when it has none. 0.
int qiro_get_onlinewatchstate(int dno, int* fullload, int* idxflag);
// Replaces database dno's entry in the connection store (list file path
// and DVD flag of this run) and writes the file. 0.
int qiro_set_onlinewatchstate(int dno, int fullload, int idxflag);

// The "Connection" section to the record and back. Texts are cut to their
// fields; a key the file lacks gives an empty text (frequency 0). Saving
// stores the default server address for an empty host and "80" for an
// empty port, and writes the file. The passwords go to and come from
// memory only. 0.
int qiro_get_connection_values(tag_retstru_dlg_qiro_settings* record);
int qiro_set_connection_values(tag_retstru_dlg_qiro_settings* record);
// The server address stored for an empty host field.
const char* qiro_default_host();

// Menu commands 10131 (title index), 10132 (whole database) and 10133 (the
// open law text) for the active child window. 0.
int qiro_check_cimmut();
int qiro_check_alldb();
int qiro_check_text();
// Menu texts of the marks of the list's database (window kind, list slot). 0.
int qiro_menulst_frissit(int kind, int slot);
// 1 when the watch store has a text entry of that file name.
int qiro_text_ischecked(const char* name);

// Opens the centre file the automatic-download watcher named and shows it
// in a centre window (caller tag "autoDL"). The window's handle, or -1.
int show_autodl_center(char* file);

#endif
