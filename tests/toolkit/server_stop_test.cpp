// The test harness ends the X servers it starts: a server that slept
// through the first SIGTERM (the signal came just before it went to sleep)
// is woken by the next one, and one that never ends on SIGTERM is killed,
// so no test program waits for ever at its exit. The servers are stood in
// for by forked children that answer SIGTERM in those two ways.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/xserver.h"

namespace {

volatile sig_atomic_t terms = 0;
void count_term(int) { terms = terms + 1; }

struct Case {
  const char* name;
  int terms_to_end;  // SIGTERMs it takes to end; 0: none ends it
  bool killed;       // ends by SIGKILL
};

TEST(ServerStop, EndsAServerThatTakesMoreThanOneTermOrNone) {
  const Case cases[] = {
      {"slept through the first", 2, false},
      {"never ends on it", 0, true},
  };
  for (const Case& c : cases) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      terms = 0;
      struct sigaction sa = {};
      sa.sa_handler = c.terms_to_end ? count_term : SIG_IGN;
      sigaction(SIGTERM, &sa, nullptr);
      (void)!write(ready[1], "r", 1);
      for (;;) {
        pause();
        if (c.terms_to_end && terms >= c.terms_to_end) _exit(0);
      }
    }
    close(ready[1]);
    char r;
    ASSERT_EQ(read(ready[0], &r, 1), 1) << c.name;  // its handler is set
    close(ready[0]);
    int st = xttest::stop_server(pid);
    if (c.killed) {
      EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << c.name << ": status " << st;
    } else {
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << c.name << ": status " << st;
    }
    EXPECT_EQ(kill(pid, 0), -1) << c.name << ": still there";
  }
}

}  // namespace
