// The settings text both front ends keep: INI as the toolkit's settings class lays it
// out ("[group]" lines, "name=value" lines, groups and names in sorted order, a blank
// line between groups, CR LF). One codec for the desktop's dat/settings.ini and the
// browser's stored text: it reads what the rows own and keeps every other key as it
// was read (the desktop's window places, a row a newer build added), so that nothing
// is lost when the text is written again.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "session/SettingsRows.h"

namespace zabel {

// The keys of an INI text by "group/name" with their values as written.
class IniText {
 public:
  // Reads a text: a line "[group]" opens a group, "name=value" sets one of its names;
  // names before any group (or in [General]) stand without one. Lines end with CR LF,
  // CR or LF; comments and any other line are passed over; a value in double quotes
  // loses them.
  static IniText Parse(std::string_view text);

  std::optional<std::string_view> Get(std::string_view key) const;
  std::optional<int> Int(std::string_view key) const;
  // "true"/"false" as the toolkit keeps a boolean (and 1/0, any case); else nothing.
  std::optional<bool> Bool(std::string_view key) const;
  void Set(const std::string& key, std::string value);
  void Remove(std::string_view key);
  // Removes every key of `group` ("window" removes "window/x", not "window_log/x").
  void RemoveGroup(std::string_view group);

  // The text: the groups and their names in sorted order, a blank line between groups.
  std::string Text() const;

  bool operator==(const IniText&) const = default;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The values of one front end's settings rows by key (a switch: 0 or 1). A row with no
// value, or one it does not take, in the text has its default.
class SettingValues {
 public:
  explicit SettingValues(unsigned front);
  // The rows' values read from `text`.
  static SettingValues Read(const IniText& text, unsigned front);
  // Puts the rows' values into `text`, keeping its other keys; a value at its default
  // goes in only where the text holds the key already.
  void WriteInto(IniText& text) const;

  int Get(Setting s) const;
  int Get(const SettingRow& row) const;
  // False (and nothing changes) for a value the row does not take.
  bool Set(Setting s, int value);
  bool Set(const SettingRow& row, int value);

  unsigned front() const { return front_; }
  bool operator==(const SettingValues&) const = default;

 private:
  unsigned front_;
  std::map<std::string, int, std::less<>> values_;
};

// A value as the settings text keeps it, and back (nothing for a text the row does not take).
std::string SettingText(const SettingRow& row, int value);
std::optional<int> SettingFromText(const SettingRow& row, std::string_view text);

}  // namespace zabel
