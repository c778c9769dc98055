// Fuzzes the line and number reader with arbitrary bytes: no crash, no hang, no
// undefined behaviour, and the same answers however the source hands out its bytes.
//
// Input: the first byte is the plan (which reads to make, and the chunk size of the
// second pass), the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/FileError.h"
#include "records/TextReader.h"

namespace {

using zabel::ByteSource;
using zabel::IoError;
using zabel::TextReader;

// Hands out the bytes at most `chunk` at a time, to put buffer ends everywhere.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  size_t Read(char* buf, size_t n) override {
    const size_t k = std::min({n, chunk_, bytes_.size() - pos_});
    std::memcpy(buf, bytes_.data() + pos_, k);
    pos_ += k;
    return k;
  }

 private:
  std::string_view bytes_;
  size_t chunk_;
  size_t pos_ = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// One pass over the bytes: the results of every read, as text.
std::vector<std::string> Pass(std::string_view bytes, uint8_t plan, size_t chunk) {
  ChunkedSource src(bytes, chunk);
  TextReader reader(src);
  std::vector<std::string> out;
  size_t lineBytes = 0;
  for (unsigned step = 0; !reader.AtEnd(); ++step) {
    // Every read at a place with bytes left takes at least one: no endless loop.
    Check(step <= bytes.size());
    if ((plan >> (step % 8)) & 1) {
      const std::string line = reader.ReadLine();
      Check(line.find('\r') == std::string::npos);
      Check(line.find('\x1a') == std::string::npos);
      lineBytes += line.size();
      Check(lineBytes <= bytes.size());
      out.push_back("L" + line);
    } else {
      try {
        out.push_back("N" + std::to_string(reader.ReadNumber()));
      } catch (const IoError& e) {
        Check(e.code() == 106);
        out.push_back("E");
        return out;
      }
    }
  }
  // At the end both reads give their empty answers without an error.
  Check(reader.ReadLine().empty());
  Check(reader.ReadNumber() == 0);
  return out;
}

// A plain reference for decimal tokens: sign, digits, range.
std::optional<int64_t> ReferenceDecimal(std::string_view t) {
  size_t i = 0;
  bool neg = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) neg = t[0] == '-', i = 1;
  if (i == t.size()) return std::nullopt;
  for (size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return std::nullopt;
  while (i + 1 < t.size() && t[i] == '0') ++i;
  if (t.size() - i > 10) return std::nullopt;
  int64_t v = std::stoll(std::string(t.substr(i)));
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t plan = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<std::string> whole = Pass(bytes, plan, bytes.size() + 1);
  const std::vector<std::string> chunked = Pass(bytes, plan, 1 + plan % 7);
  Check(whole == chunked);

  // The token converter against the reference, and written numbers read back.
  const std::string_view token = bytes.substr(0, 32);
  const std::optional<int32_t> v = zabel::ParseNumberToken(token);
  if (!token.empty() && token[0] != '$') {
    const std::optional<int64_t> ref = ReferenceDecimal(token);
    Check(v.has_value() == ref.has_value());
    if (v) Check(*v == *ref);
  }
  if (v) Check(zabel::ParseNumberToken(zabel::NumberText(*v)) == v);
  return 0;
}
