#pragma once

#include "Outings/Services/Events/KROutdoorActivityInfo.h"
#include "Outings/Services/Events/KRActivitySingPoint.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "Base/Text/AttributedText.h"

class KRButton;
class KorvaIMProfileButton;
class QGraphicsOpacityEffect;
class QLabel;
#include "Controls/Popups/QXPopupView.h"

// The signed-point card: a full-size overlay over a dimmed backdrop with the event, the signed
// user, the point's distance, name, rank and time and a note on when the ranking is final. The
// screen that shows it connects the save and share buttons; a tap anywhere closes it.
class SignPointDetailView : public QWidget
{
    Q_OBJECT
public:
    // A new card filled with the event first and then the point (the note depends on the event).
    // The backdrop gets backgroundRect inside the view the card is shown in.
    static SignPointDetailView *creatWithActivityInfo(const KROutdoorActivityInfoPtr &activityInfo,
                                                      const KRActivitySingPointPtr &signedPoint,
                                                      const QRect &backgroundRect);
    ~SignPointDetailView() override;

    // Adds the backdrop and the card to the view and fades them in (card 1, backdrop 0.4). A card
    // already on screen is moved to the top and shown again.
    void showInView(QWidget *view);
    // Removes backdrop and card at once; the card is deleted on the next turn of the event loop.
    void removeFromFatherView();

    const KROutdoorActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo);
    const KRActivitySingPointPtr &signedPoint() const { return m_signedPoint; }
    void setSignedPoint(const KRActivitySingPointPtr &signedPoint);

    // The card panel: the region saved or shared as a picture.
    QWidget *mainView() const { return m_mainView; }
    QImage mainViewImage() const;
    KRButton *saveButton() const { return m_saveButton; }
    KRButton *shareButton() const { return m_shareButton; }
    QXPopupBackdrop *bgView() const { return m_bgView; }
    double cardAlpha() const;

    QLabel *activityNameLabel() const { return m_activityNameLabel; }
    QLabel *groupNameLabel() const { return m_groupNameLabel; }
    KorvaIMProfileButton *userImageButton() const { return m_userImageButton; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QLabel *teamNameAndIDLabel() const { return m_teamNameAndIDLabel; }
    QLabel *distancLabel() const { return m_distancLabel; }
    QLabel *signPointNameLabel() const { return m_signPointNameLabel; }
    QLabel *rankLabel() const { return m_rankLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *warningLabel() const { return m_warningLabel; }

    // The texts as the card shows them.
    static QString distanceText(qint32 metres);
    static QString timeText(const QDateTime &time);
    static QString warningText(qint64 deadlineHours);
    static QString teamText(const QString &teamName, const QString &teamNumber);
    // "第%@位签到" in grey with the rank's digits in red, or "---" while unranked.
    static AttributedText rankText(quint32 rank);
    // The whole text in one colour, the first occurrence of `part` in another.
    static AttributedText highlighted(const QString &text, const QString &part, const QFont &font,
                                      const QColor &base, const QColor &accent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit SignPointDetailView(QWidget *parent = nullptr);
    void buildViews();
    void layoutViews();

    KROutdoorActivityInfoPtr m_activityInfo;
    KRActivitySingPointPtr m_signedPoint;
    QPointer<QXPopupBackdrop> m_bgView;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QWidget *m_mainView = nullptr;
    QLabel *m_activityNameLabel = nullptr;
    QLabel *m_groupNameLabel = nullptr;
    KorvaIMProfileButton *m_userImageButton = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QLabel *m_teamNameAndIDLabel = nullptr;
    QLabel *m_distancLabel = nullptr;
    QLabel *m_signPointNameLabel = nullptr;
    QLabel *m_rankLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_warningLabel = nullptr;
    KRButton *m_saveButton = nullptr;
    KRButton *m_shareButton = nullptr;
};
