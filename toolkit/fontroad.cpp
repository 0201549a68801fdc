// Windowing toolkit: the switch of the Xft road and fontconfig's families.
// Relies on fontconfig.
#include "toolkit/fontroad.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

int tk_xft_wanted() { return tk_env_switch_on(TK_XFT_ENV); }

int tk_env_switch_on(const char* name) {
  const char* v = getenv(name);
  if (!v) return 1;
  for (const char* off : {"0", "off", "no", "false"})
    if (strcasecmp(v, off) == 0) return 0;
  return 1;
}

const char* tk_free_family(const char* family) {
  if (!family) return "";
  struct Map {
    const char* word;  // a part of the name, lower case
    const char* free;
  };
  // Monospaced first: "Courier New" must not be taken for a serif face.
  static const Map kMap[] = {
      {"courier", "Liberation Mono"}, {"fixed", "Liberation Mono"},
      {"arial", "Liberation Sans"},   {"helvetica", "Liberation Sans"},
      {"times", "Liberation Serif"},
  };
  char low[64];
  size_t n = strnlen(family, sizeof low - 1);
  for (size_t i = 0; i < n; i++) low[i] = (char)((family[i] >= 'A' && family[i] <= 'Z') ? family[i] + 32 : family[i]);
  low[n] = 0;
  for (const Map& m : kMap)
    if (strstr(low, m.word)) return m.free;
  return family;
}

unsigned tk_latin2_ucs4(unsigned char byte) {
  static const unsigned short kHigh[96] = {
      0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
      0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
      0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
      0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
      0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
      0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
      0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
      0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
      0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
      0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
      0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
      0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
  };
  return byte < 0xA0 ? byte : kHigh[byte - 0xA0];
}

namespace {

// The family fontconfig would draw `name` with, "" when it finds none.
std::string matched_family(const char* name) {
  FcPattern* p = FcNameParse((const FcChar8*)name);
  if (!p) return "";
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  std::string out;
  FcChar8* fam = nullptr;
  if (m && FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam) out = (const char*)fam;
  if (m) FcPatternDestroy(m);
  return out;
}

}  // namespace

std::vector<std::string> tk_fontconfig_families() {
  std::vector<std::string> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcCharSet* hu = FcCharSetCreate();
  for (FcChar32 c : {0x151u, 0x171u, 0x150u, 0x170u}) FcCharSetAddChar(hu, c);
  FcPatternAddCharSet(pat, FC_CHARSET, hu);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  for (int i = 0; fs && i < fs->nfont; i++) {
    FcChar8* fam = nullptr;
    if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch && fam)
      out.push_back((const char*)fam);
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcCharSetDestroy(hu);
  FcPatternDestroy(pat);
  // The databases' own names, where they end on their free stand-in.
  for (const char* name : {"Arial", "Courier New", "Times New Roman"})
    if (matched_family(tk_free_family(name)) == tk_free_family(name) &&
        std::find(out.begin(), out.end(), tk_free_family(name)) != out.end())
      out.push_back(name);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
