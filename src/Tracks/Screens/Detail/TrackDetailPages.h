#pragma once

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"

#include <QPointer>

#include <array>
#include <functional>

namespace platform {
class ViewController;
}

// The three pages of a track detail screen (map, info, marks) side by side in one paging
// scroll view on the screen's view. The map page lies under the bar, the lists start below it.
// A screen either places every page at once, or places a page the first time it is reached
// (when a page has nothing to show before its track has arrived).
class TrackDetailPages
{
public:
    static constexpr int kCount = 3;
    enum class Placement { AllAtOnce, WhenReached };

    TrackDetailPages(platform::ViewController *screen, Placement placement);

    // The map / info / marks switch for the bar; a new segment goes to onChange.
    platform::SegmentedControl *makeSwitch(int width, std::function<void(int)> onChange) const;
    // Makes the pages the screen's children, in order. A page that could not be made is
    // null and leaves its slot empty.
    void adopt(platform::ViewController *map, platform::ViewController *info, platform::ViewController *marks);
    platform::ViewController *page(int index) const;
    // The scroll view, with finger paging off; holds the map page, or every page.
    platform::ScrollView *makeContentView(platform::ScrollViewDelegate *delegate);
    platform::ScrollView *contentView() const { return m_contentView; }
    // Lays the placed pages over the screen's view and keeps currentPage in sight.
    void layout(int currentPage);
    bool isPlaced(int index) const { return index >= 0 && index < kCount && m_placed[index]; }
    // Places a page not placed yet in its slot and shows it.
    void place(int index);

private:
    int topOf(int index) const;

    platform::ViewController *m_screen;
    Placement m_placement;
    std::array<platform::ViewController *, kCount> m_pages{};
    std::array<bool, kCount> m_placed{};
    QPointer<platform::ScrollView> m_contentView;
};
