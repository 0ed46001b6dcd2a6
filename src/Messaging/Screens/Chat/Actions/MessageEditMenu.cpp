/*
 * Builds a popup row of buttons for one use, places it by a target rectangle and paints its
 * rounded plate. Entries go in through addEntry() before showAt(), which measures the finished row
 * to position it. Hiding for whatever reason emits hidden() and then schedules deletion, so a
 * pointer to the menu must not be kept beyond that.
 */
#include "Messaging/Screens/Chat/Actions/MessageEditMenu.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {
constexpr int kEditMenuHeight = 36;
constexpr int kEditMenuGap = 4;
constexpr double kEditMenuRadius = 8;
} // namespace

MessageEditMenu::MessageEditMenu(QWidget *parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // Leaves the corners outside the painted plate see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The first arg() fills the lowest marker, %1, with the font size; the pair then fills %2 and
    // %3.
    setStyleSheet(QStringLiteral("QToolButton { color: %2; background: transparent; border: none; padding: 0 12px; font-size: %1; }"
                                 "QToolButton:pressed { background: %3; border-radius: 8px; }")
                      .arg(KitStyle::cssFontSize(FontRole::Body))
                      .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::TextCharcoal)));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
}

// Callers connect to the returned action, and direct slots run in connection order, so theirs
// follow the hide.
QAction *MessageEditMenu::addEntry(const QString &title)
{
    auto *action = new QAction(title, this);
    addAction(action);
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setFixedHeight(kEditMenuHeight);
    m_row->addWidget(button);
    // Gone first, so that what the entry does finds the chat as it was left.
    connect(action, &QAction::triggered, this, &QWidget::hide, Qt::DirectConnection);
    return action;
}

void MessageEditMenu::showAt(const QRect &globalTarget)
{
    // The size must be settled before height() and width() are used below.
    adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(globalTarget.center());
    // Off any screen, the huge area makes the limits below practically ineffective.
    const QRect area = screen ? screen->availableGeometry() : QRect(globalTarget.topLeft(), size()).adjusted(-9999, -9999, 9999, 9999);
    // For a target top of 100 and a height of 36, top is 60; if the area starts at 80, the menu
    // goes below the target.
    int top = globalTarget.top() - height() - kEditMenuGap;
    if (top < area.top())
        top = globalTarget.bottom() + kEditMenuGap;
    // The qMax keeps the upper limit from falling under the lower one when the menu is wider than
    // the area.
    const int left = qBound(area.left(), globalTarget.center().x() - width() / 2, qMax(area.left(), area.right() - width()));
    move(left, top);
    show();
}

void MessageEditMenu::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(PaletteRole::DimmingStrong));
    painter.drawRoundedRect(QRectF(rect()), kEditMenuRadius, kEditMenuRadius);
}

void MessageEditMenu::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Listeners hear this while the menu still exists. Deletion is deferred because the hide may
    // come from an action the menu owns, which is still emitting triggered.
    emit hidden();
    // Each long press makes its own menu.
    deleteLater();
}
