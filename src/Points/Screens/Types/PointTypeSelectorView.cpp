/*
 * Shows a grid of type buttons on a white panel above a shaded backdrop and tells a delegate which
 * type was tapped. The constructor makes the buttons and stores each type in the button's "tag"
 * property, which selection, lookup and taps all go by. A tap updates the checked button and then
 * calls the delegate, leaving the selector open; a click on the backdrop closes it. Showing
 * attaches the selector to a host widget and closing detaches it, so one selector can be shown
 * again and again.
 */
#include "Points/Screens/Types/PointTypeSelectorView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Screens/PointsStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kColumns = 4;
constexpr int kButtonHeight = 64;
constexpr int kPanelMargin = 10;

} // namespace

PointTypeSelectorView::PointTypeSelectorView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_backgroundView = new QWidget(this);
    m_backgroundView->setAttribute(Qt::WA_StyledBackground);
    m_backgroundView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::ShadeLight)));
    // A plain QWidget has no clicked signal, so clicks on the backdrop are caught in eventFilter.
    m_backgroundView->installEventFilter(this);
    m_pointTypeView = new QWidget(this);
    m_pointTypeView->setAttribute(Qt::WA_StyledBackground);
    // The style sheet below selects by this name, which keeps the white rounded background off the
    // buttons inside the panel.
    m_pointTypeView->setObjectName(QStringLiteral("pointTypeView"));
    m_pointTypeView->setStyleSheet(QStringLiteral("#pointTypeView { background: white; border-radius: 5px; }"));
    // Gives 14 buttons in grid order: -1 for every type, then 0 to 12.
    QList<qint64> tags{kAllTypes};
    for (qint64 type = 0; type <= 12; ++type)
        tags.append(type);
    for (qint64 tag : tags) {
        auto *button = new QPushButton(m_pointTypeView);
        button->setProperty("tag", tag);
        button->setFlat(true);
        button->setCheckable(true);
        button->setIcon(QIcon(QPixmap::fromImage(tag == kAllTypes ? Icons::image(IconId::PointAll, 36)
                                : Icons::imageForName(QStringLiteral("interestPoint-%1").arg(tag), 36))));
        button->setIconSize(QSize(28, 28));
        button->setText(tag == kAllTypes ? KRLocalizedString(QStringLiteral("全部")) : InterestPointData::nameOfPointType(tag).value_or(QString()));
        // arg fills the lowest marker first: the font size goes to %1, then the three colours go
        // to %2, %3 and %4, although %2 comes first in the text.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %2; font-size: %1; }"
                                             "QPushButton:checked { color: %3; background: %4;"
                                             " border-radius: 4px; }").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TextMid), Palette::css(PaletteRole::Brand), Palette::css(PointsStyle::chosenPointType())));
        connect(button, &QPushButton::clicked, this, [this, button] { typeButtonPressed(button); });
        m_typeButtons.append(button);
    }
    // Checks the button of type 0 without calling the delegate, which is not set yet.
    setSelectedPointType(0);
    layoutPanel();
}

PointTypeSelectorView *PointTypeSelectorView::createViewFromNib()
{
    return new PointTypeSelectorView(QRect(0, 0, 375, 667));
}

QPushButton *PointTypeSelectorView::buttonWithTag(qint64 tag) const
{
    for (QPushButton *button : m_typeButtons) {
        if (button->property("tag").toLongLong() == tag)
            return button;
    }
    return nullptr;
}

void PointTypeSelectorView::showInView(QWidget *view)
{
    if (view)
        showInRect(view->rect(), view);
}

void PointTypeSelectorView::showInRect(const QRect &rect, QWidget *view)
{
    // setParent hides the widget, so show has to come after it; raise then lifts the selector
    // above the host's other children. The rectangle is in the host's coordinates.
    setParent(view);
    setGeometry(rect);
    show();
    raise();
}

// Stands in place of QWidget::close: no close event is sent and the selector is not deleted.
// Without a parent it has no Qt owner, so its holder must show it again or delete it.
void PointTypeSelectorView::close()
{
    hide();
    setParent(nullptr);
}

// Changes the state and the checked button but does not call the delegate. A type without a button
// leaves all buttons unchecked.
void PointTypeSelectorView::setSelectedPointType(qint64 type)
{
    m_selectedPointType = type;
    for (QPushButton *button : m_typeButtons)
        button->setChecked(button->property("tag").toLongLong() == type);
}

void PointTypeSelectorView::typeButtonPressed(QPushButton *button)
{
    const qint64 tag = button->property("tag").toLongLong();
    // A checkable button toggles itself on a click, so tapping the checked type would uncheck it;
    // setting the selection again restores it.
    setSelectedPointType(tag);
    if (m_delegate)
        m_delegate->didSelectPointType(this, tag);
}

void PointTypeSelectorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void PointTypeSelectorView::layoutPanel()
{
    // A resize may arrive before the constructor has made the children.
    if (!m_backgroundView)
        return;
    m_backgroundView->setGeometry(rect());
    // Rounds up to whole rows: 14 buttons in 4 columns give (14 + 3) / 4 = 4 rows.
    const int rows = int((m_typeButtons.size() + kColumns - 1) / kColumns);
    const int width = qMax(0, this->width() - 2 * kPanelMargin);
    // The margin counts twice, outside and inside the panel. At a width of 375 the panel is 355
    // wide and a cell (355 - 20) / 4 = 83; the panel is 4 * 64 + 20 = 276 high.
    const int cell = (width - 2 * kPanelMargin) / kColumns;
    m_pointTypeView->setGeometry(kPanelMargin, 64 + kPanelMargin, width, rows * kButtonHeight + 2 * kPanelMargin);
    // Button 5, for example, falls in column 1 of row 1 and, with cells of 83, sits at x 93 and y
    // 74.
    for (int i = 0; i < m_typeButtons.size(); ++i)
        m_typeButtons.at(i)->setGeometry(kPanelMargin + (i % kColumns) * cell, kPanelMargin + (i / kColumns) * kButtonHeight,
                                         cell, kButtonHeight);
}

bool PointTypeSelectorView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_backgroundView) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
