/*
 * Runs the rating of one outing as a chain of requests: the outing itself if just its id is known,
 * then the impressions on offer, then the form, which becomes the footer of a table whose single
 * row is the outing. Submitting sends the rating first and the comment, if there is one, after the
 * rating is accepted; m_ratingAccepted remembers that step so a retry sends the comment alone.
 * Loads that end as cancelled set m_loadReplaced and are started again when the screen next
 * appears. Callbacks hold a QPointer, since an answer may come after the screen is gone.
 */
#include "Outings/Screens/Rating/ActivityRateViewController.h"

#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Screens/Rating/ActivityImpressionTagList.h"
#include "Outings/Logic/Rating/ActivityRateLogic.h"
#include "Outings/Screens/Rating/ActivityRateStarView.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

// The palette has no role for the comment box's pale blue-grey.
const QColor kRateCommentBoxFill = Palette::color(PaletteRole::LeaderInfoBox);

QString rateLabelCss(PaletteRole role)
{
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role));
}

} // namespace

ActivityRateViewController::ActivityRateViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

ActivityRateViewController::~ActivityRateViewController() = default;

// With the outing at hand, viewDidLoad goes straight to the impressions. A null activity leaves
// the id and source at their defaults.
ActivityRateViewController *ActivityRateViewController::initWithActivity(const KRActivityBaseInfoPtr &activity)
{
    auto *screen = new ActivityRateViewController;
    screen->m_activity = activity;
    if (activity) {
        screen->m_activityId = activity->activityID;
        screen->m_sourceType = activity->source;
    }
    return screen;
}

// Keeps just the key of the outing. m_activity stays null, so the table has no row and the form is
// not built until reqActivity has succeeded.
ActivityRateViewController *ActivityRateViewController::initWithActivityId(qint64 activityId, qint8 sourceType)
{
    auto *screen = new ActivityRateViewController;
    screen->m_activityId = activityId;
    screen->m_sourceType = sourceType;
    return screen;
}

// Created on first use, so submitBtnClick can read the score even if no star was tapped. The same
// object collects the score and, at submission, the impressions.
KRAppraiseInfo &ActivityRateViewController::editingAppraiseInfo()
{
    if (!m_editingAppraiseInfo)
        m_editingAppraiseInfo = std::make_shared<KRAppraiseInfo>();
    return *m_editingAppraiseInfo;
}

// Created for the first comment sent and then kept by the screen, so a retry uses the same helper.
ActivityCommentHelper &ActivityRateViewController::activityCommentHelper()
{
    if (!m_activityCommentHelper)
        m_activityCommentHelper = std::make_unique<ActivityCommentHelper>();
    return *m_activityCommentHelper;
}

void ActivityRateViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("活动评价"));
    insetBelowTranslucentNavigationBar();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setTableFooterView(new QWidget);
    // reqActivity continues into setupDatas once it has the outing, so both branches end in the
    // same place.
    if (m_activity)
        setupDatas();
    else
        reqActivity();
}

void ActivityRateViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Reads and clears the flag in one step, so a cancelled load is restarted once and an ordinary
    // appearance loads nothing.
    if (!std::exchange(m_loadReplaced, false))
        return;
    // The outing tells which request was lost: if it is there, the impressions were still to come;
    // if not, the outing itself has to be fetched again.
    if (m_activity)
        setupDatas();
    else
        reqActivity();
}

void ActivityRateViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    layoutForm();
}

// Fetches the outing by id and source. An id of 0 ends with the failure message and no request.
void ActivityRateViewController::reqActivity()
{
    m_loadReplaced = false;
    ViewProgress::startLoading(view());
    QPointer<ActivityRateViewController> self(this);
    if (m_activityId == 0) {
        ViewProgress::stopLoading(view());
        ViewProgress::showMessage(view(), text("获取活动信息失败"));
        return;
    }
    KRActivityBusinessHandle::loadActivityInfoByid(
        m_activityId, m_sourceType, [self](qint32 code, const KRActivityInfoPtr &outing, bool success) {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            // A cancelled request is not shown as a failure; the flag lets viewWillAppear repeat
            // it.
            if (code == KRActivityBusinessHandle::kCancelledCode) {
                self->m_loadReplaced = true;
                return;
            }
            // An answer counts as loaded only if it carries an outing with a nonzero id, even when
            // the code reports success.
            if (!success || code != 0 || !outing || outing->activityID == 0) {
                ViewProgress::showMessage(self->view(), text("获取活动信息失败"));
                return;
            }
            // Must be set before setupDatas, which returns at once without an outing. The reload
            // then takes the row count from 0 to 1.
            self->m_activity = outing;
            self->setupDatas();
            self->tableView()->reloadData();
        });
}

// Loads the impressions on offer and then builds the form. On an error the form is not built, so
// there is nothing to submit.
void ActivityRateViewController::setupDatas()
{
    if (!m_activity)
        return;
    m_loadReplaced = false;
    ViewProgress::startLoading(view());
    QPointer<ActivityRateViewController> self(this);
    OutingsHttpHelper::outingRequestOutingAppraiseId(
        m_activity->activityID, [self](qint32 code, const QString &message, const KRAppraiseInfoPtr &appraise) {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            if (code == OutingsHttpHelper::kCancelled) {
                self->m_loadReplaced = true;
                return;
            }
            if (code != 0) {
                ViewProgress::showMessage(self->view(), message.isEmpty() ? text("获取评价信息失败") : message);
                return;
            }
            // An answer without appraisal data passes nullopt, and offeredImpressions still
            // supplies the list to show.
            self->m_outingImpressions =
                ActivityRateLogic::offeredImpressions(appraise ? appraise->outingImpressions : std::nullopt);
            self->setupViews();
        });
}

// Builds the form once. A later call returns at the guard, which keeps the stars, tags and comment
// already entered.
void ActivityRateViewController::setupViews()
{
    if (m_form)
        return;
    auto *form = new QWidget;
    form->setStyleSheet(QString());
    m_form = form;

    m_starView = new ActivityRateStarView(form);
    m_starView->setFilledShare(0);
    m_starView->onFractionChanged = [this](double fraction) { starFractionChanged(fraction); };

    m_starLb = new QLabel(text("请选择星级评价"), form);
    m_starLb->setFont(KitStyle::font(FontRole::Footnote));
    m_starLb->setAlignment(Qt::AlignCenter);
    m_starLb->setStyleSheet(rateLabelCss(PaletteRole::SecondaryTextGrey));

    m_line = new QWidget(form);
    m_line->setAutoFillBackground(true);
    m_line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillLight)));

    m_titleLb = new QLabel(text("领队印象"), form);
    QFont titleFont(QStringLiteral("Georgia"), KitStyle::fontSize(FontRole::Body), QFont::Bold, true);
    // The QFont constructor takes a whole point size; setting it again here keeps a fractional
    // part if there is one.
    titleFont.setPointSizeF(KitStyle::fontSize(FontRole::Body));
    m_titleLb->setFont(titleFont);
    m_titleLb->setAlignment(Qt::AlignCenter);
    m_titleLb->setStyleSheet(rateLabelCss(PaletteRole::SecondaryTextGrey));

    m_tagList = new ActivityImpressionTagList(form);
    m_tagList->setMaxRows(ActivityRateLogic::kTagRows);
    // The list needs its real width before tags are added, because addTag counts rows at the
    // current width. It is the width layoutForm gives it later: a table of 375 leaves 355. The
    // height of 1 is provisional.
    const int width = std::max(1, tableView()->width());
    m_tagList->resize(std::max(1, width - 20), 1);
    for (const KRImpressionPtr &impression : std::as_const(m_outingImpressions))
        m_tagList->addTag(impression->content, ActivityRateLogic::tagTitle(*impression), false);

    m_addButton = new QPushButton(text("+ 添加印象"), form);
    m_addButton->setFont(KitStyle::boldFont(FontRole::Caption));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 2px; }")
                                   .arg(Palette::css(PaletteRole::LeaderTagInk)));
    connect(m_addButton, &QPushButton::clicked, this, [this] { addBtnClick(); });

    auto *box = new QPushButton(form);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 0.5px solid %2; border-radius: 2px; }")
                           .arg(kRateCommentBoxFill.name(), Palette::css(PaletteRole::PlaceholderLight)));
    connect(box, &QPushButton::clicked, this, [this] { textLbTap(); });
    m_commentBox = box;
    m_commentLabel = new QLabel(text("写下本次活动的感受，对领队的意见和建议，对他人的帮助很大哦~"), box);
    m_commentLabel->setWordWrap(true);
    m_commentLabel->setFont(KitStyle::font(FontRole::Body));
    m_commentLabel->setStyleSheet(rateLabelCss(PaletteRole::SecondaryTextGrey));
    // The label lies over the button, so it lets mouse events through; otherwise a tap on the text
    // would not open the comment editor.
    m_commentLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_submitButton = new QPushButton(text("提交评价"), form);
    m_submitButton->setFont(KitStyle::font(FontRole::Text));
    m_submitButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 3px; }")
                                      .arg(Palette::css(PaletteRole::Brand)));
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submitBtnClick(); });

    // The form gets its size before it becomes the footer, so the table receives it with its
    // height already worked out.
    layoutForm();
    tableView()->setTableFooterView(form);
}

// Stacks the form from top to bottom, each top derived from the element above. With three rows of
// tags and the add button, the tags span 116 to 214, the comment box starts at 262, the submit
// button at 337, and the form is 402 high.
void ActivityRateViewController::layoutForm()
{
    if (!m_form || !isViewLoaded())
        return;
    const int width = tableView()->width();
    if (width <= 0)
        return;
    m_starView->setGeometry((width - 270) / 2, 10, 270, 30);
    // QRect::bottom() is top + height - 1, hence the + 1: stars at 10 with height 30 have bottom
    // 39, and the label starts at 40.
    m_starLb->setGeometry(0, m_starView->geometry().bottom() + 1, width, 35);
    const int lineTop = m_starLb->geometry().bottom() + 1 + 5;
    m_line->setGeometry(30, lineTop, std::max(0, width - 60), 1);
    m_titleLb->setGeometry(0, lineTop + 1 + 5, width, 30);
    const int tagTop = m_titleLb->geometry().bottom() + 1;
    m_tagList->setGeometry(10, tagTop, std::max(1, width - 20), std::max(0, m_tagList->contentHeight()));
    // The content height is read again after setGeometry, because a resize event may have
    // rewrapped the tags and changed it.
    const int tagBottom = tagTop + m_tagList->contentHeight();
    int boxTop = 0;
    // Once the user's own tag is in, the add button gives up its place and the box moves up: with
    // the tags ending at 214 it starts at 219, not 262.
    if (m_ownTagAdded) {
        m_addButton->hide();
        boxTop = tagBottom + 5;
    } else {
        m_addButton->setGeometry(20, tagBottom, 80, 33);
        boxTop = tagBottom + 33 + 15;
    }
    m_commentBox->setGeometry(20, boxTop, std::max(0, width - 40), 60);
    m_commentLabel->setGeometry(10, 0, std::max(0, m_commentBox->width() - 20), 60);
    m_submitButton->setGeometry(20, boxTop + 60 + 15, std::max(0, width - 40), 40);
    const int height = m_submitButton->geometry().bottom() + 1 + 25;
    // Acts just on a real change of size, so a layout pass that alters nothing does not hand the
    // footer over again. During setupViews the form is not yet the footer and is merely resized.
    if (m_form->width() != width || m_form->height() != height) {
        m_form->resize(width, height);
        // The table takes the footer's new height.
        if (tableView()->tableFooterView() == m_form)
            tableView()->setTableFooterView(m_form);
    }
}

// The level chooses the verdict shown under the stars and is stored as the score; submitBtnClick
// takes a score of 0 as no rating yet.
void ActivityRateViewController::starFractionChanged(double fraction)
{
    const int level = ActivityRateLogic::levelOfFraction(fraction);
    m_starLb->setText(ActivityRateLogic::verdictText(level));
    m_starLb->setStyleSheet(rateLabelCss(PaletteRole::LeaderTagInk));
    editingAppraiseInfo().score = level;
}

void ActivityRateViewController::addBtnClick()
{
    auto *editor = new SettingTitleViewController;
    editor->setTitle(text("添加印象"));
    editor->setTextCanEmpty(false);
    editor->setTextMaxLength(ActivityRateLogic::kOwnImpressionMaxLength);
    QPointer<ActivityRateViewController> self(this);
    // The editor may finish after this screen is gone, so the block checks the guarded pointer
    // first.
    editor->setTextFinishBlock([self](SettingTitleViewController *, const QString &text) {
        if (self)
            self->addImpression(text);
    });
    // Without a navigation controller nothing takes the editor over, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void ActivityRateViewController::addImpression(const QString &text)
{
    if (!m_tagList || text.isEmpty())
        return;
    // The tag list keeps its selection by text, so two tags with the same text would be selected
    // and deselected together.
    if (m_tagList->tagTexts().contains(text)) {
        // The parameter hides the text() helper imported above, hence the qualified name.
        ViewProgress::showMessage(view(), platform::keytext::text("已有该印象"));
        return;
    }
    if (m_ownTagAdded)
        return;
    // The limit is raised first so that the user's tag may take a row beyond those of the offered
    // ones. It is added as selected, so it is submitted without another tap.
    m_tagList->setMaxRows(ActivityRateLogic::kTagRowsWithOwnTag);
    if (!m_tagList->addTag(text, text, true))
        return;
    // One impression of the user's own.
    m_ownTagAdded = true;
    layoutForm();
}

// The editor opens with the current comment, so the user can amend it, also after a failed send.
void ActivityRateViewController::textLbTap()
{
    auto *editor = new SettingTextViewController;
    editor->setTitle(text("活动评论"));
    editor->setText(m_comment);
    editor->setMaxCount(ActivityRateLogic::kCommentMaxLength);
    QPointer<ActivityRateViewController> self(this);
    editor->setTextFinishBlock([self](SettingTextViewController *, const QString &text) {
        if (self)
            self->setCommentText(text);
    });
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// The darker colour sets a written comment apart from the prompt that the label shows at first.
void ActivityRateViewController::setCommentText(const QString &text)
{
    m_comment = text;
    if (!m_commentLabel)
        return;
    m_commentLabel->setText(text);
    m_commentLabel->setStyleSheet(rateLabelCss(PaletteRole::TextDarkGrey));
}

void ActivityRateViewController::submitBtnClick()
{
    // After a final answer the screen stays up briefly; m_closing makes taps in that time do
    // nothing.
    if (m_closing || !m_activity)
        return;
    // The rating was taken already: only the comment is left to send.
    if (m_ratingAccepted) {
        sendComment();
        return;
    }
    if (editingAppraiseInfo().score == 0) {
        ViewProgress::showMessage(view(), text("请选择星级评价"));
        return;
    }
    KRAppraiseInfo &appraise = editingAppraiseInfo();
    // Taken from the tag list at each submission, so a retry after a refusal sends the tags as
    // they are selected then, in the order they were chosen.
    appraise.outingImpressions = ActivityRateLogic::impressionsToSend(m_tagList ? m_tagList->selectedTexts() : QStringList());
    ViewProgress::startLoading(view());
    QPointer<ActivityRateViewController> self(this);
    OutingsHttpHelper::outingEditOutingAppraiseInfo(
        m_activity->activityID, appraise,
        [self](qint32 code, const QString &message, const KRAppraiseBaseInfoPtr &rating) {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            switch (ActivityRateLogic::answerOf(code)) {
            case ActivityRateLogic::Answer::Accepted:
                // The listener is told before the comment is sent, because the rating stands
                // whatever becomes of the comment.
                if (self->m_rateSuccessBlock)
                    self->m_rateSuccessBlock(self, rating);
                if (self->m_comment.isEmpty()) {
                    ViewProgress::showMessage(self->view(), text("评价成功"));
                    self->closeLater();
                    return;
                }
                // Set before sending, so that if the comment fails the next tap on submit goes
                // directly to sendComment and does not rate twice.
                self->m_ratingAccepted = true;
                self->lockRating();
                self->sendComment();
                return;
            // The listener is informed here too and the screen closes, but a written comment is
            // not sent.
            case ActivityRateLogic::Answer::AlreadyRated:
                ViewProgress::showMessage(self->view(), ActivityRateLogic::refusalText(message));
                if (self->m_rateSuccessBlock)
                    self->m_rateSuccessBlock(self, rating);
                self->closeLater();
                return;
            // The form stays open and unlocked, so the user can change it and submit the whole
            // rating again.
            case ActivityRateLogic::Answer::Refused:
                ViewProgress::showMessage(self->view(), ActivityRateLogic::refusalText(message));
                return;
            }
        });
}

// Freezes the stars and tags once the rating is accepted, since later changes would not be sent.
// The comment box stays enabled so the text can still be edited for a retry.
void ActivityRateViewController::lockRating()
{
    if (m_starView)
        m_starView->setEnabled(false);
    if (m_tagList)
        m_tagList->setTagsEnabled(false);
    if (m_addButton)
        m_addButton->setEnabled(false);
}

void ActivityRateViewController::sendComment()
{
    if (!m_activity || m_comment.isEmpty())
        return;
    ViewProgress::startLoading(view());
    QPointer<ActivityRateViewController> self(this);
    activityCommentHelper().sendSocketMessageToCommentActivityWithActivityID(
        m_activity->activityID, 0, ActivityCommentHelper::kCommentTypeComment, m_comment,
        [self](qint32 code, const QString &message) {
            if (!self)
                return;
            ViewProgress::stopLoading(self->view());
            if (code != 0) {
                // The rating stands; the comment stays in the box for another try.
                ViewProgress::showMessage(self->view(),
                                          message.isEmpty() ? text("评价成功，评论发送失败，请重试") : message);
                // The new caption tells the user that the next tap sends the comment alone.
                if (self->m_submitButton)
                    self->m_submitButton->setText(text("重新发送评论"));
                return;
            }
            ViewProgress::showMessage(self->view(), text("评价成功"));
            self->closeLater();
        });
}

// Blocks further submissions at once but dismisses after a delay, leaving time to read the
// message. The guarded pointer covers a screen that is closed by other means before then.
void ActivityRateViewController::closeLater()
{
    m_closing = true;
    QPointer<ActivityRateViewController> self(this);
    platform::RunLoop::main().schedule(
        ActivityRateLogic::kCloseDelaySeconds,
        [self] {
            if (self)
                GlobalConfig::dismissView(*self);
        },
        platform::RunLoopMode::Common, this);
}

// The row depends on the outing alone; the form sits in the footer and is not counted.
int ActivityRateViewController::numberOfRowsInSection(platform::TableView *, int) { return m_activity ? 1 : 0; }

platform::TableViewCell *ActivityRateViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &)
{
    DiscoverActivityTableCell *cell = DiscoverActivityTableCell::cellWithTableView(tableView);
    cell->setActivity(m_activity);
    cell->setDelegate(this);
    return cell;
}

double ActivityRateViewController::heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &)
{
    return DiscoverActivityTableCell::rowHeight(tableView->width());
}

void ActivityRateViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Deselected before the outing opens, so the row is not left marked on return.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_activity && m_activity->activityID != 0)
        OutingsRoutes::shared().openOuting(this, m_activity->activityID, m_activity->source);
}

void ActivityRateViewController::userHeadClick(DiscoverActivityTableCell *, const KRActivityMemberBriefInfoPtr &user)
{
    if (!user)
        return;
    // Members with source 1 are opened by their uid string as partner users; others are passed on
    // as the whole user object.
    if (user->memberSource == 1)
        ProfileRoutes::shared().openPartnerUserHome(this, user->uidString);
    else
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}
