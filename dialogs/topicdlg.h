// Dialogs: saved topics (narrowed title indexes kept under a name): save
// the current title index as a topic, load one into it, delete one, and the
// name and path of an exported or imported topic file. The saved-topic list
// is opened by the caller before the list dialogs run.
// Relies on the engine's saved selections and topic list and the dialog
// controls.
#ifndef XT_DIALOGS_TOPICDLG_H
#define XT_DIALOGS_TOPICDLG_H

#include "search/xl_topiclist.h"

enum {
  DLG_TOPICSAVE = 1004,
  DLG_TOPICLOAD = 1005,
  DLG_TOPICDELETE = 1006,
  DLG_TOPICEXPORT = 1051,
  DLG_TOPICIMPORT = 1052
};

struct tag_retstru_dlg_cimmutato_topicimport {
  char path[4096];  // topic file to import or load
  int mode;         // combine mode
};
extern tag_retstru_dlg_cimmutato_topicimport retstru_dlg_cimmutato_topicimport;

struct tag_retstru_dlg_cimmutato_topicexport {
  char name[40];       // the topic's title
  char path[4096];     // target path (ISO-8859-1)
  char mail[4096];     // mail recipient (nothing fills it)
  int sendmail;        // 1 ended with OK, 0 with the save button
  int selectedonly;    // set by the caller
};
extern tag_retstru_dlg_cimmutato_topicexport retstru_dlg_cimmutato_topicexport;

// The entry the load dialog read last.
extern topicstru szukitdata;

// The title index the save dialogs (SAVESZUKITDLG, SAVESZUKITDLGEX) save:
// the active window's, unless a caller names another for the life of a
// TopicSaveSubject (a result that has no window of its own).
int topicdlg_save_slot();
class TopicSaveSubject {
 public:
  explicit TopicSaveSubject(int slot);
  ~TopicSaveSubject();
  TopicSaveSubject(const TopicSaveSubject&) = delete;
  TopicSaveSubject& operator=(const TopicSaveSubject&) = delete;

 private:
  int old_;
};

// The combine mode of row `row` of the combine-mode box (1 for a bad row).
int topic_combine_mode(int row);

long fgv_cimmutato_topicsave(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicload(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicdelete(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicexport(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicimport(unsigned msg, unsigned wParam, unsigned long lParam);

// Row provider of the saved-topic lists: title and date of topic n.
char** topicdlg_rows(long n);

#endif
