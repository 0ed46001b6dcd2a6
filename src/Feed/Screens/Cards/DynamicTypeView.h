#pragma once

#include "Feed/Services/Layouts/DynamicListFrame.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

class DynamicExtInfo;
using DynamicExtInfoPtr = std::shared_ptr<DynamicExtInfo>;
class InterestPointData;
class KorvaTrackInfo;
class KRActivityBaseInfo;
class KorvaIMTeamInfo;
class TrackAlbumData;
class KRButton;
class KRImageView;
class QLabel;

// The card of a post's attached object (track or sport record, outing, team, album, interest
// point) inside a feed row: a square cover on the left, the name with a badge naming the
// kind, and up to three info lines. The card is a button; the host adds its own tap action
// and the card opens nothing itself.
class DynamicTypeViewBase : public QAbstractButton
{
    Q_OBJECT
public:
    // The height the hosts give the card; its layout is for this height.
    static constexpr int kHeight = DynamicListFrame::kAttachmentHeight;

    explicit DynamicTypeViewBase(QWidget *parent = nullptr);
    ~DynamicTypeViewBase() override;

    DynamicExtInfoPtr extInfo() const { return m_extInfo; }
    // Hosts call this every time they fill their row: the card is refilled from scratch.
    void setExtInfo(const DynamicExtInfoPtr &extInfo);

    KRImageView *coverImageView() const { return m_coverImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    KRButton *logo() const { return m_logo; }
    KRButton *button1() const { return m_button1; }
    KRButton *button2() const { return m_button2; }
    KRButton *button3() const { return m_button3; }

    virtual void layoutSubviews();

protected:
    // The base only hides the three info lines.
    virtual void setupViewsWithExtInfo(const DynamicExtInfoPtr &extInfo);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Shows a line with its text and icon, sized to fit.
    static void fillLine(KRButton *line, const QString &text, const QImage &icon);
    void setTitle(const QString &title);
    void setBadge(const QString &badge);

private:
    void initViews();
    static KRButton *button(QWidget *parent);

    DynamicExtInfoPtr m_extInfo;
    KRImageView *m_coverImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    KRButton *m_logo = nullptr;
    KRButton *m_button1 = nullptr;
    KRButton *m_button2 = nullptr;
    KRButton *m_button3 = nullptr;
};

// The card with the filling of each kind, the unavailable cover (该轨迹已被删除 ...) and the
// look-ups it makes on its own: the thumbnail of a track without one, asked of the server by
// each card for itself, and the address of an interest point without one, through the shared
// address queue that throttles reverse geocoding. Answers that arrive after the card was given
// another object change nothing on the card.
class DynamicTypeView : public DynamicTypeViewBase
{
    Q_OBJECT
public:
    explicit DynamicTypeView(QWidget *parent = nullptr);
    ~DynamicTypeView() override;

    // The unavailable cover, created when absent; taken out of the card while the object is
    // available, so this creates a new one.
    KRButton *errorCoverButton();
    // The cover while it is shown, or nothing.
    KRButton *shownErrorCover() const;

    void layoutSubviews() override;

    // The thumbnail answer of the server; kept only while the card still shows that track.
    void reqThumbnailsByTrackIdResponse(const std::shared_ptr<KorvaTrackInfo> &track, qint32 code,
                                        qint64 noMapThumbnailId, qint64 hasMapThumbnailId);

protected:
    void setupViewsWithExtInfo(const DynamicExtInfoPtr &extInfo) override;

private:
    void setupViewsWithTrackInfo(const std::shared_ptr<KorvaTrackInfo> &track);
    void setupViewsWithInterestPointData(const std::shared_ptr<InterestPointData> &point);
    void setupViewsWithActivityBaseInfo(const KRActivityBaseInfo &outing);
    void setupViewsWithTeamInfo(const KorvaIMTeamInfo &team);
    void setupViewsWithAlbumData(const TrackAlbumData &album);
    void setupErrorCover(const DynamicExtInfoPtr &extInfo);
    void updateInterePoint();
    void showAddress(const QString &address);
    void stopObservingPoint();

    std::shared_ptr<KorvaTrackInfo> m_shownTrack;
    std::weak_ptr<KorvaTrackInfo> m_askedTrack; // the question out, one at a time per card
    std::shared_ptr<InterestPointData> m_shownPoint;
    quint64 m_pointObserver = 0;
    QPointer<KRButton> m_errorCoverButton;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
