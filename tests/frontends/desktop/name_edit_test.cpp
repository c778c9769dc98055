// The name edit and half of a character pair: however a lone surrogate reaches the
// edit (a paste or an input method's text cut inside an emoji, a key event with one
// half), it is refused like any character the code page cannot hold, and the name
// never comes out as "?".
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "desktop/form/NameEdit.h"
#include "records/CodePage.h"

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

}  // namespace
}  // namespace zabel
