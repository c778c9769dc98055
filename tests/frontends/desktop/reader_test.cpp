// What a screen reader is told of the menus, the new-record box with its name field, and
// the buttons of a box. At ×2 (the toolkit's scale factor, in a child process on a
// screen whose corner lies away from the origin) every place is in the screen's pixels,
// twice as far from the screen's corner as the toolkit has it; the tree, names, states
// and actions are those the toolkit's own interfaces give at ×1, where the same checks
// run against them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <ostream>
#include <string>

#include "AppTestSupport.h"
#include "desktop/boxes/ConfirmBox.h"
#include "desktop/form/Accessible.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/extras/HelpWindow.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"

QT_BEGIN_NAMESPACE
// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace zabel {
namespace {

using app::TForm1;
using test::GameFolder;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Where a reader must be told a place lies that the toolkit has at `global` on `w`'s
// screen.
QRect OnScreen(const QWidget* w, const QRect& global, int scale) {
  const QPoint o = w->screen()->geometry().topLeft();
  return QRect(o + (global.topLeft() - o) * scale, global.size() * scale);
}
QRect OnScreen(const QWidget* w, int scale) { return OnScreen(w, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), scale); }

// The toolkit's point of a screen pixel.
QPoint Toolkit(const QWidget* w, const QPoint& p, int scale) {
  const QPoint o = w->screen()->geometry().topLeft();
  const QPoint d = p - o;
  return o + QPoint(d.x() / scale, d.y() / scale);
}

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

QAccessibleInterface* ItemNamed(QAccessibleInterface* menu, const QString& name) {
  for (int i = 0; i < menu->childCount(); ++i)
    if (menu->child(i)->text(QAccessible::Name) == name) return menu->child(i);
  return nullptr;
}

void ShowActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Each item of an open menu: its place where the menu draws it, its name, role, states
// and the popup as its parent.
void ExpectItemsOf(QMenu* menu, QAccessibleInterface* popup, int scale) {
  ASSERT_EQ(popup->childCount(), menu->actions().size());
  EXPECT_EQ(popup->rect(), OnScreen(menu, scale));
  for (int i = 0; i < popup->childCount(); ++i) {
    QAction* a = menu->actions().at(i);
    QAccessibleInterface* item = popup->child(i);
    SCOPED_TRACE(a->text().toStdString());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object(), a);
    EXPECT_EQ(item->parent(), popup);
    EXPECT_EQ(popup->indexOfChild(item), i);
    EXPECT_EQ(item->rect(), OnScreen(menu, menu->actionGeometry(a).translated(menu->mapToGlobal(QPoint(0, 0))), scale));
    EXPECT_EQ(item->role(), a->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem);
    const QAccessible::State s = item->state();
    EXPECT_EQ(bool(s.invisible), !a->isVisible());
    EXPECT_EQ(bool(s.disabled), a->isSeparator() || !a->isEnabled());
    EXPECT_EQ(bool(s.checkable), a->isCheckable());
    EXPECT_EQ(bool(s.checked), a->isChecked());
    if (a->isSeparator()) continue;
    EXPECT_EQ(item->text(QAccessible::Name), a->text().remove(QLatin1Char('&')));
    // A reader's point on the item finds it.
    EXPECT_EQ(popup->childAt(item->rect().center().x(), item->rect().center().y()), item);
  }
}

// The menu bar and its three menus, the 表示 menu opened by the reader's own action,
// the nested 拡大 menu opened from it, the focus, a check item's shortcut and press.
void ExpectMenus(TForm1& form, int scale) {
  QMenuBar* bar = form.MenuBar();
  QAccessibleInterface* barIface = Of(bar);
  ASSERT_NE(barIface, nullptr);
  EXPECT_EQ(barIface->role(), QAccessible::MenuBar);
  EXPECT_EQ(barIface->rect(), OnScreen(bar, scale));
  ASSERT_EQ(barIface->childCount(), 3);
  const QString names[] = {U("ゲーム(G)"), U("表示(V)"), U("ヘルプ(H)")};
  const QString keys[] = {U("Alt+G"), U("Alt+V"), U("Alt+H")};
  for (int i = 0; i < 3; ++i) {
    QAction* a = bar->actions().at(i);
    QAccessibleInterface* item = barIface->child(i);
    SCOPED_TRACE(names[i].toStdString());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), names[i]);
    EXPECT_EQ(item->text(QAccessible::Accelerator), keys[i]);
    EXPECT_EQ(item->rect(), OnScreen(bar, bar->actionGeometry(a).translated(bar->mapToGlobal(QPoint(0, 0))), scale));
    EXPECT_FALSE(item->state().invisible);
    EXPECT_FALSE(item->state().disabled);
    EXPECT_EQ(item->parent(), barIface);
    EXPECT_EQ(barIface->indexOfChild(item), i);
    EXPECT_EQ(barIface->childAt(item->rect().center().x(), item->rect().center().y()), item);
    // Its menu is its child, and has it as parent.
    ASSERT_EQ(item->childCount(), 1);
    QAccessibleInterface* popup = item->child(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    EXPECT_EQ(popup->object(), a->menu());
    EXPECT_EQ(popup->parent(), item);
    ASSERT_NE(item->actionInterface(), nullptr);
    EXPECT_EQ(item->actionInterface()->actionNames(), QStringList(QAccessibleActionInterface::showMenuAction()));
  }

  // The reader opens 表示.
  QMenu* view = bar->actions().at(1)->menu();
  barIface->child(1)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
  QAccessibleInterface* viewIface = Of(view);
  ExpectItemsOf(view, viewIface, scale);

  // 音を鳴らす: a check item with its shortcut; the focus follows the menu's highlight;
  // the reader's press toggles it, as a click does.
  QAction* soundAction = form.Menu()->Action(MenuItem::Sound);
  QAccessibleInterface* sound = ItemNamed(viewIface, U("音を鳴らす(S)"));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->text(QAccessible::Accelerator), U("Ctrl+M"));
  EXPECT_EQ(sound->actionInterface()->actionNames(), QStringList(QAccessibleActionInterface::pressAction()));
  view->setActiveAction(soundAction);
  EXPECT_TRUE(sound->state().focused);
  EXPECT_FALSE(ItemNamed(viewIface, U("メッセージ履歴(L)…"))->state().focused);
  const bool wasOn = soundAction->isChecked();
  EXPECT_EQ(bool(sound->state().checked), wasOn);
  sound->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(soundAction->isChecked(), !wasOn);
  EXPECT_EQ(bool(sound->state().checked), !wasOn);
  sound->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(soundAction->isChecked(), wasOn);

  // 拡大 opens its own menu, which is its child; a separator is no target of a point.
  QAccessibleInterface* zoom = ItemNamed(viewIface, U("拡大 — 次回起動から(Z)"));
  ASSERT_NE(zoom, nullptr);
  ASSERT_EQ(zoom->childCount(), 1);
  QAccessibleInterface* zoomPopup = zoom->child(0);
  auto* zoomMenu = qobject_cast<QMenu*>(zoomPopup->object());
  ASSERT_NE(zoomMenu, nullptr);
  EXPECT_EQ(zoomPopup->parent(), zoom);
  for (int i = 0; i < viewIface->childCount(); ++i) {
    QAccessibleInterface* c = viewIface->child(i);
    if (c->role() == QAccessible::Separator) {
      EXPECT_EQ(viewIface->childAt(c->rect().center().x(), c->rect().center().y()), nullptr);
    }
  }
  zoom->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return zoomMenu->isVisible(); }));
  ExpectItemsOf(zoomMenu, zoomPopup, scale);

  zoomMenu->hide();
  view->hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
}

// A box: its frame as an alert with its caption and text, its buttons, where they
// lie, which one Enter presses, and the reader's press.
void ExpectBoxButtons(TForm1& form, int scale) {
  app::ConfirmBox box(sj("セーブしますか？"), &form);
  box.setWindowModality(Qt::NonModal);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QAccessibleInterface* frame = Of(&box);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::AlertMessage);
  EXPECT_EQ(frame->text(QAccessible::Name), U("確認"));
  EXPECT_EQ(frame->text(QAccessible::Value), box.text());
  EXPECT_TRUE(frame->text(QAccessible::Value).contains(U("セーブしますか？")));
  EXPECT_EQ(frame->rect(), OnScreen(&box, scale));
  auto* yes = static_cast<QPushButton*>(box.YesButton());
  auto* no = static_cast<QPushButton*>(box.NoButton());
  struct Row {
    QPushButton* button;
    QString name;
    bool isDefault;
  };
  for (const Row& r : {Row{yes, U("はい(Y)"), true}, Row{no, U("いいえ(N)"), false}}) {
    SCOPED_TRACE(r.name.toStdString());
    QAccessibleInterface* b = Of(r.button);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Button);
    EXPECT_EQ(b->text(QAccessible::Name), r.name);
    EXPECT_EQ(b->rect(), OnScreen(r.button, scale));
    EXPECT_EQ(bool(b->state().defaultButton), r.isDefault);
    EXPECT_TRUE(b->state().focusable);
    ASSERT_NE(b->actionInterface(), nullptr);
    EXPECT_TRUE(b->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
  Of(no)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }));
  EXPECT_EQ(box.clickedButton(), no);
}

// The help window itself: a plain window to the toolkit, in the screen's pixels.
void ExpectHelpWindow(const GameFolder& folder, int scale) {
  app::HelpWindow help(folder.path());
  help.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  QAccessibleInterface* w = Of(&help);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->role(), QAccessible::Client);
  EXPECT_EQ(w->rect(), OnScreen(&help, scale));
  EXPECT_EQ(w->text(QAccessible::Name), help.windowTitle());
}

class ReaderTest : public ::testing::Test {
 protected:
  GameFolder folder;
  TForm1 form{folder.path(), nullptr, 1u};
};

// The controls ask whether a reader listens on every change of their own; the answer
// follows every change of the toolkit's, without asking the platform each time.
TEST(ReaderListening, FollowsEveryChangeOfTheToolkitsActivation) {
  EXPECT_EQ(app::ReaderListens(), QAccessible::isActive());
  for (bool listens : {true, false, true, false}) {
    QAccessible::setActive(listens);
    EXPECT_EQ(app::ReaderListens(), listens);
  }
}

TEST_F(ReaderTest, MenusAtOneAsTheToolkitGivesThem) {
  ShowActive(form);
  ExpectMenus(form, 1);
}

TEST_F(ReaderTest, BoxButtonsAndWindowsAtOneAsTheToolkitGivesThem) {
  ShowActive(form);
  ExpectBoxButtons(form, 1);
  ExpectHelpWindow(folder, 1);
}

TEST(Reader, AtZoomTwoOnAScreenAwayFromTheOrigin) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"screens": [{"name": "away", "x": 640, "y": 480, "width": 1920, "height": 1440,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  EXPECT_EQ(test::RunChild(QStringLiteral("ReaderChild.*"),
                           {QStringLiteral("QT_SCALE_FACTOR=2"), QStringLiteral("ZABEL_READER_CHILD=1")},
                           {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config}),
            0);
}

// The name field (at ×1 and ×2): its place, its text and selection as the box offers it, where
// each character lies (the field itself finds the character under each place), and
// every edit a reader makes kept to the field's 10 bytes of the code page.
void ExpectNameField(TForm1& form, int scale) {
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Orders().SetVisible(Ctl::entry_box, true);
  app::NameEdit* edit = form.Edit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  QAccessibleInterface* box = Of(form.Control(Ctl::entry_box));
  EXPECT_EQ(box->role(), QAccessible::Grouping);
  EXPECT_EQ(box->text(QAccessible::Name), U("NEW RECORD !!!!!"));
  EXPECT_EQ(box->rect(), OnScreen(form.Control(Ctl::entry_box), scale));

  QAccessibleInterface* field = Of(edit);
  EXPECT_EQ(field->role(), QAccessible::EditableText);
  EXPECT_EQ(field->rect(), OnScreen(edit, scale));
  EXPECT_TRUE(field->state().editable);
  EXPECT_TRUE(field->state().focused);
  EXPECT_EQ(field->text(QAccessible::Value), U("？？？？"));
  QAccessibleTextInterface* text = field->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 4);
  EXPECT_EQ(text->text(0, 4), U("？？？？"));
  EXPECT_EQ(text->text(1, 3), U("？？"));
  ASSERT_EQ(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(text->cursorPosition(), 4);

  // Each character lies inside the field, after the one before it; the field puts the
  // caret before it at a point in its left quarter and after it in its right quarter.
  const QRect fieldRect = field->rect();
  int lastRight = fieldRect.left();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QRect r = text->characterRect(i);
    ASSERT_TRUE(r.isValid());
    EXPECT_TRUE(fieldRect.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_GE(r.left(), lastRight);
    EXPECT_GE(r.width(), 4 * scale);
    lastRight = r.right();
    const auto caretAt = [&](int x) { return edit->cursorPositionAt(edit->mapFromGlobal(Toolkit(edit, QPoint(x, r.center().y()), scale))); };
    EXPECT_EQ(caretAt(r.left() + r.width() / 4), i);
    EXPECT_EQ(caretAt(r.right() - r.width() / 4), i + 1);
    EXPECT_EQ(text->offsetAtPoint(r.center()), i);
  }
  EXPECT_EQ(text->offsetAtPoint(QPoint(fieldRect.right() + 5, fieldRect.center().y())), -1);
  text->setSelection(0, 1, 3);
  EXPECT_EQ(edit->selectedText(), U("？？"));

  // A reader's edits keep the limit: what an insert brings is cut to what fits (the
  // text after it stays), a character the code page lacks is refused.
  struct Edit {
    const char* what;
    int start, end;
    const char* with;  // UTF-8
    const char* after;
  };
  const Edit edits[] = {
      {"insert past the end", 4, 4, "ABCDEFGH", "？？？？AB"},
      {"insert before the text", 0, 0, "ＡＢ", "Ａ？？？？"},
      {"insert a character the code page lacks", 2, 2, "é", "？？？？"},
      {"replace all", 0, 4, "ｱｲｳｴｵｶｷｸｹｺｻ", "ｱｲｳｴｵｶｷｸｹｺ"},
      {"delete", 1, 3, "", "？？"},
      {"value as a whole", -1, -1, "ABCDEFGHIJKL", "ABCDEFGHIJ"},
  };
  QAccessibleEditableTextInterface* editable = field->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    edit->setText(U("？？？？"));
    if (e.start < 0)
      field->setText(QAccessible::Value, U(e.with));
    else if (e.start == e.end)
      editable->insertText(e.start, U(e.with));
    else if (*e.with)
      editable->replaceText(e.start, e.end, U(e.with));
    else
      editable->deleteText(e.start, e.end);
    EXPECT_EQ(edit->text(), U(e.after));
    EXPECT_LE(edit->EntryText().size(), 10u);
  }
}

// At ×1 too a reader's edit of the name keeps what it inserts, cut to the limit.
TEST_F(ReaderTest, TheNameFieldAtOneKeepsTheSameLimit) {
  ShowActive(form);
  ExpectNameField(form, 1);
}

TEST(ReaderChild, EverythingAReaderFindsLiesWhereTheScreenShowsIt) {
  if (!std::getenv("ZABEL_READER_CHILD")) GTEST_SKIP() << "started by Reader.AtZoomTwoOnAScreenAwayFromTheOrigin";
  GameFolder folder;
  TForm1 form(folder.path());
  ShowActive(form);
  ASSERT_EQ(form.devicePixelRatioF(), 2.0);
  // The screen's corner is away from the origin, so scaling from the origin would miss.
  ASSERT_EQ(form.screen()->geometry().topLeft(), QPoint(640, 480));
  ExpectMenus(form, 2);
  ExpectBoxButtons(form, 2);
  ExpectHelpWindow(folder, 2);
  ExpectNameField(form, 2);
}

}  // namespace
}  // namespace zabel
