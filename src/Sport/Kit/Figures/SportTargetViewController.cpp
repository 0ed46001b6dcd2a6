/*
 * Shows three target levels as pages of one paging scroll view, with arrows and a save button
 * around it. Loading fills each page from the user defaults, or from the built-in level where
 * nothing usable is stored, and then scrolls to the level saved last. Swipes and arrow taps both
 * end in scrollViewFinishedScroll, which alone turns the offset into m_curIndex after a movement.
 * Saving reads the text fields, writes the defaults, posts the notes and leaves the screen.
 */
#include "Sport/Kit/Figures/SportTargetViewController.h"

#include "Controls/Editors/CustomTextFieldView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Screens/SportChartView.h"
#include "Sport/Screens/SportTargetView.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/SportStyle.h"
#include "Sport/Services/SportNotes.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

namespace {

// The built-in targets of a level, shown until the user has stored values above 0 for it.
struct Level
{
    // The title is a localization key and the logo a name handed to the page; they differ in the
    // third level, so neither can stand in for the other.
    const char *title, *logo;
    QColor colour;
    double kcal, km;
    qint64 steps;
};

const Level kLevels[] = {
    {"sport_lover", "sport_lover", SportStyle::targetLevelLover(), 300, 4, 7000},
    {"sport_daren", "sport_daren", Palette::color(PaletteRole::LevelGold), 400, 5, 11000},
    {"sport_crazier", "sport_crazier_Man", SportStyle::targetLevelFanatic(), 500, 6, 15000},
};

// The key of one level's stored value: "targetKcal" with level 1 gives "targetKcal1". The same
// name without a number holds the active target.
QString levelKey(const char *name, int level)
{
    return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(level);
}

QPushButton *arrow(QWidget *parent, IconId image)
{
    auto *b = new QPushButton(parent);
    b->setIcon(QPixmap::fromImage(Icons::image(image, 48, PaletteRole::Brand, 1)));
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; font-size: %1; color: %2; }").arg(KitStyle::cssPointSize(FontRole::Symbol)).arg(Palette::css(PaletteRole::TextHint)));
    return b;
}

} // namespace

SportTargetViewController::SportTargetViewController(QObject *parent) : KorvaViewController(parent) {}

SportTargetViewController::~SportTargetViewController()
{
    // The scroll view exists only once the view has loaded. Clearing its delegate keeps it from
    // calling back into a controller that is being destroyed.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

// Null for a level outside 0 to 2, and for every level before viewDidLoad has made the pages.
SportTargetView *SportTargetViewController::page(int level) const
{
    return level >= 0 && level < 3 ? m_pages[level] : nullptr;
}

void SportTargetViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_scrollView = new platform::ScrollView(view());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setDelegate(this);
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (int i = 0; i < 3; ++i) {
        const Level &level = kLevels[i];
        auto *page = new SportTargetView(m_scrollView);
        page->setObjectName(QString::number(kFirstTag + i));
        // The values are stored as text. Missing, empty or non-numeric text converts to 0, and the
        // level's default is then shown below; a stored "350.7" kcal is shown as 350.
        const double kcal = defaults.stringForKey(levelKey("targetKcal", i)).toDouble();
        const double km = defaults.stringForKey(levelKey("targetMileage", i)).toDouble();
        const qint64 steps = defaults.stringForKey(levelKey("targetStep", i)).toLongLong();
        page->setTitle(KRLocalizedString(QString::fromLatin1(level.title)));
        page->setColor(level.colour);
        page->setLogoName(QString::fromLatin1(level.logo));
        page->setValue1(quint64(kcal > 0 ? std::trunc(kcal) : level.kcal));
        page->setValue2(quint64(km > 0 ? std::trunc(km) : level.km));
        page->setValue3(quint64(steps > 0 ? steps : level.steps));
        page->setYPos(30);
        m_pages[i] = page;
    }
    m_leftButton = arrow(view(), IconId::Back);
    m_rightButton = arrow(view(), IconId::Forward);
    connect(m_leftButton, &QPushButton::clicked, this, &SportTargetViewController::leftButtonClick);
    connect(m_rightButton, &QPushButton::clicked, this, &SportTargetViewController::rightButtonClick);
    // The save action may outlive the controller, so it checks this pointer before calling into
    // it.
    QPointer<SportTargetViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("save")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonClick();
        },
        this));
    // These three use the pages and both arrows without checking them, so they come after all of
    // those are made. The layout goes first because setUpShowView scrolls by the laid-out page
    // width.
    viewDidLayoutSubviews();
    updateButtons();
    setUpShowView();
}

void SportTargetViewController::viewDidLayoutSubviews()
{
    if (!m_scrollView)
        return;
    m_scrollView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    // Each page is as wide as the view: at 400 wide they start at 0, 400 and 800, in a content
    // 1200 wide.
    const int w = view()->width(), h = m_scrollView->height();
    for (int i = 0; i < 3; ++i)
        m_scrollView->setFrameInContent(m_pages[i], QRectF(i * w, 0, w, h));
    m_scrollView->setContentSize(QSizeF(3 * w, h));
    // A new size keeps the level on screen.
    m_scrollView->setContentOffset(QPointF(double(m_curIndex) * w, 0), false);
    // The arrows are 44 high, so 22 above the middle centres them on the scroll view rather than
    // on the whole view.
    const int middle = m_scrollView->geometry().center().y();
    m_leftButton->setGeometry(0, middle - 22, 30, 44);
    m_rightButton->setGeometry(w - 30, middle - 22, 30, 44);
}

void SportTargetViewController::scrollToPage(int level, bool animated)
{
    level = std::clamp(level, 0, 2);
    m_scrollView->setContentOffset(QPointF(level * view()->width(), 0), animated);
    // A jump without animation runs the end-of-scroll step here; an animated one reaches it
    // through scrollViewDidEndScrollingAnimation.
    if (!animated)
        scrollViewFinishedScroll(m_scrollView);
}

void SportTargetViewController::setUpShowView()
{
    // With nothing stored the tag reads as 0, which is out of range, and the first page stays. A
    // stored 1001 opens level 1.
    const qint64 tag = platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("sportTargetViewTag")).toLongLong();
    if (tag >= kFirstTag && tag < kFirstTag + 3) {
        // Set before the scroll because scrollViewFinishedScroll returns early while the view has
        // no width; the next layout then still places this level.
        m_curIndex = quint64(tag - kFirstTag);
        scrollToPage(int(m_curIndex), false);
        updateButtons();
    }
}

void SportTargetViewController::leftButtonClick()
{
    // m_curIndex changes only when the scroll ends, so a second tap during the animation aims at
    // the same page again.
    if (m_curIndex > 0)
        scrollToPage(int(m_curIndex) - 1, true);
}

void SportTargetViewController::rightButtonClick()
{
    if (m_curIndex < 2)
        scrollToPage(int(m_curIndex) + 1, true);
}

void SportTargetViewController::scrollViewFinishedScroll(platform::ScrollView *scrollView)
{
    // Besides other scroll views this rejects a width of 0, which the next line divides by.
    if (scrollView != m_scrollView || view()->width() <= 0)
        return;
    // A pull beyond the left edge gives a negative offset, which must become 0 before the unsigned
    // conversion. At 400 wide an offset of 800 gives page 2.
    const quint64 index = quint64(std::max(0.0, scrollView->contentOffset().x()) / view()->width());
    // Compared before m_curIndex is overwritten, so the keyboard stays open when the scroll ends
    // on the page it began on.
    if (index != m_curIndex)
        closeKeyboard();
    m_curIndex = std::min<quint64>(index, 2);
    updateButtons();
}

void SportTargetViewController::updateButtons()
{
    m_leftButton->setHidden(m_curIndex == 0);
    m_rightButton->setHidden(m_curIndex == 2);
}

void SportTargetViewController::closeKeyboard()
{
    for (SportTargetView *page : m_pages)
        page->closeKeyboard();
}

// Stores the typed text of all three levels without checking it; rightBarButtonClick checks the
// shown page first.
void SportTargetViewController::saveDataSetting()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    for (int i = 0; i < 3; ++i) {
        defaults.setObject(m_pages[i]->textFieldView1()->textField()->text(), levelKey("targetKcal", i));
        defaults.setObject(m_pages[i]->textFieldView2()->textField()->text(), levelKey("targetMileage", i));
        defaults.setObject(m_pages[i]->textFieldView3()->textField()->text(), levelKey("targetStep", i));
    }
}

bool SportTargetViewController::rightBarButtonClick()
{
    const double w = view()->width();
    // Taken from the offset rather than m_curIndex, so a save in mid-scroll uses the nearest page:
    // at 400 wide, 590 gives level 1 and 610 gives level 2.
    const int level = w > 0 ? std::clamp(int(std::lround(m_scrollView->contentOffset().x() / w)), 0, 2) : 0;
    SportTargetView *shown = m_pages[level];
    const QString km = shown->textFieldView2()->textField()->text();
    const QString kcal = shown->textFieldView1()->textField()->text();
    const QString steps = shown->textFieldView3()->textField()->text();
    if (km.isEmpty() || kcal.isEmpty() || steps.isEmpty()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("设置不能为空")));
        return false;
    }
    // The other two pages may hold empty fields. Those are stored as empty text, and the next load
    // shows the level's default for them.
    saveDataSetting();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The tag is what setUpShowView reads to reopen this level; the three unnumbered keys below
    // hold the active target itself.
    defaults.setObject(kFirstTag + level, QStringLiteral("sportTargetViewTag"));
    defaults.setObject(km, QStringLiteral("targetMileage"));
    defaults.setObject(kcal, QStringLiteral("targetKcal"));
    defaults.setObject(steps, QStringLiteral("targetStep"));
    // Posted after the defaults are written, so an observer that reads them finds the new target.
    platform::NotificationCenter::defaultCenter().post(SportTargetChangeNote{km, kcal, steps});
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    platform::NotificationCenter::defaultCenter().post(kUserTargetDidChangedNote);
    return true;
}
