#pragma once

#include "Outings/Services/Records/KRActivityInfo.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class KorvaIMProfileButton;
class QLabel;
class StarRateAndCommentNumView;
namespace platform {
class ImageView;
}

// The tall header of the outing detail: the cover (stretching when the table is pulled down),
// the publisher with leader level and rating, and the outing's name, members, dates and fee.
class QXOutingActiveDetailHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 300;
    static constexpr int kPictureHeight = 180;

    explicit QXOutingActiveDetailHeaderView(QWidget *parent = nullptr);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // The same record again changes nothing.
    void setActivityInfo(const KRActivityInfoPtr &activityInfo);

    // None when the record has neither start nor end.
    static std::optional<QString> timeStringForActivity(const KRActivityBaseInfo &activityInfo);
    // The cover to load: the first track's picture (spec 92) when it has one, else the cover URL.
    static QString coverUrlForActivity(const KRActivityInfo &activityInfo);
    // "¥%@/人" for a fee of 1 or more, the fee as it stands otherwise.
    static QString feeStringForActivity(const KRActivityBaseInfo &activityInfo);

    // The table's vertical content offset and top inset, on every scroll.
    void headerViewDidScroll(double contentOffsetY, double contentInsetTop);

    // A tap on the picture (the detail opens the first track) and on the avatar (the
    // publisher's profile).
    void setHeaderDidHandleTap(std::function<void()> block) { m_headerDidHandleTap = std::move(block); }
    void setUserProfileButtonDidPressed(std::function<void()> block) { m_userProfileButtonDidPressed = std::move(block); }
    // Calls the picture block when point (header coordinates) lies in the picture.
    void handleTapAt(const QPointF &point);
    void avaterButtonDidPressed();

    // The height of the outing name's label; the detail resizes the header when it changes.
    double titleHeight() const { return m_titleHeight; }
    // The header's height for its current name height.
    int preferredHeight() const;

    platform::ImageView *backgroundImageView() const { return m_backgroundImageView; }
    QWidget *maskView() const { return m_maskView; }
    KorvaIMProfileButton *userAvaterButton() const { return m_userAvaterButton; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QLabel *userSubTitleLabel() const { return m_userSubTitleLabel; }
    StarRateAndCommentNumView *rateView() const { return m_rateView; }
    QLabel *contentTitleLabel() const { return m_contentTitleLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *costLabel() const { return m_costLabel; }
    QLabel *memberCountLabel() const { return m_memberCountLabel; }
    double backgroundTop() const { return m_backgroundTop; }
    double maskTop() const { return m_maskTop; }
    // The cover URL last handed to the picture (empty before any).
    QString loadedCoverUrl() const { return m_loadedCoverUrl; }

signals:
    // The name label's height changed; the detail resizes the header.
    void titleHeightChanged(double height);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initCommon();
    void layoutViews();

    KRActivityInfoPtr m_activityInfo;
    std::function<void()> m_headerDidHandleTap;
    std::function<void()> m_userProfileButtonDidPressed;
    platform::ImageView *m_backgroundImageView = nullptr;
    QWidget *m_maskView = nullptr;
    KorvaIMProfileButton *m_userAvaterButton = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QLabel *m_userSubTitleLabel = nullptr;
    StarRateAndCommentNumView *m_rateView = nullptr;
    QLabel *m_contentTitleLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_costLabel = nullptr;
    QLabel *m_memberCountLabel = nullptr;
    double m_titleHeight = 30;
    double m_backgroundTop = 0;
    double m_maskTop = 0;
    QString m_loadedCoverUrl;
};
