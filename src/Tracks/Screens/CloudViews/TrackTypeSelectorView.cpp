/*
 * Lays out round buttons, one for each track type, on a panel over a backdrop that covers the
 * whole view. A tap goes through trackTypeButtonTapped, which first moves the selection and then
 * tells the delegate. The host puts the view up with showInView or showInRect; close takes it out
 * of the host again without deleting it. A click on the backdrop closes it as well.
 */
#include "Tracks/Screens/CloudViews/TrackTypeSelectorView.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

namespace {

// The style in paintButton uses a radius of 25, half of this side, to make a circle; change both
// together.
constexpr int kButtonSide = 50;
constexpr int kColumns = 4;

void paintButton(QPushButton *button, bool selected)
{
    const QColor background = selected ? Palette::color(PaletteRole::Brand) : Palette::color(PaletteRole::Separator);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(%1,%2,%3); border-radius: 25px; border: none; }")
                              .arg(background.red())
                              .arg(background.green())
                              .arg(background.blue()));
}

} // namespace

QList<qint8> TrackTypeSelectorView::trackTypeCodes()
{
    // This is also the order on the panel: 0 comes first and 8 stands ahead of 1 to 7.
    return {0, 8, 1, 2, 3, 4, 5, 6, 7};
}

TrackTypeSelectorView *TrackTypeSelectorView::createViewFromNib()
{
    return new TrackTypeSelectorView;
}

TrackTypeSelectorView::TrackTypeSelectorView(QWidget *parent) : QWidget(parent)
{
    // Made before the panel, because later siblings are stacked on top and the backdrop would
    // otherwise cover the buttons.
    m_backgroundView = new QWidget(this);
    m_backgroundView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DimmingChip)));
    // A plain QWidget has no clicked signal, so its mouse events are picked up in eventFilter.
    m_backgroundView->installEventFilter(this);
    m_trackItemView = new QWidget(this);
    m_trackItemView->setStyleSheet(QStringLiteral("background: white; border-radius: 5px;"));
    for (qint8 code : trackTypeCodes()) {
        auto *button = new QPushButton(m_trackItemView);
        button->setProperty("tag", int(code));
        button->setToolTip(code == 0 ? KRLocalizedString(QStringLiteral("全部")) : KorvaTrackInfo::nameOfTrackType(code));
        button->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon-track-type-big-%1").arg(int(code)), 36))));
        button->setIconSize(QSize(30, 30));
        paintButton(button, false);
        QPushButton *tapped = button;
        connect(button, &QPushButton::clicked, this, [this, tapped] { trackTypeButtonTapped(tapped); });
        m_trackTypeButtons.append(button);
    }
    setSelectedTrackType(0);
}

void TrackTypeSelectorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    // Rounds up to whole rows: nine buttons in four columns give (9 + 3) / 4 = 3. The panel is
    // then 4 * 70 + 20 = 300 wide and 3 * 70 + 20 = 230 high.
    const int rows = int((m_trackTypeButtons.size() + kColumns - 1) / kColumns);
    const int panelWidth = kColumns * (kButtonSide + 20) + 20;
    const int panelHeight = rows * (kButtonSide + 20) + 20;
    m_trackItemView->setGeometry((width() - panelWidth) / 2, 80, panelWidth, panelHeight);
    // Index 5 falls in column 1 of row 1 and sits at 90, 90.
    for (int i = 0; i < m_trackTypeButtons.size(); ++i)
        m_trackTypeButtons.at(i)->setGeometry(20 + (i % kColumns) * (kButtonSide + 20), 20 + (i / kColumns) * (kButtonSide + 20),
                                              kButtonSide, kButtonSide);
}

// Changes the selection without telling the delegate, so a host can preset it. A code that no
// button carries leaves them all unchecked.
void TrackTypeSelectorView::setSelectedTrackType(qint8 type)
{
    m_selectedTrackType = type;
    for (QPushButton *button : std::as_const(m_trackTypeButtons)) {
        const bool selected = button->property("tag").toInt() == type;
        // Must come before setChecked, which has no effect on a button that is not checkable.
        button->setCheckable(true);
        button->setChecked(selected);
        paintButton(button, selected);
    }
}

void TrackTypeSelectorView::showInView(QWidget *view)
{
    if (view)
        showInRect(view->rect(), view);
}

void TrackTypeSelectorView::showInRect(const QRect &rect, QWidget *view)
{
    // Reparenting comes first: it hides the widget, which is why show follows, and the rectangle
    // is meant in the new parent's coordinates.
    setParent(view);
    setGeometry(rect);
    show();
    raise();
}

// Without a parent the view is no longer deleted along with the host. It keeps its selection and
// can be shown again, and whoever holds it has to delete it.
void TrackTypeSelectorView::close()
{
    hide();
    setParent(nullptr);
}

void TrackTypeSelectorView::trackTypeButtonTapped(QPushButton *button)
{
    const qint8 tag = qint8(button->property("tag").toInt());
    // A checkable button toggles itself on a click, so tapping the selected type would uncheck it;
    // setting the selection again restores it. The delegate is called afterwards and already reads
    // the new value.
    setSelectedTrackType(tag);
    if (m_delegate)
        m_delegate->trackTypeSelectorViewDidSelectTrackType(this, tag);
}

// Closes on a release over the backdrop and consumes the event; the delegate is not told. A click
// on the panel between the buttons does not get here, since the panel is a sibling of the backdrop
// and not its child.
bool TrackTypeSelectorView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_backgroundView) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
