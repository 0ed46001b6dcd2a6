/*
 * Shows a menu panel that slides up over a dimmed backdrop and reports one outcome per showing.
 * setItems builds the buttons, showInView attaches the menu to a view and animates the panel in,
 * and the taps end in hideWithAnimated. That method slides the panel out and only then runs the
 * action or cancel block. m_shown ties these together: it decides where layoutPanel puts the panel
 * and whether a hide request counts.
 */
#include "Tracks/Screens/List/ImportMenuView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 66;
}

// Missing keys give an empty string or 0. lockSelected is not read from the entry and keeps its
// default of false.
NSImportMenuViewItem NSImportMenuViewItem::initWithDictionary(const QVariantMap &entry)
{
    NSImportMenuViewItem item;
    item.title = entry.value(QStringLiteral("title")).toString();
    item.imageName = entry.value(QStringLiteral("imageName")).toString();
    item.menuId = entry.value(QStringLiteral("menuId")).toLongLong();
    return item;
}

ImportMenuView::ImportMenuView(QWidget *parent) : QWidget(parent)
{
    m_backdrop = new QWidget(this);
    m_backdrop->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DimmingLight)));
    m_panel = new QWidget(this);
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(palette);
    m_hairline = new QWidget(m_panel);
    m_hairline->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DividerSoft)));
    m_cancelButton = new QPushButton(KRLocalizedString(QStringLiteral("取消")), m_panel);
    m_cancelButton->setFlat(true);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; border: none; background: white; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportMenuView::tapCancel);
    hide();
}

void ImportMenuView::setItems(const QList<NSImportMenuViewItem> &items)
{
    // The old buttons are deleted here, so pointers obtained earlier from buttons() become
    // invalid.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QToolButton(m_panel);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFont(font);
        button->setIconSize(QSize(30, 30));
        button->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(items.at(i).imageName, 30))));
        button->setText(KRLocalizedString(items.at(i).title));
        button->setProperty("tag", kButtonTag + i);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }").arg(Palette::css(PaletteRole::Text)));
        // The index is captured by value, so a button reports its position in the list given here;
        // menuId plays no part.
        connect(button, &QToolButton::clicked, this, [this, i] { tapButtonAtIndex(i); });
        m_buttons.append(button);
    }
    layoutPanel(m_shown);
}

void ImportMenuView::layoutPanel(bool shown)
{
    m_backdrop->setGeometry(rect());
    const int w = width();
    const int lines = int(std::ceil(m_buttons.size() / 4.0));
    // Ten pixels between rows plus ten above and below. Five entries need two rows: 10 + 132 + 20
    // = 162.
    const int area = lines * 10 - 10 + lines * kButtonHeight + 20;
    const int panelHeight = area + 5 + TracksStyle::kRowHeight;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i % 4;
        const int row = i / 4;
        // Multiplying before dividing keeps rounding from adding up across columns. At a width of
        // 400 a column is 100 wide, so the buttons start at 15, 115, 215 and 315.
        const int x = column * w / 4 + (w / 4 - kButtonWidth) / 2;
        const int y = row * (kButtonHeight + 10) + 10;
        m_buttons.at(i)->setGeometry(x, y, kButtonWidth, kButtonHeight);
    }
    m_hairline->setGeometry(0, area + 5 - 1, w, 1);
    m_cancelButton->setGeometry(0, area + 5, w, TracksStyle::kRowHeight);
    // Hidden means directly below the lower edge, where this widget clips the panel; its size is
    // the same in both states, so sliding changes only y.
    m_panel->setGeometry(0, shown ? height() - panelHeight : height(), w, panelHeight);
}

void ImportMenuView::resizeEvent(QResizeEvent *)
{
    layoutPanel(m_shown);
}

void ImportMenuView::showWithBlock(ActionBlock block)
{
    platform::Window *window = platform::Window::keyWindow();
    showInView(window, std::move(block));
}

void ImportMenuView::showInView(QWidget *view, ActionBlock block)
{
    // Stored before the null check, so the new block replaces the old one even if there is no view
    // to show on.
    m_actionBlock = std::move(block);
    if (!view)
        return;
    // Changing the parent hides a Qt widget, so show() is needed below even if the menu was
    // visible before.
    setParent(view);
    setGeometry(view->rect());
    layoutPanel(false);
    show();
    raise();
    // Set only after show(), because a resize delivered during it calls layoutPanel(m_shown); a
    // true value would put the panel in its final place before the slide starts.
    m_shown = true;
    const QRect target(0, height() - m_panel->height(), width(), m_panel->height());
    platform::Animation::animate(m_panel, "geometry", target, 0.25, platform::Animation::Curve::EaseOut);
}

void ImportMenuView::hideWithAnimated(bool animated, int buttonIndex, bool isSelected)
{
    // The flag drops as soon as hiding starts, so a second tap during the slide is ignored and
    // only one block runs.
    if (!m_shown)
        return;
    m_shown = false;
    QPointer<ImportMenuView> self(this);
    const QRect target(0, height(), width(), m_panel->height());
    platform::Animation::animate(m_panel, "geometry", target, animated ? 0.25 : 0, platform::Animation::Curve::EaseIn,
                                 [self, buttonIndex, isSelected](bool) {
                                     if (!self)
                                         return;
                                     // The menu is hidden before the block runs, so whatever the
                                     // block opens is not covered by it.
                                     self->hide();
                                     if (isSelected && self->m_actionBlock)
                                         self->m_actionBlock(buttonIndex);
                                     else if (!isSelected && self->m_cancelBlock)
                                         self->m_cancelBlock();
                                 });
}

void ImportMenuView::tapButtonAtIndex(int index)
{
    hideWithAnimated(true, index, true);
}

void ImportMenuView::tapCancel()
{
    hideWithAnimated(true, -1, false);
}

void ImportMenuView::mousePressEvent(QMouseEvent *event)
{
    // Presses on the backdrop arrive here because a plain QWidget passes them to its parent. A
    // press on an empty spot of the panel leaves the menu open.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        tapCancel();
}
