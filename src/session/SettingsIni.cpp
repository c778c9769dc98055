/*
 * Turns settings text into a map of keys and back, and lays one front end's rows over that map.
 * IniText::Parse fills the map and Text writes it out afresh, so comments and enclosing quotes are
 * not kept. SettingValues::Read starts from the defaults and takes over what SettingFromText
 * accepts; WriteInto puts the values back. Other keys survive only if that goes into the IniText
 * that was parsed, not a new one.
 */
#include "session/SettingsIni.h"

#include <charconv>
#include <system_error>

namespace zabel {

namespace {

// The result is a view into the caller's text. The early return keeps npos out of the subtraction
// below.
std::string_view Trimmed(std::string_view t) {
  const size_t first = t.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

// Succeeds only when the number fills the whole text: "12" gives 12, while "12x", " 12", "+12" and
// a number too large for int give nothing.
std::optional<int> ParseInt(std::string_view v) {
  if (v.empty()) return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

std::optional<bool> ParseBool(std::string_view v) {
  std::string t(v);
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

}  // namespace

IniText IniText::Parse(std::string_view text) {
  IniText ini;
  std::string group;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(pos, end - pos));
    // Steps over one line-end character. After a CR LF the next round starts at the LF and finds
    // an empty line, which is skipped.
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A header without its closing bracket clears the group, so the names after it are stored
      // without one instead of under the previous group.
      group = line.size() > 1 && line.back() == ']' ? std::string(Trimmed(line.substr(1, line.size() - 2))) : "";
      if (group == "General") group.clear();
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = Trimmed(line.substr(eq + 1));
    // The size check leaves a lone quote as it is. Trimming came first, so blanks inside the
    // quotes stay.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const std::string name(Trimmed(line.substr(0, eq)));
    if (name.empty()) continue;
    // A name given twice keeps its last value.
    ini.values_[group.empty() ? name : group + "/" + name] = std::string(value);
  }
  return ini;
}

// The view points into the map's string, so it must not be used after that key is set again or
// removed.
std::optional<std::string_view> IniText::Get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return std::string_view(it->second);
}

std::optional<int> IniText::Int(std::string_view key) const {
  const auto v = Get(key);
  return v ? ParseInt(*v) : std::nullopt;
}

std::optional<bool> IniText::Bool(std::string_view key) const {
  const auto v = Get(key);
  return v ? ParseBool(*v) : std::nullopt;
}

void IniText::Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

void IniText::Remove(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void IniText::RemoveGroup(std::string_view group) {
  for (auto it = values_.begin(); it != values_.end();) {
    const std::string& k = it->first;
    const bool inGroup = k.size() > group.size() && k.compare(0, group.size(), group) == 0 && k[group.size()] == '/';
    it = inGroup ? values_.erase(it) : std::next(it);
  }
}

std::string IniText::Text() const {
  // Keys without a group go under [General], first, as the toolkit writes them.
  std::map<std::string, std::map<std::string, std::string>> groups;
  for (const auto& [key, value] : values_) {
    // Only the first slash splits: "a/b/c" becomes name "b/c" in group "a".
    const size_t slash = key.find('/');
    if (slash == std::string::npos)
      groups["General"][key] = value;
    else
      groups[key.substr(0, slash)][key.substr(slash + 1)] = value;
  }
  std::string text;
  auto put = [&text](const std::string& group, const std::map<std::string, std::string>& names) {
    if (!text.empty()) text += "\r\n";
    text += "[" + group + "]\r\n";
    for (const auto& [name, value] : names) text += name + "=" + value + "\r\n";
  };
  if (const auto general = groups.find("General"); general != groups.end()) put("General", general->second);
  for (const auto& [group, names] : groups)
    if (group != "General") put(group, names);
  return text;
}

std::string SettingText(const SettingRow& row, int value) {
  if (row.kind == SettingKind::Switch) return value ? "true" : "false";
  return std::to_string(value);
}

std::optional<int> SettingFromText(const SettingRow& row, std::string_view text) {
  std::optional<int> v;
  if (row.kind == SettingKind::Switch) {
    if (const auto b = ParseBool(text)) v = *b ? 1 : 0;
  } else {
    v = ParseInt(text);
  }
  if (v && !HasChoice(row, *v)) return std::nullopt;
  return v;
}

SettingValues::SettingValues(unsigned front) : front_(front) {
  for (const SettingRow* r : SettingRowsOf(front)) values_[r->key] = r->byDefault;
}

SettingValues SettingValues::Read(const IniText& text, unsigned front) {
  SettingValues v(front);
  for (const SettingRow* r : SettingRowsOf(front))
    if (const auto t = text.Get(r->key))
      if (const auto value = SettingFromText(*r, *t)) v.values_[r->key] = *value;
  return v;
}

// A held key whose value Read refused is overwritten too: "display/zoom=9" on the desktop is read
// as 1 and written as 1.
void SettingValues::WriteInto(IniText& text) const {
  // A row at its default that the text does not hold stays out: a row added later
  // leaves the files of the builds before as they were until it is chosen.
  for (const SettingRow* r : SettingRowsOf(front_))
    if (text.Get(r->key) || Get(*r) != r->byDefault) text.Set(r->key, SettingText(*r, Get(*r)));
}

int SettingValues::Get(Setting s) const { return Get(SettingRowOf(s, front_)); }

int SettingValues::Get(const SettingRow& row) const {
  const auto it = values_.find(row.key);
  return it == values_.end() ? row.byDefault : it->second;
}

bool SettingValues::Set(Setting s, int value) { return Set(SettingRowOf(s, front_), value); }

// The front check matters because SettingRowOf can fall back to another front's row. On the
// desktop, PageZoom finds the page's row, whose fronts lack kDesktop, so nothing is stored under
// the key both zooms share.
bool SettingValues::Set(const SettingRow& row, int value) {
  if (!HasChoice(row, value) || !(row.fronts & front_)) return false;
  values_[row.key] = value;
  return true;
}

}  // namespace zabel
