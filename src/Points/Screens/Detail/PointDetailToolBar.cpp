/*
 * Builds a row of equal-width buttons, each with one title and image for the enabled state and
 * another for the disabled one. The button list and the state list grow together in the
 * constructor, so one index addresses both. A setter changes the stored state or the enabled flag
 * and then calls refresh(), which picks what to show from the button's own isEnabled(). Resizing
 * and painting use the same integer division, so the separators fall on the button edges.
 */
#include "Points/Screens/Detail/PointDetailToolBar.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace {
// The first arg() fills %1, the lowest placeholder left, with the font size; the three-argument
// call then fills %2 to %4 with the normal, pressed and disabled colours.
const QString kButtonStyle = QStringLiteral(
    "QToolButton { border: none; background: transparent; color: %2; font-size: %1; }"
    "QToolButton:pressed { color: %3; }"
    "QToolButton:disabled { color: %4; }").arg(KitStyle::cssFontSize(FontRole::Footnote)).arg(Palette::css(PaletteRole::TertiaryText), Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::Divider));
}

PointDetailToolBar::PointDetailToolBar(const QList<Item> &items, QWidget *parent) : QWidget(parent)
{
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // type selector below keeps the white off the child buttons.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("PointDetailToolBar { background: white; }"));
    for (const Item &item : items) {
        auto *button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(kButtonStyle);
        const QImage image = Icons::imageForName(item.imageName, 24);
        // Both states start out the same, so a disabled item keeps its look until a disabled title
        // or image is set.
        m_states.append(State{item.title, item.title, image, image});
        m_buttons.append(button);
        // The lambda holds its own copy because the item list may be gone by the time of a click.
        const std::function<void()> action = item.action;
        connect(button, &QToolButton::clicked, this, [action] {
            if (action)
                action();
        });
        refresh(int(m_buttons.size()) - 1);
    }
}

bool PointDetailToolBar::isItemEnabled(int index) const
{
    const QToolButton *button = buttonAt(index);
    return button && button->isEnabled();
}

void PointDetailToolBar::setItemEnabled(int index, bool enabled)
{
    if (QToolButton *button = buttonAt(index)) {
        button->setEnabled(enabled);
        refresh(index);
    }
}

void PointDetailToolBar::setNormalTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_states.size())
        return;
    m_states[index].normalTitle = title;
    refresh(index);
}

void PointDetailToolBar::setDisabledTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_states.size())
        return;
    m_states[index].disabledTitle = title;
    refresh(index);
}

void PointDetailToolBar::setDisabledImage(int index, const QString &imageName)
{
    if (index < 0 || index >= m_states.size())
        return;
    m_states[index].disabledImage = Icons::imageForName(imageName, 24);
    refresh(index);
}

QString PointDetailToolBar::currentTitle(int index) const
{
    const QToolButton *button = buttonAt(index);
    return button ? button->text() : QString();
}

void PointDetailToolBar::tapItem(int index)
{
    QToolButton *button = buttonAt(index);
    if (button && button->isEnabled())
        button->click();
}

void PointDetailToolBar::refresh(int index)
{
    QToolButton *button = buttonAt(index);
    if (!button)
        return;
    // Safe to index without a check: a button found at this index has a state at the same index.
    const State &state = m_states.at(index);
    const bool enabled = button->isEnabled();
    button->setText(enabled ? state.normalTitle : state.disabledTitle);
    // The images are drawn as they are, for both states.
    const QImage image = enabled ? state.normalImage : state.disabledImage;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    // Without a pixmap for the disabled mode Qt would derive a greyed one from the normal pixmap.
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Disabled);
    button->setIcon(icon);
}

void PointDetailToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int n = int(m_buttons.size());
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        const int x = width() * i / n;
        // Taking the width from the next edge spreads the rounding: 100 pixels over 3 items gives
        // edges 0, 33, 66, 100 and widths 33, 33, 34, with no gap at the right.
        const int next = width() * (i + 1) / n;
        m_buttons.at(i)->setGeometry(x, 0, next - x, height());
    }
}

void PointDetailToolBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Palette::color(PaletteRole::SeparatorLight));
    painter.drawLine(0, 0, width(), 0);
    const int n = int(m_buttons.size());
    for (int i = 1; i < n; ++i) {
        const int x = width() * i / n;
        painter.drawLine(x, 12, x, height() - 12);
    }
}
