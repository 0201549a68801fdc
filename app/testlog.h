// Application core: the test log. With the environment variable XT_TESTLOG
// naming a file, the dispatcher appends every message it receives as
// "<message> <wParam>" (and "done <command>" after a command), and after the start the frame's state: one line
// per menu-bar entry, the toolbar and the status line. Never texts of the
// user, never settings. Relies on the frame record and Motif.
#ifndef XT_APP_TESTLOG_H
#define XT_APP_TESTLOG_H

// Appends "<message> <wParam>".
void dispatch_testlog(unsigned message, unsigned wParam);
// Appends "done <command>" once a command has been carried out, its boxes
// and dialogs closed and the server has answered what it asked: the end of
// the wait a user sees.
void testlog_done(unsigned command);
// Appends "paints <handle> <whole> <part>" for the text window `handle`
// (as it closes): the repaints of its text in its life, whole and partial;
// nothing when no such window is up.
void testlog_paints(int handle);
// Appends the frame's state:
//   "frame <width> <height>"
//   "menu <index> <x> <y> <width> <height> <label>" (label in ISO-8859-2)
//   "toolbar <buttons>"
//   "status <1 or 0> <y> <height>"
// and, once the frame has been shown and painted for the first time (its
// shell viewable, then nothing left to handle after a round trip),
// "painted": where the start ends for a user.
void testlog_frame();
// With the environment variable XT_PLANT_CRASH set (not empty), a command
// chosen by the user crashes the program with a write through a null
// pointer: the check that a crash met in a monkey run fails the run.
void testlog_planted_crash();

#endif
