#include "game/Say.h"

#include <functional>
#include <map>

#include "records/CodePage.h"

namespace zabel {

const std::string& Kept(std::string_view utf8) {
  // Keyed by the text itself, so any UTF-8 text may come here, literal or not.
  static std::map<std::string, std::string, std::less<>> kept;
  auto it = kept.find(utf8);
  if (it == kept.end()) it = kept.emplace(std::string(utf8), sj(utf8)).first;
  return it->second;
}

}  // namespace zabel
