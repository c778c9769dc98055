// The name edit and half of a character pair: however a lone surrogate reaches the
// edit (a paste or an input method's text cut inside an emoji, a key event with one
// half), it is refused like any character the code page cannot hold, and the name
// never comes out as "?". Nor does a character a name cannot hold get in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "desktop/form/FormLayout.h"
#include "desktop/form/NameEdit.h"
#include "records/CodePage.h"
#include "records/NameLine.h"
#include "session/FormControls.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace zabel {
namespace {

enum class Way { Insert, Paste, InputMethod, KeyEvents };

void Put(app::NameEdit& edit, Way way, const QString& text) {
  switch (way) {
    case Way::Insert: edit.insert(text); break;
    case Way::Paste:
      QApplication::clipboard()->setText(text);
      edit.paste();
      break;
    case Way::InputMethod: {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(&edit, &commit);
      break;
    }
    case Way::KeyEvents:
      for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      break;
  }
}

TEST(NameEditSurrogates, HalfOfACharacterPairIsRefused) {
  const QString emoji = QString::fromUtf8("😀");
  const QChar high = emoji.at(0), low = emoji.at(1);
  struct Case {
    const char* name;
    QString before, put, after;
  };
  const Case cases[] = {
      {"a text cut after the first half", QStringLiteral("abc"), QStringLiteral("de") + high, QStringLiteral("abcde")},
      {"the second half alone", QStringLiteral("abc"), QString(low) + QStringLiteral("d"), QStringLiteral("abcd")},
      {"at the limit", QStringLiteral("abcdefghi"), QString(high), QStringLiteral("abcdefghi")},
      {"between whole characters", QString(), QString::fromUtf8("ザ") + high + QString::fromUtf8("ベル"),
       QString::fromUtf8("ザベル")},
      {"a whole pair is refused as before", QStringLiteral("ab"), emoji + QStringLiteral("c"), QStringLiteral("abc")},
  };
  const Way ways[] = {Way::Insert, Way::Paste, Way::InputMethod, Way::KeyEvents};
  const char* wayNames[] = {"insert", "paste", "input method", "key events"};
  for (const Case& c : cases) {
    for (size_t w = 0; w < std::size(ways); ++w) {
      SCOPED_TRACE(std::string(c.name) + ", by " + wayNames[w]);
      app::NameEdit edit;
      edit.setText(c.before);
      edit.setCursorPosition(static_cast<int>(c.before.size()));
      Put(edit, ways[w], c.put);
      EXPECT_EQ(edit.text(), c.after);
      for (QChar ch : edit.text()) EXPECT_FALSE(ch.isSurrogate());
      const std::string bytes = edit.EntryText();
      EXPECT_EQ(bytes.find('?'), std::string::npos) << bytes;
      std::string expected;
      ASSERT_TRUE(TryToCp932(c.after.toStdString(), expected));
      EXPECT_EQ(bytes, expected);
    }
  }
}

// A name is one line of the record files: a line break, NUL or any other control
// character, and a character that would store nothing (a zero-width joiner, a
// variation selector), never gets into the edit, however it comes; the rest of the
// text stays, in order, with the cursor after it.
TEST(NameEditControls, ControlCharactersAndLineBreaksAreRefused) {
  const struct {
    const char* name;
    QString put, after;
  } cases[] = {
      {"a line feed", QStringLiteral("ab\ncd"), QStringLiteral("abcd")},
      {"a carriage return", QStringLiteral("ab\rcd"), QStringLiteral("abcd")},
      {"NUL, 0x01, 0x1A, CR LF and a tab", QString::fromUtf8("a\0b\x01\x1a\r\nc\td", 11), QStringLiteral("abcd")},
      {"DEL and escape", QString::fromUtf8("x\x7f\x1by"), QStringLiteral("xy")},
      {"C1 next line, line and paragraph separators", QString::fromUtf8("ザ\u0085ベ\u2028ル\u2029"),
       QString::fromUtf8("ザベル")},
      {"zero-width space and joiner", QString::fromUtf8("\u200bz\u200d"), QStringLiteral("z")},
      {"an emoji with its joiners and selectors", QString::fromUtf8("👨\u200d👩\u200d👧❤\ufe0f"), QString()},
      {"a break pasted past the limit", QString::fromUtf8("あいう\nえおか"), QString::fromUtf8("あいうえお")},
  };
  const Way ways[] = {Way::Insert, Way::Paste, Way::InputMethod, Way::KeyEvents};
  const char* wayNames[] = {"insert", "paste", "input method", "key events"};
  for (const auto& c : cases) {
    for (size_t w = 0; w < std::size(ways); ++w) {
      SCOPED_TRACE(std::string(c.name) + ", by " + wayNames[w]);
      app::NameEdit edit;
      Put(edit, ways[w], c.put);
      EXPECT_EQ(edit.text(), c.after);
      EXPECT_EQ(edit.cursorPosition(), c.after.size());
      const std::string bytes = edit.EntryText();
      for (unsigned char b : bytes) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << int(b);
      EXPECT_EQ(bytes, sj(c.after.toStdString()));
    }
  }
}

// Every character a name can hold (the records layer's rule, over the whole Basic
// Multilingual Plane) draws in the name edit's font, as the form builds it, with a
// glyph of some font: none is the empty box a font gives for a character it lacks
// (the user-defined characters aside).
TEST(NameEditGlyphs, EveryCharacterANameCanHoldDrawsWithARealGlyph) {
  QWidget area;
  const auto controls = app::BuildControls(&area);
  QWidget* edit = controls[static_cast<size_t>(Ctl::entry_l)];
  ASSERT_NE(edit, nullptr);
  int held = 0;
  QStringList boxes;
  for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString ch = QString::fromUcs4(&c, 1);
    if (NameCharacterBytes(ch.toStdString()) <= 0) continue;
    ++held;
    // The code page's user-defined characters (0xF040-0xF9FC, U+E000-U+E757) have no
    // glyph in any font: each player draws their own.
    if (c >= 0xE000 && c <= 0xF8FF) continue;
    QTextLayout layout(ch, edit->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
      for (quint32 g : run.glyphIndexes()) {
        ++glyphs;
        if (g == 0) boxes << QStringLiteral("U+%1 (%2)").arg(uint(c), 4, 16, QLatin1Char('0')).arg(run.rawFont().familyName());
      }
    if (glyphs == 0 && c != 0x20 && c != 0x3000) boxes << QStringLiteral("U+%1 (no glyph)").arg(uint(c), 4, 16, QLatin1Char('0'));
  }
  ASSERT_GT(held, 7000) << "the code page holds about 7,500 characters";
  if (boxes.size() > 20) boxes.erase(boxes.begin() + 20, boxes.end());
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace zabel
