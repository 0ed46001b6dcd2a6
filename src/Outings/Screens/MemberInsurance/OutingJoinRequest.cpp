#include "Outings/Screens/MemberInsurance/OutingJoinRequest.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Shop/Services/Model/QXProductInfo.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"

#include <QMap>
#include <QPointer>

using platform::ViewController;

namespace {
using platform::keytext::text;

QMap<QPair<qint64, qint64>, QVariantMap> &acceptedCommits()
{
    static QMap<QPair<qint64, qint64>, QVariantMap> commits;
    return commits;
}

void showShortMessage(ViewController *form, const QString &message)
{
    if (form && !message.isEmpty())
        ViewControllerProgress::showMessage(form, message);
}

// The check mark and "报名成功" for a second, then the whole flow goes.
void showJoinedAndClose(ViewController *form, QXOutingApplyToJoinActivityViewController *flow)
{
    auto *hud = new ProgressHUD(form->view());
    hud->setIndicatorImage(Icons::image(IconId::HudSuccess, 37, PaletteRole::OnBrand, 1));
    hud->setLabelText(text("报名成功"));
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hideAfterDelay(true, OutingJoinRequest::kSuccessSeconds);
    QPointer<ViewController> closing = flow ? static_cast<ViewController *>(flow) : form->navigationController();
    platform::Dispatch::after(OutingJoinRequest::kSuccessSeconds + ProgressHUD::kAnimationDuration, [closing] {
        if (closing && closing->presentingViewController() && !closing->isBeingDismissed())
            closing->dismissViewController(true);
    });
}
} // namespace

QByteArray OutingJoinRequest::payload(qint64 outingId, const KRActivityApplyInfo &application)
{
    KorvaneIMPackageData data;
    data.addLongData(outingId, KorvaneIMPackageData::kLittleEndian);
    data.addRawData(application.makeData());
    return data.data();
}

std::optional<QList<std::shared_ptr<QXProductInfo>>> OutingJoinRequest::productsOf(const QByteArray &reply)
{
    // As the codec reads an array of records: a 16-bit count, then each product.
    KorvaneIMPackageData data(reply);
    if (data.length() < 2)
        return std::nullopt;
    const quint16 count = quint16(data.extractShort());
    if (count == 0)
        return std::nullopt;
    QList<std::shared_ptr<QXProductInfo>> products;
    products.reserve(count);
    for (quint16 i = 0; i < count; ++i)
        products.append(QXProductInfo::initByExtractingDataFromData(data));
    return products;
}

bool OutingJoinRequest::start(ViewController *form, std::function<void(qint32 code)> answered)
{
    QXOutingApplyToJoinActivityViewController *flow = QXOutingApplyToJoinActivityViewController::flowOf(form);
    if (!form || !flow || !flow->activityInfo() || !flow->applyInfo())
        return false;
    const qint64 outingId = flow->activityInfo()->activityID;
    const auto me = AccountManager::loggedInUserInfo();
    const qint64 userId = me ? me->uid : 0;
    ViewProgress::startLoading(form->view());
    QPointer<ViewController> weakForm(form);
    QPointer<QXOutingApplyToJoinActivityViewController> weakFlow(flow);
    // The application itself is never logged.
    KorvaneIMSocketHandle::defaultHandler().sendData(
        payload(outingId, *flow->applyInfo()), kJoinCommand,
        [weakForm, weakFlow, outingId, userId, answered](qint32 code, const QString &message, const QByteArray &reply) {
            platform::Dispatch::runOnMain([weakForm, weakFlow, outingId, userId, answered, code, message, reply] {
                if (weakForm) {
                    if (answered)
                        answered(code);
                    ViewProgress::stopLoadingAnimated(weakForm->view(), false);
                }
                if (code != 0) {
                    if (weakForm)
                        showErroWith(weakForm, code, message);
                    return;
                }
                const auto products = productsOf(reply);
                AcceptedInsuranceCommits::forget(outingId, userId);
                platform::NotificationCenter::defaultCenter().post(kDidApplyToJoinActivityFinishedNote);
                if (weakFlow && weakFlow->joinActivityFinished())
                    weakFlow->joinActivityFinished()(products.value_or(QList<std::shared_ptr<QXProductInfo>>{}));
                if (weakForm)
                    showJoinedAndClose(weakForm, weakFlow);
                else if (weakFlow && weakFlow->presentingViewController())
                    weakFlow->dismissViewController(true);
            });
        });
    return true;
}

void OutingJoinRequest::showErroWith(ViewController *form, qint32 code, const QString &message)
{
    if (code == kNeedsPartnerPhoneCode)
        showBindingQuilboPhoneWithAlert(form);
    else if (code == kNeedsPartnerLoginCode)
        showLogeQuilboVCWithAlert(form);
    else
        showShortMessage(form, message);
}

void OutingJoinRequest::showBindingQuilboPhoneWithAlert(ViewController *form)
{
    QPointer<ViewController> weakForm(form);
    UIAlertViewUtility::showYesOrNoWithMsg(text("云站账户需要绑定手机号码,是否绑定?"), [weakForm](int button) {
        if (!weakForm || button != 1)
            return;
        // Code type 2 binds the partner account's phone.
        AccountRoutes::shared().presentOutingPhoneCheck(weakForm, QString(), 2, [weakForm](bool bound, const QString &) {
            if (!weakForm || bound)
                return;
            // A partner outing cannot be joined without the phone: ask again.
            QXOutingApplyToJoinActivityViewController *flow = QXOutingApplyToJoinActivityViewController::flowOf(weakForm);
            if (flow && flow->activityInfo() && flow->activityInfo()->source == 1)
                showBindingQuilboPhoneWithAlert(weakForm);
        });
    });
}

void OutingJoinRequest::showLogeQuilboVCWithAlert(ViewController *form)
{
    QPointer<ViewController> weakForm(form);
    UIAlertViewUtility::showYesOrNoWithMsg(text("本活动报名需要登录云栈账号,是否登录"), [weakForm](int button) {
        if (!weakForm || button != 1)
            return;
        ViewController *flow = QXOutingApplyToJoinActivityViewController::flowOf(weakForm);
        AccountRoutes::shared().presentPartnerBinding(flow ? flow : weakForm.data());
    });
}

namespace AcceptedInsuranceCommits {

bool isAccepted(const KRActivityInsuranceApplyInfo &record)
{
    const auto found = acceptedCommits().constFind({record.activityId, record.userId});
    return found != acceptedCommits().constEnd() && *found == record.getDictionaryWithSelf();
}

void remember(const KRActivityInsuranceApplyInfo &record)
{
    acceptedCommits().insert({record.activityId, record.userId}, record.getDictionaryWithSelf());
}

void forget(qint64 outingId, qint64 userId)
{
    acceptedCommits().remove({outingId, userId});
}

} // namespace AcceptedInsuranceCommits
