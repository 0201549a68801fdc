// Windowing toolkit: the switch of the Xft road and fontconfig's families.
// Relies on fontconfig.
#include "toolkit/fontroad.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "TavorinClassLib/CommonFiles/Latin2Table.h"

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

unsigned tk_latin2_ucs4(unsigned char byte) { return TvkLatin2ToUnicode(byte); }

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
