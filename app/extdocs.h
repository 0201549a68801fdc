// Application core: the commands that show a document or a web page with an
// outside program (the publisher's pages, the documents and presentations of
// the program directory, the help files, the start page), and the user's
// choice of those programs from the settings file. Relies on the toolkit's
// launchers, the function registry, the settings store, the options and the
// message box.
#ifndef XT_APP_EXTDOCS_H
#define XT_APP_EXTDOCS_H

// Section of the settings file naming the program of each kind (keys below,
// in the launchers' kind order); a key left out keeps what was found on the
// search path.
extern const char kExtProgSection[];
extern const char* const kExtProgKeys[7];

// Applies the settings' program choices to the launchers. Called once the
// settings are loaded.
void load_external_programs();

// Runs the external-document command `id`: 1 when it is one (started, or its
// failure shown), 0 for any other id.
int extdoc_command(unsigned id);

// Command 1111: the start page of the interface language, in the browser.
void open_startpage();

// The program-directory file `relative` ("/"-separated), each component
// matched ignoring case when it is not there as written. 0 and the path in
// out when the file exists, -1 otherwise (out then holds the path as
// written).
int extdoc_progfile(const char* relative, char* out, int size);

#endif
