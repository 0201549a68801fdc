// Every dialog template of the program's template file, built on the test
// display as the program builds it: no check box or radio button lies
// outside the group box it belongs to (the toolkit warns on standard error
// when one does, and the control is placed outside the box's work area).
// Reads the compiled resources of the build tree.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "common/resource.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/resfile.h"

namespace dlgtest {
namespace {

class TemplateGroups : public DialogGui {};

TEST_F(TemplateGroups, EveryToggleLiesInItsGroupBox) {
  if (IsSkipped()) return;
  std::string file = std::string(XT_BINARY_DIR) + "/program/source/def.rs";
  char saved[RESNAME_LEN];
  snprintf(saved, sizeof saved, "%s", rfn);
  snprintf(rfn, sizeof rfn, "%s", file.c_str());
  FILE* f = fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr) << file << " is built by the xtresources target";
  std::vector<std::string> names;
  tag_DlgHeader h;
  while (NextDialogHeader(f, &h)) names.push_back(std::string(h.name, strnlen(h.name, sizeof h.name)));
  fclose(f);
  ASSERT_GT(names.size(), 50u) << "the whole template file was read";

  xttest::TempDir dir{"tplgroups_"};
  std::string errfile = dir.path() + "/stderr";
  std::vector<std::string> out_of_box;
  const int kId = 4999;
  for (const std::string& name : names) {
    // What the toolkit writes on standard error while the dialog is built.
    fflush(stderr);
    int saved_err = dup(2);
    int fd = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, 2);
    close(fd);
    int id = CreateDialogBox(name.c_str(), abandon, 0, kId);
    fflush(stderr);
    dup2(saved_err, 2);
    close(saved_err);
    EXPECT_EQ(kId, id) << name;
    std::string err = xttest::file_text(errfile);
    for (const char* kind : {"AddCheckBox", "AddRadioButton"})
      if (err.find(std::string("Warning:") + kind + ": sizes are out of the specified groupbox") !=
          std::string::npos)
        out_of_box.push_back(name + " (" + kind + ")");
    if (IsDlgCreated(kId)) ExecDialog(kId);  // abandoned at its start: freed
  }
  snprintf(rfn, sizeof rfn, "%s", saved);
  std::string list;
  for (const std::string& n : out_of_box) list += "  " + n + "\n";
  EXPECT_TRUE(out_of_box.empty()) << "controls outside their group box:\n" << list;
}

}  // namespace
}  // namespace dlgtest
