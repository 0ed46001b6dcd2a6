/*
 * Runs the about page: a table of links between a header with the version and a footer with
 * contact lines. Selecting a row opens the rating or a web page, and the header's button opens the
 * update log. Tapping a contact value arrives through the footer's delegate call and shows a copy
 * menu. A triple tap on the header offers extra screens, built by the factories in
 * m_developerScreens. Header and footer are created in loadView, which must run before viewDidLoad
 * attaches the gesture to the header.
 */
#include "Feedback/Screens/About/AboutAppViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Feedback/Screens/About/AboutAppHeaderView.h"
#include "Feedback/Logic/About/AboutAppLogic.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

using platform::IndexPath;
using platform::TableView;

AboutAppViewController::AboutAppViewController(QObject *parent) : UIBaseTableViewController(parent) {}

AboutAppViewController::~AboutAppViewController()
{
    // The footer holds a plain pointer to this controller, so it is cleared here in case the
    // footer lives longer and is tapped again.
    if (m_footView)
        m_footView->setDelegate(nullptr);
    if (m_copyMenu)
        m_copyMenu->deleteLater();
}

void AboutAppViewController::loadView()
{
    UIBaseTableViewController::loadView();
    auto *header = new AboutAppHeaderView;
    connect(header->versionButton(), &QAbstractButton::clicked, this, &AboutAppViewController::tapVersionButton);
    m_headerView = header;
    auto *footer = new AboutAppFootView;
    footer->setDelegate(this);
    m_footView = footer;
    fitHeaderAndFooterToWidth();
}

void AboutAppViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    fitHeaderAndFooterToWidth();
}

void AboutAppViewController::fitHeaderAndFooterToWidth()
{
    // Both heights follow the view's width, which the view only has once it is laid out.
    const double width = view()->width();
    const QSize header(int(width), int(AboutAppLogic::headerHeightForWidth(width)));
    // This runs on every layout pass, so the table is touched only when the size changed or the
    // view is not installed yet. The calculated height is cut to a whole number before both the
    // comparison and the resize; comparing the uncut value could differ each time and install the
    // view again on every pass.
    if (m_headerView && (m_headerView->size() != header || tableView()->tableHeaderView() != m_headerView)) {
        m_headerView->resize(header);
        tableView()->setTableHeaderView(m_headerView);
    }
    const QSize footer(int(width), int(AboutAppLogic::footerHeightForWidth(width)));
    if (m_footView && (m_footView->size() != footer || tableView()->tableFooterView() != m_footView)) {
        m_footView->resize(footer);
        tableView()->setTableFooterView(m_footView);
    }
}

void AboutAppViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The position of a title is also the row's identity: didSelectRowAtIndexPath compares it with
    // GoToScore and passes it to pageForRow, so the order has to match those.
    m_items = AboutAppLogic::rowTitles();
    // Every build: the drafts are the only way back to a recording that was not saved.
    auto *tripleTap = new platform::TapGestureRecognizer(m_headerView);
    tripleTap->setNumberOfTapsRequired(3);
    tripleTap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            tripleTapGestureHandler();
    });
}

int AboutAppViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_items.size());
}

double AboutAppViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return AboutAppLogic::kRowHeight;
}

platform::TableViewCell *AboutAppViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("cellIdentifier");
    // The cast relies on this method being the one that creates cells under this identifier,
    // always as QXTableViewCell.
    auto *cell = static_cast<QXTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new QXTableViewCell(platform::TableViewCell::Style::Value1, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        QPalette green = cell->textLabel()->palette();
        green.setColor(QPalette::WindowText, Palette::color(PaletteRole::Brand));
        cell->textLabel()->setPalette(green);
    }
    // Style and colour are set once at creation, but a reused cell still carries its former row's
    // text, so text and badge are set each time.
    cell->textLabel()->setText(m_items.value(indexPath.row));
    cell->setShowBadge(false);
    return cell;
}

void AboutAppViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The rating row is handled before the lookup because it opens no web page from here.
    if (indexPath.row == AboutAppLogic::GoToScore) {
        CommentAppManager::gotoCommentForApp();
        return;
    }
    const AboutAppLogic::WebPage page =
        AboutAppLogic::pageForRow(platform::UserDefaults::standardUserDefaults(), indexPath.row);
    // An empty address means the row has no page to open, and the tap then only clears the
    // selection.
    if (!page.url.isEmpty())
        openWebPage(page.url, page.withUserAuth);
}

void AboutAppViewController::tapVersionButton()
{
    const AboutAppLogic::WebPage page = AboutAppLogic::updateLogPage(platform::UserDefaults::standardUserDefaults());
    openWebPage(page.url, page.withUserAuth);
}

void AboutAppViewController::openWebPage(const QString &url, bool withUserAuth)
{
    // Without a navigation controller there is nothing to push onto, and the request is dropped.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(QWebViewController::initWithUrl(url, withUserAuth), true);
}

void AboutAppViewController::buttonClick(AboutAppFootView *, KRButton *button)
{
    if (!button)
        return;
    // The value is kept now because the copy action runs later, after this call has returned, and
    // reads it from m_copyText.
    m_copyText = button->titleForState(KRButton::Normal);
    if (m_copyMenu)
        m_copyMenu->deleteLater();
    auto *menu = new QMenu(view());
    connect(menu->addAction(KRLocalizedString(QStringLiteral("copy"))), &QAction::triggered, this,
            &AboutAppViewController::copyComment);
    connect(menu, &QMenu::aboutToHide, this, &AboutAppViewController::menuControllerDidHide);
    m_copyMenu = menu;
    // Over the tapped value, as a phone's edit menu points at its target.
    const QPoint above = button->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height());
    // popup returns at once, so the rest happens through the two connections above. The position
    // comes from sizeHint, as the menu has not been shown and has no final size yet.
    menu->popup(above);
}

void AboutAppViewController::copyComment()
{
    QGuiApplication::clipboard()->setText(m_copyText);
}

void AboutAppViewController::menuControllerDidHide()
{
    // The menu hides before its chosen action runs: empty it once that has run.
    QPointer<QMenu> menu = m_copyMenu;
    QMetaObject::invokeMethod(
        this,
        [menu] {
            // By now the menu may be gone, deleted by a tap on another value or by the destructor.
            // The lambda keeps its own guarded pointer because m_copyMenu may already name a newer
            // menu, which must not be cleared.
            if (menu) {
                menu->clear();
                menu->deleteLater();
            }
        },
        Qt::QueuedConnection);
}

void AboutAppViewController::tripleTapGestureHandler()
{
    using platform::AlertAction;
    auto *sheet = new platform::AlertController(KRLocalizedString(QStringLiteral("请选择操作")), QString(),
                                                platform::AlertController::Style::ActionSheet);
    // The sheet's actions can fire after this controller is gone; the guarded pointer turns them
    // into no-ops then.
    const QPointer<AboutAppViewController> self(this);
    const auto choose = [self](const AlertAction &action) {
        if (self)
            self->openDeveloperChoice(action.title);
    };
    // Each entry appears only if its factory was supplied, so a page without factories offers just
    // the cancel entry.
    if (m_developerScreens.recordingDrafts)
        sheet->addAction({AboutAppLogic::recordingDraftsTitle(), AlertAction::Style::Default, choose});
    if (m_developerScreens.serverConsole)
        sheet->addAction({AboutAppLogic::serverConsoleTitle(), AlertAction::Style::Default, choose});
    if (m_developerScreens.eventTest)
        sheet->addAction({AboutAppLogic::eventTestTitle(), AlertAction::Style::Default, choose});
    // Cancel shares the handler with the others; a title that maps to None leaves
    // openDeveloperChoice without a factory, and nothing opens.
    sheet->addAction({KRLocalizedString(QStringLiteral("取消")), AlertAction::Style::Cancel, choose});
    presentViewController(sheet, true);
}

void AboutAppViewController::openDeveloperChoice(const QString &title)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    std::function<platform::ViewController *()> make;
    // The title is all that comes back from the sheet, so developerChoiceForTitle has to recognise
    // exactly the titles used to build it.
    switch (AboutAppLogic::developerChoiceForTitle(title)) {
    case AboutAppLogic::DeveloperChoice::RecordingDrafts:
        make = m_developerScreens.recordingDrafts;
        break;
    case AboutAppLogic::DeveloperChoice::ServerConsole:
        make = m_developerScreens.serverConsole;
        break;
    case AboutAppLogic::DeveloperChoice::EventTest:
        make = m_developerScreens.eventTest;
        break;
    case AboutAppLogic::DeveloperChoice::None:
        break;
    }
    // The factory is called only now, so a screen is built when it is chosen and not when the
    // sheet opens. Both an empty factory and a null screen end quietly.
    if (make)
        if (platform::ViewController *screen = make())
            navigation->pushViewController(screen, true);
}
