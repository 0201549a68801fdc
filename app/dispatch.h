// Application core: the dispatcher, the window procedure of the application
// frame. It receives the frame messages of the start and the close, the
// completion of an online transfer (1055) and message 273 with the command
// id of every menu item, toolbar button and accelerator, and routes each
// command to its dialog and handler. Relies on the start-up, the message
// box, the dialog layer, the toolkit's window calls and the modules of the
// commands.
#ifndef XT_APP_DISPATCH_H
#define XT_APP_DISPATCH_H

// The frame's procedure: 273 answers 1 for a known command id, 0 for an
// unknown one (and 0 or -2 where a command's precondition says so); 1052
// answers -2 when the start fails; the other frame messages 1; any other 0.
long fgv_wintrel(unsigned message, unsigned wParam, unsigned long lParam);

extern int fullflag;   // topic saved with every row (1) or the selected (0)
extern int onlineflag; // the online client was up when the command began

#endif
