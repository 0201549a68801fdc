// Dialogs: the topic tree dialogs. Save the current title index as an
// exported topic into a user-made folder tree, choose a topic of the tree
// and how to combine it with the current index, remove a node of the tree.
// The tree (dialogs/topictree.h) is read from its file at each start and
// written back by OK of the save and delete dialogs; Cancel drops every
// change. The tree shows in list 7000, one row per node, indented by level.
// Relies on the topic dialogs' records and message box (dialogs/topicdlg.h),
// the engine's title-index export and import and the dialog controls.
#ifndef XT_DIALOGS_TOPICTREEDLG_H
#define XT_DIALOGS_TOPICTREEDLG_H

#include "dialogs/topictree.h"

enum {
  DLG_TOPICSAVEEX = 1053,
  DLG_TOPICLOADEX = 1054,
  DLG_TOPICDELETEEX = 1063
};

long fgv_cimmutato_topicsaveex(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicloadex(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_cimmutato_topicdeleteex(unsigned msg, unsigned wParam, unsigned long lParam);

// The tree a running tree dialog shows (null when that dialog keeps none),
// and the node of a row of its list 7000 (-1 for none).
const TopicTree* topictreedlg_tree(int dlg);
int topictreedlg_row_node(int dlg, int row);

#endif
