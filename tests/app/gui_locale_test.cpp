// GUI test of typed Hungarian letters under a user's UTF-8 locale: the
// program runs with LC_ALL (or LC_CTYPE) set to a UTF-8 locale, a word with
// "ő" is typed through the X server into the full-text search's words
// dialog, and the search narrows the title index as it does in the
// program's own locale (the typed letter reaches the program in
// ISO-8859-2, not as UTF-8 bytes). The program is run by
// tests/support/program.h on a sample installation.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;
using xttest::iso;

class GuiLocale : public xttest::ProgramTest {
 protected:
  // Ends the program and waits until the server has taken its frame down,
  // so that the next start's frame, of the same caption, is the one found.
  void end_program() {
    stop();
    poll_until([&] { return window_named(title_) == 0; }, "the frame of the ended program gone");
  }
  bool gone(Window w, const std::string& what) {
    return poll_until([&] { return !shown(w); }, what + " gone from the screen");
  }
  // Starts /S with the environment variable set, searches the words of the
  // texts for `word` typed through the X server and gives the row count of
  // the narrowed index (23, the whole index, when nothing narrowed it).
  int rows_after_search(const char* var, const char* value, const std::string& word) {
    setenv(var, value, 1);
    start({"/S"});
    unsetenv(var);
    Window frame = find_frame();
    if (!frame) return -1;
    if (!log_has("statusbar 1 " + iso("Sorok száma: 23"))) return -1;
    // The words go to the words dialog's field once it has the keyboard:
    // every letter must arrive, or another word is searched.
    Window dlg = open_search_on_text_words(frame);
    if (!dlg) return -1;
    Window words = open_words_dialog(dlg);
    if (!words) return -1;
    output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 '" + word + "'");
    send_key(words, XK_Return);
    if (!gone(words, "the words dialog")) return -1;
    const std::string count = "statusbar 1 " + iso("Sorok száma: ");
    size_t sent_at = log().size();
    resend_until_gone(dlg, [&] {
      raise(dlg);
      click_units(dlg, 45, 204, 330, 220);
    }, "the search dialog after a click on its search button");
    if (!gone(dlg, "the search dialog")) return -1;
    int rows = 23;
    poll_until(
        [&] {
          std::vector<std::string> l = log();
          for (size_t i = sent_at; i < l.size(); i++)
            if (l[i].rfind(count, 0) == 0 && atoi(l[i].c_str() + count.size()) != 23)
              rows = atoi(l[i].c_str() + count.size());
          return rows != 23 || window_named("Figyelem!?") != 0;
        },
        "the row count of the narrowed index, or a message");
    return rows;
  }
};

TEST_F(GuiLocale, LettersTypedUnderAUtf8LocaleReachTheSearch) {
  // A Hungarian keyboard, so that "ő" has a key of its own: on the default
  // layout the typing tool lends the letter a key for a moment, and a
  // program that reads the key after the loan has ended gets no letter.
  ASSERT_TRUE(keyboard_layout("hu"));
  int own = rows_after_search("XT_UNUSED", "", "kertekről");
  ASSERT_GT(own, 0) << log_text() << output();
  ASSERT_LT(own, 23) << "the word narrows the index in the program's own locale\n" << log_text();
  for (const char* var : {"LC_ALL", "LC_CTYPE"}) {
    SCOPED_TRACE(var);
    end_program();
    xttest::write_file(logpath_, "");
    EXPECT_EQ(own, rows_after_search(var, "C.UTF-8", "kertekről")) << log_text();
  }
}

}  // namespace
