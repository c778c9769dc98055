// Writes the browser page's parts that come from the form's control table and the
// session's texts, so the page and the desktop cannot drift apart:
//   index.html  the page's template with the game area's markup, the help's sections and
//               the settings' controls from the settings rows
//   style.css   the styles' template with the place, colours and font of every control and
//               the stacking of the shop under the training button
//   form.js     the list of the controls in the order of Ctl, those that take a click,
//               the game keys of the menu rows and the page's settings rows
// Usage: formgen INDEX_TEMPLATE STYLE_TEMPLATE OUT_DIR
// A template marks where each part goes with a line holding only its marker.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/FormTexts.h"
#include "records/CodePage.h"
#include "session/FormControls.h"
#include "session/HelpText.h"
#include "session/MenuRows.h"
#include "session/Session.h"
#include "session/SettingsRows.h"

namespace {

using namespace zabel;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// `text` with the line that holds only `marker` (and blanks) replaced by `part`.
std::string Fill(const std::string& text, const std::string& marker, const std::string& part) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) throw std::runtime_error("template without " + marker);
  const size_t begin = text.rfind('\n', at) + 1;
  const size_t end = text.find('\n', at);
  return text.substr(0, begin) + part + text.substr(end == std::string::npos ? text.size() : end + 1);
}

std::string Html(const char* utf8) {
  std::string out;
  for (const char* p = utf8; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

// A toolkit colour value (red in the low byte) as CSS.
std::string Css(int64_t c) {
  const unsigned v = static_cast<unsigned>(c);
  const unsigned r = v & 255, g = (v >> 8) & 255, b = (v >> 16) & 255;
  char buf[8];
  if (r % 17 == 0 && g % 17 == 0 && b % 17 == 0)
    std::snprintf(buf, sizeof buf, "#%x%x%x", r / 17, g / 17, b / 17);
  else
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
  return buf;
}

const char* FamilyVar(const char* family) {
  const std::string f = family;
  if (f == kPMincho) return "var(--pmincho)";
  if (f == kGothic) return "var(--gothic)";
  return "var(--pgothic)";
}

// The window's font, which a control without a font of its own takes, and the box's.
constexpr FontSpec kWindowFont{kPGothic, 12, false, false};

FontSpec FontOf(const ControlRow& r) {
  if (r.font.family) return r.font;
  return r.inBox ? RowOf(Ctl::entry_box).font : kWindowFont;
}

std::string CssFont(const FontSpec& f) {
  std::string s;
  if (f.italic) s += "italic ";
  if (f.bold) s += "bold ";
  return s + std::to_string(f.px) + "px " + FamilyVar(f.family);
}

// The class of a label's font: family, height, b for bold, i for italic.
std::string FontClass(const FontSpec& f) {
  const std::string fam = std::string(f.family) == kPMincho ? "pm" : std::string(f.family) == kGothic ? "g" : "pg";
  return "f-" + fam + std::to_string(f.px) + (f.bold ? "b" : "") + (f.italic ? "i" : "");
}

std::string Place(const ControlRow& r) {
  return "left: " + std::to_string(r.left) + "px; top: " + std::to_string(r.top) + "px; width: " +
         std::to_string(r.width) + "px; height: " + std::to_string(r.height) + "px;";
}

// --- the markup ---

std::string Markup(const ControlRow& r, const std::string& indent) {
  const std::string id = CtlName(r.ctl);
  const std::string hidden = r.shown ? "" : " hidden";
  const std::string disabled = r.enabled ? "" : " disabled";
  switch (r.kind) {
    case Kind::Label: {
      std::string cls = "label";
      if (r.looks & kWrap) cls += " wrap";
      if (r.looks & kRight) cls += " right";
      cls += " " + FontClass(FontOf(r));
      return indent + "<div id=\"" + id + "\" class=\"" + cls + "\"" + hidden + "><div class=\"lines\"></div></div>\n";
    }
    case Kind::Image:
      if (!r.text) return indent + "<div id=\"" + id + "\"" + hidden + "></div>\n";
      return indent + "<canvas id=\"" + id + "\" width=\"" + std::to_string(r.width) + "\" height=\"" +
             std::to_string(r.height) + "\" role=\"img\" aria-label=\"" + Html(r.text) + "\"" + hidden + "></canvas>\n";
    case Kind::Gauge:
      return indent + "<div id=\"" + id + "\" class=\"gauge\" role=\"progressbar\" aria-label=\"" + Html(r.text) +
             "\" aria-valuemin=\"0\" aria-valuemax=\"" + std::to_string(r.max) + "\" aria-valuenow=\"" +
             std::to_string(kGaugeStartProgress) + "\"" + hidden + "><div></div></div>\n";
    case Kind::Button:
    case Kind::PictureButton: {
      std::string s = indent + "<button id=\"" + id + "\"" + (r.picture ? " class=\"action\"" : "") + " type=\"button\"" +
                      disabled + hidden;
      if (r.tip) s += " title=\"" + Html(r.tip) + "\"";
      s += ">";
      if (r.picture) s += "<img data-icon=\"" + std::string(r.picture) + "\" alt=\"\" width=\"24\" height=\"24\">";
      return s + Html(r.text) + "</button>\n";
    }
    case Kind::Edit:
      return indent + "<input id=\"" + id + "\" type=\"text\" value=\"" + Html(r.text) + "\" aria-label=\"" +
             Html(RowOf(Ctl::Label12).text) + "\" autocomplete=\"off\" spellcheck=\"false\"" + disabled + hidden + ">\n";
    case Kind::GroupBox:
      break;
  }
  return {};
}

// The controls of one parent in the page's order, which is also its tab order and its
// stacking: labels, images and gauges in their listed order, then the windowed
// controls by their tab stops.
std::vector<const ControlRow*> InOrder(bool inBox) {
  std::vector<const ControlRow*> drawn, windowed;
  for (const ControlRow& r : FormControls())
    if (r.inBox == inBox) (Windowed(r.kind) ? windowed : drawn).push_back(&r);
  std::stable_sort(windowed.begin(), windowed.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
  drawn.insert(drawn.end(), windowed.begin(), windowed.end());
  return drawn;
}

std::string FormMarkup() {
  std::string out;
  for (const ControlRow* r : InOrder(false)) {
    if (r->kind != Kind::GroupBox) {
      out += Markup(*r, "  ");
      continue;
    }
    const std::string id = CtlName(r->ctl);
    out += "  <div id=\"" + id + "\" role=\"group\" aria-labelledby=\"entry_caption\"" + (r->shown ? "" : " hidden") + ">\n";
    out += "    <span id=\"entry_caption\">" + Html(r->text) + "</span>\n";
    for (const ControlRow* inner : InOrder(true)) out += Markup(*inner, "    ");
    out += "  </div>\n";
  }
  return out;
}

std::string HelpMarkup() {
  std::string out;
  for (const HelpSection& s : HelpSections()) {
    out += "    <h3>" + s.title + "</h3>\n    <p>" + s.body + "</p>\n";
    if (s.items.empty()) continue;
    out += "    <ul>\n";
    for (const std::string& item : s.items) out += "      <li>" + item + "</li>\n";
    out += "    </ul>\n";
  }
  return out;
}

// The page's settings controls, one per settings row the page offers, written by kind
// as settings in storage.js wires them: a choice is a select of the row's values, a
// switch a check box, or the button the row asks for (pressed while the switch is off,
// as the mute button is). `buttons` picks the buttons, which stand with the bar's
// buttons, or the others, which follow them.
std::string SettingsMarkup(bool buttons) {
  std::string out;
  for (const SettingRow* row : SettingRowsOf(kPage)) {
    const bool button = row->kind == SettingKind::Switch && row->pageButton;
    if (button != buttons) continue;
    const std::string id = PageId(*row);
    if (button) {
      std::string value;
      for (const SettingChoice& c : row->choices)
        if (c.value == row->byDefault) value = c.text;
      out += "  <button id=\"" + id + "\" type=\"button\" aria-pressed=\"" + (row->byDefault ? "false" : "true") +
             "\">" + Html(row->pageButton) + ": " + Html(value.c_str()) + "</button>\n";
    } else if (row->kind == SettingKind::Switch) {
      out += "  <label id=\"" + id + "-label\"><input type=\"checkbox\" id=\"" + id + "\"" +
             (row->byDefault ? " checked" : "") + "> " + Html(row->text) + "</label>\n";
    } else {
      out += "  <label>" + Html(row->text) + " <select id=\"" + id + "\" data-key=\"" + Html(row->key) + "\">";
      for (const SettingChoice& c : row->choices)
        out += "<option value=\"" + std::to_string(c.value) + "\"" + (c.value == row->byDefault ? " selected" : "") +
               ">" + Html(c.text) + "</option>";
      out += "</select></label>\n";
    }
  }
  return out;
}

// A menu row's text as a button says it: without its mnemonic ("記録(&K)…" -> "記録…").
std::string WithoutMnemonic(const char* text) {
  std::string t = text;
  const size_t at = t.find("(&");
  if (at != std::string::npos && at + 3 < t.size() && t[at + 3] == ')') t.erase(at, 4);
  for (size_t k = t.find('&'); k != std::string::npos; k = t.find('&', k)) t.erase(k, 1);
  return t;
}

// The bar's buttons of the game menu's rows that start a run from a seed: a typed one
// and the day's (replays.js wires them by these ids).
std::string SeedButtonsMarkup() {
  std::string out;
  for (const MenuEntry& e : MenuEntries()) {
    const char* id = e.item == MenuItem::SeededStart ? "seeded-start" : e.item == MenuItem::Daily ? "daily-start" : nullptr;
    if (!id) continue;
    out += "  <button id=\"" + std::string(id) + "\" type=\"button\">" + Html(WithoutMnemonic(e.text).c_str()) +
           "</button>\n";
  }
  return out;
}

// A text as a JavaScript string literal.
std::string Js(const char* utf8) {
  std::string out = "'";
  for (const char* p = utf8; *p; ++p) {
    if (*p == '\'' || *p == '\\') out += '\\';
    out += *p;
  }
  return out + "'";
}

// The settings rows the page offers, for storage.js's settings and the tests.
std::string SettingsScript() {
  std::string out = "  // The settings rows the page offers: storage.js builds and keeps their controls.\n  settings: [\n";
  for (const SettingRow* row : SettingRowsOf(kPage)) {
    out += "    { key: " + Js(row->key) + ", kind: '" + (row->kind == SettingKind::Switch ? "switch" : "choice") +
           "', id: " + Js(PageId(*row).c_str()) + ", text: " + Js(row->text) + ", byDefault: " +
           std::to_string(row->byDefault) + ", button: " + (row->pageButton ? Js(row->pageButton) : "null") +
           ", choices: [";
    bool first = true;
    for (const SettingChoice& c : row->choices) {
      out += std::string(first ? "" : ", ") + "[" + std::to_string(c.value) + ", " + Js(c.text) + "]";
      first = false;
    }
    out += "] },\n";
  }
  return out + "  ],\n";
}

// --- the styles ---

std::string Styles() {
  std::ostringstream out;
  std::vector<FontSpec> labelFonts;
  auto sameFont = [](const FontSpec& a, const FontSpec& b) {
    return std::string(a.family) == b.family && a.px == b.px && a.bold == b.bold && a.italic == b.italic;
  };
  for (const ControlRow& r : FormControls()) {
    if (r.kind != Kind::Label) continue;
    const FontSpec f = FontOf(r);
    if (std::none_of(labelFonts.begin(), labelFonts.end(), [&](const FontSpec& g) { return sameFont(f, g); }))
      labelFonts.push_back(f);
  }
  // Lines follow each other at the character height, as in the fonts the window was
  // laid out for.
  for (const FontSpec& f : labelFonts) {
    const std::string c = FontClass(f), px = std::to_string(f.px) + "px";
    out << "." << c << " { font: " << CssFont(f) << "; }\n";
    out << "." << c << " .lines > div { height: " << px << "; line-height: " << px << "; }\n";
  }
  const FontSpec buttonFont{kPGothic, 13, true, false};  // the page's buttons (#form button)
  for (const ControlRow& r : FormControls()) {
    const std::string id = CtlName(r.ctl);
    out << "#" << id << " { " << Place(r);
    switch (r.kind) {
      case Kind::Label:
        if (r.back >= 0) out << " background: " << Css(r.back) << ";";
        if (r.colour >= 0) out << " color: " << Css(r.colour) << ";";
        out << " }\n";
        break;
      case Kind::Image:
        out << " }\n";
        break;
      case Kind::Gauge: {
        const int bar = r.max > 0 ? r.width * kGaugeStartProgress / r.max : 0;
        out << " background: " << Css(r.back) << "; }\n";
        out << "#" << id << " > div { background: " << Css(r.colour) << "; width: " << bar << "px; }\n";
        break;
      }
      case Kind::Button:
      case Kind::PictureButton: {
        const FontSpec f = FontOf(r);
        if (!sameFont(f, buttonFont)) out << " font: " << CssFont(f) << " !important;";
        out << " }\n";
        break;
      }
      case Kind::GroupBox:
        out << " background: " << Css(r.back) << "; font: " << CssFont(FontOf(r)) << "; }\n";
        out << "#entry_caption { color: " << Css(r.colour) << "; }\n";
        break;
      case Kind::Edit:
        out << " font: " << CssFont(FontOf(r)) << "; color: " << Css(r.colour) << "; }\n";
        break;
    }
  }
  // The page stacks the windowed controls in its order; a control stacked under
  // another (the shop under the training button) gets the order from the rows, and so
  // do their stand-ins on the thumb bar (thumbs.js), which share a cell.
  for (const StackedUnder& s : kStackedUnder) {
    out << "#" << CtlName(s.over) << ", #thumb-" << CtlName(s.over) << " { z-index: 2; }\n";
    out << "#" << CtlName(s.under) << ", #thumb-" << CtlName(s.under) << " { z-index: 1; }\n";
  }
  return out.str();
}

// --- the page script's list ---

std::string Script() {
  std::string out =
      "// Written by frontends/web/tools/formgen from the form's control table and the menu rows.\n"
      "'use strict';\n"
      "window.ZabelForm = {\n"
      "  // The controls, in the order of Ctl.\n"
      "  controls: [";
  for (const ControlRow& r : FormControls())
    out += std::string(r.ctl == Ctl::moji_l ? "" : ", ") + "'" + CtlName(r.ctl) + "'";
  out += "],\n  // The controls whose click reaches a handler of the rules.\n  clickable: [";
  bool first = true;
  for (const ControlRow& r : FormControls()) {
    if (!ClickHandler(r.ctl)) continue;
    out += std::string(first ? "" : ", ") + "'" + CtlName(r.ctl) + "'";
    first = false;
  }
  out += "],\n  // The game keys of the menu rows: a key alone clicks its control (by its place\n"
         "  // in controls).\n  gameKeys: {";
  first = true;
  for (const MenuEntry& e : MenuEntries()) {
    if (!e.button) continue;
    out += std::string(first ? "" : ", ") + "'" + e.keys + "': " + std::to_string(static_cast<int>(*e.button));
    first = false;
  }
  // The page's own rows: the help (the page has no menu bar; its bar's button opens it).
  for (const MenuEntry& e : MenuEntries())
    if (e.item == MenuItem::Help) out += "},\n  helpKey: '" + std::string(e.keys) + "',\n";
  out += "  // While the refresh runs, the score label is painted at most once in this many ms.\n"
         "  scorePaintMs: " + std::to_string(kScorePaintIntervalMs) + ",\n";
  return out + SettingsScript() + "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: formgen INDEX_TEMPLATE STYLE_TEMPLATE OUT_DIR\n");
    return 2;
  }
  try {
    const std::string dir = argv[3];
    std::string index = Fill(Read(argv[1]), "<!-- @FORM@ -->", FormMarkup());
    index = Fill(index, "<!-- @HELP@ -->", HelpMarkup());
    index = Fill(index, "<!-- @SETTING BUTTONS@ -->", SettingsMarkup(true));
    index = Fill(index, "<!-- @SETTINGS@ -->", SettingsMarkup(false));
    index = Fill(index, "<!-- @SEED BUTTONS@ -->", SeedButtonsMarkup());
    Write(dir + "/index.html", index);
    Write(dir + "/style.css", Fill(Read(argv[2]), "/* @CONTROLS@ */", Styles()));
    Write(dir + "/form.js", Script());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "formgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
