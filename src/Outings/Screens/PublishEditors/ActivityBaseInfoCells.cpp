/*
 * Lays out a text field cell and a cell with a strip of name tags, and keeps the tags in step with
 * their data. The names are held twice, as one comma-joined string and as a list, and both change
 * together before the tags are rebuilt from the list. A delete click travels from the tag to the
 * cell, which updates its data, puts off the rebuild and then tells its delegate.
 */
#include "Outings/Screens/PublishEditors/ActivityBaseInfoCells.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QPointer>
#include <QTimer>

#include <algorithm>

NameInputCell::NameInputCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_textField = new QLineEdit(contentView());
    QFont font = m_textField->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_textField->setFont(font);
    m_textField->setClearButtonEnabled(true);
    m_textField->setFrame(false);
    // The field fills the row and takes the taps itself, so a selected look would have no use.
    setSelectionStyle(SelectionStyle::None);
}

void NameInputCell::setPlaceholderString(const QString &text)
{
    if (text.isEmpty())
        return;
    m_placeholderString = text;
    rebuildPlaceholder();
}

void NameInputCell::setPlaceholderImage(const QImage &image)
{
    m_placeholderImage = image;
    rebuildPlaceholder();
}

void NameInputCell::rebuildPlaceholder()
{
    // A line edit's placeholder is plain text; the pencil mark follows as a character.
    m_textField->setPlaceholderText(m_placeholderImage.isNull() ? m_placeholderString
                                                                : m_placeholderString + QStringLiteral(" ✎"));
}

void NameInputCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // Leaves 15 on either side: a content width of 320 gives a field of 290. The max keeps the
    // width at 0 when the row is narrower than 30.
    m_textField->setGeometry(15, 0, std::max(0, contentView()->width() - 30), contentView()->height());
}

NameCollectionCell::NameCollectionCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_strip = new QScrollArea(contentView());
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setWidgetResizable(true);
    m_stripContent = new QWidget;
    m_stripLayout = new QHBoxLayout(m_stripContent);
    m_stripLayout->setContentsMargins(0, 8, 0, 8);
    m_stripLayout->setSpacing(5);
    m_addButton = new QPushButton(QStringLiteral("+"));
    m_addButton->setFixedSize(24, 24);
    // The first arg fills %1, the font size; the second fills both %2, so the sign and its border
    // share one colour. A radius of 12 on a 24 by 24 button makes a circle.
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; border: 1px solid %2; "
                                              "border-radius: 12px; background: white; }")
                                   .arg(KitStyle::cssFontSize(FontRole::Heading))
                                   .arg(Palette::color(PaletteRole::Brand).name()));
    m_stripLayout->addWidget(m_addButton);
    // The stretch takes the spare width, which keeps the tags and the button packed to the left.
    m_stripLayout->addStretch();
    m_strip->setWidget(m_stripContent);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->collectionCellDidAddButtonClick(this);
    });
}

void NameCollectionCell::setNameSting(const QString &names)
{
    // An unchanged string keeps the tags as they are, so setting the same names again costs no
    // rebuild.
    if (names == m_nameSting)
        return;
    m_nameSting = names;
    // Splitting an empty string would give one empty name and so one blank tag, hence the test.
    // "A-B,C-D" gives two items; a name must not contain a comma itself.
    m_items = names.isEmpty() ? QStringList() : names.split(QLatin1Char(','));
    reloadTags();
}

void NameCollectionCell::cvCellDidDeleteButtonClick(CVCell *cell)
{
    const QString name = cell->name();
    // Removes every equal name, not just the clicked one: deleting A from "A,B,A" leaves "B".
    m_items.removeAll(name);
    m_nameSting = m_items.join(QLatin1Char(','));
    // The tag's own click is still running: rebuild on the next turn.
    QPointer<NameCollectionCell> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reloadTags();
    });
    // The delegate hears of the new string before the rebuild, so tagCells() still holds the
    // deleted tag during this call.
    if (m_delegate)
        m_delegate->collectionCellDidUpdateWithNameString(this, m_nameSting);
}

void NameCollectionCell::reloadTags()
{
    // A tag may still be inside its own signal, so it is left to the event loop to delete. Until
    // then it stays in the layout, behind the new tags that go in from index 0.
    for (CVCell *tag : std::as_const(m_tagCells))
        tag->deleteLater();
    m_tagCells.clear();
    int index = 0;
    for (const QString &name : std::as_const(m_items)) {
        auto *tag = new CVCell(name, m_stripContent);
        tag->setFixedHeight(28);
        tag->button()->setGeometry(0, 0, tag->width(), 28);
        tag->setDelegate(this);
        m_stripLayout->insertWidget(index++, tag);
        m_tagCells.append(tag);
    }
}

void NameCollectionCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // The left 80 belongs to the row title: a content width of 320 leaves 240 for the strip.
    m_strip->setGeometry(80, 0, std::max(0, contentView()->width() - 80), contentView()->height());
}
