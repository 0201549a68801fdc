// Application core: the output side shared by the HTML and XML exports. A
// page is built in memory and then replaced atomically (a temporary file in
// the same directory, every write and the close checked, fsync, rename), so
// a failed export never leaves a half-written page under the final name.
// Also the checks that keep a text's file name from leaving the target
// directory. Relies on POSIX files only.
#ifndef XT_APP_HTMLEXPORT_FILE_H
#define XT_APP_HTMLEXPORT_FILE_H

#include <string>

// Writes content to path atomically. false (the old file, if any, kept and
// no temporary left) when the directory cannot take the file.
bool export_write_atomic(const std::string& path, const std::string& content);

// The directory with a path separator added when it has none ("" stays "").
std::string export_dir(const char* directory);

// A text's file name as the engine gives it is fit to name an export file:
// not empty, not "." or "..", and free of path separators, quotes, "<",
// ">", "&" and control bytes (it is also written into links).
bool export_name_ok(const char* name);

// Copies text into out (size bytes, terminated, cut to size - 1); nothing
// for a null out or a size below 1.
void export_give_path(char* out, int size, const std::string& text);

#endif
