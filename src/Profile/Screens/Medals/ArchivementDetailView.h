#pragma once

#include "Profile/Logic/Medals/ArchivementInfo.h"
#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

#include <QList>
#include <QWidget>

#include <functional>

class ArchivementShareView;
class AwardsView;
class KRImageView;
class QLabel;
class QPushButton;
class MedalCardBack;

// The content of the pavilion's popup for one medal: picture, name, description, awards and,
// by the medal's state, a button to light it or the date it was lit with the share bar. It
// sends nothing itself: every action goes out through its blocks.
class ArchivementDetailView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kIconSide = 120;
    static constexpr int kPictureSpec = 34;

    explicit ArchivementDetailView(QWidget *parent = nullptr);
    explicit ArchivementDetailView(const QRectF &frame, QWidget *parent = nullptr);

    ArchivementInfoPtr archivement() const { return m_archivement; }
    // Give the awards first: the medal's look depends on whether they are shown.
    void setArchivement(const ArchivementInfoPtr &archivement);
    const QList<AwardPtr> &awards() const { return m_awards; }
    void setAwards(const QList<AwardPtr> &awards);

    // The card without its close button and share bar.
    QImage shareImage() const;
    void closeAction();
    void lightArchivement();
    void awardTapped(const AwardPtr &award);

    std::function<void()> closeBlock;
    std::function<void(qint64 archiveId, bool canLight, ArchivementDetailView *card)> lightBlock;
    std::function<void(const AwardPtr &award)> awardClick;
    std::function<void()> qqClick;
    std::function<void()> frendClick;
    std::function<void()> wechatClick;

    KRImageView *iconView() const { return m_icon; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descLabel() const { return m_descLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *lightButton() const { return m_lightButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QWidget *logoView() const { return m_logoView; }
    AwardsView *awardsView() const { return m_awardsView; }
    ArchivementShareView *shareView() const { return m_shareView; }
    QWidget *backImageView() const;

    // The lit medal's date, "yyyy年MM月dd日 获得"; nothing for a time of 0.
    static QString timeText(const QDateTime &time);
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();

    ArchivementInfoPtr m_archivement;
    QList<AwardPtr> m_awards;
    MedalCardBack *m_back = nullptr;
    KRImageView *m_icon = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    AwardsView *m_awardsView = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_lightButton = nullptr;
    QWidget *m_logoView = nullptr;
    ArchivementShareView *m_shareView = nullptr;
};
