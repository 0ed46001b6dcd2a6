/*
 * Edits the cost text of one outing. The fee record in the local store is shown first, then the
 * server's reply replaces it, and a saved text goes to the server before it is written to the
 * store. m_request holds the one running load or edit; while it is set, the save button is
 * disabled and save() returns at once. m_feeInfo is the last record shown with a text, against
 * which changes are measured. Replies hold the screen by a guarded pointer, since it may be gone
 * when they arrive.
 */
#include "Outings/Screens/PublishTexts/QXEditeActivityCostBillViewController.h"

#include "Base/Dates/StringTime.h"
#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TableView.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Controls/Style/Palette.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QDateTime>
#include <QLabel>

// Both functions hand back the running operation, which the screen keeps in m_request so that its
// destructor can cancel it.
QXEditeActivityCostBillViewController::Requests QXEditeActivityCostBillViewController::Requests::standard()
{
    Requests requests;
    requests.load = [](qint64 outingId, auto done) {
        return OutingsHttpHelper::outingRequestFeeDetailInfoByOutingId(outingId, std::move(done));
    };
    requests.edit = [](qint64 outingId, const QString &content, auto done) {
        return OutingsHttpHelper::outingEditFeeDetailInfo(outingId, content, std::move(done));
    };
    return requests;
}

QXEditeActivityCostBillViewController::QXEditeActivityCostBillViewController(qint64 activityId, QObject *parent)
    : SettingTextViewController(parent)
    , m_activityId(activityId)
    , m_requests(Requests::standard())
{
    setTitle(KRLocalizedString(QStringLiteral("编辑活动费用明细")));
    setPlaceholder(defaultPlaceholder());
    setCanEmpty(false);
    // save() does the closing itself, after the success message has been shown.
    setIsPopWhenDidSaveText(false);
}

// No-break spaces keep "A费" and "等" with what they follow.
QString QXEditeActivityCostBillViewController::defaultPlaceholder()
{
    return KRLocalizedString(QStringLiteral("请输入真实且有效的费用明细，如\u00a0A费、住宿、交通\u00a0等。"));
}

QString QXEditeActivityCostBillViewController::signUpListPlaceholder()
{
    return KRLocalizedString(QStringLiteral("请输入真实且有效的费用明细，如：A费、住宿、交通\u00a0等。"));
}

QXEditeActivityCostBillViewController::~QXEditeActivityCostBillViewController()
{
    // A reply after the screen went is dropped with its request.
    if (m_request)
        m_request->cancel();
}

void QXEditeActivityCostBillViewController::viewDidLoad()
{
    SettingTextViewController::viewDidLoad();
    auto *footer = new QWidget;
    footer->setFixedHeight(20);
    auto *label = new QLabel(footer);
    // 20 is kept free on both sides: a view 375 wide gives a label of 335. The lower bound of 0
    // covers a view not yet laid out.
    label->setGeometry(20, 0, qMax(0, int(view()->width()) - 40), 20);
    QFont font = label->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(OutingsStyle::costBillCaption())));
    label->hide();
    m_footerLabel = label;
    tableView()->setTableFooterView(footer);
    tableView()->reloadData();

    // Needs the footer label made above, because showFeeInfo skips the caption without one.
    // Showing the stored record first gives the user a text while the server is asked, and keeps
    // it if that request fails.
    showFeeInfo(getActivityFee());

    QPointer<QXEditeActivityCostBillViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("save")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->save();
        }));
    // The back button is led through gobackView, so that leaving with a changed text asks first.
    if (platform::BarButtonItem *back = navigationItem()->leftBarButtonItem())
        back->setAction([self](platform::BarButtonItem *) {
            if (self)
                self->gobackView();
        });

    view()->setFocus();
    loadFeeInfo();
}

void QXEditeActivityCostBillViewController::viewWillAppear(bool animated)
{
    SettingTextViewController::viewWillAppear(animated);
    // Repeats a load that ended as cancelled. The exchange stands first so that the flag is
    // cleared even when a request is already running and no new load starts.
    if (std::exchange(m_loadReplaced, false) && !m_request)
        loadFeeInfo();
}

void QXEditeActivityCostBillViewController::loadFeeInfo()
{
    QPointer<QXEditeActivityCostBillViewController> self(this);
    ViewProgress::startLoading(view());
    setRequestRunning(m_requests.load(m_activityId, [self](qint32 code, const QString &message, KRActivityFeeInfoPtr info) {
        if (!self)
            return;
        // Done before the outcome is looked at, so the save button comes back after a failure or a
        // cancellation as well.
        self->setRequestRunning(nullptr);
        ViewProgress::stopLoading(self->view());
        // A cancelled load shows no message; it is only marked, and viewWillAppear starts it
        // again. An error or a missing record leaves the text already shown in place.
        if (code == OutingsHttpHelper::kCancelled)
            self->m_loadReplaced = true;
        else if (code != 0 || !info)
            ViewProgress::showMessage(self->view(), message);
        else
            self->showFeeInfo(info);
        if (TextViewCell *cell = self->textViewCell())
            cell->textView()->setFocus(Qt::OtherFocusReason);
    }));
}

// Changes m_request and the save button together, so the two cannot disagree. Null means that no
// request is running.
void QXEditeActivityCostBillViewController::setRequestRunning(const HttpOperationPtr &request)
{
    m_request = request;
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setEnabled(!m_request);
}

// The text is stored in the screen as well as in the cell, because the cell may not exist yet;
// editText falls back on the stored one in that case.
void QXEditeActivityCostBillViewController::setEditText(const QString &text)
{
    setText(text);
    if (TextViewCell *cell = textViewCell())
        cell->textView()->setText(text);
}

QString QXEditeActivityCostBillViewController::editText() const
{
    if (TextViewCell *cell = textViewCell())
        return cell->textView()->toPlainText();
    return text();
}

void QXEditeActivityCostBillViewController::showFeeInfo(const KRActivityFeeInfoPtr &info)
{
    // A record without a text leaves the editor, the store and m_feeInfo as they were, but its
    // time and user still reach the caption below.
    if (info && !info->feeDetail.isEmpty()) {
        setEditText(info->feeDetail);
        saveActivityFeeWith(info);
        m_feeInfo = info;
    }
    if (!m_footerLabel)
        return;
    if (info && info->updateTime != 0 && info->updateUser) {
        // updateTime is in milliseconds, as save() sets it, and the division drops the fraction:
        // 1700000000999 becomes second 1700000000.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(info->updateTime / 1000);
        m_footerLabel->setText(formatText(KRLocalizedString(QStringLiteral("%@编辑于 %@")),
                                          {info->updateUser->displayName(), StringTime::stringOfDate(time)}));
        m_footerLabel->setGeometry(20, 0, qMax(0, int(view()->width()) - 40), 20);
        m_footerLabel->show();
    } else {
        m_footerLabel->hide();
    }
}

KRActivityFeeInfoPtr QXEditeActivityCostBillViewController::getActivityFee() const
{
    const KRActivityInfoPtr outing = KRActivityDataBaseManager::manager()->activityInfoWithActivityID(m_activityId);
    return outing ? outing->activityFeeInfo : nullptr;
}

// Reads the outing again and changes just its fee record, so its other fields keep their stored
// values. For an outing that is not in the store, nothing is written.
void QXEditeActivityCostBillViewController::saveActivityFeeWith(const KRActivityFeeInfoPtr &info) const
{
    const std::shared_ptr<KRActivityDataBaseManager> store = KRActivityDataBaseManager::manager();
    const KRActivityInfoPtr outing = store->activityInfoWithActivityID(m_activityId);
    if (!outing)
        return;
    outing->activityFeeInfo = info;
    store->saveActivityInfoToDatabase(outing);
}

void QXEditeActivityCostBillViewController::save()
{
    if (m_request)
        return;
    const QString content = editText();
    if (!isCanSaveWithText(content, true))
        return;
    // An unchanged text closes the screen without a request. When no text was ever shown m_feeInfo
    // is null, and the text is sent.
    if (m_feeInfo && content == m_feeInfo->feeDetail) {
        GlobalConfig::dismissView(*this);
        return;
    }
    if (TextViewCell *cell = textViewCell())
        cell->textView()->clearFocus();
    ViewProgress::startLoading(view());
    QPointer<QXEditeActivityCostBillViewController> self(this);
    // The content is captured, so the record stored on success is what was sent, even if the
    // editor has changed since.
    setRequestRunning(m_requests.edit(m_activityId, content, [self, content](qint32 code, const QString &message) {
        if (!self)
            return;
        self->setRequestRunning(nullptr);
        ViewProgress::stopLoading(self->view());
        if (code != 0) {
            ViewProgress::showMessage(self->view(), message);
            return;
        }
        auto info = std::make_shared<KRActivityFeeInfo>();
        info->feeDetail = content;
        if (AccountManager::hasLoggedIn()) {
            if (const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo())
                info->updateUser = KorvaIMUserInfo::fromPositionUserInfo(*me);
        }
        // Taken from the device's clock; a later load that brings a text replaces the record, time
        // included.
        info->updateTime = QDateTime::currentMSecsSinceEpoch();
        self->saveActivityFeeWith(info);
        if (SettingTextViewControllerDelegate *delegate = self->delegate())
            delegate->didSaveWithText(self, content, self->indexPath());
        // The delegate may have destroyed the screen in the call above, so the pointer is tested
        // once more.
        if (!self)
            return;
        ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("保存成功")));
        // Kept from a second save while the screen waits to close.
        if (platform::BarButtonItem *item = self->navigationItem()->rightBarButtonItem())
            item->setEnabled(false);
        Helper::actionAfterTime(1, [self] {
            if (self)
                GlobalConfig::dismissView(*self);
        });
    }));
}

// Compares with the last record shown, or with an empty text when there was none.
bool QXEditeActivityCostBillViewController::hasChangeToAskAbout() const
{
    // A text emptied or blanked is never saved, so leaving it needs no question.
    const QString content = editText();
    const QString old = m_feeInfo ? m_feeInfo->feeDetail : QString();
    return content != old && StringValidators::isValidString(content);
}

// True lets the pop go on. With a change it is held back, and gobackView asks and closes the
// screen later.
bool QXEditeActivityCostBillViewController::navigationControllerShouldPopBack()
{
    if (!hasChangeToAskAbout())
        return true;
    gobackView();
    return false;
}

void QXEditeActivityCostBillViewController::gobackView()
{
    if (TextViewCell *cell = textViewCell())
        cell->textView()->clearFocus();
    if (!hasChangeToAskAbout()) {
        GlobalConfig::dismissView(*this);
        return;
    }
    auto *alert = new QXAlertView(QString(), KRLocalizedString(QStringLiteral("是否保存当前编辑的内容？")),
                                  KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
    QPointer<QXEditeActivityCostBillViewController> self(this);
    alert->setCancelButtonAction([self](AlertView *) {
        if (self)
            GlobalConfig::dismissView(*self);
    });
    // The screen is not closed here: save() does that once the server has accepted the text, so a
    // refused or failed save leaves the user in the editor.
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->save();
    });
    alert->show();
}
