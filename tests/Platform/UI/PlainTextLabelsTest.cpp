/*
 * Checks that text put into a QLabel appears character for character, and that a label turns rich
 * only on request. The labels are ordinary Qt ones: the behaviour comes from a hook that is in
 * place before the first test runs, so the tests make labels in several ways and orders and look
 * at the outcome. They check both the text format and the measured width, so a format that is set
 * but not followed in layout also fails.
 */
#include "Platform/UI/PlainTextLabels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>

using namespace platform;

namespace {

// A name as someone might type it: markup and a picture from this machine.
const QString kTyped = QStringLiteral("<b>Tom</b><img src=\"/etc/hosts\"> &amp; co");

// A label is measured and drawn on one line: plain text is as wide as what was typed, rich
// text only as wide as the words of its markup.
bool measuresAsTyped(QLabel &label)
{
    return label.sizeHint().width() >= QFontMetrics(label.font()).horizontalAdvance(label.text());
}

class SubclassedLabel : public QLabel
{
public:
    explicit SubclassedLabel(QWidget *parent)
        : QLabel(parent)
    {
    }
};

class RichFromConstructor : public QLabel
{
public:
    explicit RichFromConstructor(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::RichText);
    }
};

TEST(PlainTextLabels, TheTestProgramInstallsTheHookAndASecondInstallKeepsTheStyle)
{
    // Asserted before install() is called here, so start-up must have installed the hook. The
    // second call is judged by the style pointer: a new style wrapped round the old one would be
    // another object.
    ASSERT_TRUE(PlainTextLabels::isInstalled());
    QStyle *style = QApplication::style();
    PlainTextLabels::install();
    EXPECT_EQ(QApplication::style(), style);
}

TEST(PlainTextLabels, EveryLabelShowsItsTextAsTypedBeforeItIsShownAndAfter)
{
    QWidget styledParent;
    styledParent.setStyleSheet(QStringLiteral("QLabel { color: #333333; }"));
    QWidget plainParent;
    const struct
    {
        const char *how;
        std::function<QLabel *()> make;
    } cases[] = {
        {"without a parent", [] { return new QLabel; }},
        {"in a parent", [&] { return new QLabel(&plainParent); }},
        {"with its text in the constructor", [&] { return new QLabel(kTyped, &plainParent); }},
        {"in a parent with a style sheet", [&] { return new QLabel(&styledParent); }},
        {"styled itself", [&] {
             auto *label = new QLabel(&plainParent);
             label->setStyleSheet(QStringLiteral("color: red;"));
             return label;
         }},
        {"of a subclass", [&] { return new SubclassedLabel(&styledParent); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Owns labels with a parent too: deleting a child takes it out of its parent's list, so
        // the parents, which outlive the loop, do not delete it again.
        std::unique_ptr<QLabel> owned(c.make());
        QLabel &label = *owned;
        label.setText(kTyped);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_TRUE(measuresAsTyped(label));
        label.show();
        // The parents are never shown, so show() cannot make their labels visible; this makes sure
        // each label has been polished before the second look.
        label.ensurePolished();
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_TRUE(measuresAsTyped(label));
        EXPECT_EQ(label.text(), kTyped);
    }
}

TEST(PlainTextLabels, RichTextAskedForStaysRich)
{
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("QLabel { color: #333333; }"));
    auto *before = new QLabel(&parent);
    before->setTextFormat(Qt::RichText);
    before->setText(kTyped);
    auto *after = new QLabel(kTyped, &parent);
    after->setTextFormat(Qt::RichText);
    auto *fromConstructor = new RichFromConstructor(&parent);
    fromConstructor->setText(kTyped);
    parent.show();
    for (QLabel *label : {before, after, static_cast<QLabel *>(fromConstructor)}) {
        label->ensurePolished();
        EXPECT_EQ(label->textFormat(), Qt::RichText);
        EXPECT_FALSE(measuresAsTyped(*label));
    }
}

TEST(PlainTextLabels, ALabelSetBackToGuessingIsPlainWhenFirstShown)
{
    QLabel label;
    // AutoText lets Qt guess from the content, and the tags in kTyped make it guess rich text.
    label.setTextFormat(Qt::AutoText);
    label.setText(kTyped);
    label.show();
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_TRUE(measuresAsTyped(label));
}

} // namespace
