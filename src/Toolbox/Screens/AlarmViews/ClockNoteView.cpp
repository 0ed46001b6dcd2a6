/*
 * Shows a one-line notice over a dim background that it paints itself, with a button that takes
 * the whole view away. The constructor builds and places its three child widgets once from the
 * given frame, and nothing here lays them out again after a resize. A click hides the view,
 * detaches it and schedules its deletion, so a pointer kept elsewhere must not be used after that.
 */
#include "Toolbox/Screens/AlarmViews/ClockNoteView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

ClockNoteView::ClockNoteView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    QFont font = this->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));

    m_noteLab = new QLabel(this);
    m_noteLab->setGeometry(5, 5, w - 50, h - 10);
    m_noteLab->setFont(font);
    m_noteLab->setWordWrap(true);
    m_noteLab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_noteLab->setStyleSheet(QStringLiteral("background: transparent; color: white;"));

    m_separator = new QWidget(this);
    m_separator->setGeometry(m_noteLab->geometry().right() + 1, 5, 1, h - 10);
    platform::setBackgroundColor(m_separator, Qt::white);

    m_okButton = new QPushButton(KRLocalizedString(QStringLiteral("确认")), this);
    m_okButton->setGeometry(m_separator->geometry().right() + 1, 5, 50, h - 10);
    m_okButton->setFont(font);
    m_okButton->setFlat(true);
    m_okButton->setCursor(Qt::PointingHandCursor);
    m_okButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                                  .arg(Palette::css(PaletteRole::Brand)));
    connect(m_okButton, &QPushButton::clicked, this, &ClockNoteView::clickToRemoveTheClockView);
}

void ClockNoteView::clickToRemoveTheClockView()
{
    // The call comes from a click on a child button, so deleting at once would destroy the button
    // while it is still emitting. Hiding and detaching take effect immediately, and the deletion
    // waits for the event loop.
    hide();
    setParent(nullptr);
    deleteLater();
}

void ClockNoteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(PaletteRole::DimmingDeep));
}
