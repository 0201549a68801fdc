// Test and benchmark support for the paragraph comparison: the matching step
// written out the slow, obvious way (every piece length from the longest
// down, every start, a plain left-to-right search), so the engine's indexed
// matching can be checked against it and measured beside it. Unbounded: use
// it on short texts only. Header-only; relies on nothing of the engine.
#ifndef XT_TESTS_SUPPORT_COMPARE_NAIVE_H
#define XT_TESTS_SUPPORT_COMPARE_NAIVE_H

#include <string.h>

#include <string>
#include <vector>

namespace naive {

inline bool sep(char c) { return c == ' ' || c == ',' || c == '-' || c == '.'; }

// Overwrites with '#' the characters of S[0..a) that match pieces of P[0..b).
inline void cmp(char* S, const char* P, int a, int b) {
  while (a > 0 && b > 0) {
    bool found = false;
    for (int c = b; c >= 1 && !found; c--) {
      for (int l = 0; l + c <= b && !found; l++) {
        const char* piece = P + l;
        const bool at_start = l == 0, at_end = l + c == b;
        int n;
        if (at_start && at_end) {
          n = sep(P[b - 1]) ? c - 1 : c;
        } else if (at_start) {
          if (!sep(piece[c - 1])) continue;
          n = c - 1;
        } else if (at_end) {
          if (!sep(P[l - 1])) continue;
          n = sep(P[b - 1]) ? c - 1 : c;
        } else {
          if (!sep(P[l - 1]) || !sep(piece[c - 1])) continue;
          n = c - 1;
        }
        for (int k = 0; k + n <= a; k++) {
          if (memcmp(S + k, piece, (size_t)n) != 0) continue;
          if (k > 0 && !sep(S[k - 1])) continue;
          if (k + n != a && !sep(S[k + n])) continue;
          found = true;
          if (c != n && k + n < a) {
            memset(S + k, '#', (size_t)n + 1);
            cmp(S, P, k, l);
            S += k + c;
            a -= k + c;
            P += l + c;
            b -= l + c;
          } else {
            memset(S + k, '#', (size_t)n);
            a = k;
            b = l;
          }
          break;
        }
      }
    }
    if (!found) break;
  }
}

// The runs of first that are left unmatched, as [start, end) pairs.
inline std::vector<std::pair<int, int>> runs(const std::string& first, const std::string& second) {
  std::string s = first;
  if (!s.empty() && !second.empty()) cmp(&s[0], second.c_str(), (int)s.size(), (int)second.size());
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < (int)s.size();) {
    if (s[i] == '#') {
      i++;
      continue;
    }
    int start = i;
    while (i < (int)s.size() && s[i] != '#') i++;
    out.push_back({start, i});
  }
  return out;
}

}  // namespace naive

#endif
