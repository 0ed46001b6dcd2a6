/*
 * Runs the screen where the user writes a reply and adds pictures, then stores and sends it.
 * viewDidLoad builds the table, the text editor, the pictures footer and the submit bar; the table
 * then asks this object for its single cell, which takes in the editor already made. A submit
 * checks the text, stores the reply, writes the pictures, stores the reply again, pops the screen,
 * calls the pop block and starts the submission last. The widgets are held in QPointers, so one
 * that Qt has deleted reads as null.
 */
#include "Feedback/Screens/FeedbackViews/ReplayViewController.h"

#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"
#include "Feedback/Screens/FeedbackViews/FeedbackControlCell.h"

#include "Controls/Containers/ViewTags.h"
#include "Controls/Editors/CusTextView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackSubmitManager.h"
#include "Feedback/Logic/Feedback/FeedBackFormLogic.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPicturesFooter.h"

#include <tuple>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Taken from the default window size and not from the live view, so the editor and the footer
// start with the same width whatever the window measures now.
double replayScreenWidth()
{
    return platform::kDefaultWindowSize.width();
}

} // namespace

ReplayViewController::ReplayViewController(QObject *parent) : platform::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

ReplayViewController::~ReplayViewController()
{
    // This object is both data source and delegate of the table, so the table must drop the two
    // pointers before the screen is gone. The guard covers a table that was deleted first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void ReplayViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Paper));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, root);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Paper));
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->installEventFilter(this);
    // Made before the data source is set below, because cellForRowAtIndexPath hands over this one
    // editor and does not create its own.
    m_textView = subView();
    // Held by the table until the cell takes it, so it goes with the screen either way.
    m_textView->setParent(m_tableView);
    // Otherwise the editor would appear as a loose child over the table as soon as the table is
    // shown, before a cell holds it.
    m_textView->hide();
    m_footer = new FeedbackPicturesFooter(this, replayScreenWidth(), m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    m_submitButton = new FeedbackBottomBar(KRLocalizedString(QStringLiteral("提交")), root);
    connect(m_submitButton, &QPushButton::clicked, this, &ReplayViewController::submitClick);
    // Places the list and the bar now that both exist; a layout pass that came earlier would have
    // found no table and returned.
    viewDidLayoutSubviews();
}

void ReplayViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    // Under a see-through bar the list starts below it.
    m_submitButton->layoutWithList(m_tableView, view()->rect(), topInsetBelowNavigationBar());
}

// The editor comes back without a parent, so the caller has to give it one.
CusTextView *ReplayViewController::subView()
{
    auto *text = new CusTextView;
    text->setGeometry(0, 0, int(replayScreenWidth()), int(FeedBackFormLogic::kTextRowHeight));
    text->setMaxCount(FeedBackFormLogic::kMaxTextLength);
    // cellForRowAtIndexPath passes the same tag along with the editor, so the two places must
    // change together.
    ViewTags::setTag(text, kTextTag);
    return text;
}

void ReplayViewController::submitClick()
{
    if (!m_textView)
        return;
    const QString text = m_textView->text();
    // Any result but Accepted shows its message and leaves the form as it is, with nothing stored.
    const FeedBackFormLogic::TextCheck check = FeedBackFormLogic::checkText(text);
    if (check != FeedBackFormLogic::TextCheck::Accepted) {
        ViewControllerProgress::showMessage(this, FeedBackFormLogic::messageForCheck(check));
        return;
    }
    // The pointer is const but the record behind it is not: the file list set below lands in the
    // same record that is stored again and submitted.
    const FeedBackInfoPtr info = FeedBackFormLogic::newReply(text);
    // A reply that cannot be stored stays in the form.
    if (!FeedBackInfoDataManager::manager()->saveFeedBackInfo(info)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("保存失败")));
        return;
    }
    // The pictures are written before the screen goes, behind the overlay.
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("请稍候...")));
    // Comes after the first save, so a reply that could not be stored leaves no picture files
    // behind. Without a footer the list is empty and the reply goes as text alone.
    info->unSubmitFiles = FeedbackSubmitManager::sharedInstance().saveImages(m_footer ? m_footer->pictures() : QList<QImage>());
    // The submission takes the pictures from memory; unstored, only a retry after a restart
    // goes without them.
    std::ignore = FeedBackInfoDataManager::manager()->saveFeedBackInfo(info);
    ViewControllerProgress::stopLoading(this);

    // The screen may be gone by the time the submission ends; the block keeps what it needs.
    const std::function<void()> popBack = m_popBackBlock;
    // Popping can release this screen, so nothing from here on may use a member; that is why
    // popBack is a local copy.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    if (popBack)
        popBack();
    // The callback captures nothing and reports through a static method, so it can run after the
    // screen is destroyed.
    FeedbackSubmitManager::sharedInstance().submitFeedbackInfo(info, [](bool success, const QString &message) {
        FeedbackSubmitManager::postSubmitResult(success, message);
    });
}

// Dropping the focus ends the typing. Both a press outside the editor and the start of a drag come
// here.
void ReplayViewController::tableViewClick()
{
    if (m_textView)
        m_textView->clearFocus();
}

bool ReplayViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A press anywhere on the list but in the text ends the typing; the press goes on.
    if (event->type() == QEvent::MouseButtonPress && watched == m_tableView && m_textView) {
        // The press is given relative to the list, while rect() starts at the editor's own origin,
        // so the point travels through global coordinates. With the editor's corner at global
        // (100, 200), a press at (110, 230) becomes (10, 30).
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (!m_textView->rect().contains(m_textView->mapFromGlobal(global)))
            tableViewClick();
    }
    return platform::ViewController::eventFilter(watched, event);
}

int ReplayViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *ReplayViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &)
{
    // The one row is a cell around the existing editor, so the text typed so far stays in
    // m_textView when the table asks for the cell again.
    return feedbackCellHolding(tableView, QStringLiteral("cell"), m_textView, kTextTag);
}

double ReplayViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return FeedBackFormLogic::kTextRowHeight;
}

double ReplayViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return FeedBackFormLogic::kNoHeight;
}

double ReplayViewController::heightForFooterInSection(platform::TableView *, int)
{
    return FeedBackFormLogic::kNoHeight;
}

void ReplayViewController::scrollViewWillBeginDragging(platform::ScrollView *)
{
    tableViewClick();
}
