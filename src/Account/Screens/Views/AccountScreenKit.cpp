#include "Account/Screens/Views/AccountScreenKit.h"

#include "Base/Navigation/AppNavigation.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Controls/Style/KitStyle.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Account/Screens/AccountStyle.h"

#include <QApplication>
#include <QtMath>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {


// Ends editing when a press lands on the form itself rather than on one of its controls.
class TapToCloseKeyboard : public QObject
{
public:
    TapToCloseKeyboard(AccountFormViewController *screen, QObject *parent)
        : QObject(parent), m_screen(screen)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_screen && watched == m_screen->scrollView())
            m_screen->closeKeyboard();
        return false;
    }

private:
    QPointer<AccountFormViewController> m_screen;
};

} // namespace

int AccountScreenKit::mainScreenHeight()
{
    if (AppNavigation *navigation = AppNavigation::current())
        if (platform::Window *window = navigation->window())
            return window->height();
    if (platform::Window *window = platform::Window::keyWindow())
        return window->height();
    return platform::kDefaultWindowSize.height();
}

QPushButton *AccountScreenKit::greenButton(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setFont(KitStyle::font(FontRole::Title));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; border: none; border-radius: 2px; }"
        " QPushButton:pressed { background: %2; }"
        " QPushButton:disabled { background: %3; color: %4; }").arg(Palette::css(PaletteRole::Brand), Palette::css(AccountStyle::buttonPressed()), Palette::css(PaletteRole::BrandDisabled), Palette::css(PaletteRole::OnBrandDisabled)));
    return button;
}

QLineEdit *AccountScreenKit::centredField(const QString &placeholder, bool numeric)
{
    auto *field = new QLineEdit;
    field->setFont(KitStyle::font(FontRole::Title));
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignCenter);
    field->setClearButtonEnabled(true);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; selection-background-color: %1; }").arg(Palette::css(PaletteRole::Brand)));
    if (numeric)
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QWidget *AccountScreenKit::line(const QColor &color)
{
    auto *line = new QWidget;
    platform::setBackgroundColor(line, color);
    return line;
}

QLabel *AccountScreenKit::tipLabel(const QString &text, double maxWidth, const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    label->setFont(KitStyle::font(FontRole::Text));
    label->setWordWrap(true);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    const QSizeF size = TextSizing::adaptiveLabelMultipleLinesSizeWithFont(text, label->font(), maxWidth);
    label->resize(qCeil(size.width()), qCeil(size.height()));
    return label;
}

void AccountScreenKit::showSpinner(QWidget *view, const QString &text)
{
    ViewProgress::startLoadingWithText(view, text);
}

void AccountScreenKit::hideSpinner(QWidget *view, bool animated)
{
    if (view)
        ViewProgress::stopLoadingAnimated(view, animated);
}

// These show the server's texts too; the engine cuts the ones it reads, and no text that came
// another way fills a label with a page.
void AccountScreenKit::showFailure(QWidget *view, const QString &text)
{
    ViewProgress::showMessageWithStatus(view, cutServerText(text), MessageStatus::Failed);
}

void AccountScreenKit::showSuccess(QWidget *view, const QString &text)
{
    ViewProgress::showMessageWithStatus(view, text, MessageStatus::Success);
}

void AccountScreenKit::showText(QWidget *view, const QString &text, double seconds)
{
    ViewProgress::showMessage(view, cutServerText(text), seconds);
}

void AccountScreenKit::alert(platform::ViewController *screen, const QString &message, std::function<void()> done)
{
    platform::ViewController *from = screen ? screen : topPresentedScreen();
    if (!from)
        return;
    auto *alert = new platform::AlertController(QString(), cutServerText(message), platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QStringLiteral("ok")), platform::AlertAction::Style::Cancel, {}});
    alert->setCompletion([done](int) {
        if (done)
            done();
    });
    from->presentViewController(alert, true);
}

platform::ViewController *AccountScreenKit::topPresentedScreen()
{
    if (AppNavigation *navigation = AppNavigation::current())
        return navigation->currentTopPresentedViewController();
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController() && !top->presentedViewController()->isBeingDismissed())
        top = top->presentedViewController();
    return top;
}

platform::NavigationController *AccountScreenKit::presentInNavigation(platform::ViewController *screen,
                                                                      platform::ViewController *from)
{
    platform::ViewController *presenter = from ? from : topPresentedScreen();
    platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(screen, true);
    if (!presenter) {
        delete navigation;
        return nullptr;
    }
    presenter->presentViewController(navigation, true);
    return navigation;
}

bool AccountScreenKit::isValidMobile(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("((13[0-9])|(14[0-9])|(15[0-35-9])|(17[0-9])|(18[0-9]))[0-9]{8}")));
    return pattern.match(text).hasMatch();
}

QString AccountScreenKit::withPhone(const QString &key, const QString &number)
{
    QString text = KRLocalizedString(key);
    text.replace(QStringLiteral("phone"), number);
    return text;
}

AccountFormViewController::AccountFormViewController(const QColor &background, QObject *parent)
    : KorvaViewController(parent), m_background(background)
{
}

void AccountFormViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(platform::kDefaultWindowSize);
    platform::setBackgroundColor(root, m_background);
    m_scrollView = new platform::ScrollView(root);
    m_scrollView->setGeometry(root->rect());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    platform::setBackgroundColor(m_scrollView, m_background);
    m_scrollView->installEventFilter(new TapToCloseKeyboard(this, m_scrollView));
    setView(root);
    buildForm();
}

void AccountFormViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    int top = 0;
    // Below a translucent bar the form starts under it, as an adjusted inset would put it.
    if (platform::NavigationController *navigation = navigationController())
        if (!navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent())
            top = KitStyle::kTopBarHeight;
    m_scrollView->setGeometry(0, top, view()->width(), view()->height() - top);
}

void AccountFormViewController::closeKeyboard()
{
    if (!isViewLoaded())
        return;
    for (QLineEdit *field : view()->findChildren<QLineEdit *>())
        field->clearFocus();
}

double AccountFormViewController::formWidth() const
{
    return m_scrollView ? m_scrollView->width() : platform::kDefaultWindowSize.width();
}

void AccountFormViewController::addToForm(QWidget *child, const QRectF &frame)
{
    m_scrollView->addSubviewInContent(child, frame);
}
