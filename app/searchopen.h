// Application core: the search commands that open new windows from a
// search dialog's designation: a gazette issue, a subject keyword's text,
// the relations of one document (in its own database or over several), a
// jump to a law by its number, and the online search. They read the result
// records of dialogs/searchdlg_results.h and follow the conventions of
// app/cmdhandlers.h: 0 on success or a quiet stop, -1 when an engine check
// failed. A title index opened only for the command is closed on every path
// that shows no window for it.
#ifndef XT_APP_SEARCHOPEN_H
#define XT_APP_SEARCHOPEN_H

// A new title index of the active database narrowed to one gazette issue
// (retstru_dlg_keres_kozlony).
int fgv_idm_keres_kozlony();
// Opens (or activates) the text the chosen keyword names and moves it to the
// keyword's paragraph (retstru_dlg_keres_targyszavak).
int fgv_idm_keres_targyszavak();
// A new title index of the documents related to the designated one
// (retstru_dlg_keres_kapcsolatok); "nincsenek kapcsolatok" when none is.
int fgv_idm_keres_kapcsolatok();
// Hit list of the related documents in every database / in databases 1 and
// 49 to 58, in a centre window.
int fgv_idm_keres_kapcsolatokfull();
int fgv_idm_keres_kapcsolatokhatalyos();
// Opens the law of retstru_dlg_keres_ugras from catalogue index `dbase`
// (the cross-reference conversion table applies in database 1) and moves
// it to the given paragraph.
int fgv_idm_keres_ugras(int dbase);
// The same for the database chosen in the dialog; a law missing from an
// online database is offered for download.
int fgv_idm_keres_ugrasdb(int dbase);
// Starts the online search over the words of retstru_dlg_keres_online for
// the title index in `slot`.
int fgv_idm_keres_online(int slot);

#endif
