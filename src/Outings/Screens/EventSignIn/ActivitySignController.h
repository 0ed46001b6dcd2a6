#pragma once

#include "Outings/Screens/EventSignIn/ActivitSignMainView.h"
#include "Outings/Logic/EventSignIn/SignNodeModel.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <limits>

#include "Controls/Popups/QXPopupView.h"
class UMShareAssistObejct;

namespace platform {
class ViewController;
}

// Shows the sign-in progress card of an event in a locked popup (only its own buttons close
// it) and shares the card's picture to a platform the user picks.
class ActivitySignController : public QObject, public ActivitSignMainViewDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = quint64(std::numeric_limits<qint64>::max());

    explicit ActivitySignController(QObject *parent = nullptr);
    ~ActivitySignController() override;

    QList<SignNodeModelPtr> signNodes() const { return m_signNodes; }
    void setSignNodes(const QList<SignNodeModelPtr> &nodes);
    quint64 currentIndex() const { return m_currentIndex; }
    // Marks that node; nodes marked before stay marked.
    void setCurrentIndex(quint64 index);
    void setSelectedForCurrentIndex(quint64 index);
    QString activityTitle() const { return m_activityTitle; }
    void setActivityTitle(const QString &title) { m_activityTitle = title; }
    QString activityGroupName() const { return m_activityGroupName; }
    void setActivityGroupName(const QString &name) { m_activityGroupName = name; }

    void showActiviy(bool animated);
    bool isShowingActivity() const;
    void hideActiviy(bool animated, std::function<void()> completionBlock);

    // Holds the picture and opens the share popup.
    void shareImage(const QImage &image);
    void willShareWithImage(ActivitSignMainView *mainView, const QImage &image) override;
    // The platform the user chose in the share popup.
    void didSelectedAtPlatform(const QString &platformName);

    ActivitSignMainView *mainView() const { return m_mainView; }
    QXPopupView *popupView() const { return m_popupView; }
    QImage heldShareImage() const { return m_shareImage; }

    // "我正在参加活动:“%@”，用维克萨途岚宝进行签到".
    static QString shareText(const QString &activityTitle);
    // The product's short page on the maker's web host.
    static QString shortPageUrl();

private:
    platform::ViewController *topController() const;

    QList<SignNodeModelPtr> m_signNodes;
    quint64 m_currentIndex = kNoIndex;
    QString m_activityTitle;
    QString m_activityGroupName;
    QPointer<ActivitSignMainView> m_mainView;
    QPointer<QXPopupView> m_popupView;
    QImage m_shareImage;
    QPointer<UMShareAssistObejct> m_shareAssist;
};
