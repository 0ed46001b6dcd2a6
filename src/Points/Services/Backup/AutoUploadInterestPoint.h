#pragma once

#include "Base/Network/InternetReachability.h"
#include "Core/Network/NetworkSession.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Upload/InterestPointUploader.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Backs interest points up without the user's action: at start-up, after log-in, when the
// network or the two backup settings change, and right after a new point is saved. Only the
// logged-in user's own points go up; points made while nobody was logged in are offered to
// the next user who logs in (through the offer hook) and never uploaded silently.
class AutoUploadInterestPoint : public QObject, public InterestPointUploaderDelegate
{
    Q_OBJECT
public:
    // Shows the points made while logged out to the user who just logged in; answer(true)
    // makes them that user's and backs them up.
    using LoggedOutPointsOffer = std::function<void(const InterestPointList &points, std::function<void(bool)> answer)>;

    static AutoUploadInterestPoint &sharedInstance();
    AutoUploadInterestPoint();
    ~AutoUploadInterestPoint() override;

    // The start-up check; callable from any thread (the work runs on the main thread).
    void start();
    void stop();
    void uploadNewSavePoint(const InterestPointDataPtr &point);
    void checkAndUpload();
    void startOrCancleUploadWith(InternetReachability::Status status);

    InterestPointList needUploadPois() const { return m_needUploadPois; }
    InternetReachability *reachability() const { return m_wifiReachability; }

    static void setLoggedOutPointsOffer(LoggedOutPointsOffer offer);
    static qint64 loggedInUserId(); // 0 when nobody is logged in

private:
    void loginSuccessHandler();
    void userSignOutHandler() { stop(); }
    void reachablityChangedHandler(InternetReachability::Status status);
    void settingChanged();
    void offerLoggedOutPoints(qint64 userId);
    static bool autoBackupOn();
    static bool wifiOnly();
    InterestPointUploader &pointUploader();

    InterestPointList m_needUploadPois;
    QPointer<InternetReachability> m_wifiReachability;
    quint64 m_settingObservers[2] = {0, 0};
};
