// A damaged installation speaks: on a fresh copy of the sample installation
// one file is cut short, garbled, zeroed or emptied, and xtdump or the
// program's self-test (/TEST, which prints its message boxes) must name the
// file and what is wrong, and go on with what is sound (the other
// databases, the other indexes, the start itself). A table over files x
// damages. The self-test needs an X display (a private Xvfb unless DISPLAY
// is set).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

// The sample installation, program files included, that every case copies.
xtinst::Install& base() {
  static xtinst::Install inst(true);
  return inst;
}

enum class Damage { kCut, kGarble, kZero, kEmpty, kLinkLoop };

const char* damage_name(Damage d) {
  switch (d) {
    case Damage::kCut: return "cut";
    case Damage::kGarble: return "garbled";
    case Damage::kZero: return "zeroed";
    case Damage::kEmpty: return "emptied";
    case Damage::kLinkLoop: return "a symbolic-link loop";
  }
  return "";
}

// Cut: the first half kept. Garbled: every byte changed (XOR 0xA5), so no
// digit, letter or line end of the original stays. Zeroed: the same size
// of zero bytes. Emptied: nothing left. A symbolic-link loop: the file
// replaced by a link to itself.
bool damage(const std::string& path, Damage d) {
  if (d == Damage::kLinkLoop) {
    size_t slash = path.rfind('/');
    return unlink(path.c_str()) == 0 && symlink(path.substr(slash + 1).c_str(), path.c_str()) == 0;
  }
  std::string bytes;
  if (!xttest::read_file(path, &bytes)) return false;
  switch (d) {
    case Damage::kCut: bytes.resize(bytes.size() / 2); break;
    case Damage::kGarble:
      for (char& c : bytes) c = static_cast<char>(c ^ 0xA5);
      break;
    case Damage::kZero: bytes.assign(bytes.size(), '\0'); break;
    case Damage::kEmpty: bytes.clear(); break;
    case Damage::kLinkLoop: break;
  }
  return xttest::write_file(path, bytes);
}

// A copy of the sample, program files included, in a directory of its own.
bool copy_sample(const std::string& to) { return xtinst::copy_sample(base().root(), to); }

// What a command prints on standard output and error.
std::string run_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

struct Case {
  const char* file;               // relative to the installation
  Damage how;
  const char* args;               // xtdump's options; "/TEST" runs the program's self-test
  std::vector<const char*> said;  // each once in the output; "@" stands for the installation
  std::vector<const char*> sound; // what still works, in the output
  std::vector<const char*> not_said;
};

const Case kCases[] = {
    // A database.ini cut short inside an entry: what follows is lost, and
    // the user learns it. The entries before are read.
    {"database.ini", Damage::kCut, "",
     {"Sérült fájl: @database.ini (az utolsó sora befejezetlen, a fájl csonka lehet)"},
     {"01  Hatályos jogszabályok"}, {}},
    {"database.ini", Damage::kCut, "/TEST",
     {"Sérült fájl: @database.ini (az utolsó sora befejezetlen, a fájl csonka lehet)"},
     {"FontSelector setup"}, {}},
    // A title or dates file that cannot be reached is damage too, not a
    // database that is not installed.
    {"db/01/01cimmut.mn1", Damage::kLinkLoop, "",
     {"Sérült fájl: @db/01/01cimmut.mn1 (nem nyitható meg, az adatbázis kimarad)"},
     {"02  Bírósági határozatok"}, {"01  Hatályos"}},
    {"db/01/01datum.dat", Damage::kLinkLoop, "",
     {"Sérült fájl: @db/01/01datum.dat (nem nyitható meg, az adatbázis kimarad)"},
     {"02  Bírósági határozatok"}, {"01  Hatályos"}},
    {"db/01/01cimmut.mn1", Damage::kGarble, "",
     {"Sérült fájl: @db/01/01cimmut.mn1 (az első sora (a fejléc) hibás"},
     {"02  Bírósági határozatok"}, {"01  Hatályos"}},
    {"db/01/01cimmut.mn1", Damage::kZero, "",
     {"Sérült fájl: @db/01/01cimmut.mn1 (az első sora (a fejléc) hibás"},
     {"02  Bírósági határozatok"}, {}},
    {"db/01/01cimmut.mn1", Damage::kEmpty, "/TEST",
     {"Sérült fájl: @db/01/01cimmut.mn1 (az első sora (a fejléc) hibás"}, {"FontSelector setup"},
     {}},
    // Cut short: the sound records are still shown.
    {"db/01/01cimmut.lq1", Damage::kCut, "--titles 1",
     {"Sérült fájl: @db/01/01cimmut.lq1 (a rekordfájl csonka)"}, {": 11 titles"}, {}},
    // Zeroed: a head of 0 is no fault, records that point at the header
    // line are.
    {"db/01/01cimmut.lq1", Damage::kZero, "--titles 1",
     {"Sérült fájl: @db/01/01cimmut.lq1 (a rekordok nem illeszkednek a címfájl soraihoz)"},
     {}, {" titles"}},
    {"db/01/01cimmut.lq1", Damage::kEmpty, "/TEST",
     {"Sérült fájl: @db/01/01cimmut.lq1 (a rekordfájl csonka)"}, {"FontSelector setup"},
     {"hiba a 2 adatbazis"}},
    // Garbled or zeroed as a whole: no line holds a setting, so the program
    // names the file it found no usable database in.
    {"database.ini", Damage::kGarble, "/TEST", {"Nincs használható adatbázis (@database.ini)"}, {},
     {"Sérült fájl: @database.ini"}},
    {"database.ini", Damage::kZero, "/TEST", {"Nincs használható adatbázis (@database.ini)"}, {},
     {"Sérült fájl: @database.ini"}},
    // Garbled lines of the issuer list still have the shape of its lines
    // (extension, kind word, name): nothing to report, and the strict
    // look-up finds no issuer TV in it.
    {"db/01/01jogter.dat", Damage::kGarble, "--text 1 A10T0043.TV",
     {"A10T0043.TV is not in the title index of database 1"}, {},
     {"Sérült fájl: @db/01/01jogter.dat", "cannot be looked up"}},
    // A zeroed one has no line that parses: the issuer list is damaged, not
    // the title index.
    {"db/01/01jogter.dat", Damage::kZero, "--text 1 A10T0043.TV",
     {"Sérült fájl: @db/01/01jogter.dat (a(z) 1. sora hibás)"}, {}, {"not in the title index"}},
    {"db/01/01datum.dat", Damage::kEmpty, "",
     {"Sérült fájl: @db/01/01datum.dat (nincs benne dátum)"},
     {"02  Bírósági határozatok"}, {}},
    {"db/01/01datum.dat", Damage::kZero, "",
     {"Sérült fájl: @db/01/01datum.dat (a dátuma olvashatatlan)"},
     {"02  Bírósági határozatok"}, {}},
    // Garbled bytes are still a first line, and the first line is the date
    // text whatever it says: nothing to report.
    {"db/01/01datum.dat", Damage::kGarble, "", {}, {"02  Bírósági határozatok"},
     {"Sérült fájl: @db/01/01datum.dat", "date \"\""}},
    {"db/01/01focim.beg", Damage::kGarble, "--search 1 focim kertek",
     {"Sérült fájl: @db/01/01focim.beg (", "the search in 01focim failed"}, {}, {"hits"}},
    {"db/01/01focim.beg", Damage::kZero, "--search 1 focim kertek",
     {"Sérült fájl: @db/01/01focim.beg (a szóindex négybetűs táblája nincs rendezve)"}, {},
     {"hits"}},
    {"db/01/01teljes.beg", Damage::kGarble, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.beg ("}, {}, {"hits"}},
    {"db/01/01teljes.beg", Damage::kZero, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.beg ("}, {}, {"hits"}},
    {"db/01/01teljes.dix", Damage::kGarble, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.dix (a szótár szavai nem egyeznek a kezdőtáblával)"}, {},
     {"hits"}},
    {"db/01/01teljes.dix", Damage::kZero, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.dix ("}, {}, {"hits"}},
    // A dictionary cut short is the dictionary's fault, not the start table's.
    {"db/01/01teljes.dix", Damage::kCut, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.dix ("}, {}, {"hits", "01teljes.beg"}},
    // A damaged occurrence file is named, not taken for a missing one.
    {"db/01/01teljes.idx", Damage::kGarble, "--search 1 teljes kertek",
     {"Sérült fájl: @db/01/01teljes.idx (", "the search in 01teljes failed (-14)"}, {}, {"hits"}},
    // The other index of the database is sound and still searched.
    {"db/01/01teljes.dix", Damage::kGarble, "--search 1 focim kertek", {}, {"1 hits"},
     {"Sérült"}},
    {"source/def.rs", Damage::kCut, "/TEST",
     {"Sérült fájl: @source/def.rs (a(z) "}, {"FontSelector setup"}, {}},
    {"source/def.rs", Damage::kGarble, "/TEST",
     {"Sérült fájl: @source/def.rs ("}, {"FontSelector setup"}, {}},
    {"source/def.mnu", Damage::kEmpty, "/TEST",
     {"Sérült fájl: @source/def.mnu (a(z) HUNMENU menü hiányzik belőle vagy hibás)"},
     {"FontSelector setup"}, {}},
    {"source/def.mnu", Damage::kZero, "/TEST",
     {"Sérült fájl: @source/def.mnu (a(z) HUNMENU menü"}, {"FontSelector setup"}, {}},
    {"xtavorin.rg", Damage::kGarble, "/TEST",
     {"A program leíró állománya (./xtavorin.rg) hiányzik vagy hibás"}, {},
     {"Az adatbázisok megnyitása sikertelen"}},
    {"xtavorin.rg", Damage::kCut, "/TEST",
     {"A program leíró állománya (./xtavorin.rg) hiányzik vagy hibás"}, {},
     {"Az adatbázisok megnyitása sikertelen"}},
};

std::string with_root(const char* text, const std::string& root) {
  std::string s = text;
  size_t at = s.find('@');
  if (at != std::string::npos) s.replace(at, 1, root);
  return s;
}

TEST(DamagedInstallation, EachDamageIsNamedAndTheRestGoesOn) {
  ASSERT_TRUE(base().ok()) << "the sample installation could not be written";
  ASSERT_FALSE(xttest::program_display().name().empty()) << "no X display";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + damage_name(c.how) + " through " +
                 (std::string(c.args) == "/TEST" ? "/TEST" : "xtdump " + std::string(c.args)));
    xttest::TempDir tmp("xtdamage");
    ASSERT_TRUE(tmp.ok());
    const std::string root = tmp.path() + "/inst/";
    ASSERT_TRUE(copy_sample(root));
    ASSERT_TRUE(damage(root + c.file, c.how));
    std::string out;
    if (std::string(c.args) == "/TEST") {
      out = run_output("cd '" + root + "' && DISPLAY=" + xttest::program_display().name() +
                       " timeout 300 ./xtavorin /TEST");
    } else {
      out = run_output("'" + xtinst::binary_dir() + "/tools/xtdump' '" + root + "' " + c.args);
    }
    for (const char* s : c.said) {
      std::string want = with_root(s, root);
      EXPECT_EQ(count_of(out, want), 1u) << "wanted once: " << want << "\n" << out;
    }
    for (const char* s : c.sound)
      EXPECT_NE(out.find(s), std::string::npos) << "wanted: " << s << "\n" << out;
    for (const char* s : c.not_said)
      EXPECT_EQ(out.find(with_root(s, root)), std::string::npos) << "unwanted: " << s << "\n" << out;
  }
}

// The sound sample says nothing of damage, through either road.
TEST(DamagedInstallation, TheSoundSampleIsNotReported) {
  ASSERT_TRUE(base().ok());
  ASSERT_FALSE(xttest::program_display().name().empty()) << "no X display";
  const std::string root = base().root();
  const std::string xtdump = "'" + xtinst::binary_dir() + "/tools/xtdump' '" + root + "' ";
  for (const std::string& cmd :
       {xtdump, xtdump + "--titles 1", xtdump + "--search 1 focim kertek",
        xtdump + "--search 1 teljes kertek", xtdump + "--search 1 alcim kertek",
        "cd '" + root + "' && DISPLAY=" + xttest::program_display().name() +
            " timeout 300 ./xtavorin /TEST"}) {
    SCOPED_TRACE(cmd);
    std::string out = run_output(cmd);
    EXPECT_EQ(out.find("Sérült"), std::string::npos) << out;
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
  }
}

}  // namespace
