// Code page 932 through ICU's converter: the reference the table converter, which the
// game uses, is held against (the tests and the table's generator; builds with
// ZABEL_CODEPAGE_ICU on).
#include "records/CodePageIcu.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zabel {
namespace {

// "windows-31j" is Microsoft's table for code page 932, the same on every platform. ICU
// resolves the name to ibm-943_P15A-2003, which also swaps three control codes
// (0x1A, 0x1C and 0x7F read as U+001C, U+007F and U+001A).
constexpr const char* kConverterName = "windows-31j";

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open(kConverterName, &status));
  if (U_FAILURE(status)) conv.reset();
  return conv;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(length));
  return out;
}

// Encodes UTF-16 to code page 932. With `strict` an unmappable character fails the
// whole conversion; otherwise it becomes the converter's substitute ('?' is set).
bool FromUtf16(std::u16string_view text, bool strict, std::string& out) {
  ConverterPtr conv = OpenConverter();
  if (!conv) return false;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFallback(conv.get(), true);
  if (strict) {
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else {
    ucnv_setSubstChars(conv.get(), "?", 1, &status);
  }
  if (U_FAILURE(status)) return false;
  std::string result(text.size() * 2 + 16, '\0');
  int32_t length = ucnv_fromUChars(conv.get(), result.data(), static_cast<int32_t>(result.size()),
                                   reinterpret_cast<const UChar*>(text.data()),
                                   static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return false;
  result.resize(static_cast<size_t>(length));
  out = std::move(result);
  return true;
}

// Writes U+FFFD for every byte sequence that does not decode. The converter's own
// substitute for this code page is U+001A, which would draw as nothing.
void ReplacementMark(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                     UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone need nothing
  *err = U_ZERO_ERROR;
  static const UChar mark = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &mark, 1, 0, err);
}

}  // namespace

namespace cp932_icu {

std::string sj(std::string_view utf8) {
  std::string out;
  if (!FromUtf16(Utf8ToUtf16(utf8), false, out)) return std::string(utf8);
  return out;
}

bool TryToCp932(std::string_view utf8, std::string& out) {
  std::u16string wide = Utf8ToUtf16(utf8);
  if (wide.find(u'\uFFFD') != std::u16string::npos) return false;
  return FromUtf16(wide, true, out);
}

std::string ToUtf8(std::string_view cp932) {
  ConverterPtr conv = OpenConverter();
  if (!conv || cp932.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(conv.get(), ReplacementMark, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return {};
  std::u16string wide(cp932.size() + 1, u'\0');
  int32_t length = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(wide.data()),
                                 static_cast<int32_t>(wide.size()), cp932.data(),
                                 static_cast<int32_t>(cp932.size()), &status);
  if (U_FAILURE(status)) return {};
  std::string out(static_cast<size_t>(length) * 3 + 1, '\0');
  int32_t outLength = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &outLength,
                     reinterpret_cast<const UChar*>(wide.data()), length, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(outLength));
  return out;
}

}  // namespace cp932_icu
}  // namespace zabel
