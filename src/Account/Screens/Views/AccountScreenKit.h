#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class KeyboardHandler;

namespace platform {
class ScrollView;
}

// What the login, sign-up, binding and reset screens share: their colours, the green button,
// the centred number field, the overlays in the forms those screens use, the plain alert and
// the screen to present from.
class AccountScreenKit
{
public:
    static QColor green() { return {54, 166, 108}; }
    static QColor tipGrey() { return {120, 120, 120}; }

    // The main screen's height in points: the application window's, else the phone's 667.
    static int mainScreenHeight();
    // The y of a form's first element: 20 on a 480-point screen, else 40.
    static double firstTop() { return mainScreenHeight() == 480 ? 20 : 40; }

    static QPushButton *greenButton(const QString &title);
    // A centred field of system font 16, clear button, green cursor; a number pad when numeric.
    static QLineEdit *centredField(const QString &placeholder, bool numeric);
    // A line of the given grey level (0.75 is the forms' line).
    static QWidget *line(const QColor &color);
    // A label of system font 15 that wraps, sized to its text within the width.
    static QLabel *tipLabel(const QString &text, double maxWidth, const QColor &color, Qt::Alignment alignment);

    // Overlays on a view: the spinner with a text, its removal, the 2-second failure and success
    // messages and the text message (its duration in seconds).
    static void showSpinner(QWidget *view, const QString &text = QString());
    static void hideSpinner(QWidget *view, bool animated = false);
    static void showFailure(QWidget *view, const QString &text);
    static void showSuccess(QWidget *view, const QString &text);
    static void showText(QWidget *view, const QString &text, double seconds = 2.0);

    // An alert without title with one "ok" button; done runs once it has gone.
    static void alert(platform::ViewController *screen, const QString &message, std::function<void()> done = {});
    // The top-most presented screen of the application, where account screens present from.
    static platform::ViewController *topPresentedScreen();
    // Wraps the screen in a navigation controller with the global bar configuration and
    // presents it, animated, from the given screen or else from the top presented screen.
    static platform::NavigationController *presentInNavigation(platform::ViewController *screen,
                                                               platform::ViewController *from = nullptr);
    // The account screens' mobile number rule: 11 digits beginning 13, 14, 15 (not 154), 17 or
    // 18. Narrower than the general validator, as the account server's SMS gateway is.
    static bool isValidMobile(const QString &text);
    // "phone" in the localized text replaced by the number.
    static QString withPhone(const QString &key, const QString &number);
};

// A form screen: a background colour, a scroll view that fills the view without indicators,
// and a tap anywhere that ends editing.
class AccountFormViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit AccountFormViewController(const QColor &background, QObject *parent = nullptr);

    platform::ScrollView *scrollView() const { return m_scrollView; }
    // Ends editing of every field of the screen.
    virtual void closeKeyboard();
    // The scroll view's width (the view's width).
    double formWidth() const;
    void addToForm(QWidget *child, const QRectF &frame);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    // Builds the form once the view exists.
    virtual void buildForm() = 0;

private:
    QColor m_background;
    platform::ScrollView *m_scrollView = nullptr;
};
