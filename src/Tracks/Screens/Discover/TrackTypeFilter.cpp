/*
 * Runs the track type button and its drop-down selector for a screen that keeps the chosen type
 * itself. The selector is made on the first toggle and then reused, while both widgets are held
 * weakly because others may delete them.
 */
#include "Tracks/Screens/Discover/TrackTypeFilter.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

TrackTypeFilter::~TrackTypeFilter()
{
    if (m_selectorView) {
        // A selector still on screen belongs to its parent and can outlive this filter, so it must
        // stop calling the delegate first.
        m_selectorView->setDelegate(nullptr);
        // A closed selector has no parent to take it along.
        if (!m_selectorView->parentWidget())
            delete m_selectorView.data();
    }
}

platform::BarButtonItem *TrackTypeFilter::makeButton(QObject *owner, const std::function<void()> &onTap)
{
    // The button can be tapped only usefully while its screen lives, so the callback checks that
    // before running onTap.
    QPointer<QObject> alive(owner);
    m_button = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("全部")), platform::BarButtonItem::Style::Plain,
                                           [alive, onTap](platform::BarButtonItem *) {
                                               if (alive)
                                                   onTap();
                                           },
                                           owner);
    return m_button;
}

void TrackTypeFilter::toggleSelector(TrackTypeSelectorViewDelegate *delegate, qint8 selected, QWidget *view)
{
    // The delegate and the selected type are applied just when the selector is created; later
    // toggles leave both as they are.
    if (!m_selectorView) {
        m_selectorView = TrackTypeSelectorView::createViewFromNib();
        m_selectorView->setDelegate(delegate);
        m_selectorView->setSelectedTrackType(selected);
    }
    if (m_selectorView->parentWidget() && m_selectorView->isVisible())
        m_selectorView->close();
    else
        m_selectorView->showInView(view);
}

void TrackTypeFilter::showTrackType(qint8 trackType)
{
    if (m_button)
        m_button->setTitle(trackType == 0 ? KRLocalizedString(QStringLiteral("全部")) : KorvaTrackInfo::nameOfTrackType(trackType));
}
