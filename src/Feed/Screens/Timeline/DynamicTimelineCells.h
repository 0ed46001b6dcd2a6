#pragma once

#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class DynamciTimelineLayout;
class KorvaTrackInfo;
class KRButton;
class KRImageView;
class QLabel;

// The rows of a user's activity time line other than the track's (DynamicTrackCell): each
// shows the item's day, cover and title with its mark, and the info lines of its kind, at the
// frames of the item's own layout. The info lines are captions: touches go to the row.
class DynamicTimelineItemCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    UserDymanicInfoPtr userDymanicInfo() const { return m_info; }
    // Rewrites everything the row shows.
    virtual void setUserDymanicInfo(const UserDymanicInfoPtr &info) = 0;

    KRImageView *coverImageView() const { return m_coverImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

protected:
    explicit DynamicTimelineItemCell(const QString &reuseIdentifier, QWidget *parent);
    // An info line: left aligned, 12-point light grey, its title `inset` right of the icon.
    KRButton *infoButton(const QString &iconName, double inset);
    // The day, title and cover frame of any kind.
    void fillCommon(const DynamciTimelineLayout &layout);

    UserDymanicInfoPtr m_info;
    KRImageView *m_coverImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};

class DynamicOutingCell : public DynamicTimelineItemCell
{
    Q_OBJECT
public:
    explicit DynamicOutingCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void setUserDymanicInfo(const UserDymanicInfoPtr &info) override;

    KRButton *fromToButton() const { return m_fromToButton; }
    KRButton *timeButton() const { return m_timeButton; }

private:
    KRButton *m_fromToButton = nullptr;
    KRButton *m_timeButton = nullptr;
};

class DynamicAlbumCell : public DynamicTimelineItemCell
{
    Q_OBJECT
public:
    explicit DynamicAlbumCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void setUserDymanicInfo(const UserDymanicInfoPtr &info) override;

    KRButton *countButton() const { return m_countButton; }

private:
    KRButton *m_countButton = nullptr;
};

class DynamicSportCell : public DynamicTimelineItemCell
{
    Q_OBJECT
public:
    explicit DynamicSportCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    void setUserDymanicInfo(const UserDymanicInfoPtr &info) override;

    // The moving time, total less paused, as "hh:mm:ss".
    static QString timeStringFormTimestamp(const KorvaTrackInfo &track);
    // Whole kilocalories, in units of ten thousand ("w") above 100000, then "千卡".
    static QString stringForCalory(double kilocalories);

    KRButton *typeButton() const { return m_typeButton; }
    KRButton *userTimeButton() const { return m_userTimeButton; }
    KRButton *calorieButton() const { return m_calorieButton; }
    KRButton *startLocationButton() const { return m_startLocationButton; }

private:
    KRButton *m_typeButton = nullptr;
    KRButton *m_userTimeButton = nullptr;
    KRButton *m_calorieButton = nullptr;
    KRButton *m_startLocationButton = nullptr;
};
