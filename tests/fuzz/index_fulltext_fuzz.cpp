// Fuzz target of the text and full-text index readers: the input is cut
// into the four files of a text index set (prefix index, word list, word
// offsets, occurrence file; three 16-bit lengths first, the occurrence file
// takes the rest) and searched by the timed or the undated reader, looked
// up by pattern and read by number, once or twice (the second time from the
// files the first search kept open). Every damage must end in a refusal or
// an answer, never a read past a buffer. Relies on the full-text readers
// and the fuzz work directory.
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool put(const std::string& path, const uint8_t* data, size_t size) {
  return xttest::put_input(path, data, size);
}

template <class R>
void exercise(const std::string& dir, const std::string& tmp, bool withDict, const wchar_t* condition) {
  // A reader object is large (its file objects hold whole paths); one made
  // on the heap per input costs more than the search. It lives in storage
  // kept for the process, constructed and destroyed for every input.
  alignas(R) static unsigned char storage[sizeof(R)];
  struct Destroy {
    void operator()(R* p) const { p->~R(); }
  };
  std::unique_ptr<R, Destroy> r(new (storage) R);
  r->SetTempFolder(tmp.c_str());
  try {
    r->Init(dir.c_str(), "07teljes", 64, nullptr, nullptr);
    if (withDict) {
      int first = -1;
      r->OpenDictionary(L"a*", &first);
      wchar_t word[TVK_XDIX_WORD_MAX + 1];
      uint32_t offset = 0, extra = 0;
      for (int i = -1; i < 8; i++) r->ReadDictionary(word, &extra, i, &offset);
      r->CloseDictionary(nullptr);
      delete r->GetMatchingWords(L"ab", nullptr);
    }
    if (r->StartSearch(condition, nullptr) == 0) {
      ASearchHits* h = r->GetResult();
      for (int i = 0; h && i < h->GetLength(); i++) (void)(*h)[i];
      HitPosList places;
      try {
        r->StartSearch(&places, 1);
      } catch (const TvkException&) {
      }
      for (auto* p : places) delete p;
    }
  } catch (const TvkException&) {
  } catch (char* text) {
    delete[] text;
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_fulltext_fuzz_");
  if (dir.empty() || size < 7) return 0;
  uint8_t mode = data[0];
  size_t lens[3];
  for (int i = 0; i < 3; i++) lens[i] = static_cast<size_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
  size_t at = 7;
  const char* ext[4] = {"07teljes.xbeg", "07teljes.xdix", "07teljes.xdxi", "07teljes.xidx"};
  for (int i = 0; i < 4; i++) {
    size_t n = i < 3 ? (lens[i] < size - at ? lens[i] : size - at) : size - at;
    std::string path = dir + ext[i];
    if (i == 0 && (mode & 1)) {
      remove(path.c_str());
    } else if (i == 2 && (mode & 2)) {
      remove(path.c_str());
    } else {
      put(path, data + at, n);
    }
    at += n;
  }
  const wchar_t* conditions[] = {L"a*|text|20050101", L"ab b|text,dist:3,keeporder|20050101-20060101",
                                 L"*b|text,area:X001,dist:-10|00010101-99991231", L"'a b' c|text,dist:0|20050101"};
  const wchar_t* condition = conditions[(mode >> 2) & 3];
  // Substitute word-offset files and unpacked blocks go to a folder of
  // their own, emptied after every input.
  static const std::string tmp = dir + "sub/";
  static const bool made = mkdir(tmp.c_str(), 0700) == 0;
  (void)made;
  // With bit 64 the set is searched a second time from the files the first
  // search left open (kept whatever their age, dropped after the input).
  int rounds = (mode & 64) ? 2 : 1;
  int quiet = TvkIndexFilePool::SetQuietSeconds((mode & 64) ? 0 : 2);
  for (int round = 0; round < rounds; round++) {
    if (mode & 16) exercise<TvkNoTimeFullTextIndexReader>(dir, tmp, (mode & 32) != 0, condition);
    else exercise<TvkFullTextIndexReader>(dir, tmp, (mode & 32) != 0, condition);
  }
  TvkIndexFilePool::SetQuietSeconds(quiet);
  TvkIndexFilePool::Clear();
  // Substitute word-offset files are rebuilt for every input.
  xttest::empty_dir(tmp);
  return 0;
}
