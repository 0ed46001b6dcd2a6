/*
 * Lays out and paints a search bar below a 20-point strip at its top, and hands what happens in it
 * to a delegate. Button clicks, edits and the return key arrive through signals connected in the
 * constructor, and each handler checks for a null delegate before it forwards. A new menu title,
 * hiding the menu button and a resize all end in layoutSubviews(), which works out the frames
 * afresh. The delegate is a raw pointer that the bar does not own.
 */
#include "Controls/Search/SearchNaviBar.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Search/SearchInputView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLineEdit>
#include <QPainter>

namespace {

constexpr double kStatusBarHeight = 20;

KRButton *barButton(QWidget *parent)
{
    auto *button = new KRButton(parent);
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    button->setTitleFont(font);
    button->setTitleColor(Qt::white, KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::FrostGlow), KRButton::Highlighted);
    return button;
}

} // namespace

SearchNaviBar::SearchNaviBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // No resizeEvent() runs here: Qt holds it back until a hidden widget is shown, and by then the
    // child pointers that layoutSubviews() uses are set. The call at the end of the constructor
    // does the first layout.
    setGeometry(frame);
    // The bar paints itself; a screen's sheet ("background: ...") would otherwise cascade into
    // its labels and box the magnifier and the cancel title in the screen's colour.
    setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_menuButton = barButton(this);
    m_menuButton->setImage(Icons::image(IconId::DropDown, 12, PaletteRole::OnBrand), KRButton::Normal);
    connect(m_menuButton, &KRButton::clicked, this, &SearchNaviBar::menuButtonClick);

    m_searchInputView = new SearchInputView(this);
    connect(m_searchInputView, &SearchInputView::returnPressedWithText, this, &SearchNaviBar::returnPressed);
    // Only the bar's own field counts; typing elsewhere in the app says nothing about it.
    connect(textField(), &QLineEdit::textChanged, this, &SearchNaviBar::updateCount);

    m_cancelButton = barButton(this);
    m_cancelButton->setTitle(KRLocalizedString(QStringLiteral("cancel")), KRButton::Normal);
    connect(m_cancelButton, &KRButton::clicked, this, &SearchNaviBar::cancelButtonClick);
    layoutSubviews();
}

SearchNaviBar::~SearchNaviBar() = default;

QLineEdit *SearchNaviBar::textField() const
{
    return m_searchInputView->textField();
}

QRectF SearchNaviBar::inputViewRect() const
{
    return QRectF(m_searchInputView->geometry());
}

void SearchNaviBar::setMenuTitle(const QString &title)
{
    m_menuTitle = title;
    m_menuButton->setTitle(title, KRButton::Normal);
    layoutSubviews();
}

void SearchNaviBar::setPlaceHolder(const QString &placeHolder)
{
    m_placeHolder = placeHolder;
    m_searchInputView->setPlaceholder(placeHolder);
}

void SearchNaviBar::setHideMenuButton(bool hide)
{
    m_hideMenuButton = hide;
    m_menuButton->setHidden(hide);
    layoutSubviews();
}

void SearchNaviBar::menuButtonClick()
{
    if (m_delegate)
        m_delegate->menuButtonClick(this, m_menuButton);
}

void SearchNaviBar::cancelButtonClick()
{
    if (m_delegate)
        m_delegate->cancelButtonClick(this, m_cancelButton);
}

void SearchNaviBar::updateCount()
{
    if (m_delegate)
        m_delegate->checkInputValid(this, !textField()->text().isEmpty());
}

void SearchNaviBar::returnPressed()
{
    // Focus goes before the delegate is told, so a delegate that focuses the field again has the
    // last word.
    textField()->clearFocus();
    if (m_delegate)
        m_delegate->startToSearch(this, textField());
}

void SearchNaviBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::color(PaletteRole::NavigationBar));
}

void SearchNaviBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Gives both buttons their title width plus 20 and the field what is left. In a 375 by 64 bar h is
// 44; with title widths of 40 and 32 the menu button spans 0 to 60, cancel 323 to 375, and the
// field starts at x 70, y 27 and is 253 wide.
void SearchNaviBar::layoutSubviews()
{
    const double w = width();
    const double h = height() - kStatusBarHeight;

    const double m = m_menuButton->sizeThatFits(QSizeF(200, 0)).width();
    m_menuButton->setFrame(QRectF(0, kStatusBarHeight, m + 20, h));
    m_menuButton->setTitleEdgeInsets({0, -10, 0, 0});
    // The arrow stands right of the title.
    m_menuButton->setImageEdgeInsets({5, m + 15, 0, 0});

    const double c = m_cancelButton->sizeThatFits(QSizeF(200, 0)).width();
    m_cancelButton->setFrame(QRectF(w - (c + 20), kStatusBarHeight, c + 20, h));

    // A hidden menu button gives up its room: the field then starts 10 points from the left edge.
    const double x = m_hideMenuButton ? 10 : (m + 20) + 10;
    m_searchInputView->setGeometry(QRectF(x, (h - 30) / 2 + kStatusBarHeight, w - x - (c + 20), 30).toRect());
}
