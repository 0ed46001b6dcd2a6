#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QImage>
#include <QPointer>

#include <functional>

class KorvaIMProfileButton;
class QLabel;
class QPushButton;

// Told that the record it opened was deleted (the sport record list).
class SportRecordDeleteListener
{
public:
    virtual ~SportRecordDeleteListener() = default;
    virtual void setIsDeleteData(bool deleted) = 0;
};

// The picture card of a sport record without points (a walk from steps or a record entered
// by hand): owner, time span, sport type, active time, calories and their worth in bowls of
// rice, with share, delete and the owner's page.
class SimulateSportDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit SimulateSportDetailViewController(QObject *parent = nullptr);

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KorvaTrackInfoPtr &record) { m_trackInfo = record; }
    SportRecordDeleteListener *delegate = nullptr; // not owned; the opener outlives the card
    std::function<void()> didDeleteTrackInfo;

    bool hideNavigationBarOnViewAppear() override { return true; }

    static QString getStartToEndTimeStringWith(const KorvaTrackInfo &record);
    // The share text of the record's sport type; empty for a type without one.
    static QString shareTextFor(const KorvaTrackInfo &record);

    void backClick();
    void shareMySportTrack();
    void deleteMySportTrack();
    void showUserInfo();

    QWidget *naviBar() const { return m_naviBar; }
    KorvaIMProfileButton *profileButton() const { return m_profileButton; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QPushButton *typeButton() const { return m_typeButton; }
    QLabel *totolTimeLabel() const { return m_totolTime; }
    QLabel *caloriesLabel() const { return m_calories; }
    QPushButton *tipButton() const { return m_tipButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *backButton() const { return m_backButton; }
    QImage lastSharedPicture() const { return m_lastShared; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupContentView();
    void setupNavibar();
    void reloadData();
    void showTotalTime();

    KorvaTrackInfoPtr m_trackInfo;
    QWidget *m_card = nullptr;
    QWidget *m_naviBar = nullptr;
    KorvaIMProfileButton *m_profileButton = nullptr;
    QLabel *m_nameLabel = nullptr, *m_dateLabel = nullptr, *m_totolTime = nullptr, *m_calories = nullptr;
    QLabel *m_timeCaption = nullptr, *m_kcalCaption = nullptr;
    QPushButton *m_typeButton = nullptr, *m_tipButton = nullptr;
    QPushButton *m_backButton = nullptr, *m_deleteButton = nullptr, *m_shareButton = nullptr;
    QImage m_lastShared;
    bool m_restoresStackBar = false;
};
