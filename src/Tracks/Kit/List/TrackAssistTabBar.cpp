/*
 * Creates one tool button per item and gives each an equal share of the bar's width. setItems()
 * replaces the whole set and then runs the layout itself, since a change of items causes no
 * resize. Painting divides the width the same way as the layout, so the separators fall on the
 * edges between buttons.
 */
#include "Tracks/Kit/List/TrackAssistTabBar.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QToolButton>

TrackAssistTabBar::TrackAssistTabBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void TrackAssistTabBar::setItemLook(QToolButton *button, const QString &title, const QString &imageName)
{
    const QImage normal = Icons::imageForName(imageName, 24, Palette::color(PaletteRole::Text));
    const QImage chosen = Icons::imageForName(imageName, 24, Palette::color(PaletteRole::Brand));
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(chosen), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(chosen), QIcon::Selected);
    button->setIcon(icon);
    button->setText(title);
    // A dynamic property, so code that holds only the button can read back which image it shows.
    button->setProperty("imageName", imageName);
}

void TrackAssistTabBar::setItems(const QList<Item> &items)
{
    // The old buttons are deleted at once, so pointers obtained earlier from buttons() or
    // buttonAt() are invalid after this call.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    for (const Item &item : items) {
        auto *button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setIconSize(QSize(22, 22));
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }"
                                             " QToolButton:pressed { color: %2; }"
                                             " QToolButton:disabled { color: %3; }").arg(Palette::css(PaletteRole::SecondaryText), Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::Divider)));
        setItemLook(button, item.title, item.imageName);
        // The action is copied into the handler, so it doesn't depend on the item list staying
        // alive. An item without an action ignores clicks.
        auto action = item.action;
        connect(button, &QToolButton::clicked, button, [button, action] {
            if (action)
                action(button);
        });
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        button->show();
        m_buttons.append(button);
    }
    // A null event is fine here because resizeEvent() doesn't read its argument.
    resizeEvent(nullptr);
    update();
}

void TrackAssistTabBar::resizeEvent(QResizeEvent *)
{
    if (m_buttons.isEmpty())
        return;
    const double w = double(width()) / m_buttons.size();
    // Each width is the difference of two truncated edges, so rounding leaves no gaps or overlaps.
    // With a width of 350 and 4 buttons the edges are 0, 87, 175, 262 and 350, giving widths of
    // 87, 88, 87 and 88.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(int(i * w), 0, int((i + 1) * w) - int(i * w), height());
}

void TrackAssistTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::color(PaletteRole::FillWhisper));
    p.setPen(Palette::color(PaletteRole::DividerSoft));
    p.drawLine(0, 0, width(), 0);
    const double w = m_buttons.isEmpty() ? 0 : double(width()) / m_buttons.size();
    // Starts at 1 so that lines are drawn only between buttons, never at the left edge. One button
    // or none gives no separator.
    for (int i = 1; i < m_buttons.size(); ++i)
        p.drawLine(QPointF(i * w, 10), QPointF(i * w, height() - 10));
}
