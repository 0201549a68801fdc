// GUI tests of the online options dialog (ONLINEOPTIONS) built from the
// program's own template file under Xvfb: the hour and minute fields
// follow the automatic-download box; the fields, the password fields and
// the load state show what the settings hold; OK saves the connection
// values (the passwords only in memory, the texts cut to their widths) and
// the load state of databases 16 and 18; Cancel stores nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dlgbox.h"
#include "common/resource.h"
#include "dialogs/onlineopt.h"
#include "online/qiro.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

const int D = DLG_ONLINEOPTIONS;

class OnlineOptions : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    ASSERT_TRUE(dir_.ok());
    bind();
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  void bind() { qiro_bind(conn().c_str(), (dir_.slashed() + "qirowatch.inix").c_str()); }
  std::string conn() const { return dir_.slashed() + "qiro.inix"; }
  bool conn_exists() const {
    struct stat st;
    return stat(conn().c_str(), &st) == 0;
  }
  static Widget toggle(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nchecks; i++)
      if (d->checks[i].id == id) return d->checks[i].w;
    return nullptr;
  }
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static Widget edit(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nedits; i++)
      if (d->edits[i].id == id) return d->edits[i].w;
    return nullptr;
  }
  static bool enabled(int id) {
    Widget w = edit(id);
    return w && XtIsSensitive(w);
  }
  static std::string text(int id) {
    char buf[600] = "";
    ET_GetText(D, id, buf, nullptr, sizeof buf);
    return buf;
  }
  static tag_retstru_dlg_qiro_settings values(int freq) {
    tag_retstru_dlg_qiro_settings r;
    memset(&r, 0, sizeof r);
    r.frequency = freq;
    strcpy(r.hour, "06");
    strcpy(r.minute, "30");
    strcpy(r.user, "kata");
    strcpy(r.password, "jelszo1");
    strcpy(r.proxy, "10.0.0.1");
    strcpy(r.proxyuser, "pu");
    strcpy(r.proxypassword, "pj");
    return r;
  }

  xttest::TempDir dir_{"xtonlopt_"};
  char saved_[RESNAME_LEN] = "";
};

// The saved values and load state are shown; the time fields are enabled
// only while automatic download is on.
TEST_F(OnlineOptions, ShowsTheSettingsAndTheLoadState) {
  struct Case {
    int freq;
    int fullload, idxflag;  // -2: no entry for database 16
    int radio;
    bool index;
  } cases[] = {{0, -2, 0, 251, false}, {1, 0, 1, 253, true}, {1, 1, 0, 252, false}, {0, -1, 1, 251, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    ::unlink(conn().c_str());
    bind();
    tag_retstru_dlg_qiro_settings r = values(c.freq);
    qiro_set_connection_values(&r);
    if (c.fullload != -2) qiro_set_onlinewatchstate(16, c.fullload, c.idxflag);
    bool hour = !c.freq, minute = !c.freq, box = !c.freq, index = !c.index;
    int radio = -1;
    std::string fields[7];
    Script s;
    s.then([&] {
       hour = enabled(296);
       minute = enabled(297);
       box = CB_GetCheck(D, 227) != 0;
       index = CB_GetCheck(D, 241) != 0;
       for (int id : {251, 252, 253})
         if (RB_GetCheck(D, 238, id)) radio = id;
       const int ids[7] = {296, 297, 298, 299, 233, 235, 237};
       for (int k = 0; k < 7; k++) fields[k] = text(ids[k]);
       click(button(2));
     }).start();
    EXPECT_EQ(1, app_run_dialog("ONLINEOPTIONS", fgv_online_options, D));
    EXPECT_EQ(c.freq != 0, box);
    EXPECT_EQ(c.freq != 0, hour);
    EXPECT_EQ(c.freq != 0, minute);
    EXPECT_EQ(c.radio, radio);
    EXPECT_EQ(c.index, index);
    const char* want[7] = {"06", "30", "kata", "jelszo1", "10.0.0.1", "pu", "pj"};
    for (int k = 0; k < 7; k++) EXPECT_EQ(want[k], fields[k]) << k;
  }
}

// Clicking the automatic-download box turns the time fields on and off.
TEST_F(OnlineOptions, TheBoxEnablesTheTimeFields) {
  bool after_on = false, after_off = true;
  Script s;
  s.then([&] { click(toggle(227)); })
      .then([&] {
        after_on = enabled(296) && enabled(297);
        click(toggle(227));
      })
      .then([&] {
        after_off = enabled(296) || enabled(297);
        click(button(2));
      })
      .start();
  EXPECT_EQ(1, app_run_dialog("ONLINEOPTIONS", fgv_online_options, D));
  EXPECT_TRUE(after_on);
  EXPECT_FALSE(after_off);
}

// OK stores the fields (cut to the record's widths) and the load state of
// databases 16 and 18; the passwords stay out of the file.
TEST_F(OnlineOptions, OkSavesTheSettings) {
  Script s;
  s.then([&] {
     CB_SetCheck(D, 227, 1);
     fgv_online_options(DLG_MSG_COMMAND, 227, 0);
     ET_SetText(D, 296, "235", nullptr);
     ET_SetText(D, 297, "59", nullptr);
     ET_SetText(D, 298, std::string(200, 'u').c_str(), nullptr);
     ET_SetText(D, 299, "uj-jelszo", nullptr);
     ET_SetText(D, 233, std::string(40, '9').c_str(), nullptr);
     ET_SetText(D, 235, "proxyember", nullptr);
     ET_SetText(D, 237, "proxyjelszo", nullptr);
     RB_SetCheck(D, 238, 251, 0);
     RB_SetCheck(D, 238, 252, 1);
     CB_SetCheck(D, 241, 1);
     click(button(1));
   }).start();
  EXPECT_EQ(1, app_run_dialog("ONLINEOPTIONS", fgv_online_options, D));

  tag_retstru_dlg_qiro_settings r;
  qiro_get_connection_values(&r);
  EXPECT_EQ(1, r.frequency);
  EXPECT_STREQ("23", r.hour);
  EXPECT_STREQ("59", r.minute);
  EXPECT_EQ(std::string(127, 'u'), r.user);
  EXPECT_EQ(std::string(31, '9'), r.proxy);
  EXPECT_STREQ("proxyember", r.proxyuser);
  EXPECT_STREQ("uj-jelszo", r.password);
  EXPECT_STREQ("proxyjelszo", r.proxypassword);
  // Server and port are not in the dialog: their defaults are stored.
  EXPECT_STREQ(qiro_default_host(), r.host);
  EXPECT_STREQ("80", r.port);
  for (int dno : {16, 18}) {
    int f = 0, i = 0;
    qiro_get_onlinewatchstate(dno, &f, &i);
    EXPECT_EQ(1, f) << dno;
    EXPECT_EQ(1, i) << dno;
  }
  std::string file = xttest::file_text(conn());
  EXPECT_NE(std::string::npos, file.find("proxyember"));
  EXPECT_EQ(std::string::npos, file.find("jelszo")) << file;
}

TEST_F(OnlineOptions, CancelStoresNothing) {
  Script s;
  s.then([&] {
     ET_SetText(D, 298, "valaki", nullptr);
     RB_SetCheck(D, 238, 253, 1);
     click(button(2));
   }).start();
  EXPECT_EQ(1, app_run_dialog("ONLINEOPTIONS", fgv_online_options, D));
  EXPECT_FALSE(conn_exists());
  tag_retstru_dlg_qiro_settings r;
  qiro_get_connection_values(&r);
  EXPECT_STREQ("", r.user);
}

}  // namespace
}  // namespace dlgtest
