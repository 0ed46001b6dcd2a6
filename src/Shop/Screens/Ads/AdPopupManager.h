#pragma once

#include "Platform/Foundation/Shared.h"
#include "Shop/Logic/Ads/PopInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AdPopupView;

// The pop-up advertisements over the five main screens. At launch it fetches the current ones;
// each time a screen comes into view it shows at most one meant for that screen and not yet
// shown on this device, once its picture has loaded. Shown ids are kept in the user default
// "AdPop". Its lists change on the main thread only; the matching runs on a background queue on
// copies of them.
class AdPopupManager : public QObject
{
    Q_OBJECT
public:
    static inline const QString kShownIdsKey = QStringLiteral("AdPop");
    static inline const QString kPopInfoPath = QStringLiteral("getPopInfo");

    // The one manager; its first use may come from the start-up services' queue.
    static AdPopupManager &sharedManager();
    AdPopupManager(const AdPopupManager &) = delete;
    AdPopupManager &operator=(const AdPopupManager &) = delete;

    // Loads the shown ids and fetches the advertisements; any thread.
    void start();
    // The class name of the screen that came into view; main thread.
    void checkAdWithInterface(const QString &interface);

    bool isValidPopInfo(const PopInfo &info) const;
    bool isShowedPopInfo(const PopInfo &info) const;
    void saveShowedAd();
    void checkCache();
    void getPopInfo();

    const QList<PopInfo> &popInfoArr() const { return m_popInfoArr; }
    const QList<qint64> &adShowedArr() const { return m_adShowedArr; }
    qint8 currentPageType() const { return m_currentPageType; }
    AdPopupView *adPopupView() const;

private:
    AdPopupManager();
    ~AdPopupManager() override;
    friend class platform::Shared<AdPopupManager>;

    void preparePopup(const PopInfo &info);
    void popupImageLoaded(AdPopupView *view, const PopInfo &info);
    void dropPopupView();

    QList<PopInfo> m_popInfoArr;
    QList<qint64> m_adShowedArr;
    qint8 m_currentPageType = 0;
    QPointer<AdPopupView> m_adPopupView;
};
