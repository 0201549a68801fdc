// Online update: the step machines that chain the requests of one update.
// Each machine receives the kind of the transfer that just ended (1 to
// start, 10 title index, 20 title-index version, 30 text, 70 search, 80
// picture, 0 a failed transfer), the echo text "NN,name" and the reply file,
// applies the reply through the loaders (online/loaders.h), starts the next
// request and answers 1 (the chain waits for the next message 1055), or ends
// the chain and answers 0. The dispatcher picks the machine by
// `onlineloadtype`. One chain at a time; its state is module-level.
//
// A failed load never changes the database: the loaders build new files
// beside the old ones and replace them only when complete.
#ifndef XT_ONLINE_UPDATE_H
#define XT_ONLINE_UPDATE_H

#include "engine/platform/service_slot.h"

// Which machine receives message 1055: 0 single text, 1 title-index
// refresh, 2 whole database (all texts), 3 whole database (selected texts),
// 6 online search, 7 picture variant (never set).
extern int onlineloadtype;
// 1 or 2 for the databases numbered 16 and 18 (kept for the dispatcher).
extern int onlineloadconttype;

// Chain state, readable by the picture icon of a law text and by tests.
extern int onlineload_handle;
extern int onlineload_mt;
extern int onlineload_dtno;
extern int onlineload_count;
extern int onlineload_maxcount;
extern char onlineload_orikerhiv[16];
extern char onlineload_oripara[32];
extern char onlineloadbmpfn[256];
extern int errc;

int fgv_online_dbaseload(int step, char* params, char* file, int all);
int fgv_online_cimmutload(int step, char* params, char* file);
int fgv_online_jogszabload(int step, char* params, char* file);
int fgv_online_search(int step, char* params, char* file);
int fgv_online_bmp(int step, char* params, char* file);
// A chain ended without a step of its machine (a failed or cancelled
// transfer): what the chain held of its title index is let go.
void online_update_ended();

// Fetches (DVD edition) the index files and, always, the calendar file of
// the chain's database; removes them from the index directory. Both 0.
int DownloadF2();
int DeleteF2();

// The result record of the online search dialog: the query with blanks as
// "%20", and the words as typed.
struct tagKeresOnlineRet {
  char query[128];
  char last[128];
};
extern tagKeresOnlineRet retstru_dlg_keres_online;

// The windows the machines reach: the toolkit's and the views' by default
// (the law-text window and the menus through the application's services);
// tests install a recorder.
class OnlineUpdateWindows {
 public:
  virtual ~OnlineUpdateWindows() = default;
  virtual int active();                                   // the active child's handle
  virtual int reload(int handle);                         // title-index window reloaded
  virtual int gotoline(int handle, int row);              // title-index window's current line
  virtual int open_text(int slot, int handle, int owner); // law-text window for a new list
  virtual int reload_text(int handle);                    // law-text window reloaded in place
  virtual int menus(int state, int slot);                 // menu refresh
  virtual void status(const char* text);                  // status line
  virtual void toolbar();
};
extern ServiceSlot<OnlineUpdateWindows> online_update_windows;

#endif
