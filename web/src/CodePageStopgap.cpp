// A stand-in for the code-page conversion while the build has no table of its own:
// the browser's Shift_JIS decoder, and its inverse built from it. Used only when the
// build is configured without the table converter.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "records/CodePage.h"

// clang-format off
EM_JS(char*, zw_cp932_to_utf8, (const char* p, int n), {
  const s = Zabel.cp932Decode(HEAPU8.slice(p, p + n));
  const len = lengthBytesUTF8(s) + 1;
  const out = _malloc(len);
  stringToUTF8(s, out, len);
  return out;
});
// Returns malloc'd bytes with their length in the first 4 bytes; -1 length: unmappable.
EM_JS(char*, zw_utf8_to_cp932, (const char* p, int n, int strict), {
  const bytes = Zabel.cp932Encode(UTF8ToString(p, n), !!strict);
  const out = _malloc(4 + (bytes ? bytes.length : 0));
  HEAP32[out >> 2] = bytes ? bytes.length : -1;
  if (bytes) HEAPU8.set(bytes, out + 4);
  return out;
});
// clang-format on

namespace zabel {

namespace {
bool Encode(std::string_view utf8, bool strict, std::string& out) {
  char* p = zw_utf8_to_cp932(utf8.data(), static_cast<int>(utf8.size()), strict ? 1 : 0);
  int n = 0;
  std::memcpy(&n, p, 4);
  const bool ok = n >= 0;
  if (ok) out.assign(p + 4, static_cast<size_t>(n));
  std::free(p);
  return ok;
}
}  // namespace

std::string sj(std::string_view utf8) {
  std::string out;
  if (!Encode(utf8, false, out)) return std::string(utf8);
  return out;
}

bool TryToCp932(std::string_view utf8, std::string& out) { return Encode(utf8, true, out); }

std::string ToUtf8(std::string_view cp932) {
  if (cp932.empty()) return {};
  char* p = zw_cp932_to_utf8(cp932.data(), static_cast<int>(cp932.size()));
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace zabel
