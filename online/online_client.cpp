// Online update: the online client (online_client.h). Starts the helper
// program by fork and execv with an argument vector (never a shell), speaks
// the parent's side of its pipe protocol and follows its status bytes in a
// small status box. Relies on the toolkit (frame record, warnings, code-page
// conversion, Xt time-outs), the dialog box runner of the application core
// and the program directory.
#include "online/online_client.h"
#include "online/online_pipe.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/platform/xl_io.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkerr.h"
#include "toolkit/tkwin.h"
#include "toolkit/xmtext.h"
#include "online/online_app.h"

namespace {

int initflag = 0;
char tmpinidir[4096];
char szUsername[200];
char passwd[80];
char proxyaddr[160];
char proxyport[160];
char temp_username[200];
char temp_proxyaddr[160];
char temp_proxyport[160];
unsigned char passwdOK = 0;
int xmsgboxID = 1499;

std::string helper_override;
int poll_interval_ms = 500;
int silence_polls = 600;  // 300 s of 500 ms polls
int running_transfers = 0;
std::string last_status_text;

struct OnlineTimerStruct {
  XtAppContext app;
  int interval;
  XtIntervalId timer;
  Widget box;
  Widget label;
  int fd;            // read end of the pipe from the helper
  int polls;         // consecutive polls without a status byte
  bool sync;
  pid_t pid;
  char outfile[128];  // the reply file, removed when the user cancels
};

// Helpers that were still running when their transfer ended; reaped later.
std::vector<pid_t> unreaped;

void reap_pending(XtPointer, XtIntervalId*);

void schedule_reaper() {
  if (!unreaped.empty() && GlobalAppContext)
    XtAppAddTimeOut(GlobalAppContext, 1000, reap_pending, nullptr);
}

void reap_pending(XtPointer, XtIntervalId*) {
  for (size_t i = 0; i < unreaped.size();) {
    if (waitpid(unreaped[i], nullptr, WNOHANG) != 0)
      unreaped.erase(unreaped.begin() + (long)i);
    else
      i++;
  }
  schedule_reaper();
}

void reap(pid_t pid) {
  if (pid <= 0) return;
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    unreaped.push_back(pid);
    if (unreaped.size() == 1) schedule_reaper();
  }
}

void copy_field(char* dst, size_t size, const char* src) {
  snprintf(dst, size, "%s", src);
}

// --- Status box.

// A text as the widgets show it (ISO-8859-2); the program's texts are UTF-8.
XmString display_string(const char* text) {
  char shown[512];
  apptext_display(text, shown, sizeof shown);
  return tk_xmstring(shown);
}

// A Hungarian user text (UTF-8) in the user's language: the text itself when
// the table has no other (UTF-8), else the table's (CWI-2; the display
// conversion reads either).
const char* translated(const char* text) {
  static char cwi[512];
  apptext_cwi(text, cwi, sizeof cwi);
  const char* t = szotar_fgv(cwi);
  return t == cwi ? text : t;
}

// The status text of a helper's report in the user's language.
void report_text(const OnlineStatus& st, char* out, size_t size) {
  switch (st.kind) {
    case ONLINE_STATUS_PROGRESS: {
      const char* f = translated(st.value & 1 ? "Letöltve: %d KBytes" : "Letöltve: %d %%");
      snprintf(out, size, f, st.value >> 1);
      if (strchr(f, '{')) szotar_counted(out);
      break;
    }
    default: snprintf(out, size, "%s", translated(st.text)); break;
  }
}

void status_text(OnlineTimerStruct* t, const char* text) {
  char buf[256];
  copy_field(buf, sizeof buf, text);
  last_status_text = buf;
  if (!t->label) return;
  XmString xs = display_string(buf);
  XtVaSetValues(t->label, XmNlabelString, xs, NULL);
  XmStringFree(xs);
  XmUpdateDisplay(t->label);
}

void cancel_cb(Widget, XtPointer client, XtPointer);

void OnlineStatusDialog(OnlineTimerStruct* t) {
  if (!FirstWin) FatalErr("OnlineStatusDialog: mainwindow does not exist");
  Widget shell = FirstWin->w[FW_SHELL];
  Position fx = 0, fy = 0;
  Dimension fw = 0, fh = 0;
  XtVaGetValues(shell, XmNx, &fx, XmNy, &fy, XmNwidth, &fw, XmNheight, &fh, NULL);
  // Room below the label for the cancel button of asynchronous transfers.
  const int height = t->sync ? 40 : 72;
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNwidth, 250); n++;
  XtSetArg(args[n], XmNheight, height); n++;
  XtSetArg(args[n], XmNx, fx + fw - 270); n++;
  XtSetArg(args[n], XmNy, fy + fh - 90 - (height - 40)); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  XtSetArg(args[n], XmNdefaultPosition, False); n++;
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE); n++;
  t->box = XmCreateBulletinBoardDialog(shell, (char*)"onlineboard", args, n);
  // The title as every other window's: the display code page for the window
  // manager's text property, UTF-8 for its UTF-8 name.
  char title[64];
  apptext_display(translated("Letöltés állapota"), title, sizeof title);
  XtVaSetValues(XtParent(t->box), XmNtitle, title, NULL);
  tk_set_utf8_names(XtParent(t->box), title, nullptr);
  XmString blank = display_string(" ");
  t->label = XtVaCreateManagedWidget(
      "onlinelabel", xmLabelWidgetClass, t->box, XmNx, 5, XmNy, 8, XmNwidth, 240, XmNheight, 24,
      XmNalignment, XmALIGNMENT_CENTER, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNrecomputeSize,
      False, XmNlabelString, blank, NULL);
  XmStringFree(blank);
  if (!t->sync) {
    // A transfer can take long: the user may end it (and its update).
    XmString cancel = display_string(translated("Megszakítás"));
    Widget b = XtVaCreateManagedWidget("onlinecancel", xmPushButtonWidgetClass, t->box, XmNx, 75,
                                       XmNy, 38, XmNwidth, 100, XmNheight, 26, XmNrecomputeSize,
                                       False, XmNlabelString, cancel, NULL);
    XmStringFree(cancel);
    XtAddCallback(b, XmNactivateCallback, cancel_cb, t);
  }
  XtManageChild(t->box);
  last_status_text = " ";
}

void remove_box(OnlineTimerStruct* t) {
  if (t->box) XtDestroyWidget(t->box);
  t->box = t->label = nullptr;
}

void end_transfer(OnlineTimerStruct* t) {
  remove_box(t);
  if (t->fd >= 0) close(t->fd);
  reap(t->pid);
  if (!t->sync) running_transfers--;
  delete t;
}

void send_finished(unsigned kind, unsigned long block) {
  if (FirstWin && FirstWin->procedure) FirstWin->procedure(WM_APPL_ONLINE, kind, block);
}

// Shows the failure text "A letöltés közben hiba történt. (%s)". The
// unattended update has nobody to press a box's button: the text goes to
// standard error and the run ends failed.
void failure_box(const char* detail) {
  char text[512];
  snprintf(text, sizeof text, "A letöltés közben hiba történt. (%s)", detail);
  if (online_app().unattended()) {
    online_message("Figyelem!", text);
    return;
  }
  PLATIO_HIBA(text);
}

// "Megszakítás": the helper ends at once, its reply file goes, and the
// update that waits for this transfer ends as after a failed one; nothing
// of the database has been touched by a transfer.
void cancel_cb(Widget, XtPointer client, XtPointer) {
  OnlineTimerStruct* t = static_cast<OnlineTimerStruct*>(client);
  XtRemoveTimeOut(t->timer);
  if (t->pid > 0) kill(t->pid, SIGKILL);
  if (t->outfile[0]) unlink(t->outfile);
  remove_box(t);
  last_status_text = "Megszakítva";
  if (online_app().unattended()) online_app().unattended_failed();
  send_finished(0, 0);
  end_transfer(t);
}

// A reply of 401 or 403: the credentials were refused, so the next transfer
// asks for them again.
bool credentials_refused(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  char line[64] = "";
  bool refused = false;
  if (fgets(line, sizeof line, f)) {
    int status = 0;
    refused = sscanf(line, "HTTP/%*d.%*d %d", &status) == 1 && (status == 401 || status == 403);
  }
  fclose(f);
  return refused;
}

void forget_credentials() {
  passwdOK = 0;
  memset(passwd, 0, sizeof passwd);
}

// One poll: reads every waiting status byte. 0 the transfer goes on,
// 1 completed, -1 failed. The record is freed when the answer is not 0.
int onlinetimerCB2(OnlineTimerStruct* t) {
  t->polls++;
  for (;;) {
    OnlineStatus st;
    bool broken = false;
    switch (online_read_status(t->fd, t->sync ? 60 : 0, &st)) {
      case ONLINE_STATUS_SILENT:
        if (!t->sync) {
          if ((long)poll_interval_ms * t->polls <= (long)poll_interval_ms * silence_polls) return 0;
          remove_box(t);
          failure_box("Az 'wirefetch' program képtelen a kommunikációra, 'timeout'.");
          send_finished(0, 0);
        } else {
          remove_box(t);
          failure_box("Idotulfutas");
        }
        end_transfer(t);
        return -1;
      case ONLINE_STATUS_DONE:
        remove_box(t);
        if (credentials_refused(st.block)) forget_credentials();
        if (!t->sync) send_finished((unsigned)st.value, (unsigned long)st.block);
        end_transfer(t);
        return 1;
      case ONLINE_STATUS_FAILED: {
        remove_box(t);
        char detail[256];
        snprintf(detail, sizeof detail, "Hiba jellege: %s", online_errortext(st.value));
        failure_box(detail);
        if (!t->sync) send_finished(0, 0);
        end_transfer(t);
        return -1;
      }
      case ONLINE_STATUS_PROGRESS:
      case ONLINE_STATUS_CONNECTING:
      case ONLINE_STATUS_STARTED:
      {
        t->polls = 0;
        char text[256];
        report_text(st, text, sizeof text);
        status_text(t, text);
        break;
      }
      case ONLINE_STATUS_ALIVE: t->polls = 0; break;
      // A helper that has gone (its end of the pipe closed without a final
      // report) is noticed at once, not after the silence limit.
      case ONLINE_STATUS_BROKEN:
      case ONLINE_STATUS_GONE: broken = true; break;
      default: break;
    }
    if (broken) {
      remove_box(t);
      failure_box("Az 'wirefetch' program képtelen a kommunikációra.");
      if (!t->sync) send_finished(0, 0);
      end_transfer(t);
      return -1;
    }
  }
}

void poll_timer(XtPointer client, XtIntervalId*) {
  OnlineTimerStruct* t = static_cast<OnlineTimerStruct*>(client);
  if (onlinetimerCB2(t) == 0)
    t->timer = XtAppAddTimeOut(t->app, (unsigned long)t->interval, poll_timer, t);
}

// --- Credentials and the helper settings file.

std::string settings_path() { return std::string(tmpinidir) + ".wirefetch.ini"; }

void read_settings() {
  OnlineSettings saved;
  online_read_settings(settings_path().c_str(), &saved);
  copy_field(temp_username, sizeof temp_username, saved.user);
  copy_field(temp_proxyaddr, sizeof temp_proxyaddr, saved.proxyaddr);
  copy_field(temp_proxyport, sizeof temp_proxyport, saved.proxyport);
}

// The user name and the proxy, never the password. Replaced atomically: a
// failed write keeps the old settings and tells the user.
void write_settings() {
  std::string text = std::string("User=") + szUsername + "\n" + "ProxyAddress=" + proxyaddr + "\n" +
                     "ProxyPort=" + proxyport + "\n";
  io_atomic_write(settings_path().c_str(), text.data(), (unsigned long)text.size());
}

int login_dialog_id = 0;

// Asks for the credentials once per run of the program; 0 when known.
int ensure_credentials() {
  if (passwdOK) return 0;
  read_settings();
  if (++xmsgboxID > 1600) xmsgboxID = 1500;
  login_dialog_id = xmsgboxID;
  int r = app_run_dialog("ONLINELOGIN", fgv_online_login, xmsgboxID);
  if (r != 0) return -1;  // "&Vissza", or no dialog
  if (strcmp(szUsername, temp_username) || strcmp(proxyaddr, temp_proxyaddr) ||
      strcmp(proxyport, temp_proxyport))
    write_settings();
  passwdOK = 1;
  return 0;
}

std::string helper_path() {
  if (!helper_override.empty()) return helper_override;
  return std::string(getprogdir()) + "wirefetch";
}

int send_counted(int fd, const char* text) {
  int32_t n = (int32_t)strlen(text) + 1;
  if (send_string(fd, &n, 4, 10)) return 1;
  return send_string(fd, text, n, 10);
}

int command_online(OnlineStruct req) {
  if (ensure_credentials()) return -1;
  int up[2], down[2];  // up: helper to client; down: client to helper
  if (pipe(up) != 0) {
    warn("Cannot create 'pipe'");
    return -1;
  }
  if (pipe(down) != 0) {
    close(up[0]);
    close(up[1]);
    warn("Cannot create 'pipe'");
    return -1;
  }
  std::string path = helper_path();
  // A helper that dies early must not take the program with it: writes to
  // its pipe fail instead of raising the broken-pipe signal.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  struct RestoreSigpipe {
    struct sigaction* old;
    ~RestoreSigpipe() { sigaction(SIGPIPE, old, nullptr); }
  } restore{&previous};
  pid_t pid = fork();
  if (pid < 0) {
    close(up[0]); close(up[1]); close(down[0]); close(down[1]);
    warn("Cannot 'fork'");
    return -1;
  }
  if (pid == 0) {
    sigaction(SIGPIPE, &previous, nullptr);
    if (dup2(down[0], 0) < 0 || dup2(up[1], 1) < 0) _exit(1);
    close(down[0]); close(down[1]); close(up[0]); close(up[1]);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
    _exit(1);
  }
  close(down[0]);
  close(up[1]);
  int from = up[0], to = down[1];
  // The helper must not inherit the client's ends of later transfers.
  fcntl(from, F_SETFD, FD_CLOEXEC);
  fcntl(to, F_SETFD, FD_CLOEXEC);
  auto fail = [&](const char* text) {
    if (text) warn(text);
    if (to >= 0) close(to);
    close(from);
    reap(pid);
    return -1;
  };
  unsigned char hs[2];
  if (recv_string(from, hs, 2, 20) || hs[0] != ONLINE_HANDSHAKE0 || hs[1] != ONLINE_HANDSHAKE1)
    return fail("online-server program cannot answer");
  if (send_string(to, hs, 2, 10)) return fail("online-server program cannot receive");
  char unixpath[4096];
  dosptounix(req.outfile, unixpath);
  copy_field(req.outfile, sizeof req.outfile, unixpath);
  req.outfile[sizeof req.outfile - 1] = 0;
  if (send_counted(to, szUsername) || send_counted(to, passwd) || send_counted(to, proxyaddr) ||
      send_counted(to, proxyport) || send_string(to, &req, sizeof req, 10))
    return fail(nullptr);
  close(to);
  to = -1;
  OnlineTimerStruct* t = new OnlineTimerStruct{GlobalAppContext, poll_interval_ms, 0, nullptr,
                                                nullptr, from, 0, req.command == 14, pid, {}};
  copy_field(t->outfile, sizeof t->outfile, req.outfile);
  OnlineStatusDialog(t);
  if (!t->sync) {
    running_transfers++;
    t->timer = XtAppAddTimeOut(t->app, (unsigned long)t->interval, poll_timer, t);
    return 0;
  }
  int r;
  while ((r = onlinetimerCB2(t)) == 0) {
  }
  return r == 1 ? 0 : -1;
}

}  // namespace

long fgv_online_login(unsigned msg, unsigned wParam, unsigned long) {
  int id = login_dialog_id;
  if (msg == WM_INITDIALOG) {
    // The fields as last saved; the password field always starts empty.
    ET_LimitText(id, IDC_LOGIN_USER, 200);
    ET_SetText(id, IDC_LOGIN_USER, temp_username, nullptr);
    ET_LimitText(id, IDC_LOGIN_PASSWORD, 80);
    ET_LimitText(id, IDC_LOGIN_PROXY, 160);
    ET_SetText(id, IDC_LOGIN_PROXY, temp_proxyaddr, nullptr);
    ET_LimitText(id, IDC_LOGIN_PORT, 160);
    ET_SetText(id, IDC_LOGIN_PORT, temp_proxyport, nullptr);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  if (wParam == IDC_LOGIN_OK) {
    ET_GetText(id, IDC_LOGIN_USER, szUsername, nullptr, sizeof szUsername);
    ET_GetText(id, IDC_LOGIN_PASSWORD, passwd, nullptr, sizeof passwd);
    ET_GetText(id, IDC_LOGIN_PROXY, proxyaddr, nullptr, sizeof proxyaddr);
    ET_GetText(id, IDC_LOGIN_PORT, proxyport, nullptr, sizeof proxyport);
    DestroyDialog(id, 0);
    return 1;
  }
  if (wParam == IDC_LOGIN_BACK) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

int Online_Init(int, char* directory) {
  initflag = 1;
  size_t i = 0;
  for (; directory && directory[i] && i < sizeof tmpinidir - 1; i++) {
    // Slashes only: the case of a path is kept, since it opens a file.
    tmpinidir[i] = directory[i] == '\\' ? '/' : directory[i];
  }
  tmpinidir[i] = 0;
  return 0;
}

int Online_IsInit() { return initflag; }

int Online_Close() {
  initflag = 0;
  return 0;
}

int Online_Command(OnlineStruct req) {
  if (!initflag) return -1;
  switch (req.command) {
    case 1: case 3: case 8: case 9: case 11: case 12: case 13:
      return 0;
    case 2: case 5: case 6: case 10: case 14:
      return command_online(req);
    case 4:
      passwdOK = 0;
      // Forgotten credentials leave no trace in memory either.
      memset(passwd, 0, sizeof passwd);
      return 0;
    case 7:
      req.request[sizeof req.request - 1] = 0;
      req.params[sizeof req.params - 1] = 0;
      copy_field(szUsername, sizeof szUsername, req.request);
      copy_field(passwd, sizeof passwd, req.params);
      passwdOK = 1;
      return 0;
    default:
      return -1;
  }
}

void online_set_helper_path(const char* path) { helper_override = path ? path : ""; }
int online_passwd_ok() { return passwdOK; }
void online_set_poll(int interval_ms, int polls) {
  poll_interval_ms = interval_ms;
  silence_polls = polls;
}
int online_running_transfers() { return running_transfers; }
const char* online_status_text() { return last_status_text.c_str(); }
