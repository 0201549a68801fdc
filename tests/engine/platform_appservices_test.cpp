// Tests of the application-core services as the engine sees them: the
// headless default, installing a double, the message hooks and the checks
// that turn result codes into messages.
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"

namespace {

TEST(PlatformApp, HeadlessBoxPrintsAndAnswersOk) {
  testing::internal::CaptureStdout();
  // The headless box prints caption, a space, the text and CRLF, and returns HMB_IDOK even when
  // the buttons are HMB_YESNO. PLATIO_RAKERDEZ gives 0 for HMB_IDYES alone, so that OK becomes -1.
  EXPECT_EQ(HMB_IDOK, HMessageBox(nullptr, "Figyelem!", "Szöveg", HMB_YESNO));
  // A question counts as answered no.
  EXPECT_EQ(-1, PLATIO_RAKERDEZ("Kérdés?"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("Figyelem! Szöveg\r\nFigyelem! Kérdés?\r\n", out);
  EXPECT_EQ(0, xl_waitfv(1, 2, 3));
  EXPECT_EQ(0, xl_breakfv());
  EXPECT_EQ(0, xl_funcreg_usagelog());
  // Set without a trailing slash; gettmpdir must hand it back with one, so that a file name can be
  // appended directly.
  io_set_writedir("/var/xt/kuka");
  EXPECT_STREQ("/var/xt/kuka/", gettmpdir());
  // The write directory is process-wide state and outlasts this test, so a usable one is set for
  // whatever runs next.
  io_set_writedir("/tmp/");
}

TEST(PlatformApp, DoubleIsInstalledForItsLifetime) {
  {
    // Constructing the double puts it in xl_app_services; the inner block exists so that its
    // destructor has run before the last check, which expects a headless service back in place.
    AppDouble app;
    EXPECT_EQ(&app, xl_app_services.get());
    app.tmpdir = "/work/dir/";
    app.usagelog = 1;
    EXPECT_STREQ("/work/dir/", gettmpdir());
    EXPECT_EQ(1, xl_funcreg_usagelog());
    // Counts polls of xl_breakfv: with 3, the first two return 0, the third returns 1, and the
    // abort then stays on for later polls.
    app.abort_after(3);
    EXPECT_EQ(0, xl_breakfv());
    EXPECT_EQ(0, xl_breakfv());
    EXPECT_EQ(1, xl_breakfv());
    EXPECT_EQ(1, xl_breakfv());
    xl_waitfv(0, 0, 0);
    EXPECT_EQ(1, app.waits);
  }
  EXPECT_NE(nullptr, dynamic_cast<XlHeadlessServices*>(xl_app_services.get()));
}

TEST(PlatformApp, MessageHooks) {
  AppDouble app;
  struct Case {
    int answer;
    int expect;
  };
  // Each question records one call, so these four rows fill calls[0] to calls[3].
  for (const Case& c : std::vector<Case>{{HMB_IDYES, 0}, {HMB_IDNO, -1}, {HMB_IDOK, -1}, {HMB_IDBACK, -1}}) {
    app.answer(c.answer);
    EXPECT_EQ(c.expect, PLATIO_RAKERDEZ("q"));
  }
  PLATIO_HIBA("h");
  PLATIO_KRITHIBA("k");
  PLATIO_ON();
  // Four questions, then PLATIO_HIBA at index 4 and PLATIO_KRITHIBA at 5; PLATIO_ON shows no box.
  // An ASSERT, because the indexing below needs all six.
  ASSERT_EQ(6u, app.calls.size());
  EXPECT_EQ("Figyelem!", app.calls[0].caption);
  EXPECT_EQ(HMB_YESNO, app.calls[0].buttons);
  EXPECT_EQ("Figyelem!", app.calls[4].caption);
  EXPECT_EQ(HMB_OK, app.calls[4].buttons);
  EXPECT_EQ("Kritikus hiba!", app.calls[5].caption);
  EXPECT_EQ("k", app.calls[5].text);
}

struct Check {
  int (*fn)(int);
  int code;
  int result;
  const char* text;  // null: no box
};

TEST(PlatformApp, ResultCodeChecks) {
  const char* many = "Több ablak nem nyitható meg, zárjon be néhányat a nem használtak közül!";
  // A code has meaning only together with its function: -1 is a failed opening, too many windows
  // or a missing index. Zero and positive codes pass silently, while -3 from ret_xl_cimmut_open
  // fails without a box. Codes such as -40 and -111 get their function's general message.
  const std::vector<Check> table = {
      {ret_xl_cimmut_open, 0, 0, nullptr},
      {ret_xl_cimmut_open, 5, 0, nullptr},
      {ret_xl_cimmut_open, -2, -1, many},
      {ret_xl_cimmut_open, -3, -1, nullptr},
      {ret_xl_cimmut_open, -1, -1, "Címmutató megnyitása sikertelen!"},
      {ret_xl_cimmut_open, -9, -1, "Címmutató megnyitása sikertelen!"},
      {ret_xl_text_opencimmut, 0, 0, nullptr},
      {ret_xl_text_opencimmut, -5, -1, "A szürke sorok nem elérhetők, nyissa meg az aktív sorokat."},
      {ret_xl_text_opencimmut, -1, -1, many},
      {ret_xl_text_opencimmut, -3, -1, many},
      {ret_xl_text_opencimmut, -7, -1,
       "A most letöltött címmutatóban már nem szerepel a kiválasztott jogszabály."},
      {ret_xl_text_opencimmut, -8, -1, "Szöveg megnyitása sikertelen!"},
      {ret_xl_text_opencimmut, -40, -1, "Szöveg megnyitása sikertelen!"},
      {ret_xl_text_opencimmut, -4, -1, "Szöveg megnyitása sikertelen!"},
      {ret_xl_cimmut_topic, 3, 0, nullptr},
      {ret_xl_cimmut_topic, -77, -1, "Keresés sikertelen!\n\nTúl sok összetétel."},
      {ret_xl_cimmut_topic, -19, -1, "Keresés megszakítva!"},
      {ret_xl_cimmut_topic, -7, -1, "Keresés megszakítva!"},
      {ret_xl_cimmut_topic, -5, -1, "Keresés sikertelen!\n\nHibás index."},
      {ret_xl_cimmut_topic, -1, -1, "Keresés sikertelen!\n\nHiányzó index."},
      {ret_xl_cimmut_topic, -2, -1, "Keresés sikertelen!\n\nKevés memória."},
      {ret_xl_cimmut_topic, -11, -1, "Keresés sikertelen!\n\nA szavak közül valamelyik nem található."},
      {ret_xl_cimmut_topic, -111, -1, "Keresés sikertelen!"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.code);
    // A new double for each row, so the call count below covers that row alone.
    AppDouble app;
    EXPECT_EQ(c.result, c.fn(c.code));
    if (!c.text) {
      EXPECT_TRUE(app.calls.empty());
      continue;
    }
    ASSERT_EQ(1u, app.calls.size());
    // No exclamation mark here, unlike the caption of the PLATIO hooks.
    EXPECT_EQ("Figyelem", app.calls[0].caption);
    EXPECT_EQ(c.text, app.calls[0].text);
    EXPECT_EQ(HMB_OK, app.calls[0].buttons);
  }
}

}  // namespace
