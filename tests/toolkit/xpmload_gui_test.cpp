// GUI test of the XPM loader on a real display: a picture whose values fit
// the file becomes a pixmap of its size; one whose values line announces
// more than the file holds (the fuzzer's chars-per-pixel of many digits, a
// picture of a million pixels in a few bytes) gives 0 and a message naming
// the file, before libXpm allocates what it announces.
#include <gtest/gtest.h>
#include <X11/Intrinsic.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/frame_in_process.h"
#include "tests/support/need_display.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/bitmap.h"

namespace {

// Standard error of fn(), through a file.
template <class F>
std::string stderr_of(const std::string& file, F fn) {
  fflush(stderr);
  int saved = dup(2);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  fn();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class XpmLoadGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_xpmload_gui_test");
    ASSERT_TRUE(dir.ok());
  }
  std::string put(const std::string& name, const std::string& text) {
    std::string path = dir.slashed() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void TearDown() override { aside_.reset(); }
  xttest::TempDir dir{"xt_xpmload_"};
  std::optional<xttest::FrameSetAside> aside_;
};

TEST_F(XpmLoadGui, FittingPictureLoads) {
  std::string path = put("jo.xpm",
                         "/* XPM */\nstatic char *jo[] = {\n\"4 3 2 1\",\n\"a c #000000\",\n\"b c #FFFFFF\",\n"
                         "\"abab\",\n\"baba\",\n\"abab\"};\n");
  Pixmap pm = LoadXpmPixmap(mainparent, path.c_str());
  ASSERT_NE(0u, pm);
  Window root;
  int x, y;
  unsigned w = 0, h = 0, border, depth;
  XGetGeometry(XtDisplay(mainparent), pm, &root, &x, &y, &w, &h, &border, &depth);
  EXPECT_EQ(4u, w);
  EXPECT_EQ(3u, h);
  XFreePixmap(XtDisplay(mainparent), pm);
}

TEST_F(XpmLoadGui, OverAnnouncingPicturesRefusedByName) {
  std::ifstream found(std::string(XT_SOURCE_DIR) + "/tests/fuzz/corpus/xpm_fuzz/cpp-of-many-digits",
                      std::ios::binary);
  std::stringstream oom;
  oom << found.rdbuf();
  ASSERT_FALSE(oom.str().empty());
  const std::string files[][2] = {
      {"sok-jegy.xpm", oom.str()},
      {"nagy.xpm", "/* XPM */\nstatic char *n[] = {\n\"1000 1000 1 1\",\n\"a c #000000\",\n\"aaaa\"};\n"},
  };
  for (const auto& f : files) {
    std::string path = put(f[0], f[1]);
    Pixmap pm = 1;
    std::string err = stderr_of(dir.slashed() + "stderr", [&] { pm = LoadXpmPixmap(mainparent, path.c_str()); });
    EXPECT_EQ(0u, pm) << f[0];
    EXPECT_NE(std::string::npos, err.find("XPM picture " + path + " refused")) << err;
  }
}

}  // namespace
