#pragma once

#include "Tracks/Screens/CloudViews/TrackTypeSelectorView.h"

#include <QPointer>

#include <functional>

class QObject;
class QWidget;
namespace platform { class BarButtonItem; }

// The track type filter of a list's bar: the "全部" button naming the chosen type and the
// selector it opens and closes. The owning screen is the selector's delegate and keeps the type.
class TrackTypeFilter
{
public:
    TrackTypeFilter() = default;
    TrackTypeFilter(const TrackTypeFilter &) = delete;
    TrackTypeFilter &operator=(const TrackTypeFilter &) = delete;
    ~TrackTypeFilter();

    TrackTypeSelectorView *selectorView() const { return m_selectorView; }
    platform::BarButtonItem *button() const { return m_button; }

    // The bar button, owned by owner; onTap runs while owner lives.
    platform::BarButtonItem *makeButton(QObject *owner, const std::function<void()> &onTap);
    // Opens the selector over view, marked at selected, or closes it when it is open.
    void toggleSelector(TrackTypeSelectorViewDelegate *delegate, qint8 selected, QWidget *view);
    // Names trackType on the button, "全部" for every type.
    void showTrackType(qint8 trackType);

private:
    QPointer<TrackTypeSelectorView> m_selectorView;
    QPointer<platform::BarButtonItem> m_button;
};
