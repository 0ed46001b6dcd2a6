/*
 * Shows a form in which the selected segment is the environment number: it fills the six fields
 * and decides whether they can be edited. Saving passes the fields' text to ServerEnvironment; a
 * refusal appears as a short message, while success offers to end the process. The menu's tools
 * run beside this, two of them through functions that are installed from outside into a shared
 * store and copied out under its mutex before use. The message label and loading overlay are
 * created on first use and kept in place by viewDidLayoutSubviews.
 */
#include "Feedback/Screens/About/ConsoleViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Core/Network/NetworkLogging.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Style/Palette.h"
#include "Feedback/Screens/FeedbackStyle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>

#include <cstdlib>

using platform::AlertAction;
using platform::AlertController;
using platform::Dispatch;

namespace {

constexpr qreal kMargin = 16;
constexpr qreal kLabelHeight = 20;
constexpr qreal kFieldHeight = 34;
constexpr double kMessageSeconds = 2.0;
const QColor kTint = platform::systemColor(platform::SystemColor::StartupBrand);

// The installed functions are shared by all consoles, not held per screen. The mutex guards both
// members, so take it for any read or write of either.
struct ConsoleTools
{
    QMutex mutex;
    ConsoleViewController::WebPageFactory webPage;
    ConsoleViewController::SportSyncReset sportSyncReset;
};

ConsoleTools &tools() { return platform::Shared<ConsoleTools>::instance(); }

} // namespace

void ConsoleViewController::setWebPageFactory(WebPageFactory factory)
{
    QMutexLocker lock(&tools().mutex);
    tools().webPage = std::move(factory);
}

void ConsoleViewController::setSportSyncReset(SportSyncReset reset)
{
    QMutexLocker lock(&tools().mutex);
    tools().sportSyncReset = std::move(reset);
}

QUrl ConsoleViewController::webToolUrl()
{
    return QUrl(QStringLiteral("https://www.pendari.app/articles/outdoor-safety.html"));
}

ConsoleViewController::ConsoleViewController(QObject *parent)
    : ViewController(parent)
{
}

// The pending hide of a message captures this object, so it is cancelled before the object goes.
ConsoleViewController::~ConsoleViewController()
{
    if (m_messagePerform)
        Dispatch::cancel(m_messagePerform);
}

// Gives the fields as plain pointers and skips those already destroyed, so callers need no null
// check.
QList<QWidget *> ConsoleViewController::formControls() const
{
    QList<QWidget *> controls;
    for (const QPointer<QWidget> &control : m_formControls)
        if (control)
            controls << control;
    return controls;
}

void ConsoleViewController::loadView()
{
    auto *root = new QWidget;
    platform::setBackgroundColor(root, Qt::white);
    m_scrollView = new platform::ScrollView(root);
    platform::setBackgroundColor(m_scrollView, Qt::white);
    setView(root);

    qreal y = kMargin;
    QStringList names;
    // Names are added in number order from 0, which makes a segment's index equal to its
    // environment number. Selecting, filling and saving all rely on that.
    for (int environment = 0; environment < ServerEnvironment::kEnvironmentCount; ++environment)
        names << KRLocalizedString(ServerEnvironment::nameForEnvironment(environment));
    auto *segments = new platform::SegmentedControl(names);
    segments->setTintColor(kTint);
    // The form is laid out for a fixed width of 375 points: with 16 at each side, controls are 343
    // wide.
    m_scrollView->addSubviewInContent(segments, QRectF(kMargin, y, 375 - 2 * kMargin, 32));
    m_environmentSegments = segments;
    connect(segments, &platform::SegmentedControl::valueChanged, this,
            [this, segments](int) { environmentSegmentValueChanged(segments); });
    y += 32 + kMargin;

    // The variable y is the running top edge, and each call moves it down by 20 + 34 + 10 = 64
    // points. The first title sits at 16 + 32 + 16 = 64 and its field at 84. After six fields y is
    // 448, so the save button covers 456 to 500.
    m_baseUrlField = addField(QStringLiteral("API"), QStringLiteral("https://host/"), y);
    m_uploadUrlField = addField(QStringLiteral("Upload"), QStringLiteral("https://host/f/"), y);
    m_downloadUrlField = addField(QStringLiteral("Download"), QStringLiteral("https://host/f/dn1"), y);
    m_socketServerField = addField(QStringLiteral("Socket server"), QStringLiteral("host"), y);
    m_socketPortField = addField(QStringLiteral("Socket port"), QStringLiteral("7900"), y);
    m_webField = addField(QStringLiteral("Web"), QStringLiteral("https://host/"), y);

    auto *save = new QPushButton(KRLocalizedString(QStringLiteral("保存")));
    // Chained arg calls fill the lowest-numbered marker first, so the font size goes to %1 and the
    // colour to %2, although %2 stands earlier in the text.
    save->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: white; border: none;"
                                       " border-radius: 4px; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(kTint.name()));
    m_scrollView->addSubviewInContent(save, QRectF(kMargin, y + 8, 375 - 2 * kMargin, 44));
    connect(save, &QPushButton::clicked, this, [this] { changeNetworkSettingTapped(); });
    m_saveButton = save;
}

// Adds a title with a field under it and advances the caller's y past both, so the order of calls
// is the order on screen.
QLineEdit *ConsoleViewController::addField(const QString &label, const QString &placeholder, qreal &y)
{
    auto *title = new QLabel(label);
    title->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::TextSubtle)));
    m_scrollView->addSubviewInContent(title, QRectF(kMargin, y, 375 - 2 * kMargin, kLabelHeight));
    y += kLabelHeight;
    auto *field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %2; border-radius: 4px; padding: 0 6px;"
                                        " font-size: %1; } QLineEdit:disabled { color: %3; background: %4; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::PlaceholderLight)).arg(Palette::css(PaletteRole::TextHint)).arg(Palette::css(PaletteRole::FillPale)));
    m_scrollView->addSubviewInContent(field, QRectF(kMargin, y, 375 - 2 * kMargin, kFieldHeight));
    y += kFieldHeight + 10;
    // Membership in this list is what lets updateViewsToEnvironment switch a field on or off. The
    // segments and the save button are not added, so they stay usable in an environment that
    // cannot be edited.
    m_formControls << field;
    return field;
}

void ConsoleViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("网络环境")));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        QStringLiteral("More"), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *item) { moreItemTapped(item); }));

    // The settings are read before the first fill below, because updateViewsToEnvironment passes
    // m_customSetting on.
    m_productionSetting = ServerEnvironment::productionSetting();
    m_testSetting = ServerEnvironment::testSetting();
    m_simulationSetting = ServerEnvironment::simulationSetting();
    m_customSetting = ServerEnvironment::getNetworkSetting();

    const int environment = ServerEnvironment::environment();
    m_environmentSegments->setSelectedSegmentIndex(environment);
    // Fills the form directly, so the first display does not depend on the segment control
    // signalling a selection made from code.
    updateViewsToEnvironment(environment);

    // The lambda may hold the bare field pointer because the field is also the sender: the
    // connection ends when the field is destroyed.
    for (QLineEdit *field : {m_baseUrlField.data(), m_uploadUrlField.data(), m_downloadUrlField.data(),
                             m_socketServerField.data(), m_socketPortField.data(), m_webField.data()}) {
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    }
}

void ConsoleViewController::viewDidLayoutSubviews()
{
    // Content starts below the navigation bar, which overlays the top of the view.
    const platform::NavigationController *navigation = navigationController();
    const int top = navigation && !navigation->isNavigationBarHidden()
                        ? platform::kStatusBarHeight + platform::kNavigationBarHeight
                        : 0;
    const QSize size = view()->size();
    // The height is clamped at zero, for a view that is still shorter than the bars above the
    // content.
    m_scrollView->setGeometry(0, top, size.width(), qMax(0, size.height() - top));
    // The content is twice as high as the visible area, whatever the form needs: 600 visible
    // points give 1200 to scroll through.
    m_scrollView->setContentSize(QSizeF(m_scrollView->width(), 2.0 * m_scrollView->height()));
    if (m_loading)
        m_loading->setGeometry(view()->rect());
    if (m_message && !m_message->isHidden()) {
        // As wide as the longest line allows, wrapped only past 280 points.
        int widest = 0;
        for (const QString &line : m_message->text().split(u'\n'))
            widest = qMax(widest, m_message->fontMetrics().horizontalAdvance(line));
        // The extra 32 covers the style's 14-pixel padding on both sides with 4 to spare. A
        // longest line of 100 gives a label of 132, while one of 300 is held at 280 and wraps.
        m_message->setFixedWidth(qMin(280, widest + 32));
        // The height follows from the wrapped text, so the width has to be fixed first; centring
        // then needs both.
        m_message->setFixedHeight(m_message->heightForWidth(m_message->width()));
        m_message->move((size.width() - m_message->width()) / 2, (size.height() - m_message->height()) / 2);
    }
}

// Replaces the text of all six fields, so anything typed but not saved is lost when the segment
// changes. A key absent from the values leaves its field empty.
void ConsoleViewController::updateViewsToEnvironment(int environment)
{
    const QVariantMap values = ServerEnvironment::settingForEnvironment(environment, m_customSetting);
    const bool editable = ServerEnvironment::isEditable(environment);
    for (QWidget *control : formControls())
        control->setEnabled(editable);
    m_baseUrlField->setText(values.value(kBaseUrlSetting).toString());
    m_uploadUrlField->setText(values.value(kUploadBaseUrlSetting).toString());
    m_downloadUrlField->setText(values.value(kDownloadBaseUrlSetting).toString());
    m_socketServerField->setText(values.value(kSocketServerSetting).toString());
    m_socketPortField->setText(values.value(kSocketPortSetting).toString());
    m_webField->setText(values.value(kWebBaseUrlSetting).toString());
}

void ConsoleViewController::environmentSegmentValueChanged(platform::SegmentedControl *sender)
{
    updateViewsToEnvironment(sender->selectedSegmentIndex());
}

void ConsoleViewController::changeNetworkSettingTapped()
{
    saveNetworkSetting();
}

void ConsoleViewController::saveNetworkSetting()
{
    const int environment = m_environmentSegments->selectedSegmentIndex();
    const int count = m_environmentSegments->numberOfSegments();
    // An index outside the segments, such as -1 for no selection, must not reach ServerEnvironment
    // as an environment number.
    if (environment < 0 || environment >= count) {
        showMessage(KRLocalizedString(QStringLiteral("无效环境设置")));
        return;
    }
    const QVariantMap values = {
        {kBaseUrlSetting, m_baseUrlField->text()},           {kUploadBaseUrlSetting, m_uploadUrlField->text()},
        {kDownloadBaseUrlSetting, m_downloadUrlField->text()}, {kSocketServerSetting, m_socketServerField->text()},
        {kSocketPortSetting, m_socketPortField->text()},     {kWebBaseUrlSetting, m_webField->text()},
    };
    // The result is the reason for refusing, and an empty one means the setting was accepted.
    // After a refusal the form keeps its text, so the tester can correct it and save again.
    const QString refusal = ServerEnvironment::saveNetworkSetting(environment, values);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    auto *alert = new AlertController(KRLocalizedString(QStringLiteral("是否现在退出?")),
                                      KRLocalizedString(QStringLiteral("服务器设置必须在重新启动程序后才生效")),
                                      AlertController::Style::Alert);
    // The alert's action may run after this screen has been destroyed; the QPointer is then null
    // and the action does nothing.
    QPointer<ConsoleViewController> self(this);
    alert->addAction({KRLocalizedString(QStringLiteral("现在退出")), AlertAction::Style::Destructive,
                      [self](const AlertAction &) {
                          if (self)
                              self->terminateApplication();
                      }});
    // Cancelling has no handler and does not undo the save: the process just keeps running.
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}

void ConsoleViewController::terminateApplication()
{
    qCInfo(lcNetwork) << "leaving to apply the new server environment";
    // Exits with a success status without returning to the caller. Static objects are destroyed,
    // but objects on the stack are not, so nothing may depend on their destructors here.
    std::exit(0);
}

// Each action holds a QPointer to the screen, so a choice made after the screen has gone is
// ignored.
void ConsoleViewController::moreItemTapped(platform::BarButtonItem *)
{
    auto *sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    QPointer<ConsoleViewController> self(this);
    sheet->addAction({QStringLiteral("Device Token"), AlertAction::Style::Default, [self](const AlertAction &) {
                          if (self)
                              self->copyDeviceToken();
                      }});
    sheet->addAction({QStringLiteral("Web"), AlertAction::Style::Default, [self](const AlertAction &) {
                          if (self)
                              self->openWebTool();
                      }});
    sheet->addAction({QStringLiteral("Reset Sport Sync"), AlertAction::Style::Default, [self](const AlertAction &) {
                          if (self)
                              self->resetSportSync();
                      }});
    sheet->addAction({KRLocalizedString(QStringLiteral("取消")), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void ConsoleViewController::copyDeviceToken()
{
    // Without a stored token the method ends silently and leaves the clipboard as it was.
    const QString token = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("deviceToken"));
    if (token.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(token);
    showMessage(KRLocalizedString(QStringLiteral("已复制TokenString\n%@")).replace(QStringLiteral("%@"), token));
    // The token addresses this device's pushes: the tester sees it, the log file does not.
    qCInfo(lcNetwork) << "device token copied to the clipboard";
}

void ConsoleViewController::openWebTool()
{
    // The factory is copied under the lock and called after it is released. QMutex is not
    // recursive by default, so a factory that called setWebPageFactory while the lock was held
    // would deadlock.
    WebPageFactory factory;
    {
        QMutexLocker lock(&tools().mutex);
        factory = tools().webPage;
    }
    platform::ViewController *page = factory ? factory(webToolUrl()) : nullptr;
    platform::NavigationController *navigation = navigationController();
    if (!page || !navigation) {
        // The page may exist when there is no navigation controller to take it, and then it has to
        // be freed here. If the page itself is null, the delete does nothing.
        delete page;
        qCWarning(lcNetwork) << "no web page screen to open" << webToolUrl();
        return;
    }
    navigation->pushViewController(page, true);
}

// Runs in three steps: the overlay goes up, the reset works on a background queue, and the main
// thread then removes the overlay and reports the count.
void ConsoleViewController::resetSportSync()
{
    SportSyncReset reset;
    {
        QMutexLocker lock(&tools().mutex);
        reset = tools().sportSyncReset;
    }
    setLoading(true);
    QPointer<ConsoleViewController> self(this);
    Dispatch::async(platform::QueuePriority::Default, [self, reset] {
        // With no reset installed the count is 0, and the tester still sees the message with that
        // number.
        const int count = reset ? reset() : 0;
        // Widgets may be touched only on the main thread, so the result is carried back there. The
        // screen may have closed meanwhile, hence the check before its use.
        Dispatch::runOnMain([self, count] {
            if (!self)
                return;
            self->setLoading(false);
            self->showMessage(QStringLiteral("%1 sport record reset.").arg(count));
        });
    });
}

bool ConsoleViewController::textFieldShouldReturn(QLineEdit *textField)
{
    textField->clearFocus();
    return true;
}

// Reuses one label for all messages, so a new text replaces the one on display and starts its own
// two seconds.
void ConsoleViewController::showMessage(const QString &text)
{
    if (!m_message) {
        m_message = new QLabel(view());
        m_message->setObjectName(QStringLiteral("consoleMessage"));
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setWordWrap(true);
        m_message->setStyleSheet(QStringLiteral("background: %2; color: white; border-radius: 6px;"
                                                " padding: 10px 14px; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(FeedbackStyle::consoleMessagePlate())));
    }
    m_message->setText(text);
    m_message->show();
    // An overlay created after the label would otherwise lie above it.
    m_message->raise();
    // The layout measures the label's text and skips a hidden label, so it has to run after
    // setText and show.
    viewDidLayoutSubviews();
    // Without this, the earlier timer would cut the new message short: one shown 1.5 seconds after
    // another would vanish after 0.5 seconds instead of 2.
    if (m_messagePerform)
        Dispatch::cancel(m_messagePerform);
    m_messagePerform = Dispatch::after(
        kMessageSeconds,
        [this] {
            // Zero means that no hide is pending, so later calls do not try to cancel one that has
            // already run.
            m_messagePerform = 0;
            m_message->hide();
        },
        this);
}

QString ConsoleViewController::shownMessage() const
{
    // Tests isHidden instead of isVisible, because isVisible is also false while a parent is not
    // on screen, even if the message is still current.
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

void ConsoleViewController::setLoading(bool loading)
{
    // The overlay is created at the first request to show it, so switching loading off before that
    // does nothing. Later calls only toggle the same widget.
    if (loading && !m_loading) {
        m_loading = new QWidget(view());
        m_loading->setObjectName(QStringLiteral("consoleLoading"));
        m_loading->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Shadow)));
        m_loading->setGeometry(view()->rect());
    }
    if (m_loading) {
        m_loading->setVisible(loading);
        // Brings the overlay above siblings added since it was created, such as the message label.
        if (loading)
            m_loading->raise();
    }
}

bool ConsoleViewController::isLoading() const
{
    return m_loading && !m_loading->isHidden();
}
