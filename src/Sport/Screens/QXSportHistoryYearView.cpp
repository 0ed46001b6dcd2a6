/*
 * Shows one centred title between two flat arrow buttons and passes their clicks to callbacks set
 * by the owner. The buttons are made once in the constructor, while each new title gets its own
 * label that takes the place of the last one. The bar keeps no year itself: the owner reacts to a
 * click by calling showNewTitle.
 */
#include "Sport/Screens/QXSportHistoryYearView.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/SportStyle.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

QPushButton *arrowButton(QWidget *parent, IconId image)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setIcon(QPixmap::fromImage(Icons::image(image, 48, PaletteRole::OnBrand, 1)));
    button->setIconSize({16, 16});
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

QXSportHistoryYearView::QXSportHistoryYearView(QWidget *parent) : QWidget(parent)
{
    platform::setBackgroundColor(this, SportStyle::historyYearHeader());
    m_leftButton = arrowButton(this, IconId::Back);
    m_rightButton = arrowButton(this, IconId::Forward);
    connect(m_leftButton, &QPushButton::clicked, this, [this] {
        // The callbacks are optional; with none set, a click does nothing.
        if (LeftButtonDidPressed)
            LeftButtonDidPressed(m_leftButton);
    });
    connect(m_rightButton, &QPushButton::clicked, this, [this] {
        if (RightButtonDidPressed)
            RightButtonDidPressed(m_rightButton);
    });
}

void QXSportHistoryYearView::showNewTitle(const QString &text, int direction)
{
    Q_UNUSED(direction) // the history only replaces the title in place
    auto *label = new QLabel(text, this);
    label->setGeometry(rect());
    label->setAlignment(Qt::AlignCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    // A child added to a parent already on screen stays hidden until shown. The label covers the
    // whole bar, so it is lowered beneath the arrows, which would otherwise lose their clicks.
    label->show();
    label->lower();
    if (m_titleLabel)
        m_titleLabel->deleteLater();
    m_titleLabel = label;
}

void QXSportHistoryYearView::resizeEvent(QResizeEvent *)
{
    m_leftButton->setGeometry(0, 0, 50, height());
    m_rightButton->setGeometry(width() - 50, 0, 50, height());
    if (m_titleLabel)
        m_titleLabel->setGeometry(rect());
}
