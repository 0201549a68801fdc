// Application core: XML export of a law text after the document type
// "law.dtd": the title, the subtitle line and every further paragraph as
// plain text, table rows as tr/td elements, and a paragraph's footnotes as
// comment elements beside it. The file is ISO-8859-2 as it declares, with
// CR LF line ends; texts are escaped so the file is always well-formed.
// Relies on the engine's text and time-state accessors, the engine-result
// checks and the atomic export files (app/htmlexport_file.h).
#ifndef XT_APP_XMLEXPORT_H
#define XT_APP_XMLEXPORT_H

#include <string>

#include "engine/dbtext/makedbase_markup.h"

// The number written in every comment's comment_id attribute; 1 for each
// export.
extern int CommentID;

// Writes "<directory><text's file name>.xml" for the law text in slot.
// `unused` is not read. out (when not null) receives the file's path, cut to
// outsize - 1; it is "" when the export fails. 0, or -1 when the file
// cannot be written.
int export_xml(int slot, char* directory, char* unused, char* out, int outsize);

// The paragraph's footnotes as comment elements (escaped, markup removed),
// or "" when the paragraph has none.
std::string AddRemark(const char* text, long paragraph, int slot);

// Inserts `insert` into text at position, moving the rest (with the
// terminator) behind it. text must have room for both.
char* InsertStr(char* text, const char* insert, int position);

// A CWI-2 text as XML character data in ISO-8859-2: "<", ">", "&" and the
// double quote as entities, characters ISO-8859-2 lacks as numeric
// references, control bytes (tab aside) as blanks.
std::string xml_escape_cwi(const char* text);

#endif
