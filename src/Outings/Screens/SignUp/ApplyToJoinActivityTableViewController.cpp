/*
 * Runs a sign-up form of four sections whose rows are shared records: editors write their results
 * into the records, and formValues() reads the same records back when the user goes on.
 * viewDidLoad() takes the activity from the surrounding flow, then builds the rows from it, from
 * the logged-in account and from the emergency card. The footer button checks the form, stores the
 * application in the flow, may start a copy to the profile and pushes the insurance step without
 * waiting for that copy. Partner activities also trigger an account check whose reply can open an
 * alert. Asynchronous callbacks reach the screen through a QPointer, because it may be gone by
 * then.
 */
#include "Outings/Screens/SignUp/ApplyToJoinActivityTableViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/TouchButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/QuelboInfo.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOutingSignUp, "pendari.outing.signup")

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;
namespace Logic = ApplyToJoinActivityLogic;

namespace {
using platform::keytext::text;

// Each identifier is registered in viewDidLoad() with its own cell style, which keeps rows with a
// title and a value apart from the gather-site rows that carry their own child widgets.
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
const QString kGatherCellIdentifier = QStringLiteral("gatherCellIdentifier");
constexpr int kHeaderHeight = 40;
// The footer height also positions the footer button, which layoutHeaderAndFooter() measures from
// the bottom edge.
constexpr int kFooterHeight = 150;
// The parts of a gather-site row, found again when the row is reused.
const char *const kGatherIcon = "gatherIcon";
const char *const kGatherName = "gatherName";
const char *const kGatherTime = "gatherTime";

// A function rather than a constant, so the palette is read when a section header is built and not
// during static initialisation.
QColor sectionTitleColor() { return Palette::color(PaletteRole::TextWarm); }
} // namespace

ApplyToJoinActivityTableViewController::ApplyToJoinActivityTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

ApplyToJoinActivityTableViewController::~ApplyToJoinActivityTableViewController()
{
    // The observer is registered with this object as its key, so the registration has to go when
    // the object does.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The editors were given this object as a plain delegate pointer and may outlive it. The
    // QPointer is null if the editor has already been destroyed, so only a living one is detached.
    if (m_nameEditor)
        m_nameEditor->setDelegate(nullptr);
    if (m_messageEditor)
        m_messageEditor->setDelegate(nullptr);
}

KRActivityInfoPtr ApplyToJoinActivityTableViewController::activityInfo() const
{
    // The lookup starts from this screen, so the result depends on the flow it sits in. Code that
    // runs after loading mostly uses m_applyActivity, the copy of this pointer taken in
    // viewDidLoad().
    return QXOutingApplyToJoinActivityViewController::activityInfoOf(this);
}

KRActivityApplyInfoPtr ApplyToJoinActivityTableViewController::applyInfo() const
{
    return QXOutingApplyToJoinActivityViewController::applyInfoOf(this);
}

// ---- loading

void ApplyToJoinActivityTableViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("参加活动"));
    const QColor paper = Palette::color(PaletteRole::PaperBar);
    platform::setBackgroundColor(view(), paper);
    tableView()->setBackgroundColor(paper);
    insetBelowTranslucentNavigationBar();

    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // A login announced by this note runs the account check again, whatever the source of the
    // activity. The callback takes no data from the note.
    platform::NotificationCenter::defaultCenter().addObserver(this, kDidLoginQuelboNote, nullptr,
                                                              [self](const platform::Notification &) {
                                                                  if (self)
                                                                      self->checkOrBindingPhoneWithTotoVerifyPhoneNum();
                                                              });
    // Must come before setupTableDataSourceArray(), which reads the source to decide on the phone
    // row and the gather sites to preselect a single one.
    m_applyActivity = activityInfo();
    // Set before the header and the rows are built: the check box takes its first state from it
    // and the prefill receives it as an argument.
    m_linkFirstAidMessage = true;

    // The presented stack's "返回" leaves only after the confirmation.
    auto leave = [self](platform::BarButtonItem *) {
        if (self)
            self->tapRightBarButton();
    };
    // An existing back item keeps its look and only gets a new action; without one, an item is
    // made here. Either way the tap ends in tapRightBarButton(), which asks before closing.
    if (platform::BarButtonItem *back = navigationItem()->leftBarButtonItem())
        back->setAction(leave);
    else
        navigationItem()->setLeftBarButtonItem(
            new platform::BarButtonItem(text("返回"), platform::BarButtonItem::Style::Plain, leave));

    // Both cell kinds have to be registered before the first reload, because
    // cellForRowAtIndexPath() uses the dequeued cell without a null check.
    tableView()->registerClass(kCellIdentifier, [] { return new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier); });
    tableView()->registerClass(kGatherCellIdentifier,
                               [] { return new TableViewCell(TableViewCell::Style::Default, kGatherCellIdentifier); });
    // The header comes first, since setupTableFooterView() ends by laying out both, and the
    // header's label and button get their geometry only there.
    setupTableHeaderView();
    setupTableFooterView();
    setupTableDataSourceArray();
    tableView()->reloadData();

    // Only partner activities are checked on loading. The reply may arrive before the screen has
    // appeared, which is why the binding alert can be put off until viewDidAppear().
    if (m_applyActivity && m_applyActivity->source == Logic::kPartnerSource)
        checkOrBindingPhoneWithTotoVerifyPhoneNum();
}

void ApplyToJoinActivityTableViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    m_isOnScreen = true;
    // Shows the alert that a reply asked for while the screen was not visible. The flag is cleared
    // first, so one reply gives one alert even if the screen appears several times.
    if (m_phoneBindingAlertPending) {
        m_phoneBindingAlertPending = false;
        showPhoneBindingAlert(true);
    }
}

void ApplyToJoinActivityTableViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    m_isOnScreen = false;
}

void ApplyToJoinActivityTableViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Lays out again only when the width has really changed. If the first layout ran at width 0,
    // m_laidOutWidth is 0 and a later width of 390 passes the test; the next pass at 390 does
    // nothing.
    if (tableView() && tableView()->width() > 0 && tableView()->width() != m_laidOutWidth)
        layoutHeaderAndFooter();
}

ApplyToJoinActivityTableViewController::CellRecordPtr ApplyToJoinActivityTableViewController::setCellTitle(
    const QString &title, const QString &subTitle, std::function<void(const IndexPath &)> actionBlock)
{
    // Null strings become empty ones here, so a record starts with two non-null strings whatever
    // the account or contact supplied.
    auto record = std::make_shared<CellRecord>();
    record->cellTitle = title.isNull() ? QString(QLatin1String("")) : title;
    record->cellSubTitle = subTitle.isNull() ? QString(QLatin1String("")) : subTitle;
    record->cellActionBlock = std::move(actionBlock);
    return record;
}

void ApplyToJoinActivityTableViewController::setupTableDataSourceArray()
{
    // When nobody is logged in, the user is null and the card is a blank one, and both still go
    // through the same prefill call.
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    const EmergencyCardProfile card = user ? EmergencyCardStore::loggedInProfile() : EmergencyCardProfile{};
    const Logic::Prefill prefill = Logic::prefill(user.get(), card, m_linkFirstAidMessage);
    // The contact is kept as an object besides its two row texts: the contact editor is opened
    // with its string form, and the profile copy receives the object.
    m_emergencyUser = prefill.emergencyUser;

    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // Turns a member function into a row action. rowsInSection() hands out shared records that can
    // outlive the screen, so the action checks the QPointer before calling the method.
    auto action = [self](void (ApplyToJoinActivityTableViewController::*tap)(const IndexPath &)) {
        return [self, tap](const IndexPath &indexPath) {
            if (self)
                (self->*tap)(indexPath);
        };
    };
    m_nameCellDic = setCellTitle(text("姓名"), prefill.name, action(&ApplyToJoinActivityTableViewController::tapMyNameCellWith));
    m_phoneCellDic = setCellTitle(text("电话"), prefill.phone, action(&ApplyToJoinActivityTableViewController::tapMyPhoneCell));
    // Both contact rows open the same editor, because name and phone are edited together as one
    // contact.
    m_otherNameCellDic = setCellTitle(text("姓名"), m_emergencyUser ? m_emergencyUser->userName() : QString(),
                                      action(&ApplyToJoinActivityTableViewController::tapOtherPhoneCell));
    m_otherPhoneCellDic = setCellTitle(text("联系电话"), m_emergencyUser ? m_emergencyUser->userPhone() : QString(),
                                       action(&ApplyToJoinActivityTableViewController::tapOtherPhoneCell));
    // This row keeps its text in the title, not in the value: the placeholder at first, then
    // whatever the message editor saves. formValues() reads the title accordingly.
    m_leaveMessageCellDic = setCellTitle(text(Logic::kMessagePlaceholder.toUtf8().constData()), QString(),
                                         action(&ApplyToJoinActivityTableViewController::tapSaySomethingCellWith));

    QList<CellRecordPtr> applicant{m_nameCellDic};
    // A partner activity shows no phone row. The record still exists with its prefilled number, so
    // formValues() hands that number on for the later check and the application. A missing
    // activity counts as not being a partner one.
    if (!m_applyActivity || m_applyActivity->source != Logic::kPartnerSource)
        applicant.append(m_phoneCellDic);
    // The outer list is indexed by Section. The gather-site entry stays empty because those rows
    // come straight from the activity; leaving it out would move the message row to the wrong
    // section.
    m_dataSourceArray = {applicant, {m_otherNameCellDic, m_otherPhoneCellDic}, {}, {m_leaveMessageCellDic}};

    // A single site needs no choosing.
    if (m_applyActivity && m_applyActivity->gatherSites.size() == 1)
        m_selectedGatherSite = m_applyActivity->gatherSites.first();
}

void ApplyToJoinActivityTableViewController::setupTableHeaderView()
{
    auto *header = new QWidget;
    // Until the table has a width, 375 stands in for it; viewDidLayoutSubviews() corrects the
    // layout once the real width is known.
    header->resize(tableView()->width() > 0 ? tableView()->width() : 375, kHeaderHeight);
    platform::setBackgroundColor(header, Palette::color(PaletteRole::PaperBar).darker(108));
    auto *note = new QLabel(text("以下信息仅活动发起人可见"), header);
    note->setFont(KitStyle::font(FontRole::Caption));
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    note->setPalette(palette);
    m_note = note;

    auto *link = new TouchButton(header);
    link->setObjectName(QStringLiteral("linkFirstAidButton"));
    link->setTitle(text("关联急救信息卡"), KRButton::Normal);
    link->setTitleFont(KitStyle::font(FontRole::Body));
    link->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    link->setImage(Icons::image(IconId::CheckBoxOff, 15), KRButton::Normal);
    link->setImage(Icons::image(IconId::CheckBoxOn, 15), KRButton::Selected);
    // The tick mirrors m_linkFirstAidMessage. From here on tapLinkButton() changes both together.
    link->setSelected(m_linkFirstAidMessage);
    connect(link, &QAbstractButton::clicked, this, [this] { tapLinkButton(); });
    m_linkButton = link;
    m_header = header;
    tableView()->setTableHeaderView(header);
}

void ApplyToJoinActivityTableViewController::setupTableFooterView()
{
    auto *footer = new QWidget;
    footer->resize(tableView()->width() > 0 ? tableView()->width() : 375, kFooterHeight);
    auto *agree = new TouchButton(footer);
    agree->setObjectName(QStringLiteral("agreeButton"));
    agree->setTitle(text("已阅读并同意"), KRButton::Normal);
    agree->setTitleFont(KitStyle::font(FontRole::Body));
    agree->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    agree->setImage(Icons::image(IconId::CheckBoxOff, 15), KRButton::Normal);
    agree->setImage(Icons::image(IconId::CheckBoxOn, 15), KRButton::Selected);
    // The agreement starts out ticked. The button's selected state is the only record of it, and
    // formValues() reads it from there.
    agree->setSelected(true);
    agree->setTouchInset({-10, -20, -10, -5});
    connect(agree, &QAbstractButton::clicked, this, [this] { chooseButtonClick(); });
    m_agreeButton = agree;

    auto *terms = new KRButton(footer);
    terms->setTitle(text("活动报名须知"), KRButton::Normal);
    terms->setTitleFont(KitStyle::font(FontRole::Body));
    terms->setTitleColor(Palette::color(PaletteRole::Danger), KRButton::Normal);
    connect(terms, &QAbstractButton::clicked, this, [this] { agreeTheProtoclButtonClick(); });
    m_protocolButton = terms;

    m_footerButton = AKGradientButton::buttonWithPreset(3, footer);
    m_footerButton->setRadius(5);
    m_footerButton->setTitle(text("下一步"), KRButton::Normal);
    connect(m_footerButton, &QAbstractButton::clicked, this, [this] { tapFooterButton(); });
    m_footer = footer;
    // Places the header's parts as well as the footer's, so it needs m_header set already and runs
    // before the footer is handed to the table.
    layoutHeaderAndFooter();
    tableView()->setTableFooterView(footer);
}

void ApplyToJoinActivityTableViewController::layoutHeaderAndFooter()
{
    const int width = tableView()->width() > 0 ? tableView()->width() : 375;
    // Stores the table's real width and not the 375 fallback. Storing 375 would make
    // viewDidLayoutSubviews() skip a table that later turns out to be exactly that wide, though
    // harmlessly; storing 0 marks the layout as provisional.
    m_laidOutWidth = tableView()->width();
    if (m_header) {
        m_header->resize(width, kHeaderHeight);
        const QFont font = KitStyle::font(FontRole::Body);
        // The extra 25 points leave room for the 15-point check box and a gap beside the text.
        const int linkWidth = int(TextSizing::widthWithFont(text("关联急救信息卡"), font)) + 25;
        // The link is set against the right edge and the note takes the rest. With a width of 375
        // and a text 90 wide, linkWidth is 115: the link starts at 250, and the note runs from 10
        // for 230 points to 240, which leaves a gap of 10.
        m_linkButton->setGeometry(width - 10 - linkWidth, 0, linkWidth, kHeaderHeight);
        // The lower bound of 0 keeps the note's width from going negative when the table is
        // narrower than the link plus 30 points.
        m_note->setGeometry(10, 0, std::max(0, width - 30 - linkWidth), kHeaderHeight);
    }
    if (m_footer) {
        m_footer->resize(width, kFooterHeight);
        const QFont font = KitStyle::font(FontRole::Body);
        const int termsWidth = int(TextSizing::widthWithFont(text("活动报名须知"), font)) + 4;
        const int agreeWidth = int(TextSizing::widthWithFont(text("已阅读并同意"), font)) + 25;
        // The two buttons read as one sentence, so they touch. With a width of 375, termsWidth 94
        // and agreeWidth 115, the terms start at 271 and the check box at 156, ending at 271.
        m_protocolButton->setGeometry(width - 10 - termsWidth, 10, termsWidth, 20);
        m_agreeButton->setGeometry(width - 10 - termsWidth - agreeWidth, 10, agreeWidth, 20);
        // With a footer of 150 the button's top is 150 - 35 - 40 = 75. It is 40 high, ends at 115
        // and leaves 35 points below it.
        m_footerButton->setGeometry(10, kFooterHeight - 35 - 40, width - 20, 40);
    }
}

// ---- rows

int ApplyToJoinActivityTableViewController::numberOfRowsInSection(TableView *, int section)
{
    // Gather-site rows are counted from the activity itself, since their slot in m_dataSourceArray
    // is empty. Without an activity the section has no rows.
    if (section == GatherSites)
        return m_applyActivity ? int(m_applyActivity->gatherSites.size()) : 0;
    // value() returns an empty list for an unknown section, so the count is then 0.
    return int(m_dataSourceArray.value(section).size());
}

QWidget *ApplyToJoinActivityTableViewController::viewForHeaderInSection(TableView *, int section)
{
    // The titles follow the order of Section, so a new section needs its title at the same
    // position.
    static const char *const titles[SectionCount] = {"参加者资料（必填）", "紧急联系人资料(必填)", "集合点(必填)", "报名留言"};
    if (section < 0 || section >= SectionCount)
        return nullptr;
    auto *header = new QWidget;
    auto *label = new QLabel(header);
    label->setGeometry(10, 15, 200, 15);
    label->setFont(KitStyle::font(FontRole::Caption));
    label->setTextFormat(Qt::RichText);
    // The label renders rich text, so the title is escaped before it is put between the tags.
    const QString title = text(titles[section]).toHtmlEscaped();
    // The message is the one optional section, so it gets no red star.
    const QString star = section == Message ? QString()
                                            : QStringLiteral("<span style=\"color:%1\">*</span>")
                                                  .arg(Palette::color(PaletteRole::Danger).name());
    // All three parts go in with a single arg() call. Replacement is then done in one pass, and a
    // percent sign inside a title or a star is not taken for another placeholder.
    label->setText(QStringLiteral("%1<span style=\"color:%2\">%3</span>").arg(star, sectionTitleColor().name(), title));
    return header;
}

TableViewCell *ApplyToJoinActivityTableViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == GatherSites) {
        // A gather cell gets its widgets once. Later uses find them by object name, so the names
        // set below must stay the same as those looked up here.
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kGatherCellIdentifier);
        QWidget *content = cell->contentView();
        auto *icon = content->findChild<platform::ImageView *>(QLatin1String(kGatherIcon));
        auto *name = content->findChild<QLabel *>(QLatin1String(kGatherName));
        auto *time = content->findChild<QLabel *>(QLatin1String(kGatherTime));
        // The three widgets are created together, so a missing icon means that the name and the
        // time are missing too.
        if (!icon) {
            // The name from x 44 takes what the icon and the 60-point time leave.
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(15, 0, 0, 0);
            row->setSpacing(13);
            icon = new platform::ImageView(content);
            icon->setObjectName(QLatin1String(kGatherIcon));
            icon->setFixedSize(16, 16);
            name = new QLabel(content);
            name->setObjectName(QLatin1String(kGatherName));
            name->setWordWrap(true);
            name->setFont(KitStyle::font(FontRole::Body));
            time = new QLabel(content);
            time->setObjectName(QLatin1String(kGatherTime));
            time->setFont(KitStyle::font(FontRole::Body));
            time->setFixedWidth(60);
            time->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            row->addWidget(icon);
            row->addWidget(name, 1);
            row->addWidget(time);
        }
        const QList<KRActivityGatherSitePtr> sites = m_applyActivity ? m_applyActivity->gatherSites : QList<KRActivityGatherSitePtr>{};
        // value() gives a null site for a row outside the list; the row then shows no text and an
        // empty check box.
        const KRActivityGatherSitePtr site = sites.value(indexPath.row);
        // The test for a null site comes first. Without it, a row with no site would match an
        // empty selection and appear ticked.
        const bool selected = site && site == m_selectedGatherSite;
        icon->setImage(Icons::image(selected ? IconId::CheckBoxOn : IconId::CheckBoxOff, 15));
        name->setText(site ? site->name : QString());
        // A time of 0 or less counts as not set and leaves the column blank.
        time->setText(site && site->time > 0 ? OutingGatherTime::text(site->time) : QString());
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Nested value() calls turn an unknown section or row into a null record, which is drawn as an
    // empty cell.
    const CellRecordPtr record = m_dataSourceArray.value(indexPath.section).value(indexPath.row);
    cell->textLabel()->setFont(KitStyle::font(FontRole::Body));
    cell->textLabel()->setWordWrap(true);
    cell->detailTextLabel()->setFont(KitStyle::font(FontRole::Body));
    QPalette palette = cell->textLabel()->palette();
    // The colour is set on every pass, for both cases, because a reused cell may come from the
    // greyed message row or from a normal one.
    palette.setColor(QPalette::WindowText, Palette::color(indexPath.section == Message ? PaletteRole::DisabledText
                                                                                       : PaletteRole::Text));
    cell->textLabel()->setPalette(palette);
    cell->textLabel()->setText(record ? record->cellTitle : QString());
    cell->detailTextLabel()->setText(record ? record->cellSubTitle : QString());
    return cell;
}

void ApplyToJoinActivityTableViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselecting comes first, so the row does not stay highlighted whichever branch follows.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == GatherSites) {
        if (!m_applyActivity || indexPath.row < 0 || indexPath.row >= m_applyActivity->gatherSites.size())
            return;
        m_selectedGatherSite = m_applyActivity->gatherSites.at(indexPath.row);
        // The whole table is reloaded because a choice changes two rows: the new site gains its
        // tick and the previous one loses it.
        tableView->reloadData();
        return;
    }
    const CellRecordPtr record = m_dataSourceArray.value(indexPath.section).value(indexPath.row);
    if (record && record->cellActionBlock)
        record->cellActionBlock(indexPath);
}

// ---- row editors

void ApplyToJoinActivityTableViewController::tapMyNameCellWith(const IndexPath &indexPath)
{
    // The editor is created only once there is a navigation controller to push it, so none is left
    // without an owner.
    if (!navigationController())
        return;
    auto *editor = new SettingTitleViewController;
    editor->setTitle(m_nameCellDic->cellTitle);
    editor->setProperty(m_nameCellDic->cellTitle);
    editor->setText(m_nameCellDic->cellSubTitle);
    editor->setTextCanEmpty(false);
    editor->setTextMaxLength(Logic::kMaxNameLength);
    // With the automatic dismissal locked, didSaveWithText() closes the editor itself after it has
    // accepted the name.
    editor->setIsLockAutomaticDismiss(true);
    editor->setIndexPath(indexPath);
    editor->setDelegate(this);
    m_nameEditor = editor;
    navigationController()->pushViewController(editor, true);
}

bool ApplyToJoinActivityTableViewController::isValidText(SettingTitleViewController *, const QString &text)
{
    // The same rule is applied again in didSaveWithText(), so the editor and the row agree on what
    // a valid name is.
    return Logic::isValidName(text);
}

QString ApplyToJoinActivityTableViewController::settingTitleViewController(SettingTitleViewController *)
{
    return Logic::nameLengthMessage();
}

void ApplyToJoinActivityTableViewController::didSaveWithText(SettingTitleViewController *screen, const QString &text,
                                                             const std::optional<IndexPath> &indexPath)
{
    // The editor already refused a name of the wrong length.
    if (!Logic::isValidName(text))
        return;
    // The record changes before the reload, because the cells are filled from the record. Without
    // an index path the row is unknown, so the whole table is refreshed.
    m_nameCellDic->cellSubTitle = text;
    if (indexPath)
        tableView()->reloadRowsAtIndexPaths({*indexPath});
    else
        tableView()->reloadData();
    if (screen)
        GlobalConfig::dismissView(*screen);
}

void ApplyToJoinActivityTableViewController::tapMyPhoneCell(const IndexPath &)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
    const QString phone = m_phoneCellDic->cellSubTitle;
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // The check starts from the number now in the row, and its type is worked out from the account
    // together with that number.
    AccountRoutes::shared().presentOutingPhoneCheck(this, phone, Logic::phoneCodeType(user.get(), phone),
                                                [self](bool finished, const QString &number) {
                                                    if (self)
                                                        self->phoneCheckFinished(finished, number);
                                                });
}

void ApplyToJoinActivityTableViewController::phoneCheckFinished(bool finished, const QString &phoneNumber)
{
    // A cancelled check or an empty number leaves the row as it was.
    if (!finished || phoneNumber.isEmpty())
        return;
    m_phoneCellDic->cellSubTitle = phoneNumber;
    tableView()->reloadData();
}

void ApplyToJoinActivityTableViewController::tapOtherPhoneCell(const IndexPath &)
{
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // An empty string is passed when there is no contact yet. The result comes back as a string
    // too, through didAddEmergencyUser().
    SafetyRoutes::shared().pushOutingEmergencyContactEditor(
        this, m_emergencyUser ? m_emergencyUser->emergencyUserString() : QString(), [self](const QString &contact) {
            if (self)
                self->didAddEmergencyUser(contact);
        });
}

void ApplyToJoinActivityTableViewController::didAddEmergencyUser(const QString &contact)
{
    if (contact.isEmpty())
        return;
    // The contact object and the two row texts have to change together: formValues() reads the
    // rows, while the editor and the profile copy use the object.
    m_emergencyUser = NSEmergencyUser::initWithString(contact);
    m_otherNameCellDic->cellSubTitle = m_emergencyUser->userName();
    m_otherPhoneCellDic->cellSubTitle = m_emergencyUser->userPhone();
    tableView()->reloadData();
}

void ApplyToJoinActivityTableViewController::tapSaySomethingCellWith(const IndexPath &indexPath)
{
    if (!navigationController())
        return;
    auto *editor = new SettingTextViewController;
    editor->setTitle(text("报名留言"));
    editor->setProperty(text("报名留言"));
    const QString current = m_leaveMessageCellDic->cellTitle;
    // The title may still be the placeholder. The editor is filled only if sentMessage() finds
    // something to send in it, so the user does not have to delete the hint first.
    if (!Logic::sentMessage(current).isEmpty())
        editor->setText(current);
    editor->setMaxCount(Logic::kMaxMessageLength);
    // Saving it empty takes the message back.
    editor->setCanEmpty(true);
    editor->setIndexPath(indexPath);
    editor->setDelegate(this);
    m_messageEditor = editor;
    navigationController()->pushViewController(editor, true);
}

void ApplyToJoinActivityTableViewController::didSaveWithText(SettingTextViewController *, const QString &text,
                                                             const std::optional<IndexPath> &indexPath)
{
    const IndexPath messageRow{Message, 0};
    // Only the single message row, section 3 and row 0, is accepted. A missing or different index
    // path drops the text, and unlike the name handler this one does not close the editor.
    if (!indexPath || *indexPath != messageRow)
        return;
    m_leaveMessageCellDic->cellTitle = text;
    tableView()->reloadRowsAtIndexPaths({messageRow});
}

// ---- header and footer

void ApplyToJoinActivityTableViewController::tapLinkButton()
{
    // Only the flag and the tick change; the rows already filled stay as they are. The flag is
    // read again in tapFooterButton() to decide on the profile copy.
    m_linkFirstAidMessage = !m_linkFirstAidMessage;
    m_linkButton->setSelected(m_linkFirstAidMessage);
}

void ApplyToJoinActivityTableViewController::chooseButtonClick()
{
    m_agreeButton->setSelected(!m_agreeButton->isSelected());
}

void ApplyToJoinActivityTableViewController::agreeTheProtoclButtonClick()
{
    if (!navigationController())
        return;
    // The base address is read at each tap, so a changed setting takes effect the next time the
    // terms are opened.
    const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
    navigationController()->pushViewController(QWebViewController::initWithUrl(Logic::termsAddress(base), true), true);
}

void ApplyToJoinActivityTableViewController::tapRightBarButton()
{
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("您还未提交报名申请，是否退出报名？"), [self](int index) {
        // Index 1 is the confirming answer. Any other index keeps the form open with its values.
        if (self && index == 1)
            GlobalConfig::dismissView(*self);
    });
}

// ---- next

ApplyToJoinFormValues ApplyToJoinActivityTableViewController::formValues() const
{
    ApplyToJoinFormValues values;
    // The null checks allow a call before viewDidLoad() has built the rows. Each missing row then
    // gives an empty string, and a missing check box counts as not agreed.
    values.name = m_nameCellDic ? m_nameCellDic->cellSubTitle : QString();
    values.phone = m_phoneCellDic ? m_phoneCellDic->cellSubTitle : QString();
    values.contactName = m_otherNameCellDic ? m_otherNameCellDic->cellSubTitle : QString();
    values.contactPhone = m_otherPhoneCellDic ? m_otherPhoneCellDic->cellSubTitle : QString();
    values.message = m_leaveMessageCellDic ? m_leaveMessageCellDic->cellTitle : QString();
    values.gatherSite = m_selectedGatherSite;
    values.agreed = m_agreeButton && m_agreeButton->isSelected();
    return values;
}

bool ApplyToJoinActivityTableViewController::makeSureToApplyWithAlert(bool alert)
{
    // checkForNext() answers with the reason for refusing, so an empty string means that the form
    // may go on. Without an activity the source is passed as 0.
    const QString refusal = Logic::checkForNext(formValues(), m_applyActivity ? m_applyActivity->source : 0);
    // With alert false the form is only tested and nothing is shown.
    if (!refusal.isEmpty() && alert)
        ViewControllerProgress::showMessage(this, refusal);
    return refusal.isEmpty();
}

KRActivityApplyInfoPtr ApplyToJoinActivityTableViewController::setupApplyInfo() const
{
    return Logic::makeApplyInfo(formValues(), m_applyActivity ? m_applyActivity->source : 0);
}

void ApplyToJoinActivityTableViewController::tapFooterButton()
{
    if (!makeSureToApplyWithAlert(true))
        return;
    // The application is kept by the flow controller. Outside such a flow there is nowhere to
    // store it, so the tap ends here even if the form is complete.
    auto *flow = qobject_cast<QXOutingApplyToJoinActivityViewController *>(navigationController());
    if (!flow)
        return;
    const KRActivityApplyInfoPtr apply = setupApplyInfo();
    // Stored before the push, so the flow already holds the application when the insurance step
    // opens.
    flow->setApplyInfo(apply);
    // The profile copy only starts here and finishes later; the next step is pushed without
    // knowing its outcome.
    if (m_linkFirstAidMessage)
        saveMessageToUserInfoWithActivityApplyInfo(apply);
    OutingsRoutes::shared().pushOutingJoinInsuranceStep(this);
}

void ApplyToJoinActivityTableViewController::saveMessageToUserInfoWithActivityApplyInfo(const KRActivityApplyInfoPtr &)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (!user)
        return;
    const qint8 source = m_applyActivity ? m_applyActivity->source : 0;
    // Compares the form with the account and the emergency card as they are now. An empty result
    // ends the method before the loading display or a request is started.
    const ModifyPropertyChanges changes =
        Logic::profileChanges(user.get(), EmergencyCardStore::loggedInProfile(), formValues(), m_emergencyUser, source);
    if (changes.isEmpty())
        return;
    ViewControllerProgress::startLoadingWithText(this, text("waitting"));
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // The id is remembered because another account may be logged in by the time the reply arrives.
    const qint64 uid = user->uid;
    // The shared client outlives the flow, so a copy still lands once the flow has closed.
    ModifyPropertyAssistObject::shareModifyPropertyAssistObject().modifyProperties(
        changes, [self, changes, uid](qint64 code, const QString &) {
            // The loading display is stopped before the reply is judged, so it goes away after a
            // failure as well.
            if (self)
                ViewControllerProgress::stopLoading(self);
            // The account is read again rather than captured, so changes made during the request
            // are kept. If account 7 sent the request and account 9 is logged in now, the ids
            // differ and nothing is written.
            const KorvaIMPositionUserInfoPtr stored = AccountManager::loggedInUserInfo();
            // A failure is silent: the sign-up goes on without the copy.
            if (code != 0 || !stored || stored->uid != uid)
                return;
            // The changes are made on a copy, which then replaces the stored account through
            // saveLoggedUserInfo(); the shared object itself is not altered halfway.
            auto changed = std::make_shared<KorvaIMPositionUserInfo>(*stored);
            EmergencyCardProfile card = EmergencyCardStore::loggedInProfile();
            // Fills both the account copy and the card from the same set of changes that was sent,
            // so local data follows what the server accepted.
            Logic::applyProfileChanges(changes, *changed, card);
            AccountManager::saveLoggedUserInfo(changed);
            if (!EmergencyCardStore::saveLoggedInProfile(card))
                qCWarning(lcOutingSignUp) << "the profile copy could not be stored";
        });
}

// ---- the partner account

void ApplyToJoinActivityTableViewController::checkOrBindingPhoneWithTotoVerifyPhoneNum()
{
    // Stopped again at the start of the reply, before any answer is handled, so an alert or a
    // message does not appear behind it.
    ViewControllerProgress::startLoading(this);
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    OutingsHttpHelper::outingReqIsQuilboMobileOauth([self](qint32 code, const QString &message, const QVariantMap &reply) {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        const Logic::BindingDecision decision = Logic::bindingDecision(code, message, reply);
        switch (decision.answer) {
        case Logic::BindingAnswer::None: return;
        case Logic::BindingAnswer::AskToBindPhone:
            // An alert for a screen that is not visible is only noted down; viewDidAppear() shows
            // it and clears the flag.
            if (self->m_isOnScreen)
                self->showPhoneBindingAlert(true);
            else
                self->m_phoneBindingAlertPending = true;
            return;
        case Logic::BindingAnswer::AskToLogin: self->showPartnerLoginAlert(); return;
        case Logic::BindingAnswer::ShowText: self->showText(decision.text); return;
        }
    });
}

void ApplyToJoinActivityTableViewController::showPhoneBindingAlert(bool fromCheck)
{
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    // fromCheck tells the first question from a repeated one. Refusing the first goes back a
    // screen. Accepting it and then breaking off the phone check asks again with fromCheck false,
    // and a refusal at that point only closes the alert.
    UIAlertViewUtility::showYesOrNoWithMsg(text("栖园账户需要绑定手机号码,是否绑定?"), [self, fromCheck](int index) {
        if (!self)
            return;
        if (index != 1) {
            if (fromCheck)
                self->goBackOneScreen();
            return;
        }
        // A finished check needs no further step here. The number it returns is ignored, so the
        // phone record of the form does not change.
        AccountRoutes::shared().presentOutingPhoneCheck(self, QString(), 2, [self](bool finished, const QString &) {
            if (self && !finished)
                self->showPhoneBindingAlert(false);
        });
    });
}

void ApplyToJoinActivityTableViewController::showPartnerLoginAlert()
{
    QPointer<ApplyToJoinActivityTableViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("本活动需要登录栖原账号,是否登录"), [self](int index) {
        if (!self)
            return;
        // Accepting opens the partner binding; any other answer goes back one screen.
        if (index == 1)
            AccountRoutes::shared().presentPartnerBinding(self);
        else
            self->goBackOneScreen();
    });
}

void ApplyToJoinActivityTableViewController::goBackOneScreen()
{
    // The form is the flow's first screen, so this keeps it; the flow stays open.
    if (platform::NavigationController *navigation = navigationController(); navigation && navigation->topViewController() != this)
        navigation->popViewController(true);
}

void ApplyToJoinActivityTableViewController::showText(const QString &shown)
{
    // An empty text would give a message with nothing in it, so it is skipped.
    if (!shown.isEmpty())
        ViewControllerProgress::showMessage(this, shown);
}
