/*
 * Runs the leader application form from loading to submission. The stored record is requested
 * first, then merged with the local draft and the account's name and phone; the rows are built
 * from that one GuideInfo, and a second request fills the résumé texts. Taps on rows open editors
 * whose callbacks carry the result into the GuideInfo and the row model, recompute the frames and
 * reload the table. m_setUp marks the form as built: confirming and draft saving wait for it.
 * Leaving while signed in writes the draft; a successful submission deletes it and shows the
 * success screen instead.
 */
#include "Outings/Screens/Certification/LeaderCertifyViewController.h"

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"
#include "Outings/Screens/Certification/LeaderCertifyTableViewCell.h"
#include "Outings/Screens/Certification/LeaderSubmitSuccessViewController.h"
#include "Outings/Screens/Resume/EditResumeStateViewController.h"
#include "Outings/Screens/Resume/NewOutingResumeCell.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QPushButton>

using LeaderCertifyLogic::TextRow;
using platform::IndexPath;
using platform::TableView;

namespace {
using platform::keytext::text;

// Length limit handed to the editor for nickname and name; the other text rows pass 0.
constexpr int kNameLimit = 25;

QColor redColor()
{
    return Palette::color(PaletteRole::Danger);
}

QColor goldColor()
{
    return Palette::color(PaletteRole::LeaderGold);
}

QString buttonCss(const QColor &color)
{
    return QStringLiteral("QPushButton { background: transparent; border: none; color: %1; text-align: left; }")
        .arg(color.name());
}
} // namespace

LeaderCertifyViewController::LeaderCertifyViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_genderArray{text("男"), text("女")}
{
    setStyle(TableView::Style::Grouped);
    // The id is read once and used for the record request and for reading, writing and removing
    // the draft, so these keep to the account that opened the form even if the login changes.
    if (const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo())
        m_userId = user->uid;
}

LeaderCertifyViewController::~LeaderCertifyViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The check's answer has no row to update any more; its callback also tests a QPointer, so a
    // late answer does nothing.
    if (m_nicknameOperation)
        m_nicknameOperation->cancel();
}

// Creates an empty record on first use, so callers may dereference the result. The row blocks call
// this at tap time instead of capturing the record, because readLocalGuideInfo replaces it.
const GuideInfoPtr &LeaderCertifyViewController::guideInfo()
{
    if (!m_guideInfo)
        m_guideInfo = std::make_shared<GuideInfo>();
    return m_guideInfo;
}

void LeaderCertifyViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("领队认证申请"));
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Qt::white);
    QPointer<LeaderCertifyViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->confirmBtnClick();
        }));
    QPointer<LeaderCertifyViewController> watcher(this);
    // Only sets a flag, on the main thread where the rest of the form runs.
    // navigationControllerShouldPopBack reads it later to decide whether the draft is written.
    platform::NotificationCenter::defaultCenter().addObserver(this, kSignOutTriggedNote, nullptr,
                                                              [watcher](const platform::Notification &) {
                                                                  platform::Dispatch::runOnMain([watcher] {
                                                                      if (watcher)
                                                                          watcher->m_signedOut = true;
                                                                  });
                                                              });
    ViewControllerProgress::startLoading(this);
    reqGuideInfo();
}

void LeaderCertifyViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Repeats a record request that was cancelled while the form was still unbuilt. The exchange
    // stands first so that the flag is cleared whatever m_setUp says, and one cancellation leads
    // to one repeat.
    if (std::exchange(m_guideInfoReplaced, false) && !m_setUp) {
        ViewControllerProgress::startLoading(this);
        reqGuideInfo();
    }
    // The résumé has its own flag, because it is asked for only once the form is built and can be
    // cancelled separately.
    if (std::exchange(m_resumeReplaced, false) && m_setUp)
        getResume();
}

void LeaderCertifyViewController::reqGuideInfo()
{
    QPointer<LeaderCertifyViewController> self(this);
    // An answer arriving after the form is built is dropped; building again would replace the rows
    // and the record the user may have edited.
    OutingsHttpHelper::outingRequestGuideInfo(m_userId, [self](qint32 code, const QString &, GuideInfoPtr record) {
        if (!self || self->m_setUp)
            return;
        // Replaced by another read: the form is built from the server's answer to the next ask.
        if (code == OutingsHttpHelper::kCancelled) {
            ViewControllerProgress::stopLoading(self.data());
            self->m_guideInfoReplaced = true;
            return;
        }
        // After a transport failure the form still opens, with no server record to merge: the
        // draft and the account's name and phone are what is left to fill it.
        self->m_storedInfo = code == OutingsHttpHelper::kTransportFailure ? nullptr : record;
        self->setupDataAndView();
        ViewControllerProgress::stopLoading(self.data());
    });
}

// The order matters: the rows read the merged record, the table shows the rows, and getResume
// updates row models that must already exist. m_setUp is set before getResume so that a cancelled
// résumé request can be repeated in viewWillAppear.
void LeaderCertifyViewController::setupDataAndView()
{
    readLocalGuideInfo();
    setupData();
    setupTableView();
    m_setUp = true;
    getResume();
}

void LeaderCertifyViewController::readLocalGuideInfo()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
    m_guideInfo = LeaderCertifyLogic::mergeDraft(LeaderCertifyDraftStore::readDraft(m_userId), m_storedInfo,
                                                 user ? user->displayName() : QString(), user ? user->phone : QString());
}

LeaderCertifyCellModelPtr LeaderCertifyViewController::textModel(const QString &title, const QString &value,
                                                                 const QString &placeholder)
{
    auto model = std::make_shared<LeaderCertifyCellModel>();
    model->title = title;
    model->subTitle = value;
    model->placeholder = placeholder;
    // The frames depend on the texts alone, so callers may set arrow, colours and alignment
    // afterwards without a new layout. A later change of text does need updateFrames again.
    model->updateFrames();
    return model;
}

QList<LeaderCertifyViewController::Row> LeaderCertifyViewController::cellModelSection0()
{
    const GuideInfoPtr &info = guideInfo();
    QPointer<LeaderCertifyViewController> self(this);
    m_nicknameModel = textModel(text("昵 称"), info->nickname, {});
    // The block finds the model through the controller when tapped. Capturing the shared pointer
    // would make the model own itself through its own block and never be freed.
    m_nicknameModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::Nickname, self->m_nicknameModel, kNameLimit);
    };
    m_nameModel = textModel(text("姓 名"), info->name, text("输入真实姓名"));
    m_nameModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::Name, self->m_nameModel, kNameLimit);
    };
    // Index 0 is 男 and 1 is 女, the same order that genderChosen maps back. A value other than
    // GenderFemale selects index 0.
    m_genderModel = textModel(text("性 别"), m_genderArray.at(info->gender == GuideInfo::GenderFemale ? 1 : 0), {});
    m_genderModel->isShowArrow = true;
    m_genderModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (!self)
            return;
        auto *choice = new ChoiceViewController;
        choice->setTitle(text("性 别"));
        choice->setItems(self->m_genderArray);
        choice->setSelectedIndex(self->guideInfo()->gender == GuideInfo::GenderFemale ? 1 : 0);
        QPointer<LeaderCertifyViewController> form = self;
        choice->setSelectedIndexBlock([form](ChoiceViewController *, quint64 index) {
            if (form)
                form->genderChosen(index);
        });
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->pushViewController(choice, true);
    };
    m_mobileModel = textModel(text("手机号码"), info->mobile, text("输入手机号码"));
    m_mobileModel->subTitle2Color = redColor();
    m_mobileModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::Mobile, self->m_mobileModel, 0);
    };
    // Needs m_nicknameModel, so it comes after the rows are made. The new sections are not
    // assigned yet; a reload from here still sees the old ones, and setupTableView reloads once
    // they are in place.
    checkNickname();
    return {m_nicknameModel, m_nameModel, m_genderModel, m_mobileModel};
}

QList<LeaderCertifyViewController::Row> LeaderCertifyViewController::cellModelSection1()
{
    const GuideInfoPtr &info = guideInfo();
    QPointer<LeaderCertifyViewController> self(this);
    LeaderCertifyCellModelPtr cardType = textModel(text("证件类型"), text("身份证"), {});
    cardType->selectionStyle = platform::TableViewCell::SelectionStyle::None;
    m_cardCodeModel = textModel(text("身份证号"), info->cardcode, text("输入身份证号"));
    m_cardCodeModel->subTitle2Color = redColor();
    m_cardCodeModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::CardCode, self->m_cardCodeModel, 0);
    };
    // An id of 0 means no picture, and all three are needed: with ids 12, 13 and 0 the row shows
    // no uploaded mark.
    const bool uploaded = info->picture_front != 0 && info->picture_back != 0 && info->picture_handler != 0;
    m_photoModel = textModel(text("证件照片"), uploaded ? text("已上传") : QString(), {});
    m_photoModel->subTitleColor = goldColor();
    m_photoModel->subTitleAlignment = Qt::AlignRight;
    m_photoModel->isShowArrow = true;
    m_photoModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (!self)
            return;
        const GuideInfoPtr &current = self->guideInfo();
        // The set is created at the first tap from the ids then in the record and kept by the
        // form, so opening the upload screen again continues with the same set.
        if (!self->m_photos)
            self->m_photos = std::make_shared<CertificatePhotoSet>(current->picture_front, current->picture_back,
                                                                   current->picture_handler);
        auto *screen = new UploadCertificatePhotoViewController(self->m_photos);
        QPointer<LeaderCertifyViewController> form = self;
        screen->setUploadCompleteBlock([form](UploadCertificatePhotoViewController *, qint64 front, qint64 back, qint64 handle) {
            if (form)
                form->photoIdsReported(front, back, handle);
        });
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->pushViewController(screen, true);
    };
    return {cardType, m_cardCodeModel, m_photoModel};
}

QList<LeaderCertifyViewController::Row> LeaderCertifyViewController::cellModelSection2()
{
    const GuideInfoPtr &info = guideInfo();
    QPointer<LeaderCertifyViewController> self(this);
    m_cityModel = textModel(text("居住城市"), info->cityname, {});
    m_cityModel->isShowArrow = true;
    m_cityModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (!self)
            return;
        QPointer<LeaderCertifyViewController> form = self;
        NavigationRoutes::shared().presentOutingCityPicker(self.data(), [form](const QString &cityName) {
            if (form)
                form->cityChosen(cityName);
        });
    };
    m_emailModel = textModel(text("Email"), info->email, {});
    m_emailModel->subTitle2Color = redColor();
    m_emailModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::Email, self->m_emailModel, 0);
    };
    m_qqModel = textModel(text("QQ"), info->qq, {});
    m_qqModel->subTitle2Color = redColor();
    m_qqModel->selectedBlock = [self](TableView *, const IndexPath &) {
        if (self)
            self->pushTextEditor(TextRow::QQ, self->m_qqModel, 0);
    };
    return {m_cityModel, m_emailModel, m_qqModel};
}

// Each résumé text gets a section of its own with a single row, which resumeModelAt relies on. The
// texts may still be empty here, since getResume fills them after the form is built.
QList<LeaderCertifyViewController::Row> LeaderCertifyViewController::resumeSection(qint64 type)
{
    const GuideInfoPtr &info = guideInfo();
    auto model = std::make_shared<OutingResumeCellFrameModel>();
    model->setType(type);
    model->setState(info->resume ? info->resume->textOfKind(int(type)) : QString());
    model->setCanEdit(true);
    model->setNeedRemindEditTrail(type == NewOutingResume::OutingFootprint);
    QPointer<LeaderCertifyViewController> self(this);
    // The model stores this block, so a shared pointer captured in it would form a cycle; the weak
    // one is locked at tap time.
    std::weak_ptr<OutingResumeCellFrameModel> weakModel = model;
    model->setSelectedBlock([self, weakModel, type](TableView *, const IndexPath &) {
        const auto row = weakModel.lock();
        if (!self || !row)
            return;
        const std::optional<QString> current = row->state().isEmpty() ? std::nullopt : std::optional<QString>(row->state());
        auto *editor = EditResumeStateViewController::initWithType(type, current);
        QPointer<LeaderCertifyViewController> form = self;
        editor->setEditSuccessBlock([form](EditResumeStateViewController *, qint64 kind, const QString &saved) {
            if (form)
                form->resumeTextSaved(kind, saved);
        });
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->pushViewController(editor, true);
    });
    model->updateFrame();
    // The models are kept by kind so that getResume and resumeTextSaved can change a row in place.
    // A type other than the first two lands in m_otherCellModel.
    if (type == NewOutingResume::OutingFootprint)
        m_trailCellModel = model;
    else if (type == NewOutingResume::GuideStyle)
        m_styleCellModel = model;
    else
        m_otherCellModel = model;
    return {model};
}

void LeaderCertifyViewController::setupData()
{
    // The position in this list is the section number in the table: 0 to 2 hold label rows, 3 to 5
    // the résumé texts. The braces evaluate from left to right, so section 0 is built first.
    m_modelSections = {cellModelSection0(),
                       cellModelSection1(),
                       cellModelSection2(),
                       resumeSection(NewOutingResume::OutingFootprint),
                       resumeSection(NewOutingResume::GuideStyle),
                       resumeSection(NewOutingResume::OtherDesc)};
}

void LeaderCertifyViewController::setupTableView()
{
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    auto *footer = new QWidget;
    // The view may have no width yet; 375 then serves as the starting width.
    footer->resize(view()->width() > 0 ? view()->width() : 375, int(kFooterHeight));
    auto *agree = new QPushButton(text("本人已阅读并同意"), footer);
    agree->setCheckable(true);
    agree->setChecked(true);
    agree->setFont(KitStyle::font(FontRole::Footnote));
    agree->setStyleSheet(buttonCss(Palette::color(PaletteRole::SecondaryText)));
    agree->setGeometry(10, 10, 112, 20);
    agree->setIconSize(QSize(14, 14));
    m_agreeBtn = agree;
    auto updateIcon = [agree] {
        agree->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
            agree->isChecked() ? QStringLiteral("icon_My_activity_Selected") : QStringLiteral("icon_My_activity_No_Selected"),
            14))));
    };
    // The box was checked before the signal is connected, and toggled fires only on a change, so
    // the first icon has to be set by hand.
    updateIcon();
    connect(agree, &QPushButton::toggled, agree, updateIcon);
    auto *protocol = new QPushButton(text("《领队认证申请协议》"), footer);
    protocol->setFont(KitStyle::font(FontRole::Footnote));
    protocol->setStyleSheet(buttonCss(Palette::color(PaletteRole::Brand)));
    protocol->setGeometry(122, 10, 120, 20);
    connect(protocol, &QPushButton::clicked, this, [this] { protocolBtnClick(); });
    tableView()->setTableFooterView(footer);
    reload();
}

void LeaderCertifyViewController::reload()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void LeaderCertifyViewController::getResume()
{
    QPointer<LeaderCertifyViewController> self(this);
    OutingsHttpHelper::outingAuthenticateGuideDetail(
        NSParameterHelper::basicParameterWithAuthInfo(true),
        [self](qint32 code, const QString &, GuideAuthenticationSpaceDtoPtr space) {
            // A cancelled request is only noted here; viewWillAppear asks again the next time the
            // screen appears.
            if (self && code == OutingsHttpHelper::kCancelled)
                self->m_resumeReplaced = true;
            if (!self || code != 0)
                return;
            // A successful answer without a résumé counts as an empty one, so the three rows are
            // cleared and not left with earlier text. A failed answer returned above and leaves
            // them alone.
            const NewOutingResumePtr resume = space && space->resume ? space->resume : std::make_shared<NewOutingResume>();
            // resumeTextSaved writes into this object, so the form holds a copy and not the object
            // from the answer.
            self->guideInfo()->resume = resume->copy();
            for (const auto &row : {self->m_trailCellModel, self->m_styleCellModel, self->m_otherCellModel}) {
                if (!row)
                    continue;
                row->setState(resume->textOfKind(int(row->type())));
                row->updateFrame();
            }
            self->reload();
        });
}

void LeaderCertifyViewController::checkNickname()
{
    if (!m_nicknameModel)
        return;
    const QString nickname = guideInfo()->nickname;
    // At most one check is kept as running. The old one is let go before the empty test, so
    // clearing the nickname also ends a check of the previous text.
    if (m_nicknameOperation) {
        m_nicknameOperation->cancel();
        m_nicknameOperation.reset();
    }
    if (nickname.isEmpty()) {
        m_nicknameModel->subTitle2.clear();
        m_nicknameModel->updateFrames();
        reload();
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("nickname"), nickname);
    QPointer<LeaderCertifyViewController> self(this);
    // A cancelled check answers too, after the check that replaced it has started: only its own
    // answer lets go of the running check.
    auto running = std::make_shared<std::weak_ptr<HQHTTPRequestOperation>>();
    // The callback has to know its own operation, which exists only once this call returns; the
    // shared weak pointer is therefore created empty and filled afterwards. Being weak, it does
    // not keep the operation alive from inside its own callback.
    m_nicknameOperation = OutingsHttpHelper::outingCheckNickname(
        parameters, [self, nickname, running](qint32 code, const QString &, bool isUsed) {
            if (!self)
                return;
            if (running->lock() == self->m_nicknameOperation)
                self->m_nicknameOperation.reset();
            // An answer about a nickname since replaced says nothing about the new one.
            if (code != 0 || !self->m_nicknameModel || self->m_nicknameModel->subTitle != nickname)
                return;
            // A taken nickname stays visible in the row with its message but is emptied in the
            // record, so the application cannot carry it. A free one stays in both.
            if (isUsed) {
                self->m_nicknameModel->subTitle2 = text("该昵称已被其他人认证");
                self->m_nicknameModel->subTitle2Color = redColor();
                self->guideInfo()->nickname.clear();
            } else {
                self->m_nicknameModel->subTitle2 = text("认证后该昵称将不能被他人使用");
                self->m_nicknameModel->subTitle2Color = goldColor();
            }
            self->m_nicknameModel->updateFrames();
            self->reload();
        });
    *running = m_nicknameOperation;
}

void LeaderCertifyViewController::pushTextEditor(TextRow row, const LeaderCertifyCellModelPtr &model, qint64 maxLength)
{
    if (!model)
        return;
    auto *editor = new SettingTitleViewController;
    editor->setTitle(model->title);
    // The editor starts from the row's text and not from the record, where a value that failed its
    // check is empty. The user can then correct what was typed.
    editor->setText(model->subTitle);
    editor->setTextCanEmpty(true);
    editor->setTextMaxLength(maxLength);
    QPointer<LeaderCertifyViewController> self(this);
    editor->setTextFinishBlock([self, row](SettingTitleViewController *, const QString &value) {
        if (self)
            self->textRowFinished(row, value);
    });
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(editor, true);
}

LeaderCertifyCellModelPtr LeaderCertifyViewController::modelOfTextRow(TextRow row) const
{
    switch (row) {
    case TextRow::Nickname:
        return m_nicknameModel;
    case TextRow::Name:
        return m_nameModel;
    case TextRow::Mobile:
        return m_mobileModel;
    case TextRow::CardCode:
        return m_cardCodeModel;
    case TextRow::Email:
        return m_emailModel;
    case TextRow::QQ:
        return m_qqModel;
    }
    return nullptr;
}

void LeaderCertifyViewController::textRowFinished(TextRow row, const QString &value)
{
    const LeaderCertifyCellModelPtr model = modelOfTextRow(row);
    if (!model)
        return;
    GuideInfo &info = *guideInfo();
    // The row takes the new text before checkNickname runs, because the check's answer is compared
    // with this text and dropped when they differ.
    model->subTitle = value;
    switch (row) {
    case TextRow::Nickname:
        // The old message spoke about the previous nickname; it goes at once, and the new check
        // brings its own.
        model->subTitle2.clear();
        model->updateFrames();
        info.nickname = value;
        reload();
        checkNickname();
        return;
    case TextRow::Name:
        info.name = value;
        break;
    case TextRow::Mobile:
    case TextRow::CardCode:
    case TextRow::Email:
    case TextRow::QQ: {
        QString &field = row == TextRow::Mobile     ? info.mobile
                         : row == TextRow::CardCode ? info.cardcode
                         : row == TextRow::Email    ? info.email
                                                    : info.qq;
        // Row and record part ways on a bad value. If a mobile number fails, the row shows it with
        // the message beneath and grows from 50 to 63 points, while info.mobile becomes empty. A
        // value that passes is stored, clears the message and returns the row to 50.
        const std::optional<QString> message = LeaderCertifyLogic::formatMessage(row, value);
        // A value that fails its check stays in the row but not in the application.
        field = message ? QString() : value;
        model->subTitle2 = message.value_or(QString());
        model->subTitle2Color = redColor();
        break;
    }
    }
    model->updateFrames();
    reload();
}

void LeaderCertifyViewController::genderChosen(quint64 index)
{
    // The array has two entries, so a larger index would run past its end.
    if (index > 1 || !m_genderModel)
        return;
    guideInfo()->gender = index == 0 ? GuideInfo::GenderMale : GuideInfo::GenderFemale;
    m_genderModel->subTitle = m_genderArray.at(int(index));
    m_genderModel->updateFrames();
    reload();
}

void LeaderCertifyViewController::cityChosen(const QString &cityName)
{
    // A chooser closed without a choice hands back nothing to keep.
    if (cityName.trimmed().isEmpty() || !m_cityModel)
        return;
    guideInfo()->cityname = cityName;
    m_cityModel->subTitle = cityName;
    m_cityModel->updateFrames();
    reload();
}

void LeaderCertifyViewController::photoIdsReported(qint64 frontId, qint64 backId, qint64 handleId)
{
    // All three ids are taken over, zeros included, so a removed picture also takes the uploaded
    // mark off the row. The record is updated even when no row exists yet.
    GuideInfo &info = *guideInfo();
    info.picture_front = frontId;
    info.picture_back = backId;
    info.picture_handler = handleId;
    if (!m_photoModel)
        return;
    m_photoModel->subTitle = frontId != 0 && backId != 0 && handleId != 0 ? text("已上传") : QString();
    m_photoModel->updateFrames();
    reload();
}

void LeaderCertifyViewController::resumeTextSaved(qint64 type, const QString &saved)
{
    GuideInfo &info = *guideInfo();
    // The résumé is missing from the record when neither the merge nor getResume supplied one, for
    // instance after a failed request.
    if (!info.resume)
        info.resume = std::make_shared<NewOutingResume>();
    info.resume->setTextOfKind(int(type), saved);
    const auto row = type == NewOutingResume::OutingFootprint ? m_trailCellModel
                     : type == NewOutingResume::GuideStyle    ? m_styleCellModel
                                                              : m_otherCellModel;
    if (row) {
        row->setState(saved);
        row->updateFrame();
    }
    reload();
}

void LeaderCertifyViewController::agreeBtnClick()
{
    // Toggling the button itself emits toggled, so the icon follows; the button is also the only
    // place where the agreement is stored.
    if (m_agreeBtn)
        m_agreeBtn->toggle();
}

void LeaderCertifyViewController::protocolBtnClick()
{
    // The page name is joined on without a separator, so the setting must end with a slash.
    const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(QWebViewController::initWithUrl(base + QStringLiteral("event_app/leader_xieyi.htm"), true),
                                       true);
}

void LeaderCertifyViewController::setSubmitting(const HttpOperationPtr &operation)
{
    // The operation doubles as the busy state: while it is set the confirm item is disabled and
    // confirmBtnClick returns early; null releases both.
    m_submitOperation = operation;
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setEnabled(!operation);
}

void LeaderCertifyViewController::confirmBtnClick()
{
    // Before the form is built the record would be an empty one, and during a submission a second
    // tap must not send the application again.
    if (!m_setUp || m_submitOperation)
        return;
    const GuideInfo &info = *guideInfo();
    // Nothing is sent while something is missing; the message is shown and the form stays as it
    // is. A missing agreement button counts as not agreed.
    if (const auto missing = LeaderCertifyLogic::missingItemMessage(info, m_agreeBtn && m_agreeBtn->isChecked())) {
        ViewControllerProgress::showMessage(this, *missing);
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("data"), QString::fromUtf8(LeaderCertifyLogic::applicationData(info)));
    QPointer<LeaderCertifyViewController> self(this);
    setSubmitting(OutingsHttpHelper::outingGuideAuthentication(parameters, [self](qint32 code, const QString &message) {
        if (!self)
            return;
        // Released before the code is looked at, so that after a failure the user can confirm
        // again.
        self->setSubmitting(nullptr);
        if (code == 0) {
            self->submitSuccess();
            return;
        }
        ViewControllerProgress::showMessage(self.data(), message.isEmpty() ? text("申请失败") : message);
    }));
}

void LeaderCertifyViewController::submitSuccess()
{
    // Posted first, ahead of the early return below, so observers hear of the submission even when
    // the form is in no navigation controller.
    platform::NotificationCenter::defaultCenter().post(kGuideAuthenticationSubmitdNote);
    // What was sent is on the server now; the draft's personal data need not stay.
    LeaderCertifyDraftStore::removeDraft(m_userId);
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The form is swapped for the success screen in one step: a stack of A, B, form becomes A, B,
    // success. Going back from there leads to B and not into the form already sent.
    QList<platform::ViewController *> stack = navigation->viewControllers();
    stack.removeAll(this);
    stack.append(new LeaderSubmitSuccessViewController);
    navigation->setViewControllers(stack, true);
}

// Saves the draft on the way out and lets the pop go ahead in every case; a failed save is
// reported but does not hold the user here.
bool LeaderCertifyViewController::navigationControllerShouldPopBack()
{
    // After a sign-out the form belongs to nobody: its values are not kept.
    if (m_signedOut)
        return true;
    // m_setUp is tested first: leaving during loading would otherwise write the empty record that
    // guideInfo() creates. The message goes to the key window because this screen is about to
    // disappear.
    if (m_setUp && !LeaderCertifyDraftStore::writeDraft(m_userId, *guideInfo()))
        ViewProgress::showMessageOnKeyWindow(text("申请草稿保存失败"));
    return true;
}

LeaderCertifyCellModelPtr LeaderCertifyViewController::cellModelAt(int section, int row) const
{
    // Indexes outside the sections give null, and so does a résumé row, whose variant holds the
    // other model type.
    if (section < 0 || section >= m_modelSections.size() || row < 0 || row >= m_modelSections.at(section).size())
        return nullptr;
    const Row &entry = m_modelSections.at(section).at(row);
    const auto *model = std::get_if<LeaderCertifyCellModelPtr>(&entry);
    return model ? *model : nullptr;
}

std::shared_ptr<OutingResumeCellFrameModel> LeaderCertifyViewController::resumeModelAt(int section) const
{
    if (section < 0 || section >= m_modelSections.size() || m_modelSections.at(section).isEmpty())
        return nullptr;
    // Looking at the first row is enough to tell the kind of section, since résumé sections have
    // one row and the others hold label rows only.
    const auto *model = std::get_if<std::shared_ptr<OutingResumeCellFrameModel>>(&m_modelSections.at(section).first());
    return model ? *model : nullptr;
}

int LeaderCertifyViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_modelSections.size());
}

int LeaderCertifyViewController::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < m_modelSections.size() ? int(m_modelSections.at(section).size()) : 0;
}

platform::TableViewCell *LeaderCertifyViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The résumé test comes first here, in the height and in the tap handling; the three must
    // agree, or a row would get the height or action of the other kind.
    if (const auto resume = resumeModelAt(indexPath.section)) {
        NewOutingResumeCell *cell = NewOutingResumeCell::cellWithTableView(tableView);
        cell->setCellModel(resume);
        return cell;
    }
    LeaderCertifyTableViewCell *cell = LeaderCertifyTableViewCell::cellWithTableView(tableView);
    cell->setCellModel(cellModelAt(indexPath.section, indexPath.row));
    return cell;
}

double LeaderCertifyViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (const auto resume = resumeModelAt(indexPath.section))
        return resume->cellHeight();
    const LeaderCertifyCellModelPtr model = cellModelAt(indexPath.section, indexPath.row);
    // The fallback covers an index without a model, so the table still gets a usable height.
    return model ? model->cellHeight() : LeaderCertifyCellModel::kMinCellHeight;
}

double LeaderCertifyViewController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

double LeaderCertifyViewController::heightForFooterInSection(TableView *, int)
{
    return 1;
}

void LeaderCertifyViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is removed before the row's block runs, as that block may push another screen.
    tableView->deselectRowAtIndexPath(indexPath, true);
    selectedCellModel(tableView, indexPath);
}

void LeaderCertifyViewController::selectedCellModel(TableView *tableView, const IndexPath &indexPath)
{
    if (const auto resume = resumeModelAt(indexPath.section)) {
        if (resume->canEdit() && resume->selectedBlock())
            resume->selectedBlock()(tableView, indexPath);
        return;
    }
    const LeaderCertifyCellModelPtr model = cellModelAt(indexPath.section, indexPath.row);
    // A row without a block, such as the fixed card type, ignores the tap.
    if (model && model->selectedBlock)
        model->selectedBlock(tableView, indexPath);
}
