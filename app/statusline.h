// Application core: the frame's status line until the toolkit supplies its
// own (installed through the toolkit's CreateStatusLine hook): a row of four
// text fields and a progress area at the bottom of the frame. Relies on
// Motif and the frame record.
#ifndef XT_APP_STATUSLINE_H
#define XT_APP_STATUSLINE_H

#include "toolkit/tkwin.h"

// Builds the status line of `kind` (1 one field, 2 four fields and the
// progress area) into the frame's main window, named `name`.
void app_create_status_line(WindowData_tag* frame, int kind, const char* name);
// Shows a text (UTF-8 or CWI-2) in the first field; nothing without a frame
// or status line.
void app_status_text(const char* text);

#endif
