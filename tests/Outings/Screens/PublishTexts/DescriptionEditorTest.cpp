/*
 * Drives three connected screens on a navigation stack: a rich text editor for a description, a
 * list of text templates that can be ticked, and a form that adds a template. The fixture pushes
 * the editor with a handler that records what it hands back and a photo picker that keeps its
 * callback for the test to answer. Tests act by direct calls or mouse clicks, let pending events
 * run, then check document text, formats, alerts and the top of the stack. User templates live
 * under one defaults key that outlasts a screen, so the fixture clears it before and after a test.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Cells/EditToolBarCell.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Outings/Screens/PublishTexts/QXHtmlContentEditViewController.h"
#include "Outings/Screens/PublishTexts/QXOutingDetailEditViewController.h"
#include "Outings/Screens/PublishTexts/QXOutingTextModelListViewController.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>

using testing_support::renderToPng;

namespace {

// One call of the editor's handler, with the fragment flattened to plain text. A picture takes one
// character of `text`, so lengths can be compared with what the editor counts.
struct HandBack
{
    QString text;
    bool edited = false;
};

QTextDocumentFragment plainFragment(const QString &text)
{
    return QTextDocumentFragment::fromPlainText(text);
}

// Lists the pictures in document order by walking the blocks and, inside each block, its
// fragments.
QList<QTextImageFormat> imagesOf(const QTextDocument *document)
{
    QList<QTextImageFormat> images;
    // A fragment is a run of characters with one format, so two equal pictures side by side in a
    // block would be listed once. The pictures checked here stand in blocks of their own, which
    // gives one entry for each.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
    return images;
}

} // namespace

// The description editor, the statement template list and the template editor on the phone
// window; the user's templates start empty.
class DescriptionEditorTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Tests look at the top of the stack after a single round of events, so a screen change
        // must not be spread over animation time.
        platform::Animation::setEnabled(false);
        // The list tests count on five built-in templates at indices 0 to 4 with the user's own
        // from 5 on. An entry left in the defaults would raise those counts.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("textModels"));
        showScreenStack();
    }

    void TearDown() override
    {
        // The current alert is reached through a static call, so one left open, for instance when
        // an assertion ends a test early, could be found by a later test that expects none.
        if (QXAlertView *alert = QXAlertView::currentAlert())
            alert->dismiss();
        closeScreenStack();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("textModels"));
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Pushes an editor and lets its events run, so the screen is on top when this returns. An
    // empty fragment goes through the string constructor and any other through the fragment
    // constructor, so both ways in are used. The handler and the picker capture the fixture and
    // write to its lists.
    QXHtmlContentEditViewController *openEditor(const QTextDocumentFragment &content)
    {
        auto handle = [this](const QTextDocumentFragment &text, bool edited) {
            handBacks.append({text.toPlainText(), edited});
        };
        auto *screen = content.isEmpty() ? new QXHtmlContentEditViewController(QString(), handle)
                                         : new QXHtmlContentEditViewController(content, handle);
        // No picker opens. The limit is noted and the callback kept, so a test decides when the
        // choice comes back and with which paths, including none.
        screen->setPhotoPicker([this](QXHtmlContentEditViewController *, int limit, std::function<void(const QStringList &)> picked) {
            pickerLimits.append(limit);
            pickedCallbacks.append(std::move(picked));
        });
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // Appends at the end of the document wherever the view's cursor stands. textCursor() returns a
    // copy: inserting through it changes the document, but moving it does not move the view's
    // cursor.
    static void type(QXHtmlContentEditViewController *screen, const QString &text)
    {
        QTextCursor cursor = screen->textView()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    // Writes `count` JPEG files of the given size into the fixture's temporary folder. The names
    // start at p0.jpg on each call, so a second call in one test overwrites the first one's files.
    QStringList writePictures(int count, QSize size)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            QImage image(size, QImage::Format_RGB32);
            // Each picture gets its own hue: 0, 40, 80 and so on. Hues end at 359, so this holds
            // for up to nine pictures; index 9 would give 360.
            image.fill(QColor::fromHsv(40 * i, 160, 220));
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            image.save(path, "JPEG");
            paths << path;
        }
        return paths;
    }

    QTemporaryDir dir;
    QList<HandBack> handBacks;
    QList<int> pickerLimits;
    // One entry for each press of the photo button, in the same order as pickerLimits. A test that
    // presses twice answers the second press through last().
    QList<std::function<void(const QStringList &)>> pickedCallbacks;
};

TEST_F(DescriptionEditorTest, InsertsTemplatesAtTheCursorInTitleAndContentFormats)
{
    QXHtmlContentEditViewController *screen = openEditor({});
    EXPECT_EQ(screen->title(), QStringLiteral("活动说明"));
    EXPECT_FALSE(screen->isSaveEnabled());
    EXPECT_FALSE(screen->textPlaceHolder()->text().isEmpty());
    type(screen, QStringLiteral("前言后记"));
    QTextCursor cursor = screen->textView()->textCursor();
    // Position 2 lies between 前言 and 后记. The cursor is a copy, so it has to be set back on the
    // view before the insertion can use it.
    cursor.setPosition(2);
    screen->textView()->setTextCursor(cursor);

    screen->insertTextModels({QXOutingTextModelListViewController::textModel(QStringLiteral("甲"), QStringLiteral("一")),
                              QXOutingTextModelListViewController::textModel(QStringLiteral("乙"), QStringLiteral("二"))});
    // Thirteen characters: a leading break, then 【甲】, 一, 【乙】 and 二, each followed by a break. The
    // break at each end keeps the templates on lines apart from the text around them.
    const QString inserted = QStringLiteral("\n【甲】\n一\n【乙】\n二\n");
    EXPECT_EQ(screen->textView()->toPlainText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
              QStringLiteral("前言") + inserted + QStringLiteral("后记"));
    // 2 + 13 - 1 = 14, so typing goes on at the end of the line 二 and not on the line of 后记.
    EXPECT_EQ(screen->textView()->textCursor().position(), 2 + inserted.size() - 1) << "before the final line break";
    EXPECT_TRUE(screen->isSaveEnabled());
    EXPECT_TRUE(screen->textPlaceHolder()->text().isEmpty());

    // charFormat() describes the character before the cursor. With 前言 at 0 and 1, the break at 2
    // and 【甲】 at 3 to 5, position 5 reads the format of 甲 at 4.
    QTextCursor title(screen->textView()->document());
    title.setPosition(5); // inside 【甲】
    EXPECT_EQ(title.charFormat().font().pixelSize(), 19);
    QTextCursor body(screen->textView()->document());
    // The break after the title is at 6 and 一 at 7, so position 8 reads the format of 一.
    body.setPosition(8); // inside 一
    EXPECT_EQ(body.charFormat().font().pixelSize(), 16);

    screen->textView()->clear();
    EXPECT_FALSE(screen->isSaveEnabled()) << "an emptied text cannot be saved";
}

TEST_F(DescriptionEditorTest, InsertsPicturesReducedAndAsWideAsTheTextArea)
{
    QXHtmlContentEditViewController *screen = openEditor({});
    screen->photoButtonDidPressed();
    ASSERT_EQ(pickerLimits, QList<int>{10});
    // An empty list is what the callback gets when nothing was chosen. It must leave the document
    // empty and saving disabled, without even the line breaks that go round pictures.
    pickedCallbacks.first()({});
    EXPECT_TRUE(screen->textView()->document()->isEmpty()) << "no paths, nothing inserted";
    EXPECT_FALSE(screen->isSaveEnabled());

    // The second press adds a second callback; the one already answered stays first in the list.
    screen->photoButtonDidPressed();
    pickedCallbacks.last()(writePictures(3, QSize(800, 600)));
    const QChar picture = QChar::ObjectReplacementCharacter;
    // arg() fills all three %1 marks with the same character. The result is seven characters long:
    // a break at 0, 2, 4 and 6, and a picture at 1, 3 and 5.
    EXPECT_EQ(screen->textView()->toPlainText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
              QStringLiteral("\n%1\n%1\n%1\n").arg(picture));
    EXPECT_TRUE(screen->isSaveEnabled());
    const QList<QTextImageFormat> images = imagesOf(screen->textView()->document());
    ASSERT_EQ(images.size(), 3);
    const double limit = screen->shorterSideLimit();
    for (const QTextImageFormat &image : images) {
        // Two sizes are checked. The image kept in the document is reduced until its shorter side,
        // 600 here, equals the limit, while the format's width and height only say how large it is
        // drawn.
        const QImage kept = AttributedStringHtml::attachmentImage(screen->textView()->document(), image);
        EXPECT_EQ(qMin(kept.width(), kept.height()), int(limit));
        EXPECT_NEAR(image.height() / image.width(), 0.75, 0.01);
        const QTextEdit *view = screen->textView();
        // The text area is the viewport less the document margin on both sides. The tolerance of
        // 1.5 leaves room for rounding.
        EXPECT_NEAR(image.width(), view->viewport()->width() - 2 * view->document()->documentMargin(), 1.5);
    }
    // Seven characters with three pictures: the fragment keeps its pictures on the way back.
    EXPECT_EQ(QXHtmlContentEditViewController::contentLength(screen->currentText()), 7);
    QTextCursor first(screen->textView()->document());
    // Selects from 1 to 2, which is the first picture alone, since the break before it takes
    // position 0.
    first.setPosition(1);
    first.setPosition(2, QTextCursor::KeepAnchor);
    EXPECT_FALSE(AttributedStringHtml::imageOfFirstAttachment(first.selection()).isNull());
    renderToPng(*window, QStringLiteral("outing_description_editor"));
}

// The tool bar is a row of two 50-point tool cells; a tap on one runs its tool and leaves no
// item selected.
TEST_F(DescriptionEditorTest, TheToolBarCellsRunTheTemplatesAndThePhotos)
{
    QXHtmlContentEditViewController *screen = openEditor({});
    platform::CollectionView *tools = screen->toolBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->numberOfItemsInSection(0), 2);
    QList<EditToolBarCell *> cells;
    for (int item = 0; item < 2; ++item) {
        cells << qobject_cast<EditToolBarCell *>(tools->cellForItemAtIndexPath({0, item}));
        ASSERT_NE(cells.last(), nullptr) << item;
        EXPECT_EQ(cells.last()->size(), QSize(50, 50)) << item;
        EXPECT_FALSE(cells.last()->itemButton()->icon().isNull()) << item;
    }
    // right() of a QRect is left + width - 1: a cell from 0 with width 50 has right 49, and its
    // neighbour starts at 50.
    EXPECT_EQ(cells[1]->geometry().left(), cells[0]->geometry().right() + 1) << "no spacing";

    // The photo cell is clicked first because it leaves the editor on top. The template cell
    // pushes a screen over it, so a click after that would be aimed at a covered tool bar.
    QTest::mouseClick(cells[1], Qt::LeftButton, {}, cells[1]->rect().center());
    EXPECT_EQ(pickerLimits, QList<int>{10}) << "the photos";
    QTest::mouseClick(cells[0], Qt::LeftButton, {}, cells[0]->rect().center());
    QApplication::processEvents();
    auto *templates = dynamic_cast<QXOutingTextModelListViewController *>(navigation->topViewController());
    ASSERT_NE(templates, nullptr) << "the templates";
    EXPECT_EQ(templates->title(), QStringLiteral("文字模版"));
    EXPECT_TRUE(tools->indexPathsForSelectedItems().isEmpty());
}

TEST_F(DescriptionEditorTest, SaveCountsPicturesWhileTheFormDoesNot)
{
    QXHtmlContentEditViewController *screen = openEditor({});
    // 28 is refused here and 30 is accepted below, so the two cases stand close to either side of
    // the minimum.
    type(screen, QString(28, QChar(u'字')));
    screen->saveAttributedString();
    EXPECT_TRUE(handBacks.isEmpty()) << "28 units are too few";
    EXPECT_EQ(navigation->topViewController(), screen);
    // The refused editor is still on top and is taken away before the next one opens.
    navigation->popViewController(false);

    // 29 characters and one picture: 30 units for Save, too few for the form.
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText(QString(29, QChar(u'字')));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QTextImageFormat image;
    image.setName(QStringLiteral("pendari-picture://one"));
    image.setWidth(40);
    image.setHeight(40);
    // The picture itself travels as a property of the format, so it stays with the fragment and
    // does not have to be found through the name.
    image.setProperty(AttributedStringHtml::kAttachmentImageProperty, picture);
    cursor.insertImage(image);
    const QTextDocumentFragment content(&text);
    EXPECT_EQ(QXHtmlContentEditViewController::contentLength(content), 30);
    // The form's check leaves the picture out and sees 29 characters, so the same content passes
    // one check and fails the other.
    EXPECT_FALSE(AttributedStringHtml::shouldSaveForActivity(&text));

    handBacks.clear();
    screen = openEditor(content);
    screen->saveAttributedString();
    ASSERT_EQ(handBacks.size(), 1);
    // Nothing was typed in this editor: a save reports the text as edited whether or not it
    // differs from what was opened.
    EXPECT_TRUE(handBacks.first().edited);
    EXPECT_EQ(handBacks.first().text.size(), 30);
    QApplication::processEvents();
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(DescriptionEditorTest, LeavingAsksOnlyAboutRealChanges)
{
    // Forty characters are more than the 30 that Save accepts, so length plays no part in the
    // cases that keep or extend this text.
    const QString written(40, QChar(u'山'));
    {
        SCOPED_TRACE("a written description left untouched");
        QXHtmlContentEditViewController *screen = openEditor(plainFragment(written));
        EXPECT_TRUE(screen->navigationControllerShouldPopBack());
        EXPECT_TRUE(handBacks.isEmpty());
        navigation->popViewController(false);
    }
    {
        SCOPED_TRACE("typed and deleted back to the start");
        QXHtmlContentEditViewController *screen = openEditor(plainFragment(written));
        type(screen, QStringLiteral("X"));
        QTextCursor cursor = screen->textView()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        // The text is equal to the original again, so there is no question, but the handler is
        // still called with edited set. That differs from the untouched case, where it is not
        // called at all.
        EXPECT_TRUE(screen->navigationControllerShouldPopBack());
        ASSERT_EQ(handBacks.size(), 1);
        EXPECT_TRUE(handBacks.first().edited);
        EXPECT_EQ(handBacks.first().text, written);
        EXPECT_EQ(QXAlertView::currentAlert(), nullptr);
        navigation->popViewController(false);
    }
    {
        SCOPED_TRACE("changed, then 取消");
        // The case before left one entry, and the size check below counts only this one.
        handBacks.clear();
        QXHtmlContentEditViewController *screen = openEditor(plainFragment(written));
        type(screen, QStringLiteral("加一句"));
        EXPECT_FALSE(screen->navigationControllerShouldPopBack());
        QXAlertView *alert = QXAlertView::currentAlert();
        ASSERT_NE(alert, nullptr);
        alert->tapCancelButton();
        ASSERT_EQ(handBacks.size(), 1);
        // 取消 hands back the text as it was opened, without the added words and marked as not
        // edited, and the editor then leaves the stack.
        EXPECT_FALSE(handBacks.first().edited);
        EXPECT_EQ(handBacks.first().text, written);
        QApplication::processEvents();
        EXPECT_NE(navigation->topViewController(), screen);
    }
    {
        SCOPED_TRACE("emptied to a short text, then 保存");
        handBacks.clear();
        QXHtmlContentEditViewController *screen = openEditor(plainFragment(written));
        // Two characters differ from the original, so the question comes up, but they are too few
        // to save. Choosing 保存 therefore hands nothing back and keeps the editor open.
        screen->textView()->setPlainText(QStringLiteral("太短"));
        EXPECT_FALSE(screen->navigationControllerShouldPopBack());
        QXAlertView *alert = QXAlertView::currentAlert();
        ASSERT_NE(alert, nullptr);
        alert->tapOtherButton();
        EXPECT_TRUE(handBacks.isEmpty());
        EXPECT_EQ(navigation->topViewController(), screen);
    }
}

TEST_F(DescriptionEditorTest, TemplateListHandsTheTickedInListOrderAndRefusesNone)
{
    auto *list = new QXOutingTextModelListViewController;
    list->setTitle(QStringLiteral("文字模版"));
    QList<QList<QVariantMap>> done;
    list->setDoneAction([&done](const QList<QVariantMap> &models) { done.append(models); });
    navigation->pushViewController(list, false);
    QApplication::processEvents();
    ASSERT_EQ(list->modelCount(), 5);
    // Valid indices here are 0 to 4. One past the end and a negative index both give an empty map.
    EXPECT_TRUE(list->textModelAtIndex(5).isEmpty());
    EXPECT_TRUE(list->textModelAtIndex(-1).isEmpty());
    EXPECT_EQ(list->textModelAtIndex(1).value(QStringLiteral("content")).toString().count(QLatin1Char('\n')), 2);
    EXPECT_EQ(list->textModelAtIndex(2).value(QStringLiteral("content")).toString().count(QLatin1Char('\n')), 10);

    list->doneButtonDidPressed();
    EXPECT_TRUE(done.isEmpty()) << "nothing ticked";
    // Ticked as 1, then 0, to tell the order of ticking from the order of the list: the result
    // must start with row 0.
    list->toggleSelection(1);
    list->toggleSelection(0);
    // Pressing a row's arrow must not change its tick; both rows are still handed over afterwards.
    list->cellArrowButtonDidPressed(0);
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("outing_statement_templates"));
    list->doneButtonDidPressed();
    ASSERT_EQ(done.size(), 1);
    ASSERT_EQ(done.first().size(), 2);
    EXPECT_EQ(done.first().at(0).value(QStringLiteral("title")).toString(), QStringLiteral("活动声明"));
    EXPECT_EQ(done.first().at(1).value(QStringLiteral("title")).toString(), QStringLiteral("免责声明"));
}

TEST_F(DescriptionEditorTest, UserTemplatesAreCheckedKeptAndDeletedWithTheirTicks)
{
    auto *list = new QXOutingTextModelListViewController;
    navigation->pushViewController(list, false);
    QApplication::processEvents();

    // One attempt to add a template. A title needs one to ten characters and the content must not
    // be empty; the rows with ten and eleven characters stand on either side of the limit.
    struct Case
    {
        const char *label;
        QString title;
        QString content;
        bool added;
    };
    const QList<Case> cases{
        {"no title", QString(), QStringLiteral("内容"), false},
        {"eleven characters", QStringLiteral("一二三四五六七八九十一"), QStringLiteral("内容"), false},
        {"no content", QStringLiteral("装备"), QString(), false},
        {"ten characters", QStringLiteral("一二三四五六七八九十"), QStringLiteral("头灯"), true},
        {"second", QStringLiteral("集合"), QStringLiteral("七点"), true},
    };
    // Starts at the five built-in templates and runs 5, 5, 5, 6, 7 over the cases.
    int expected = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        list->addButtonDidPressed();
        QApplication::processEvents();
        auto *editor = qobject_cast<QXOutingDetailEditViewController *>(navigation->topViewController());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->title(), QStringLiteral("模版编辑"));
        editor->titleField()->setText(c.title);
        editor->contentView()->setPlainText(c.content);
        editor->doneButtonDidPressed();
        QApplication::processEvents();
        expected += c.added ? 1 : 0;
        EXPECT_EQ(list->modelCount(), expected);
        if (!c.added) {
            EXPECT_EQ(navigation->topViewController(), editor) << "the editor stays";
            // A refused editor stays on top, so it is popped by hand to bring the list back for
            // the next round.
            navigation->popViewController(false);
            QApplication::processEvents();
        }
    }
    // Only the user's own templates are stored, oldest first. Stored index 1 is therefore row 6 of
    // the list, after the five built-in rows.
    const QVariantList stored = platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("textModels"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("集合"));

    EXPECT_FALSE(list->canDeleteModelAtIndex(4));
    // Row 5 is the title of ten characters and row 6 is 集合. Deleting row 5 moves 集合 to row 5, and
    // a tick kept at 6 would point past the end.
    list->toggleSelection(6);
    list->deleteModelAtIndex(5);
    EXPECT_EQ(list->selectedIndexSet(), QSet<int>{5}) << "the tick moved up with its template";
    EXPECT_EQ(list->textModelAtIndex(5).value(QStringLiteral("title")).toString(), QStringLiteral("集合"));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("textModels")).size(), 1);

    // A new list screen reads what the last one wrote.
    QXOutingTextModelListViewController again;
    // Five built-in templates and the one left after the deletion.
    EXPECT_EQ(again.modelCount(), 6);
}
