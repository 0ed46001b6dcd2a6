// The about page, the built-in common questions and the recommended applications.

#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Feedback/Logic/About/AboutAppLogic.h"
#include "Feedback/Screens/About/AboutAppViewController.h"
#include "Feedback/Screens/About/AppInfoCell.h"
#include "Feedback/Screens/About/ConsoleViewController.h"
#include "Feedback/Logic/About/GoodAppsLogic.h"
#include "Feedback/Screens/About/GoodAppsViewController.h"
#include "Feedback/Screens/About/NormalQuestionViewController.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"
#include "Tracks/Kit/Recording/RecordingDraftViewController.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#ifdef PENDARI_DEVELOPER_SCREENS
#include "Outings/Screens/EventDetail/ActivityTestViewController.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

using platform::Application;
using platform::UserDefaults;
using platform::ViewController;

namespace {

// Ends in a slash because the expected addresses are made by joining it directly to relative paths
// such as "app/index_course_category.htm".
const QString kAboutTestWebBase = QStringLiteral("https://www.vexi-maker.test/");

} // namespace

// A phone-sized window with a navigation stack and the routes start-up installs; every URL
// leaving the application is caught.
class AboutTest : public UiTest
{
protected:
    // The routes, the web base and the opener are in place before openStack builds a window, so a
    // test can tap straight away. The desktop variables are also redirected first, which means a
    // scheme looked up from the window meets the test's own folders.
    void SetUp() override
    {
        UiTest::SetUp();
        ScreenRoutes::install();
        UserDefaults::standardUserDefaults().setObject(kAboutTestWebBase, kWebBaseUrlSetting);
        // Runs in place of the system's opener. It reads openerAnswer at the time of the call, so
        // a test can set it to false halfway and have the next URL refused; the URL is recorded
        // either way.
        Application::sharedApplication().setExternalURLOpener([this](const QUrl &url) {
            opened.append(url);
            return openerAnswer;
        });
        // The desktop's registered URL handlers, which the test writes itself.
        ASSERT_TRUE(m_desktop.isValid());
        // Saved before the qputenv calls overwrite them. An unset variable is kept as nullopt
        // rather than as an empty string, because TearDown has to remove it again instead of
        // setting it to nothing.
        for (const char *name : kDesktopVariables)
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_desktop.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_desktop.filePath(QStringLiteral("data"))));
        // Names a folder that is never created. Leaving the variable unset would bring in the
        // standard system folders, and programs installed on the machine could then answer for a
        // scheme.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_desktop.filePath(QStringLiteral("none"))));
        // QFile creates a missing file but not its folder, so installHandlerFor could not open
        // mimeapps.list without this one.
        QDir().mkpath(m_desktop.filePath(QStringLiteral("config")));
        openStack(platform::kDefaultWindowSize);
    }

    // Undoes SetUp. The window goes while the opener is still in place, and the opener is then
    // cleared because it captures this fixture, which is about to be destroyed.
    void TearDown() override
    {
        window.reset();
        Application::sharedApplication().setExternalURLOpener({});
        // Counts over m_saved and not over the variable names. If SetUp stopped before saving, the
        // list is empty and the environment is left as it was.
        for (int i = 0; i < int(m_saved.size()); ++i) {
            if (m_saved.at(i))
                qputenv(kDesktopVariables[i], *m_saved.at(i));
            else
                qunsetenv(kDesktopVariables[i]);
        }
        UiTest::TearDown();
    }

    // Builds a fresh window around a navigation stack whose root is a plain screen, so a page
    // under test is always pushed above something. Both window and navigation are replaced, so
    // screen pointers taken earlier belong to the old stack.
    void openStack(const QSize &size)
    {
        window = std::make_unique<platform::Window>();
        window->resize(size);
        navigation = new platform::NavigationController(new ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }

    // Registers a desktop program for the scheme, as installing it would.
    void installHandlerFor(const QString &scheme)
    {
        // Two files have to agree. For "vexicompass" the list says
        // x-scheme-handler/vexicompass=vexicompass.desktop, and the entry is written as
        // data/applications/vexicompass.desktop. Append mode also creates the list on first use.
        QFile list(m_desktop.filePath(QStringLiteral("config/mimeapps.list")));
        ASSERT_TRUE(list.open(QIODevice::Append | QIODevice::Text));
        list.write("[Default Applications]\nx-scheme-handler/" + scheme.toUtf8() + "=" + scheme.toUtf8() + ".desktop\n");
        // The program itself: an association naming no installed entry opens nothing.
        ASSERT_TRUE(QDir().mkpath(m_desktop.filePath(QStringLiteral("data/applications"))));
        QFile entry(m_desktop.filePath(QStringLiteral("data/applications/") + scheme + QStringLiteral(".desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Text));
        // The command is the standard "true", which does nothing and succeeds, so launching the
        // entry by accident would have no effect. %u is the place where the URL goes.
        entry.write("[Desktop Entry]\nType=Application\nName=App\nExec=true %u\n");
    }

    // Goes through the public route instead of constructing the page, so the route is tested too.
    // Gives null when the top screen is of another type, which is why callers assert on the
    // result.
    AboutAppViewController *openAbout()
    {
        FeedbackRoutes::shared().openAboutPage(navigation);
        QApplication::processEvents();
        return dynamic_cast<AboutAppViewController *>(top());
    }

    ViewController *top() const { return navigation->topViewController(); }

    // Follows the chain of presented screens from the navigation controller to its last link, so
    // with one sheet up it returns that sheet. Null means that nothing is presented, which is also
    // how tests check that a sheet has closed.
    ViewController *presented() const
    {
        ViewController *screen = navigation;
        while (screen && screen->presentedViewController())
            screen = screen->presentedViewController();
        return screen == navigation ? nullptr : screen;
    }

    // Calls the table's delegate directly and sends no mouse event, after checking that the row
    // really has a cell. A failed assertion returns from this helper only; the calling test
    // carries on.
    void tapRow(platform::TableView *table, int section, int row)
    {
        platform::TableViewCell *cell = table->cellForRowAtIndexPath({section, row});
        ASSERT_NE(cell, nullptr) << "row " << row;
        table->tableDelegate()->didSelectRowAtIndexPath(table, {section, row});
        QApplication::processEvents();
    }

    // Collects the text of every label inside every progress overlay in the window, at whatever
    // depth. The list can hold more than the message, so tests ask whether it contains a text and
    // do not compare it whole.
    QStringList shownMessages() const
    {
        QStringList texts;
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>())
            for (QLabel *label : hud->findChildren<QLabel *>())
                texts << label->text();
        return texts;
    }

    std::unique_ptr<platform::Window> window;
    // Not deleted here. It belongs with the current window and is replaced by openStack together
    // with it.
    platform::NavigationController *navigation = nullptr;
    // Grows with each URL caught, in order. Tests clear it before a step whose URLs they count or
    // compare.
    QList<QUrl> opened;
    // What the opener reports back to the code that opened the URL. False plays a system that
    // cannot open it, which is how the "store not available" message is reached.
    bool openerAnswer = true;

private:
    // m_saved holds the old values in this same order, so the index pairs a name with its value. A
    // variable added here is saved and restored, but SetUp still has to give it a test value.
    static constexpr const char *kDesktopVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    // Each test gets its own folder, removed with the fixture, so a handler registered by one test
    // is not seen by the next.
    QTemporaryDir m_desktop;
    QList<std::optional<QByteArray>> m_saved;
};

// ---- about page

TEST_F(AboutTest, AboutPageShowsTheBuildRowsAndContactsAtHeightsThatFollowTheWidth)
{
    // Replaces the window SetUp opened with a narrower one, because the heights checked below are
    // derived from the width.
    window.reset();
    openStack(QSize(320, 568));
    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title(), QStringLiteral("关于岚宝与帮助"));
    EXPECT_TRUE(about->hidesBottomBarWhenPushed());
    EXPECT_EQ(about->tableView()->style(), platform::TableView::Style::Grouped);
    // Half the width plus 10: 320 × 0.5 + 10 = 170. AboutPagePicture checks the same rule at 375.
    EXPECT_EQ(about->headerView()->height(), 170);
    EXPECT_EQ(about->footView()->height(), 160);
    EXPECT_EQ(about->tableView()->tableHeaderView(), about->headerView());
    EXPECT_EQ(about->tableView()->tableFooterView(), about->footView());

    EXPECT_EQ(about->items(), (QStringList{QStringLiteral("常见问题"), QStringLiteral("去评分"),
                                           QStringLiteral("维克萨途岚宝使用教程")}));
    for (int row = 0; row < 3; ++row) {
        auto *cell = qobject_cast<QXTableViewCell *>(about->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), about->items().at(row));
        EXPECT_FALSE(cell->showBadge());
        EXPECT_EQ(cell->height(), 44);
    }

    // The footer's lines: grey label, green value, each line 30 points below the last.
    AboutAppFootView *foot = about->footView();
    const QStringList values{QStringLiteral("245810736"), QStringLiteral("vexitulanbao"), QStringLiteral("@维克萨途岚宝")};
    // The lines start at y = 20, 50 and 80.
    for (int line = 0; line < AboutAppFootView::kLineCount; ++line) {
        EXPECT_EQ(foot->button(line)->titleForState(KRButton::Normal), values.at(line));
        EXPECT_TRUE(foot->titleLabel(line)->text().endsWith(QLatin1Char(':')));
        EXPECT_EQ(foot->titleLabel(line)->y(), 20 + 30 * line);
        // QRect::right() is the last pixel inside, x + width - 1, so 1 is added to get the true
        // edge. The check means that label and value touch without a gap.
        EXPECT_EQ(foot->titleLabel(line)->geometry().right() + 1, foot->button(line)->geometry().left());
        // The midpoint of label and value taken together. Half of 320 is 160, and one point of
        // tolerance absorbs the integer division and odd text widths.
        const int middle = (foot->titleLabel(line)->x() + foot->button(line)->geometry().right() + 1) / 2;
        EXPECT_NEAR(middle, 160, 1) << "the line is centred";
    }

    // The header: logo, name, build and the update-log button beside the build.
    AboutAppHeaderView *header = about->headerView();
    EXPECT_EQ(header->titleLabel()->text(), QCoreApplication::applicationName());
    EXPECT_EQ(header->versonLabel()->text(), QCoreApplication::applicationVersion());
    // The first 1 turns bottom(), the last row inside the logo, into its true lower edge; the 10
    // is the gap. The next check does the same sideways with a gap of 5.
    EXPECT_EQ(header->titleLabel()->y(), header->imageView()->geometry().bottom() + 1 + 10);
    EXPECT_EQ(header->versionButton()->geometry().left(), header->versonLabel()->geometry().right() + 1 + 5);
    EXPECT_LE(header->versonLabel()->geometry().bottom() + 1, header->height());

    // The version is shared by the whole process, so it is kept here and put back at the end. Only
    // EXPECT checks stand between, so a failing one still reaches the restore.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.0 build 20161203 nightly from the long-running branch"));
    // Changing the version does not notify the header. The extra point of height makes this a real
    // change of size, since resizing to the same size would trigger no layout.
    header->resize(header->width(), header->height() + 1); // lays out again
    // The limit is 320 - 40 + 3 = 283 points. Together with the height of 20 below, it shows that
    // a long build is shortened and neither wraps nor runs off the page.
    EXPECT_LE(header->versonLabel()->width(), 320 - 40 + 3) << "a long build is cut to the width";
    EXPECT_EQ(header->versonLabel()->height(), 20);
    QCoreApplication::setApplicationVersion(version);
}

TEST_F(AboutTest, AboutPagePicture)
{
    const QString version = QCoreApplication::applicationVersion();
    // Set before the page is opened, so the header already has this text when it is built and
    // needs no second layout.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.0.1203"));
    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    // The exact result is 197.5, and the height is that value cut down to a whole point.
    EXPECT_EQ(about->headerView()->height(), 197) << "375 × 0.5 + 10";
    EXPECT_EQ(about->headerView()->versonLabel()->text(), QStringLiteral("2.4.0.1203"));
    testing_support::renderToPng(*window, QStringLiteral("Support/AboutAppViewController"));
    QCoreApplication::setApplicationVersion(version);
}

TEST_F(AboutTest, ContactTextsSplitAtTheirFirstAndLastColons)
{
    // The label runs up to and including the first colon, and the value is what follows the last
    // one. In the third case the middle part "公众号" is therefore in neither. Without a colon the
    // whole text serves as both, with a colon added to the label; a colon at the end gives an
    // empty value.
    const struct
    {
        const char *text;
        const char *label;
        const char *value;
    } cases[] = {
        {"官方QQ群:245810736", "官方QQ群:", "245810736"},
        {"没有冒号", "没有冒号:", "没有冒号"},
        {"微信:公众号:vexi", "微信:", "vexi"},
        {"邮箱:", "邮箱:", ""},
    };
    for (const auto &c : cases) {
        const AboutAppLogic::Contact contact = AboutAppLogic::contactFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(contact.label, QString::fromUtf8(c.label)) << c.text;
        EXPECT_EQ(contact.value, QString::fromUtf8(c.value)) << c.text;
    }
}

TEST_F(AboutTest, CopyPutsTheTappedValueNotItsLabelOnTheClipboard)
{
    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    // A known text to start from. Without it, a copy made too early, on the tap itself, could not
    // be told from one made by the menu.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    KRButton *wechat = about->footView()->button(1);
    wechat->click();
    // Lets the tap's events run before the menu is looked up.
    QApplication::processEvents();
    QMenu *menu = about->copyMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("复制"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "nothing copied before the choice";

    menu->actions().first()->trigger();
    // Triggering an action from code does not close its menu as a real click would, so the test
    // hides it itself.
    menu->hide();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vexitulanbao"));
    EXPECT_EQ(about->copyText(), QStringLiteral("vexitulanbao"));
    // The pointer is cleared some time after the hide, so the test keeps waiting and does not
    // check just once.
    ASSERT_TRUE(testing_support::waitUntil([&] { return about->copyMenu() == nullptr; })) << "gone once hidden";

    // A second round with another line. It fails if the menu or the copied text stays tied to the
    // first value tapped.
    about->footView()->button(2)->click();
    QApplication::processEvents();
    ASSERT_NE(about->copyMenu(), nullptr);
    about->copyMenu()->actions().first()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("@维克萨途岚宝")) << "the last value tapped";
}

TEST_F(AboutTest, RowsOpenTheHelpPagesAndTheStoresReviewPage)
{
    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    // Each case holds the action, the path expected after the web base, and whether the page is
    // opened with auth. The common questions are the one page opened without it.
    const struct
    {
        const char *what;
        std::function<void()> tap;
        const char *path;
        bool auth;
    } cases[] = {
        {"common questions", [&] { tapRow(about->tableView(), 0, 0); }, "app/index_question_category.htm", false},
        {"tutorial", [&] { tapRow(about->tableView(), 0, 2); }, "app/index_course_category.htm", true},
        {"update log", [&] { about->headerView()->versionButton()->click(); }, "app/index_update_log_i.htm", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.tap();
        QApplication::processEvents();
        auto *page = dynamic_cast<QWebViewController *>(top());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->originalUrl(), kAboutTestWebBase + QString::fromLatin1(c.path));
        EXPECT_EQ(page->auth(), c.auth);
        // Returns to the about page without animation, so the next case starts from the same
        // screen and top() cannot find the previous web page.
        navigation->popToViewController(about, false);
        QApplication::processEvents();
    }

    // The base is read at the tap, after the console may have switched the environment.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.test-env.test/"), kWebBaseUrlSetting);
    // The page is the same object as before the change, so a base read once at its creation would
    // still give the old address here.
    tapRow(about->tableView(), 0, 0);
    auto *page = dynamic_cast<QWebViewController *>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->originalUrl(), QStringLiteral("https://www.test-env.test/app/index_question_category.htm"));
    navigation->popToViewController(about, false);
    QApplication::processEvents();

    // Drops whatever was recorded so far, since the list is compared whole two lines further down.
    opened.clear();
    tapRow(about->tableView(), 0, 1);
    EXPECT_EQ(top(), about) << "the review row pushes nothing";
    EXPECT_EQ(opened, QList<QUrl>{CommentAppManager::reviewUrl()});

    // The same row once more, now with the opener refusing. The refusal has to reach the user as a
    // message.
    openerAnswer = false;
    tapRow(about->tableView(), 0, 1);
    EXPECT_TRUE(shownMessages().contains(CommentAppManager::storeNotAvailableMessage()));
}

// The drafts are the only way back to a recording that was not saved: every build offers them.
// The console, which repoints the servers, and the event test come with developer builds only.
TEST_F(AboutTest, ThreeTapsOnTheHeaderOpenTheMaintenanceMenu)
{
    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    // Sends real taps to the middle of the header's title, so the touch handling is tested as well
    // as the menu.
    const auto tapHeader = [&](int taps) {
        for (int tap = 0; tap < taps; ++tap)
            ui_testing::tap(window.get(), ui_testing::centreInWindow(about->headerView()->titleLabel()));
        QApplication::processEvents();
        // Moves the test clock on so that the next tap starts a new series. Without this the
        // single tap and the two taps that follow would add up to three and open the menu.
        platform::Clock::advance(1);
    };
    tapHeader(1);
    tapHeader(2);
    EXPECT_EQ(presented(), nullptr) << "one or two taps open nothing";

    // The complete list in display order: two entries in an ordinary build and four with the
    // server console.
    QStringList expected{QStringLiteral("查看轨迹草稿")};
    // Asked at run time, while the cases below are chosen by the preprocessor. If the macro were
    // defined and this returned false, the console's title would not be found and the test would
    // fail.
    if (AboutAppViewController::hasServerConsole())
        expected << QStringLiteral("切换网络环境") << QStringLiteral("活动测试");
    expected << QStringLiteral("取消");

    // The predicate gets the screen on top after the choice. For cancel that has to be the about
    // page itself, so nothing was pushed.
    const struct
    {
        QString button;
        std::function<bool(ViewController *)> opened;
        const char *what;
    } cases[] = {
        {QStringLiteral("查看轨迹草稿"),
         [](ViewController *screen) { return dynamic_cast<RecordingDraftViewController *>(screen) != nullptr; }, "drafts"},
#ifdef PENDARI_DEVELOPER_SCREENS
        {QStringLiteral("切换网络环境"),
         [](ViewController *screen) { return dynamic_cast<ConsoleViewController *>(screen) != nullptr; }, "console"},
        {QStringLiteral("活动测试"),
         [](ViewController *screen) { return dynamic_cast<ActivityTestViewController *>(screen) != nullptr; }, "event test"},
#endif
        {QStringLiteral("取消"), [&](ViewController *screen) { return screen == about; }, "cancel opens nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tapHeader(3);
        auto *sheet = dynamic_cast<platform::AlertController *>(presented());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title(), QStringLiteral("请选择操作"));
        QStringList titles;
        for (const platform::AlertAction &action : sheet->actions())
            titles << action.title;
        EXPECT_EQ(titles, expected);
        // The button is found by its title and the index is then used on actionButtons(), so both
        // lists must have the same order. A missing title gives -1 and stops the test before the
        // lookup.
        const qsizetype button = titles.indexOf(c.button);
        ASSERT_GE(button, 0);
        sheet->actionButtons().at(button)->click();
        QApplication::processEvents();
        // The sheet has to be gone by the time the chosen screen is on top.
        EXPECT_EQ(presented(), nullptr);
        EXPECT_TRUE(c.opened(top()));
        navigation->popToViewController(about, false);
        QApplication::processEvents();
    }
}

// A recording that ended unsaved is listed by the drafts the menu opens.
TEST_F(AboutTest, TheMaintenanceMenuLeadsToAnUnsavedRecordingsDraft)
{
    // The file layout start-up makes, with the folder of nobody logged in.
    LocalFileManager::initFileDirectories();
    // Comes before recordingsFolder() is asked for, so the draft is written where the drafts
    // screen will look.
    LocalFileManager::createUserDirectoryForUser(0);
    const QString folder = TrackRecordingManager::recordingsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile draft(QDir(folder).filePath(QStringLiteral("20260501081500.points")));
    ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
    // Makes a file of 144 bytes, so the draft is not empty. The test uses only its presence and
    // its name.
    draft.write(QByteArray(48 * 3, '\0'));
    // Writes out the buffered bytes before the screen lists the folder.
    draft.close();

    AboutAppViewController *about = openAbout();
    ASSERT_NE(about, nullptr);
    for (int tap = 0; tap < 3; ++tap)
        ui_testing::tap(window.get(), ui_testing::centreInWindow(about->headerView()->titleLabel()));
    QApplication::processEvents();
    auto *sheet = dynamic_cast<platform::AlertController *>(presented());
    ASSERT_NE(sheet, nullptr);
    // The drafts come first in the menu in every build, as the test above checks, so a fixed index
    // works here.
    sheet->actionButtons().at(0)->click();
    QApplication::processEvents();
    auto *drafts = dynamic_cast<RecordingDraftViewController *>(top());
    ASSERT_NE(drafts, nullptr);
    EXPECT_EQ(drafts->title(), QStringLiteral("轨迹记录草稿"));
    ASSERT_EQ(drafts->tableView()->numberOfRowsInSection(0), 1);
    // Compares the end of the path only, because the folder in front of it depends on where the
    // test runs.
    EXPECT_TRUE(drafts->historyRecordings().first().endsWith(QStringLiteral("20260501081500.points")));
}

// ---- common questions

TEST_F(AboutTest, CommonQuestionsOpenOneAnswerAtATime)
{
    // Constructed directly, without a route. The stack is given the screen, and the test does not
    // delete it.
    auto *screen = new NormalQuestionViewController;
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(screen->title(), QStringLiteral("常见问题解答"));
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "the list starts in section 1";
    EXPECT_EQ(table->numberOfRowsInSection(1), 28);
    EXPECT_EQ(NormalQuestionList::answers().size(), 28);
    EXPECT_FALSE(screen->selindexpath().has_value());
    // Measures a question's row in section 1. The height is the visible sign of whether a row is
    // open.
    const auto rowHeight = [&](int row) { return table->rectForRowAtIndexPath({1, row}).height(); };
    EXPECT_EQ(rowHeight(0), 50);

    // The steps build on each other and cannot be reordered: the second tap on row 3 closes it
    // only because the step before opened it.
    const struct
    {
        int tapped;
        std::optional<int> open;
        const char *what;
    } steps[] = {
        {0, 0, "a tap opens the row"},
        {3, 3, "another row opens and the first closes"},
        {3, std::nullopt, "the open row closes again"},
        {9, 9, "an answer with its icon in the line"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        tapRow(table, 1, step.tapped);
        // The list reports -1 when no row is open, where the table of steps uses nullopt.
        EXPECT_EQ(screen->questionList().openRow(), step.open.value_or(-1));
        // All three rows are measured after each tap, so a row that should have closed is checked
        // along with the one that opened.
        for (int row : {0, 3, 9}) {
            const bool open = step.open == row;
            const double answer = NormalQuestionAnswerLabel::heightForAnswer(NormalQuestionList::answers().at(row));
            // A closed row is 50 high and an open one is its answer plus 55. An answer of 40 would
            // make a row of 95.
            EXPECT_DOUBLE_EQ(rowHeight(row), open ? answer + 55 : 50) << "row " << row;
        }
    }
    testing_support::renderToPng(*window, QStringLiteral("Support/NormalQuestionViewController"));

    // The open row's question and answer, the arrow pointing up.
    platform::TableViewCell *cell = table->cellForRowAtIndexPath({1, 9});
    ASSERT_NE(cell, nullptr);
    QStringList texts;
    // Only direct children are taken, so labels nested deeper in the cell do not get into the
    // list.
    for (QLabel *label : cell->contentView()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    EXPECT_TRUE(texts.contains(NormalQuestionList::questions().at(9)));
    auto *answer = cell->contentView()->findChild<NormalQuestionAnswerLabel *>();
    ASSERT_NE(answer, nullptr);
    // The answer starts right below the 50 points of the question. Since an open row adds 55 to
    // the answer's height, 5 points remain under it.
    EXPECT_EQ(answer->geometry().topLeft(), QPoint(10, 50));
    EXPECT_EQ(answer->width(), 280);
}

TEST_F(AboutTest, AnswersTenAndFifteenShowTheirIconInsideTheTextLine)
{
    // Goes through every answer, so an icon turning up in one that should have none is caught too.
    // The labels are never shown, which means iconRect has to work without a window.
    for (int index = 0; index < NormalQuestionList::kQuestionCount; ++index) {
        const NormalQuestionList::Answer &answer = NormalQuestionList::answers().at(index);
        NormalQuestionAnswerLabel label(answer);
        const std::optional<QRectF> icon = label.iconRect();
        // Indexes count from 0, so these are answers 10 and 15.
        if (index != 9 && index != 14) {
            EXPECT_FALSE(icon.has_value()) << "answer " << index + 1;
            continue;
        }
        SCOPED_TRACE(index + 1);
        ASSERT_TRUE(icon.has_value());
        // Text before it on the same line, and more text after it.
        EXPECT_GT(icon->left(), 0);
        EXPECT_LT(icon->right(), NormalQuestionList::kAnswerWidth);
        EXPECT_FALSE(answer.textAfterIcon.isEmpty());
        // A text document stands an inline image in its plain text as one object replacement
        // character. With that removed, the text has to equal the answer's own, so nothing was
        // lost around the icon.
        EXPECT_EQ(label.document()->toPlainText().remove(QChar::ObjectReplacementCharacter), answer.plainText());
    }
    EXPECT_EQ(NormalQuestionList::answers().at(9).iconName, QStringLiteral("label_point_icon.png"));
    EXPECT_EQ(NormalQuestionList::answers().at(14).iconName, QStringLiteral("label_coord_icon.png"));
}

// ---- recommended apps

TEST_F(AboutTest, RecommendedAppsOpenAnInstalledAppByItsSchemeAndTheOthersInTheStore)
{
    // Only the first app's scheme gets a program. The second stays unregistered, so one screen
    // shows both ways of opening an app.
    installHandlerFor(QStringLiteral("vexicompass"));
    auto *screen = dynamic_cast<GoodAppsViewController *>(FeedbackRoutes::shared().makeRecommendedApps());
    ASSERT_NE(screen, nullptr);
    screen->setTitle(QStringLiteral("精品应用推荐"));
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    EXPECT_EQ(screen->tableView()->style(), platform::TableView::Style::Grouped);
    ASSERT_EQ(screen->items().size(), 4);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
    auto *cell = qobject_cast<AppInfoCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), screen->items().first().value(QStringLiteral("name")).toString());
    EXPECT_FALSE(cell->detailLabel()->text().isEmpty());
    EXPECT_FALSE(cell->iconView()->image().isNull());
    // The icon ends at 16 + 40 = 56, and the name starts 10 points further on, at 66.
    EXPECT_EQ(cell->iconView()->geometry(), QRect(16, 10, 40, 40));
    EXPECT_EQ(cell->nameLabel()->geometry().topLeft(), QPoint(66, 12));
    testing_support::renderToPng(*window, QStringLiteral("Support/GoodAppsViewController"));

    tapRow(screen->tableView(), 0, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("vexicompass://")) << "nothing after the scheme";

    opened.clear();
    tapRow(screen->tableView(), 0, 1);
    // Read from the list itself, so the expected store address follows the data when an id
    // changes.
    const QString weatherId = screen->items().at(1).value(QStringLiteral("appleID")).toString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("itms-apps://%1/app/id%2").arg(CommentAppManager::storeHost(), weatherId)))
        << "not installed: its store page";

    // Calls the logic directly to see its outcome, which a tap on the row would not return. The
    // scheme has no program, so it goes on to the store, and there the opener refuses.
    openerAnswer = false;
    EXPECT_EQ(GoodAppsLogic::openAppOrOpenInAppStroe(QStringLiteral("shanyeweather"), QString(), weatherId),
              GoodAppsLogic::Outcome::StoreUnavailable);
    EXPECT_TRUE(shownMessages().contains(CommentAppManager::storeNotAvailableMessage()));
    // A failed opening leaves the user on the list.
    EXPECT_EQ(top(), screen);
}

TEST_F(AboutTest, AMissingOrDamagedListOfAppsShowsAnEmptyTable)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("apps.json"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ends in the middle of a string, so the JSON cannot be parsed. The expected result is an
    // empty list and not the half entry.
    file.write("[{\"name\": \"half");
    file.close();
    EXPECT_TRUE(GoodAppsLogic::loadItems(folder.filePath(QStringLiteral("missing.json"))).isEmpty());
    EXPECT_TRUE(GoodAppsLogic::loadItems(damaged).isEmpty());

    auto *screen = new GoodAppsViewController;
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    // Replaces the items the screen loaded on its own. The table is told to reload, and must
    // accept a count of zero.
    screen->setItems({});
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(AboutTest, TheBannerNeverShowsHereAndOnlyAShownOneGoesOnADrag)
{
    auto *screen = new GoodAppsViewController;
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    // A QPointer turns null when its object is deleted. The test can therefore tell a banner the
    // screen has let go of from one that is really destroyed.
    QPointer<platform::AdBannerView> banner = screen->bannerView();
    ASSERT_NE(banner, nullptr);
    // Spans the full width along the bottom edge, 50 points high.
    EXPECT_EQ(banner->geometry(), QRect(0, screen->view()->height() - 50, screen->view()->width(), 50));
    QApplication::processEvents();
    EXPECT_FALSE(banner->isBannerLoaded());
    EXPECT_EQ(banner->alpha(), 0.0) << "no advertisement, so it stays hidden";

    platform::TableView *table = screen->tableView();
    const QPointF from = ui_testing::centreInWindow(table);
    // Drags 60 points upwards from the middle of the table, as someone scrolling down the list
    // would.
    const auto dragList = [&] {
        ui_testing::drag(window.get(), from, from - QPointF(0, 60));
        QApplication::processEvents();
    };
    dragList();
    EXPECT_EQ(screen->bannerView(), banner.data()) << "a hidden banner stays";
    // Only full opacity counts as shown. A drag in the middle of the fade must not remove the
    // banner.
    banner->setAlpha(0.5); // half-way in
    dragList();
    EXPECT_EQ(screen->bannerView(), banner.data()) << "a fading banner stays";

    // Plays the arrival of an advertisement by calling the delegate method directly, since none is
    // loaded in the test. The banner becomes fully opaque, which is the state the next drag acts
    // on.
    screen->bannerViewWillLoadAd(banner);
    EXPECT_EQ(banner->alpha(), 1.0);
    EXPECT_TRUE(screen->bannerViewActionShouldBegin(banner, true));
    dragList();
    EXPECT_EQ(screen->bannerView(), nullptr) << "a shown banner goes for good";
    // The screen drops its pointer during the drag, while the object itself may be deleted a
    // little later, so the test waits for it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return banner.isNull(); }));
}
