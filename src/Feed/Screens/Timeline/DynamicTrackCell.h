#pragma once

#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"


class KRImageView;
class QLabel;
class QPushButton;

// The time-line row of a track: cover, title with its mark, day text, and the type, length and
// duration rows, at the frames of the item's track layout.
class DynamicTrackCell : public platform::TableViewCell
{
public:
    explicit DynamicTrackCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    UserDymanicInfoPtr userDymanicInfo() const { return m_info; }
    void setUserDymanicInfo(const UserDymanicInfoPtr &info);

    KRImageView *coverView() const { return m_cover; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *typeButton() const { return m_typeButton; }
    QPushButton *distanceButton() const { return m_distanceButton; }
    QPushButton *durationButton() const { return m_durationButton; }

private:
    UserDymanicInfoPtr m_info;
    KRImageView *m_cover = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_typeButton = nullptr;
    QPushButton *m_distanceButton = nullptr;
    QPushButton *m_durationButton = nullptr;
};
