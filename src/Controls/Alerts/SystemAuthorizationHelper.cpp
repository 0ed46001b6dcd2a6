/*
 * Answers whether a device or service may be used and builds the alerts for when it may not. The
 * checks read platform::Permissions, with location also asking its own service. The alerts end in
 * showAlertTitle, which presents on the top screen and returns null when there is none; where a
 * permission alert has a second button, it opens a further alert with a hint for this machine. The
 * methods that open system settings go through openSystemSettingUrl, which refuses the phone's own
 * address schemes.
 */
#include "Controls/Alerts/SystemAuthorizationHelper.h"

#include "Base/BaseLogging.h"
#include "Base/Navigation/AppNavigation.h"
#include "Platform/Device/LocationManager.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"

#include <QCoreApplication>
#include <QUrl>

using platform::AlertAction;
using platform::AlertController;
using platform::PermissionKind;
using platform::PermissionStatus;
using platform::Permissions;

namespace {

QString tr(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key));
}

QString appName()
{
    return QCoreApplication::applicationName();
}

// One "%@" after the other.
QString filled(QString text, const QStringList &values)
{
    for (const QString &value : values) {
        // Each search starts from the beginning, so the values fill the places in order: "%@ > %@"
        // with A and B becomes "A > B". Spare values are dropped, and places without a value keep
        // their "%@".
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

bool allowed(PermissionKind kind)
{
    // Only a clear refusal counts as no; NotDetermined passes, unlike in the camera check, which
    // wants Authorized.
    const PermissionStatus status = Permissions::status(kind);
    return status != PermissionStatus::Restricted && status != PermissionStatus::Denied;
}

platform::ViewController *topScreen()
{
    AppNavigation *navigation = AppNavigation::current();
    return navigation ? navigation->currentTopPresentedViewController() : nullptr;
}

AlertController *showHint(const QString &hint)
{
    return SystemAuthorizationHelper::showAlertTitle(QString(), hint, tr("确定"), QString(), {});
}

// The phone's alert with its settings button, which here tells where to enable the device.
AlertController *deviceAlert(const char *message, const char *button, QString (*hint)())
{
    // The text is translated while it still holds "%@", since that form is the lookup key, and the
    // name goes in afterwards. The hint comes as a function, so its text is fetched only when the
    // button is tapped.
    return SystemAuthorizationHelper::showAlertTitle(QString(), filled(tr(message), {appName()}), tr("取消"),
                                                     tr(button), [hint] { showHint(hint()); });
}

} // namespace

bool SystemAuthorizationHelper::hasAuthoredForCamera()
{
    return Permissions::status(PermissionKind::Camera) == PermissionStatus::Authorized;
}

AlertController *SystemAuthorizationHelper::showAlertForCameraAuthoredHandler(std::function<void(bool)> handler)
{
    // The handler is used on this path alone, where null means that no alert was shown; on the
    // other path the alert is the whole answer and the handler is not called.
    if (Permissions::status(PermissionKind::Camera) == PermissionStatus::NotDetermined) {
        showAlertForCameraCompletionHandler(std::move(handler));
        return nullptr;
    }
    return deviceAlert("访问相机受限，请在 iPhone “设置” 中允许%@访问你的相机", "去设置", cameraSettingsHint);
}

void SystemAuthorizationHelper::showAlertForCameraCompletionHandler(std::function<void(bool)> handler)
{
    // Nobody is asked here: the answer is whether a camera exists.
    const bool granted = Permissions::status(PermissionKind::Camera) == PermissionStatus::Authorized;
    // The answer is already known, but it is still delivered through the main queue, so the caller
    // should not expect it by the time this returns. An empty handler is skipped, as calling one
    // would throw.
    if (handler)
        platform::Dispatch::asyncOnMain([handler, granted] { handler(granted); });
}

bool SystemAuthorizationHelper::openSystemSettingForCamera()
{
    return openSystemSettingUrl(QStringLiteral("app-settings:"));
}

bool SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()
{
    return allowed(PermissionKind::PhotoLibrary);
}

AlertController *SystemAuthorizationHelper::showAlertForPhotoLibrary()
{
    return deviceAlert("访问照片受限，请在 iPhone “设置” 中允许%@访问你的照片", "去设置", photoLibrarySettingsHint);
}

bool SystemAuthorizationHelper::openSystemSettingForPhotoLibrary()
{
    return openSystemSettingUrl(QStringLiteral("app-settings:"));
}

bool SystemAuthorizationHelper::hasAuthoredForLocation()
{
    // Three checks must agree: the service is on, the location status is not a refusal, and the
    // permission is not one either. A status still undecided passes.
    if (!platform::LocationManager::locationServicesEnabled())
        return false;
    const platform::AuthorizationStatus status = platform::LocationManager::authorizationStatus();
    if (status == platform::AuthorizationStatus::Restricted || status == platform::AuthorizationStatus::Denied)
        return false;
    return allowed(PermissionKind::Location);
}

AlertController *SystemAuthorizationHelper::showAlertForLocation()
{
    const QString title = tr("打开定位开关");
    if (!platform::LocationManager::locationServicesEnabled()) {
        // The text names the application twice, so the name is listed twice: filled uses one value
        // per place.
        return showAlertTitle(title, filled(tr("请进入系统［设置］>［%@］>［位置］，并允许“%@”使用定位服务"), {appName(), appName()}),
                              tr("确定"), QString(), {});
    }
    return showAlertTitle(title,
                          filled(tr("请进入系统［设置］>［隐私］>［定位服务］中打开开关，并允许“%@”使用定位服务"), {appName()}),
                          tr("取消"), tr("现在设置"), [] { showHint(locationSettingsHint()); });
}

bool SystemAuthorizationHelper::openSystemSettingForLocation()
{
    // Both addresses belong to schemes that openSystemSettingUrl refuses, so the result here is
    // false.
    return openSystemSettingUrl(platform::LocationManager::locationServicesEnabled()
                                    ? QStringLiteral("app-settings:")
                                    : QStringLiteral("prefs:root=LOCATION_SERVICES"));
}

bool SystemAuthorizationHelper::hasAuthoredForMicrophone()
{
    return allowed(PermissionKind::Microphone);
}

AlertController *SystemAuthorizationHelper::showAlertForMicrophone()
{
    return deviceAlert("访问麦克风受限，请在 iPhone “设置” 中允许%@访问你的麦克风", "去设置", microphoneSettingsHint);
}

bool SystemAuthorizationHelper::openSystemSettingForMicrophone()
{
    return openSystemSettingUrl(QStringLiteral("app-settings:"));
}

bool SystemAuthorizationHelper::hasAuthoredForBluetooth()
{
    return allowed(PermissionKind::Bluetooth);
}

AlertController *SystemAuthorizationHelper::showAlertForBluetooth()
{
    // As on later phones: one button, nothing to open.
    return showAlertTitle(QString(), tr("访问蓝牙受限，请在 iPhone “设置” 打开蓝牙开关"), tr("确定"), QString(), {});
}

bool SystemAuthorizationHelper::openSystemSettingForBluetooth()
{
    return openSystemSettingUrl(QStringLiteral("prefs:root=Bluetooth"));
}

AlertController *SystemAuthorizationHelper::showAlertTitle(const QString &title, const QString &message,
                                                           const QString &cancel, const QString &done,
                                                           std::function<void()> doneBlock)
{
    platform::ViewController *top = topScreen();
    if (!top) {
        qCWarning(lcBase) << "no screen to show a permission alert on";
        return nullptr;
    }
    // Created only once a screen is known, so the null return leaves no alert behind.
    auto *alert = new AlertController(title, message, AlertController::Style::Alert);
    alert->addAction({cancel, AlertAction::Style::Cancel, {}});
    // Without a done title the alert has just the cancel button and doneBlock goes unused. The
    // action keeps its own copy of doneBlock, as the tap comes after this method has returned.
    if (!done.isEmpty())
        alert->addAction({done, AlertAction::Style::Default, [doneBlock](const AlertAction &) {
                              if (doneBlock)
                                  doneBlock();
                          }});
    top->presentViewController(alert, true);
    return alert;
}

bool SystemAuthorizationHelper::openSystemSettingUrl(const QString &address)
{
    const QUrl url(address);
    platform::Application &application = platform::Application::sharedApplication();
    // The phone's settings addresses mean nothing to a desktop; only a real opener is tried.
    if (!url.isValid() || url.scheme() == u"prefs" || url.scheme() == u"app-settings" || !application.canOpenURL(url))
        return false;
    // Reached only by an address of another scheme that the desktop can open;
    // "prefs:root=Bluetooth" has the scheme "prefs" and stops above.
    return application.openURL(url);
}

QString SystemAuthorizationHelper::cameraSettingsHint()
{
    return tr("本机没有可用的摄像头。请连接摄像头，并在系统设置的隐私选项中允许应用使用它。");
}

QString SystemAuthorizationHelper::photoLibrarySettingsHint()
{
    return tr("照片保存在应用的文件夹中，请检查该文件夹是否可以读写。");
}

QString SystemAuthorizationHelper::locationSettingsHint()
{
    return tr("本机没有可用的定位来源。请连接GPS设备或开启系统的定位服务。");
}

QString SystemAuthorizationHelper::microphoneSettingsHint()
{
    return tr("本机没有可用的麦克风。请连接麦克风，并在系统的声音设置中启用它。");
}

QString SystemAuthorizationHelper::bluetoothSettingsHint()
{
    return tr("本机没有可用的蓝牙适配器。请连接蓝牙适配器，并在系统设置中打开蓝牙。");
}
