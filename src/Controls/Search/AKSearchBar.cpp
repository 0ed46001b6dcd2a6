/*
 * Dims the area below a search field while a keyboard is showing. Setup subscribes the bar to the
 * keyboard notes; the show note puts a dark view into the bar's superview and the hide note takes
 * it out again. The dark view is made once and reused, and the bar filters its mouse events to
 * turn a tap into putting the keyboard away. A tap does not remove the dark view itself; that is
 * left to the hide note.
 */
#include "Controls/Search/AKSearchBar.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>

AKSearchBar::AKSearchBar(const QRect &frame, QWidget *parent)
    : QLineEdit(parent)
{
    setGeometry(frame);
    initialSetup();
}

AKSearchBar::~AKSearchBar()
{
    // The observers capture this bar, so they have to go before it does. The dark view has no
    // parent while no keyboard is up, so the bar deletes it; the QPointer is null if a superview
    // already has.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_darkView; // it lives in the superview, but only for this bar
}

void AKSearchBar::initialSetup()
{
    setClearButtonEnabled(true);
    const QImage icon = Icons::image(IconId::Search, 15, PaletteRole::SystemGrey);
    addAction(QIcon(QPixmap::fromImage(icon)), QLineEdit::LeadingPosition);
    registerForKeyboardNotifications();
}

void AKSearchBar::registerForKeyboardNotifications()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardWillShowNote>(this, [this](const platform::KeyboardWillShowNote &) { keyboardWillShow(); });
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &) { keyboardWillBeHidden(); });
}

void AKSearchBar::keyboardWillShow()
{
    QWidget *superview = parentWidget();
    // A parent on the dark view means it is already up, so a repeated show note changes nothing.
    if (!superview || (m_darkView && m_darkView->parentWidget()))
        return;
    if (!m_darkView) {
        // Sized once, below the bar, to the superview it first appeared in.
        const int bottom = geometry().bottom() + 1;
        // QRect::bottom() is the last row inside the bar, hence the added 1. A bar at y 20 and 40
        // high gives 60, and in a superview 500 high the dark view is 440 high.
        m_darkView = new QWidget;
        m_darkView->setGeometry(0, bottom, superview->width(), superview->height() - bottom);
        m_darkView->setAutoFillBackground(true);
        QPalette palette = m_darkView->palette();
        palette.setColor(QPalette::Window, Palette::color(PaletteRole::DimmingLight));
        m_darkView->setPalette(palette);
        m_darkView->installEventFilter(this);
    }
    // setParent moves a widget to the new parent's origin and hides it, so the frame is put back
    // and show() is called again.
    const QRect frame = m_darkView->geometry();
    m_darkView->setParent(superview);
    m_darkView->setGeometry(frame);
    m_darkView->show();
    m_darkView->raise();
}

void AKSearchBar::keyboardWillBeHidden()
{
    if (m_darkView && m_darkView->parentWidget()) {
        m_darkView->hide();
        m_darkView->setParent(nullptr);
    }
}

void AKSearchBar::darkViewTapped()
{
    // Whichever input brought the keyboard up, the tap puts it away, so the dark area never
    // stays without a way out.
    clearFocus();
    if (platform::Keyboard::instance().isVisible())
        platform::Keyboard::instance().dismiss();
}

bool AKSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_darkView) {
        darkViewTapped();
        return true;
    }
    // The press is consumed as well, so it does not travel on to the superview; the release does
    // the work.
    if (event->type() == QEvent::MouseButtonPress && watched == m_darkView)
        return true;
    return QLineEdit::eventFilter(watched, event);
}
