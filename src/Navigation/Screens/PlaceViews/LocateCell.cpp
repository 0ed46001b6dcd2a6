/*
 * Draws a table row that shows a spinner while a position is looked up and an icon with the area
 * name afterwards. Its two setters change the state and then call layoutRow(), which also runs on
 * each resize and places the title beside the icon or the spinner.
 */
#include "Navigation/Screens/PlaceViews/LocateCell.h"

#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>

#include <algorithm>

using platform::keytext::text;

LocateCell::LocateCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_indicatorView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, contentView());
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextMid)));
    m_logoView = new platform::ImageView(Icons::image(IconId::Locate, 14, PaletteRole::Brand), contentView());
    m_logoView->hide();
}

void LocateCell::setStartLocate(bool locating)
{
    m_startLocate = locating;
    if (locating) {
        m_logoView->hide();
        m_indicatorView->show();
        m_indicatorView->startAnimating();
        m_titleLabel->setText(text("locating"));
        setSelectionStyle(SelectionStyle::None);
    } else {
        // Ending the search this way changes only how the row reacts to touch; the spinner and
        // text stay until setLocatedName().
        setSelectionStyle(SelectionStyle::Gray);
    }
    layoutRow();
}

void LocateCell::setLocatedName(const QString &name)
{
    m_locatedName = name;
    m_startLocate = false;
    m_logoView->show();
    m_indicatorView->stopAnimating();
    m_indicatorView->hide();
    m_titleLabel->setText(name);
    setSelectionStyle(SelectionStyle::Gray);
    layoutRow();
}

void LocateCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutRow();
}

void LocateCell::layoutRow()
{
    const int w = contentView()->width(), h = contentView()->height();
    int left = 16;
    if (m_logoView->isVisible()) {
        // Shown at 1.5 times its own size: a width of 14 becomes 21, right() is 16 + 21 - 1 = 36,
        // and the title starts at 47, 10 past the icon.
        const QSizeF natural = m_logoView->image().deviceIndependentSize() * 1.5;
        m_logoView->setGeometry(16, int((h - natural.height()) / 2), int(natural.width()), int(natural.height()));
        left = m_logoView->geometry().right() + 1 + 10;
    } else {
        m_indicatorView->setGeometry(16, (h - 30) / 2, 30, 30);
        left = 16 + 30 + 10;
    }
    // Keeps 16 free on the right and stops at zero width in a narrow cell.
    m_titleLabel->setGeometry(left, 0, std::max(0, w - 16 - left), h);
}
