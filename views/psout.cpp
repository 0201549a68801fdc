// Document views, printing: the PostScript output stream and the print
// command runner (see psout.h). Relies on POSIX and the platform file layer.
#include "views/psout.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/platform/xl_io.h"

namespace {

// Sends bytes either into a file or down a pipe to a child process, as the stream's kind says. A
// successful ps_open must be followed by ps_close, which commits or drops the file, or else ends
// the pipe, reaps the child and puts the signal handler back. For a pipe, ps_parse_command splits
// the line first; the first command is started at once and the others wait in the stream until the
// close. Both ways of starting a program learn of a failed exec through a second pipe.
volatile sig_atomic_t g_brokenpipe = 0;

void on_sigpipe(int) { g_brokenpipe = 1; }

// The child's side: standard input and output as asked, then the program.
// An exec failure is reported through errfd (close-on-exec).
[[noreturn]] void exec_child(const PsCommand& c, int in, int errfd) {
  // The duplicate lacks the close-on-exec flag, so the program keeps its input while the pipe's
  // original ends vanish at the exec.
  if (in >= 0 && dup2(in, 0) < 0) _exit(127);
  if (!c.redirect.empty()) {
    // A link planted under the output name (the preview command writes a
    // fixed name in the temporary directory) is refused, not followed.
    int out = open(c.redirect.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
    if (out < 0 || dup2(out, 1) < 0) {
      int err = errno;
      ssize_t w = write(errfd, &err, sizeof err);
      (void)w;
      _exit(127);
    }
  }
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Returns only on failure; the argument pointers lead into c.argv, which lives on in the child's
  // copy of memory.
  execvp(argv[0], argv.data());
  int err = errno;
  ssize_t w = write(errfd, &err, sizeof err);
  (void)w;
  _exit(127);
}

// True when the child wrote an exec failure to the pipe before closing it.
bool exec_failed(int readfd) {
  int err = 0;
  ssize_t got;
  // Blocks until the exec closes the last write end (0 bytes, success) or an error number arrives.
  // The caller must have closed its own write end, or the end of the pipe would never be seen.
  do got = read(readfd, &err, sizeof err);
  while (got < 0 && errno == EINTR);
  close(readfd);
  return got > 0;
}

int wait_status(pid_t pid) {
  int status = 0;
  pid_t w;
  // A signal can interrupt the wait, so it is repeated. The result is the raw status, to be taken
  // apart with the W macros, or -1.
  do w = waitpid(pid, &status, 0);
  while (w < 0 && errno == EINTR);
  if (w < 0) return -1;
  return status;
}

// Starts a later command in the background (a grandchild, so nothing is
// left to reap): 0 started, 1 not.
int start_detached(const PsCommand& c) {
  int errp[2];
  if (pipe2(errp, O_CLOEXEC) != 0) return 1;
  pid_t pid = fork();
  if (pid < 0) {
    close(errp[0]);
    close(errp[1]);
    return 1;
  }
  if (pid == 0) {
    close(errp[0]);
    pid_t g = fork();
    if (g < 0) _exit(127);
    // The middle process leaves at once, so the parent's wait is short and the grandchild is not
    // its child to reap.
    if (g > 0) _exit(0);
    int null = open("/dev/null", O_RDONLY);
    exec_child(c, null, errp[1]);
  }
  close(errp[1]);
  bool failed = exec_failed(errp[0]);
  // Non-zero here means the second fork failed; an exec failure of the grandchild came through the
  // pipe instead.
  int status = wait_status(pid);
  return failed || status != 0 ? 1 : 0;
}

void restore_sigpipe(OutStream_tag* s) {
  if (s->sigsaved) sigaction(SIGPIPE, &s->oldpipe, nullptr);
  s->sigsaved = false;
}

}  // namespace

bool ps_parse_command(const char* line, std::vector<PsCommand>* out) {
  out->clear();
  PsCommand cur;
  std::string word;
  bool inword = false, quoted = false, redirect = false, wantfile = false;
  auto end_word = [&]() -> bool {
    // A pair of quotes alone sets inword, so "" yields an empty argument.
    if (!inword) return true;
    if (redirect) {
      // For "> out" the word after the sign is empty, so the next word is taken as the file;
      // ">out" takes the other branch.
      if (word.empty()) {
        wantfile = true;
      } else {
        cur.redirect = word;
      }
    } else if (wantfile) {
      cur.redirect = word;
      wantfile = false;
    } else {
      cur.argv.push_back(word);
    }
    word.clear();
    inword = redirect = false;
    return true;
  };
  auto end_command = [&]() -> bool {
    end_word();
    if (wantfile) return false;
    if (!cur.argv.empty()) out->push_back(cur);
    else if (!cur.redirect.empty()) return false;
    cur = PsCommand();
    return true;
  };
  for (const char* p = line ? line : ""; *p; p++) {
    char c = *p;
    if (c == '"') {
      quoted = !quoted;
      inword = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      end_word();
      continue;
    }
    if (!quoted && c == ';') {
      if (!end_command()) return false;
      continue;
    }
    // Only at the start of a word: in "a>b" the sign is an ordinary character.
    if (!quoted && c == '>' && !inword) {
      inword = true;
      redirect = true;
      continue;
    }
    inword = true;
    word += c;
  }
  // The last command needs no ";", and a quote left open simply runs to the end of the line.
  return end_command();
}

int ps_open(OutStream_tag* s, int kind, const char* target) {
  // Every field is reset before anything can fail, so a close after a failed open finds nothing to
  // release.
  s->kind = kind;
  s->file = nullptr;
  s->pipefd = -1;
  s->pid = -1;
  s->later.clear();
  s->sigsaved = false;
  s->failed = false;
  if (kind == 0) {
    if (io_atomic_begin(&s->atomic, target ? target : "") != 0) return 1;
    s->file = s->atomic.f;
    return 0;
  }
  if (kind != 1) return 0;
  std::vector<PsCommand> cmds;
  if (!ps_parse_command(target, &cmds) || cmds.empty()) return 1;
  int data[2], errp[2];
  if (pipe2(errp, O_CLOEXEC) != 0) return 1;
  // Close-on-exec matters for the write end: a command holding a copy of it would never see the
  // end of its own input.
  if (pipe2(data, O_CLOEXEC) != 0) {
    close(errp[0]);
    close(errp[1]);
    return 1;
  }
  pid_t pid = fork();
  if (pid < 0) {
    close(errp[0]);
    close(errp[1]);
    close(data[0]);
    close(data[1]);
    return 1;
  }
  if (pid == 0) {
    close(errp[0]);
    exec_child(cmds[0], data[0], errp[1]);
  }
  close(errp[1]);
  close(data[0]);
  if (exec_failed(errp[0])) {
    close(data[1]);
    // The child has already given up, but it must still be reaped.
    wait_status(pid);
    return 1;
  }
  s->pipefd = data[1];
  s->pid = pid;
  s->later.assign(cmds.begin() + 1, cmds.end());
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_sigpipe;
  sigemptyset(&sa.sa_mask);
  g_brokenpipe = 0;
  s->sigsaved = sigaction(SIGPIPE, &sa, &s->oldpipe) == 0;
  return 0;
}

int ps_write(OutStream_tag* s, const void* data, size_t n) {
  if (s->kind == 0) {
    // After one failure all later writes are refused, so the file cannot continue with a gap.
    if (!s->file || s->failed) return 1;
    if (io_fwrite(data, 1, (unsigned)n, s->file) == (unsigned)n) return 0;
    s->failed = true;
    return 1;
  }
  if (s->kind != 1) return 0;
  if (s->pipefd < 0) return 1;
  const char* p = (const char*)data;
  while (n > 0) {
    ssize_t w = write(s->pipefd, p, n);
    // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
    // stopped.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return 1;
    p += w;
    n -= (size_t)w;
  }
  return 0;
}

int ps_write(OutStream_tag* s, const std::string& text) { return ps_write(s, text.data(), text.size()); }

int ps_close(OutStream_tag* s) {
  int result = 0;
  if (s->kind == 0) {
    if (s->file) {
      if (s->failed) {
        // A write that failed is told as every failed save is; a printing
        // the caller gave up says so itself.
        if (s->file->werr || ferror(s->file->stream))
          io_atomic_fail(&s->atomic);
        else
          io_atomic_cancel(&s->atomic);
        result = 1;
      } else if (io_atomic_commit(&s->atomic) != 0) {
        result = 1;
      }
    }
    s->file = nullptr;
  } else if (s->kind == 1) {
    // The write end is closed before the wait: a command reading to the end of its input would
    // otherwise never finish, nor would the wait.
    if (s->pipefd >= 0 && close(s->pipefd) != 0) result = 1;
    s->pipefd = -1;
    if (s->pid > 0) {
      int status = wait_status(s->pid);
      if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result = 1;
    }
    s->pid = -1;
    restore_sigpipe(s);
    // Later commands run only after a clean end of the first; if one cannot be started, the rest
    // are still tried.
    if (result == 0)
      for (const PsCommand& c : s->later)
        if (start_detached(c) != 0) result = 1;
    s->later.clear();
  }
  // A second close then does nothing.
  s->kind = -1;
  return result;
}
