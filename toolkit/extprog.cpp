// Windowing toolkit: outside programs (see extprog.h). Each start is fork +
// execvp; a close-on-exec pipe tells the parent whether the exec happened,
// so a missing program is reported instead of failing silently in a shell.
// Children are reaped by a SIGCHLD handler (only the pids started here, so
// other parts' children keep their exit statuses) and on every start.
#include "toolkit/extprog.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

char ExtApps[7][160];

namespace {

struct Kind {
  const char* candidates[9];
  const char* placeholder;
};

const Kind kKinds[7] = {
    {{"acroread", "xpdf", "gpdf", "ghostview", "kghostview"}, "default_PDFreader"},
    {{"ghostview", "kghostview", "ggv", "karbon"}, "default_POSTSCRIPTviewer"},
    {{"openoffice", "soffice", "kword", "abiword", "writer"}, "default_RTFviewer"},
    {{"mozilla", "firefox", "opera", "galeon", "nautilus", "epiphany", "netscape", "konqueror"},
     "default_WWWbrowser"},
    {{"openoffice", "soffice", "kpresenter"}, "default_PPTviewer"},
    {{"openoffice", "soffice", "kspread"}, "default_EXCELviewer"},
    {{"xchm"}, "default_CHMviewer"},
};

enum { kPdf = 0, kPs = 1, kWord = 2, kBrowser = 3, kPresentation = 4, kSheet = 5 };

// Programs started here and not yet reaped; 0 marks a free slot. Written
// with SIGCHLD blocked, read by the handler.
const int kMaxChildren = 256;
volatile pid_t g_children[kMaxChildren];
struct sigaction g_previous;
bool g_handler_installed = false;

int reap_children() {
  int running = 0;
  for (int i = 0; i < kMaxChildren; i++) {
    pid_t pid = g_children[i];
    if (pid <= 0) continue;
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD))
      g_children[i] = 0;
    else
      running++;
  }
  return running;
}

void on_sigchld(int sig, siginfo_t* info, void* context) {
  int saved = errno;
  reap_children();
  errno = saved;
  // Whoever handled the signal before us still gets it.
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(sig, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
  }
}

void install_handler() {
  if (g_handler_installed) return;
  struct sigaction current;
  // Ignored SIGCHLD: the system reaps every child already.
  if (sigaction(SIGCHLD, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
      current.sa_handler == SIG_IGN)
    return;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_sigchld;
  sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&sa.sa_mask);
  if (sigaction(SIGCHLD, &sa, &g_previous) == 0) g_handler_installed = true;
}

bool on_path(const char* name) {
  const char* path = getenv("PATH");
  if (!path) path = "/usr/bin:/bin";
  std::string p(path);
  size_t start = 0;
  for (;;) {
    size_t colon = p.find(':', start);
    std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.empty()) dir = ".";
    std::string file = dir + "/" + name;
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

// File names may come in DOS form from the databases.
std::string slashes(const char* file) {
  std::string s(file ? file : "");
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

int launch(int slot, const std::string& file) {
  char* argv[] = {extprog_name(slot), const_cast<char*>(file.c_str()), nullptr};
  return extprog_spawn(argv) > 0 ? 1 : 0;
}

// Renames from -> to; the name that exists afterwards is the one to start.
std::string rename_for_start(const std::string& from, const std::string& to) {
  if (from == to) return from;
  return rename(from.c_str(), to.c_str()) == 0 ? to : from;
}

// ".$$$" temporary name -> the same name ending in ext at that point.
int start_temporary(int slot, const char* file, const char* ext) {
  std::string name = slashes(file);
  size_t at = name.find(".$$$");
  if (at != std::string::npos) name = rename_for_start(name, name.substr(0, at) + ext);
  return launch(slot, name);
}

std::vector<std::string> split_command(const char* command) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char* p = command; *p; p++) {
    char c = *p;
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace

// Every kind is probed when first asked for: a probe walks the whole path
// for each candidate, and most sessions start no outside program at all.
void InitExternalApplications() {
  for (char* name : ExtApps) name[0] = 0;
}

char* extprog_name(int kind) {
  if (kind < 0 || kind >= EXTPROG_KINDS) return nullptr;
  char* slot = ExtApps[kind];
  if (slot[0]) return slot;
  const Kind& k = kKinds[kind];
  snprintf(slot, sizeof ExtApps[kind], "%s", k.placeholder);
  for (const char* name : k.candidates) {
    if (!name) break;
    if (on_path(name)) {
      snprintf(slot, sizeof ExtApps[kind], "%s", name);
      return slot;
    }
  }
  if (kind != kPs && on_path("xdg-open")) snprintf(slot, sizeof ExtApps[kind], "%s", "xdg-open");
  return slot;
}

int extprog_set(int kind, const char* program) {
  if (kind < 0 || kind >= EXTPROG_KINDS || !program || !program[0]) return -1;
  if (strlen(program) >= sizeof ExtApps[kind]) return -1;
  snprintf(ExtApps[kind], sizeof ExtApps[kind], "%s", program);
  return 0;
}

pid_t extprog_spawn(char* const argv[]) {
  if (!argv || !argv[0] || !argv[0][0]) {
    errno = EINVAL;
    return -1;
  }
  install_handler();
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigprocmask(SIG_BLOCK, &block, &old);
  reap_children();
  int slot = -1;
  for (int i = 0; i < kMaxChildren && slot < 0; i++)
    if (g_children[i] == 0) slot = i;
  int fds[2];
  if (slot < 0 || pipe2(fds, O_CLOEXEC) != 0) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = slot < 0 ? EAGAIN : errno;
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
      dup2(devnull, 0);
      if (devnull != 0) close(devnull);
    }
    execvp(argv[0], argv);
    int err = errno;
    ssize_t w = write(fds[1], &err, sizeof err);
    (void)w;
    _exit(127);
  }
  int saved = errno;
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = saved;
    return -1;
  }
  // The pipe closes at a successful exec; an errno arrives when it failed.
  int err = 0;
  ssize_t n;
  do {
    n = read(fds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(fds[0]);
  if (n == (ssize_t)sizeof err) {
    // The child has already ended or is about to: this wait is short.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return -1;
  }
  g_children[slot] = pid;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return pid;
}

int extprog_reap() {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigprocmask(SIG_BLOCK, &block, &old);
  int running = reap_children();
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return running;
}

int ShellExec(const char* file, int) {
  if (!file || (!strstr(file, ".pdf") && !strstr(file, ".PDF"))) return 0;
  return launch(kPdf, slashes(file));
}

int StartWW(const char* file, int rename) {
  std::string name = slashes(file);
  if (rename) {
    size_t base = name.rfind('/');
    size_t dot = name.rfind('.');
    // Only a dot of the file's own name starts its extension.
    if (dot != std::string::npos && (base == std::string::npos || dot > base))
      name = rename_for_start(name, name.substr(0, dot + 1) + "doc");
  }
  return launch(kWord, name);
}

int StartPPT(const char* file) { return start_temporary(kPresentation, file, ".ppt"); }

int StartExcel(const char* file) { return start_temporary(kSheet, file, ".xls"); }

int StartBrowser(const char* target, const char*, const char*, int) {
  std::string t = slashes(target);
  for (size_t at = t.find("/./"); at != std::string::npos; at = t.find("/./", at))
    t.erase(at, 2);
  return launch(kBrowser, t);
}

int RunExeFile(const char* command) {
  if (!command) return -1;
  std::vector<std::string> words = split_command(command);
  if (words.empty()) return -1;
  if (strstr(command, ".swf"))
    return StartBrowser(words.size() == 1 ? words[0].c_str() : command, nullptr, nullptr, 0);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return extprog_spawn(argv.data()) > 0 ? 0 : 127;
}
