/*
 * Shows a title followed by flat buttons, one per path item, inside a sideways scroll view.
 * setTitle and setItems store their value and end in layoutSubviews, which measures the texts and
 * gives the strip the width the title leaves. The buttons are not kept in a list: each carries a
 * pathTag number, and pathButtons finds and orders them by it.
 */
#include "Controls/Cells/DirectoryCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ScrollView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

DirectoryCell::DirectoryCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_titleLabel = new QLabel(contentView());
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_titleLabel->setFont(font);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    m_scrollView = new platform::ScrollView(contentView());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    setSelectionStyle(SelectionStyle::None);
}

void DirectoryCell::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    layoutSubviews();
}

QList<QPushButton *> DirectoryCell::pathButtons() const
{
    QList<QPushButton *> buttons;
    // The order of children can change with stacking, so the tag decides. A button without the
    // property reads as 0 and is left out.
    for (QPushButton *button : m_scrollView->findChildren<QPushButton *>()) {
        if (button->property("pathTag").toInt() >= kPathButtonTag)
            buttons.append(button);
    }
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->property("pathTag").toInt() < b->property("pathTag").toInt();
    });
    return buttons;
}

void DirectoryCell::setItems(const QStringList &items)
{
    m_items = items;
    for (QPushButton *button : pathButtons()) {
        // Taken out of the scroll view at once, so that pathButtons no longer finds it in the
        // layout below; the deletion waits for the event loop, in case the button is still
        // handling its click.
        button->setParent(nullptr);
        button->deleteLater();
    }
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Text));
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QPushButton(items.at(i));
        button->setFlat(true);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
        button->setProperty("pathTag", kPathButtonTag + i);
        m_scrollView->addSubviewInContent(button, QRectF());
        button->show();
    }
    layoutSubviews();
}

void DirectoryCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    const int h = contentView()->height();
    const int titleWidth = qMin(300, QFontMetrics(m_titleLabel->font()).horizontalAdvance(m_title) + 2);
    m_titleLabel->setGeometry(16, 0, titleWidth, h);
    // A title text 80 wide gets 82, so the strip starts at 16 + 82 + 5 = 103 and is 267 wide in a
    // content view of 375.
    const int stripLeft = 16 + titleWidth + 5;
    m_scrollView->setGeometry(stripLeft, 0, qMax(0, contentView()->width() - 5 - stripLeft), h);
    double x = 0;
    for (QPushButton *button : pathButtons()) {
        const double w = qMin(200, QFontMetrics(button->font()).horizontalAdvance(button->text()) + 4);
        m_scrollView->setFrameInContent(button, QRectF(x, 0, w, h));
        x += w;
    }
    m_scrollView->setContentSize(QSizeF(x, h));
}
