#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/Detail/BaseTrackInfoDetailViewController.h"

#include <QPointer>

#include <memory>

class QLabel;

// The "详情" tab of a cloud track: a header with the name, the official badge, the recording
// span, the tags, the start and end places and the creator, above the base info rows. Each
// time it comes on screen it asks the server for the track's counters and takes the privacy
// the server reports.
class CloudTrackInfoViewController : public BaseTrackInfoDetailViewController, public TrackAssistObjectDelegate
{
    Q_OBJECT
public:
    explicit CloudTrackInfoViewController(QObject *parent = nullptr);
    ~CloudTrackInfoViewController() override;

    void reloadView();
    void updateView();
    void getTrackStatisticInfo(TrackAssistObject &object, const std::optional<QVariantMap> &numbers,
                               const NetworkAssistResponse &response) override;

    QWidget *headerView() const { return m_headerView; }
    QLabel *officialBadge() const { return m_officialBadge; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QWidget *tagListView() const { return m_tagListView; }
    QLabel *placesLabel() const { return m_placesLabel; }
    KorvaIMProfileButton *createrButton() const { return m_createrButton; }
    QLabel *createrLabel() const { return m_createrLabel; }

    // The creator's avatar and name: the user's home page, when the track names a user.
    void createrBtnClick();
    void creatLabClick();

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    QWidget *buildHeaderView();

    std::unique_ptr<TrackAssistObject> m_assistObject;
    QPointer<QWidget> m_headerView;
    QPointer<QLabel> m_officialBadge;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_timeLabel;
    QPointer<QWidget> m_tagListView;
    QPointer<QLabel> m_placesLabel;
    QPointer<KorvaIMProfileButton> m_createrButton;
    QPointer<QLabel> m_createrLabel;
};
