#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Screens/Detail/BaseTrackInfoDetailViewController.h"

class KorvaIMProfileButton;
class QLabel;

// The "详情" page of a local track: a header with the name, source, time span, tags, places
// and creator above the information rows. It rebuilds itself when shown and when the track
// is changed elsewhere.
class LocalTrackInfoViewController : public BaseTrackInfoDetailViewController
{
    Q_OBJECT
public:
    explicit LocalTrackInfoViewController(QObject *parent = nullptr);
    ~LocalTrackInfoViewController() override;

    bool isOpenKmlOrGpx() const { return m_isOpenKmlOrGpx; }
    void setIsOpenKmlOrGpx(bool open) { m_isOpenKmlOrGpx = open; }

    void reloadView();
    QWidget *getHeaderView();
    void refreshTrackDataAndRefreshView(const KorvaTrackInfoPtr &changed);

    // Header parts as last built (tests read them).
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *sourceBadge() const { return m_sourceBadge; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QList<QLabel *> tagChips() const { return m_tagChips; }
    QLabel *placesLabel() const { return m_placesLabel; }
    QLabel *createrLabel() const { return m_createrLabel; }
    KorvaIMProfileButton *createrButton() const { return m_createrButton; }

    // The creator's avatar and name: the user's home page, when the track names a user.
    void createrBtnClick();
    void creatLabClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QLabel *tagViewWithTag(const QString &tag, QWidget *parent);

    bool m_isOpenKmlOrGpx = false;
    platform::ObserverToken m_changeObserver = 0;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_sourceBadge = nullptr;
    QLabel *m_timeLabel = nullptr;
    QList<QLabel *> m_tagChips;
    QLabel *m_placesLabel = nullptr;
    QLabel *m_createrLabel = nullptr;
    KorvaIMProfileButton *m_createrButton = nullptr;
};
