/*
 * Keeps a switch and a remembered on state in step, from user toggles through the signal and from
 * code through setOn.
 */
#include "Settings/Screens/MediaSettingCell.h"

#include "Platform/UI/Switch.h"

MediaSettingCell::MediaSettingCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_switch = new platform::Switch(contentView());
    m_switch->resize(m_switch->sizeHint());
    connect(m_switch, &platform::Switch::valueChanged, this, [this](bool on) {
        // Stored before the delegate is called, so on() already gives the new state there.
        m_on = on;
        if (m_delegate)
            m_delegate->updateOn(this, on);
    });
}

void MediaSettingCell::setOn(bool on)
{
    m_on = on;
    m_switch->setOn(on, false);
}

void MediaSettingCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QSize size = m_switch->sizeHint();
    // A 50-point switch in a 320-point content view starts at 320 - 15 - 50 = 255.
    m_switch->setGeometry(contentView()->width() - 15 - size.width(), (contentView()->height() - size.height()) / 2,
                          size.width(), size.height());
}
