/*
 * Runs the feedback form, from the choices and the typed text to a stored record on its way to the
 * service. The controller makes its two selectors and the text view once, and table cells only
 * borrow them, so a reload keeps what was entered. m_logic holds the choices and answers the
 * table's questions about sections, rows and heights. A submission is checked, stored, given its
 * pictures, sent and then cleared from the form. Notifications and the reply flag drive the mark
 * on the history button separately.
 */
#include "Feedback/Screens/FeedbackViews/FeedBackViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"
#include "Feedback/Screens/FeedbackViews/FeedbackControlCell.h"

#include "Controls/Badges/ButtonBadge.h"
#include "Controls/Containers/UISegmentButtonView.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Editors/CusTextView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Feedback/Services/Feedback/FeedbackSubmitManager.h"
#include "Feedback/Screens/FeedbackViews/FeedbackHistoryViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPicturesFooter.h"

#include <tuple>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using platform::keytext::text;

double feedBackFormWidth()
{
    // The default window's width, not that of the current view: the controls are built in
    // viewDidLoad with this fixed size.
    return platform::kDefaultWindowSize.width();
}

} // namespace

FeedBackViewController::FeedBackViewController(QObject *parent) : platform::ViewController(parent)
{
    // Named as the rows that open it.
    setTitle(text("意见反馈"));
    // Set on the screen itself, so it holds whichever way the form is pushed.
    setHidesBottomBarWhenPushed(true);
}

FeedBackViewController::~FeedBackViewController()
{
    // The observer closures hold a bare `this`, so they must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The table belongs to the root view and may outlive this destructor; without the reset it
    // could call back into a destroyed controller. The QPointer is null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void FeedBackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    installHistoryButton();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Paper));

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, root);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Paper));
    m_tableView->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Lets eventFilter see presses on the table, which end the typing.
    m_tableView->installEventFilter(this);
    m_segViewFir = subView1();
    m_segViewSec = subView2();
    m_textView = subView3();
    // Held by the table until a cell takes them, so they go with the screen either way.
    for (QWidget *control : {static_cast<QWidget *>(m_segViewFir), static_cast<QWidget *>(m_segViewSec),
                             static_cast<QWidget *>(m_textView)}) {
        control->setParent(m_tableView);
        control->hide();
    }
    m_footer = new FeedbackPicturesFooter(this, feedBackFormWidth(), m_tableView);
    // Set only after the controls exist, because cellForRowAtIndexPath hands them straight to the
    // cells.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    m_submitButton = new FeedbackBottomBar(text("提交"), root);
    connect(m_submitButton, &QPushButton::clicked, this, &FeedBackViewController::submitClick);

    m_logic.reset();
    auto &center = platform::NotificationCenter::defaultCenter();
    // Removing both names first keeps one observer for each, even if this method runs again.
    center.removeObserver(this, kDidReceiveFeedBackInfoMsgNotition);
    center.removeObserver(this, kFeedBackHistoryPopBackNotification);
    // The reply push is posted on the socket's queue; the centre brings it here.
    center.addObserver(this, kDidReceiveFeedBackInfoMsgNotition, nullptr,
                       [this](const platform::Notification &) { didReceiveFeedBackMsg(); });
    center.addObserver(this, kFeedBackHistoryPopBackNotification, nullptr, [this](const platform::Notification &) { hidBadge(); });
    // Places the table and the button now that both exist; an earlier layout pass returns without
    // doing anything.
    viewDidLayoutSubviews();
}

void FeedBackViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    // Under a see-through bar the list starts below it.
    m_submitButton->layoutWithList(m_tableView, view()->rect(), topInsetBelowNavigationBar());
}

QPushButton *FeedBackViewController::historyBtn()
{
    auto *button = new QPushButton(text("历史反馈"));
    button->setFlat(true);
    button->setFont(KitStyle::font(FontRole::Text));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }"
                                         "QPushButton:pressed { color: %2; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::FrostGlow)));
    button->adjustSize();
    connect(button, &QPushButton::clicked, this, &FeedBackViewController::gotoHistory);
    return button;
}

void FeedBackViewController::installHistoryButton()
{
    QPushButton *button = historyBtn();
    // Read before the new item replaces it, since afterwards the bar no longer names the old one.
    platform::BarButtonItem *previous = navigationItem()->rightBarButtonItem();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(button, this));
    // The bar keeps a replaced custom view hidden; the screen owns it and lets it go.
    if (previous)
        previous->deleteLater();
    // Deleted later and not at once, so that an event the old button is still handling can finish
    // first.
    if (m_historyBtn)
        m_historyBtn->deleteLater();
    // Must be set before the filter and the refresh below: eventFilter compares against this
    // pointer, and refreshHistoryBadge marks the button it names.
    m_historyBtn = button;
    // The dot lives beside the button in its parent and goes when the button moves: it is put
    // back once the bar has taken the button.
    button->installEventFilter(this);
    // Covers a bar that took the button during setRightBarButtonItem, before the filter was in
    // place. A later move reaches refreshHistoryBadge through eventFilter.
    refreshHistoryBadge();
}

void FeedBackViewController::refreshHistoryBadge()
{
    if (!m_historyBtn)
        return;
    if (FeedbackBusinessHandle::hasUnreadReply())
        ButtonBadge::showBadge(*m_historyBtn);
    else
        ButtonBadge::hideBadge(*m_historyBtn);
}

void FeedBackViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    // The reply flag may have changed while another screen, such as the history, was on top.
    refreshHistoryBadge();
}

void FeedBackViewController::didReceiveFeedBackMsg()
{
    // Replaces the whole button and not just its mark; the refresh at the end of
    // installHistoryButton then reads the flag.
    installHistoryButton();
}

// Takes the mark away without asking the reply flag. The next refreshHistoryBadge follows the flag
// again and may bring it back.
void FeedBackViewController::hidBadge()
{
    if (m_historyBtn)
        ButtonBadge::hideBadge(*m_historyBtn);
}

void FeedBackViewController::gotoHistory()
{
    platform::NavigationController *navigation = navigationController();
    // Outside a navigation stack the history is not shown, but submitClick still carries on with
    // sending.
    if (!navigation)
        return;
    auto *history = new FeedbackHistoryViewController;
    history->setTitle(text("历史反馈"));
    navigation->pushViewController(history, true);
}

UISegmentButtonView *FeedBackViewController::subView1()
{
    auto *segment = new UISegmentButtonView(QRectF(0, 0, feedBackFormWidth(), FeedBackFormLogic::kSelectorRowHeight));
    segment->setTitle(FeedBackFormLogic::kindCaption());
    segment->setSegTitleArr(FeedBackFormLogic::kindTitles());
    // The tag is how feedbackCellHolding recognises that a cell already contains this control.
    ViewTags::setTag(segment, kKindTag);
    // The selector keeps the block, so it holds a guarded pointer that turns null when the
    // controller is destroyed.
    QPointer<FeedBackViewController> self(this);
    segment->setDidSelectBlock([self](qint64 index) {
        if (!self)
            return;
        // The logic takes the new kind first and decides whether the time frame is hidden. Passing
        // that answer to setHiddenErrorTime then reloads the table, which asks for its rows anew.
        self->m_logic.selectKindAtIndex(index);
        self->setHiddenErrorTime(self->m_logic.hiddenErrorTime());
    });
    return segment;
}

UISegmentButtonView *FeedBackViewController::subView2()
{
    auto *segment = new UISegmentButtonView(QRectF(0, 0, feedBackFormWidth(), FeedBackFormLogic::kSelectorRowHeight));
    segment->setTitle(FeedBackFormLogic::timeFrameCaption());
    segment->setSegTitleArr(FeedBackFormLogic::timeFrameTitles());
    ViewTags::setTag(segment, kTimeFrameTag);
    QPointer<FeedBackViewController> self(this);
    segment->setDidSelectBlock([self](qint64 index) {
        // Only stores the choice; unlike a change of kind, it does not reload the table.
        if (self)
            self->m_logic.selectTimeFrameAtIndex(index);
    });
    return segment;
}

CusTextView *FeedBackViewController::subView3()
{
    auto *text = new CusTextView;
    text->setGeometry(0, 0, int(feedBackFormWidth()), int(FeedBackFormLogic::kTextRowHeight));
    text->setMaxCount(FeedBackFormLogic::kMaxTextLength);
    text->setPlaceholder(FeedBackFormLogic::placeholder());
    ViewTags::setTag(text, kTextTag);
    return text;
}

void FeedBackViewController::setHiddenErrorTime(bool hidden)
{
    m_logic.setHiddenErrorTime(hidden);
    if (m_tableView)
        m_tableView->reloadData();
}

void FeedBackViewController::tableViewClick()
{
    if (m_textView)
        m_textView->clearFocus();
}

bool FeedBackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The change of parent is reported while the move is still under way, so the mark is put back
    // in a later turn of the main queue. The controller may be gone by then, hence the guarded
    // pointer.
    if (event->type() == QEvent::ParentChange && watched == m_historyBtn) {
        QPointer<FeedBackViewController> self(this);
        platform::Dispatch::asyncOnMain([self] {
            if (self)
                self->refreshHistoryBadge();
        });
    }
    // A press anywhere on the form but in the text ends the typing; the press goes on.
    if (event->type() == QEvent::MouseButtonPress && watched == m_tableView && m_textView) {
        // The event's own position is relative to the table, so the comparison goes through global
        // coordinates. With the text view's corner at (0, 300), a press at (30, 400) becomes (30,
        // 100) in the text view and leaves the focus alone if its rect contains that point.
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (!m_textView->rect().contains(m_textView->mapFromGlobal(global)))
            tableViewClick();
    }
    return platform::ViewController::eventFilter(watched, event);
}

void FeedBackViewController::submitClick()
{
    if (!m_textView)
        return;
    const QString text = m_textView->text();
    const FeedBackFormLogic::TextCheck check = FeedBackFormLogic::checkText(text);
    // A rejected text only brings up its message; nothing is stored and the form stays as it was.
    if (check != FeedBackFormLogic::TextCheck::Accepted) {
        ViewControllerProgress::showMessage(this, FeedBackFormLogic::messageForCheck(check));
        return;
    }
    const FeedBackInfoPtr info = m_logic.newFeedback(text);
    // Stored first, so that the feedback is in the history even if the application ends now;
    // one that cannot be stored stays in the form.
    if (!FeedBackInfoDataManager::manager()->saveFeedBackInfo(info)) {
        ViewControllerProgress::showMessage(this, platform::keytext::text("保存失败"));
        return;
    }
    const QList<QImage> images = m_footer ? m_footer->pictures() : QList<QImage>();
    if (!images.isEmpty()) {
        ViewControllerProgress::startLoadingWithText(this, platform::keytext::text("请稍候..."));
        // The record was first saved without these names, so it is saved again below to keep them
        // with it. The loading overlay stops whatever that second save returns.
        info->unSubmitFiles = FeedbackSubmitManager::sharedInstance().saveImages(images);
        // The submission takes the pictures from memory; unstored, only a retry after a
        // restart goes without them.
        std::ignore = FeedBackInfoDataManager::manager()->saveFeedBackInfo(info);
        ViewControllerProgress::stopLoading(this);
    }
    gotoHistory();
    // The callback captures nothing of the form, so the result can arrive after this screen is
    // gone. It goes out through postSubmitResult.
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(info, [](bool success, const QString &message) {
        FeedbackSubmitManager::postSubmitResult(success, message);
    });
    // Clears the form without waiting for the result; a failed sending leaves the record in the
    // history, not the text in the form.
    clearData();
}

void FeedBackViewController::clearData()
{
    if (m_textView) {
        m_textView->resetText();
        m_textView->placeholderLabel()->show();
    }
    if (m_footer)
        m_footer->setPictures({});
    // Reset before setHiddenErrorTime below, which writes its flag into m_logic and reloads the
    // table. That call comes last, so the reload sees everything cleared.
    m_logic.reset();
    if (m_segViewFir)
        m_segViewFir->resetBtnsStatus();
    if (m_segViewSec)
        m_segViewSec->resetBtnsStatus();
    setHiddenErrorTime(false);
}

int FeedBackViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return m_logic.numberOfSections();
}

int FeedBackViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return m_logic.numberOfRowsInSection(section);
}

platform::TableViewCell *FeedBackViewController::cellForRowAtIndexPath(platform::TableView *,
                                                                       const platform::IndexPath &indexPath)
{
    // Section 1 is the text; elsewhere row 0 is the kind and any other row the time frame. One
    // identifier per control means a reused cell comes back to the control it was made for: row 1
    // of section 0 asks for "cell2" with m_segViewSec.
    if (indexPath.section == 1)
        return feedbackCellHolding(m_tableView, QStringLiteral("cell3"), m_textView, kTextTag);
    if (indexPath.row == 0)
        return feedbackCellHolding(m_tableView, QStringLiteral("cell1"), m_segViewFir, kKindTag);
    return feedbackCellHolding(m_tableView, QStringLiteral("cell2"), m_segViewSec, kTimeFrameTag);
}

double FeedBackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The height depends on the section alone, so both selector rows share one value.
    return m_logic.heightForRowInSection(indexPath.section);
}

double FeedBackViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    return m_logic.heightForHeaderInSection(section);
}

double FeedBackViewController::heightForFooterInSection(platform::TableView *, int)
{
    return FeedBackFormLogic::kNoHeight;
}
