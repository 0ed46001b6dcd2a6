/*
 * Carries one scan from the camera permission question to the screen or message its code leads to.
 * The static entry point makes a helper, keeps it in a single slot and starts it; the scanner
 * later calls back with the text, which is decoded, offered to the action block and, if opening
 * was asked for, sent to a route or to an alert. The opener is held weakly and tested before each
 * navigation, because it may be gone by the time the user has answered or scanned.
 */
#include "Toolbox/Screens/QR/QRCodeHelper.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Toolbox/Screens/QR/QRCodeScanViewController.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcQRCode, "pendari.toolbox.qrcode")

namespace {

// Owns the one helper in use. Assigning to it deletes the helper before, which is what clears the
// guarded pointers held by that helper's callbacks.
std::unique_ptr<QRCodeHelper> &currentHelper()
{
    static std::unique_ptr<QRCodeHelper> helper;
    return helper;
}

} // namespace

QRCodeHelper *QRCodeHelper::showScanQRCodeVCWithFatherViewController(platform::ViewController *father, bool open)
{
    auto helper = std::make_unique<QRCodeHelper>();
    helper->setFatherVC(father);
    helper->setIsOpen(open);
    // The previous scan's helper goes; a scanner it left open hands its result to nobody.
    currentHelper() = std::move(helper);
    // Stored before it starts: with permission already granted the scanner is pushed inside this
    // call, and current() must name the new helper by then.
    currentHelper()->startScan();
    return currentHelper().get();
}

QRCodeHelper *QRCodeHelper::current()
{
    return currentHelper().get();
}

QRCodeHelper::QRCodeHelper(QObject *parent) : QObject(parent) {}

QRCodeHelper::~QRCodeHelper() = default;

void QRCodeHelper::startScan()
{
    if (SystemAuthorizationHelper::hasAuthoredForCamera()) {
        pushScanViewController();
        return;
    }
    // The user may answer after another scan has replaced this helper, so the callbacks hold a
    // guarded pointer instead of this.
    QPointer<QRCodeHelper> self(this);
    SystemAuthorizationHelper::showAlertForCameraAuthoredHandler([self](bool granted) {
        if (!granted)
            return;
        // The push touches the interface, so it is handed to the main thread, and the helper is
        // tested there because it can go while the call waits.
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->pushScanViewController();
        });
    });
}

void QRCodeHelper::pushScanViewController()
{
    platform::NavigationController *navigation = m_father ? m_father->navigationController() : nullptr;
    if (!navigation)
        return;
    auto *scanner = new QRCodeScanViewController;
    QPointer<QRCodeHelper> self(this);
    scanner->setResultHandler([self](const QString &text) {
        if (self)
            self->getQRmessagstr(text);
    });
    scanner->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(scanner, true);
}

void QRCodeHelper::getQRmessagstr(const QString &text)
{
    // The converted text goes on, so the decoder, the question and the opened address all see the
    // same string.
    getQRmessagstr(QRCodeDecodeHelper::httpToHttpsSting(text), m_isOpen);
}

QRCodeDecodeObj QRCodeHelper::getQRmessagstr(const QString &text, bool open)
{
    // Kept before the block runs, so a listener that asks qrCodeObj() already finds this result.
    m_qrCodeObj = QRCodeDecodeHelper::decodevexaQRCodeString(text);
    qCInfo(lcQRCode) << "scanned a code of kind" << m_qrCodeObj.qrType;
    if (m_actionBlock)
        m_actionBlock(m_qrCodeObj);
    // With open false nothing is shown or pushed; the caller acts on the block or the returned
    // object.
    if (open) {
        if (m_qrCodeObj.qrType == QRCodeDecodeObj::Other)
            openOutQRString(text);
        else
            gotoLocalViewController(m_qrCodeObj);
    }
    return m_qrCodeObj;
}

QUrl QRCodeHelper::openableAddress(const QString &text)
{
    // Strict mode makes a malformed address invalid where Qt would otherwise repair it.
    // Surrounding blanks are trimmed first; a bare word then fails for want of a host, and an ftp
    // address fails on its scheme.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    // A name and password in the address would go to whoever serves it, and "who@host" reads as
    // a host it is not.
    if (!url.userInfo().isEmpty())
        return QUrl();
    return url;
}

void QRCodeHelper::openOutQRString(const QString &text)
{
    const QUrl address = openableAddress(text);
    if (address.isEmpty()) {
        // Plain text, or an address of another kind: shown, never opened.
        UIAlertViewUtility::showAlert(KRLocalizedString(QStringLiteral("扫描结果")), text);
        return;
    }
    const QString question = KRLocalizedString(QStringLiteral("确定要打开 %@")).replace(QLatin1String("%@"), text);
    // The parsed address is captured by value, so the answer does not depend on the helper still
    // being there. Only button 1 opens it.
    UIAlertViewUtility::showYesOrNoWithMsg(question, [address](int buttonIndex) {
        if (buttonIndex != 1)
            return;
        platform::Application &application = platform::Application::sharedApplication();
        if (application.canOpenURL(address))
            application.openURL(address);
    });
}

void QRCodeHelper::gotoLocalViewController(const QRCodeDecodeObj &result)
{
    if (!m_father)
        return;
    switch (result.qrType) {
    case QRCodeDecodeObj::Track: gotoTrackViewControllerWithTrackId(result.decodedId); break;
    case QRCodeDecodeObj::Team: gotoTeamViewControllerWithTeamId(result.decodedId); break;
    case QRCodeDecodeObj::UserCard: gotoProfileViewControllerWithUserId(result.decodedId); break;
    default: break;
    }
}

void QRCodeHelper::gotoTeamViewControllerWithTeamId(qint64 teamId)
{
    // Login is tested before the id, so a logged-out user gets the message even for an id that
    // would open nothing.
    if (!AccountManager::hasLoggedIn()) {
        UIAlertViewUtility::showMsg(KRLocalizedString(QStringLiteral("您还没有登录，登录后才能查看队伍")));
        return;
    }
    if (teamId <= 0 || !m_father)
        return;
    TeamsRoutes::shared().openTeam(m_father, teamId);
}

void QRCodeHelper::gotoTrackViewControllerWithTrackId(qint64 trackId)
{
    // An id that does not decipher names no track: nothing to open.
    if (trackId <= 0 || !m_father)
        return;
    TracksRoutes::shared().openCloudTrack(m_father, trackId);
}

void QRCodeHelper::gotoProfileViewControllerWithUserId(qint64 userId)
{
    if (userId <= 0 || !m_father)
        return;
    ProfileRoutes::shared().openUserHome(m_father, userId);
}
