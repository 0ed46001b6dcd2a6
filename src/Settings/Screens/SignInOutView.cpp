/*
 * Shows one button whose title and colour follow the login state. refresh() reads that state
 * afresh and restyles the button; it runs once during construction and again on each
 * kDidFinishLogBusinessHandleNote, until the destructor removes the observer.
 */
#include "Settings/Screens/SignInOutView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Settings/Screens/SettingsStyle.h"

#include <QPushButton>

SignInOutView::SignInOutView(QWidget *parent)
    : QWidget(parent)
{
    m_button = new QPushButton(this);
    m_button->setFlat(true);
    refresh();
    // A QPointer turns null once the view is destroyed, so a late call of the callback does
    // nothing.
    QPointer<SignInOutView> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(this, kDidFinishLogBusinessHandleNote, nullptr,
                                                              [self](const platform::Notification &) {
                                                                  if (self)
                                                                      self->refresh();
                                                              });
}

SignInOutView::~SignInOutView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SignInOutView::refresh()
{
    const bool loggedIn = AccountManager::hasLoggedIn();
    m_button->setText(KRLocalizedString(loggedIn ? QStringLiteral("sign_out") : QStringLiteral("login")));
    const QColor background = loggedIn ? SettingsStyle::signOutButton() : Palette::color(PaletteRole::Brand);
    // arg() fills the lowest-numbered marker first, so the font size goes to %1 and the colour to
    // %2, although %2 stands earlier in the text. name() gives #rrggbb, for example #f94047 for
    // the sign-out red.
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: white; border: none; border-radius: 5px;"
                                           " font-size: %1; }")
                                .arg(KitStyle::cssFontSize(FontRole::Headline))
                                .arg(background.name()));
}

void SignInOutView::resizeEvent(QResizeEvent *)
{
    // A 320 by 60 view puts a 300 by 40 button at (10, 10). For views narrower than 20 the width
    // is held at 0 instead of going negative.
    m_button->setGeometry(10, (height() - 40) / 2, std::max(0, width() - 20), 40);
}
