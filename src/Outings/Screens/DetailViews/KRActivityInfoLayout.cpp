/*
 * Works out where each text, tag and button of an outing's places row goes, and keeps the result
 * in a process-wide map keyed by the outing's address. A request through layoutOf returns the
 * stored geometry or computes and stores it; compute then works from top to bottom, each block
 * starting from the bottom of the one before. Each layout also listens for edit notes and, when
 * its outing is edited, has the stored layout replaced by a new one of the same width. The map
 * owns the layouts but not the outings, so it is purged of dead entries before it is used.
 */
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The layout kept beside each outing. The outing is held weakly, so a layout never keeps its
// outing alive; entries of outings that are gone are dropped on the next access. Only the
// UI thread lays rows out.
struct StoredLayout
{
    // The map key is a bare address, which cannot tell whether the outing still exists; this
    // reference can.
    std::weak_ptr<KRActivityInfo> outing;
    KRActivityInfoLayoutPtr layout;
};

std::unordered_map<const KRActivityInfo *, StoredLayout> &storedLayouts()
{
    static std::unordered_map<const KRActivityInfo *, StoredLayout> layouts;
    return layouts;
}

// Must run before a lookup: a new outing may be allocated at the address of a destroyed one and
// would otherwise be given the old one's geometry. Erasing an entry can destroy its layout, which
// then unregisters its observer.
void dropLayoutsOfGoneOutings()
{
    std::erase_if(storedLayouts(), [](const auto &entry) { return entry.second.outing.expired(); });
}

} // namespace

// Read only while a layout is being built. A stored layout keeps that width when the window is
// resized, and renewLayoutOf passes the same width on.
double KRActivityInfoLayout::mainScreenWidth()
{
    if (const platform::Window *window = platform::Window::keyWindow())
        return window->size().width();
    return platform::kDefaultWindowSize.width();
}

KRActivityInfoLayout::KRActivityInfoLayout(const KRActivityInfoPtr &activityInfo)
    : KRActivityInfoLayout(activityInfo, mainScreenWidth())
{
}

KRActivityInfoLayout::KRActivityInfoLayout(const KRActivityInfoPtr &activityInfo, double screenWidth)
    : m_screenWidth(screenWidth)
{
    setActivityInfo(activityInfo);
    observeEdits();
}

// The observer's lambda holds a bare this, so it has to be unregistered before the object goes.
// Copying is deleted for the same reason: a copy would share the observer id.
KRActivityInfoLayout::~KRActivityInfoLayout()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

KRActivityInfoLayoutPtr KRActivityInfoLayout::initWithKRActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    return std::make_shared<KRActivityInfoLayout>(activityInfo);
}

KRActivityInfoLayoutPtr KRActivityInfoLayout::layoutOf(const KRActivityInfoPtr &activityInfo)
{
    if (!activityInfo)
        return nullptr;
    dropLayoutsOfGoneOutings();
    auto &layouts = storedLayouts();
    // The lookup comes before the destination test, so an outing whose destination has since
    // become empty still gets the layout stored for it.
    if (auto it = layouts.find(activityInfo.get()); it != layouts.end() && it->second.layout)
        return it->second.layout;
    if (activityInfo->destination.isEmpty())
        return nullptr;
    KRActivityInfoLayoutPtr layout = initWithKRActivityInfo(activityInfo);
    setLayoutOf(activityInfo, layout);
    return layout;
}

void KRActivityInfoLayout::setLayoutOf(const KRActivityInfoPtr &activityInfo, const KRActivityInfoLayoutPtr &layout)
{
    if (!activityInfo)
        return;
    dropLayoutsOfGoneOutings();
    auto &layouts = storedLayouts();
    if (!layout) {
        layouts.erase(activityInfo.get());
        return;
    }
    // The old layout may be the one calling (its edit observer): keep it alive until the
    // new one is in place.
    StoredLayout previous = layouts[activityInfo.get()];
    layouts[activityInfo.get()] = StoredLayout{activityInfo, layout};
}

void KRActivityInfoLayout::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    m_activityInfo = activityInfo;
    // compute appends to these lists, so without clearing them a second call would leave the old
    // frames in front and shift every index.
    m_tagsFrame.clear();
    m_promptLocationFrames.clear();
    m_locationFrames.clear();
    m_navigateFrames.clear();
    if (activityInfo)
        compute(*activityInfo);
}

void KRActivityInfoLayout::renewLayoutOf(const KRActivityInfoPtr &activityInfo)
{
    if (!activityInfo)
        return;
    dropLayoutsOfGoneOutings();
    auto &layouts = storedLayouts();
    const auto it = layouts.find(activityInfo.get());
    if (it == layouts.end() || !it->second.layout)
        return; // none yet: the next request computes it from the edited outing
    // Replacing the stored layout may release the one calling (its edit observer): nothing of
    // it is used afterwards.
    setLayoutOf(activityInfo, std::make_shared<KRActivityInfoLayout>(activityInfo, it->second.layout->screenWidth()));
}

void KRActivityInfoLayout::observeEdits()
{
    // Also while no detail shows the outing: a list opens the detail with this very record.
    m_observer = platform::NotificationCenter::defaultCenter().observe<OutingEditedNote>(
        QCoreApplication::instance(), [this](const OutingEditedNote &note) {
            // The local pointer keeps the outing alive through the renewal, even if this layout is
            // destroyed by it. Matching is by id, not address, so separate records of the same
            // outing each get their stored layout renewed.
            const KRActivityInfoPtr outing = m_activityInfo.lock();
            if (outing && note.activityID == outing->activityID)
                renewLayoutOf(outing);
        });
}

QFont KRActivityInfoLayout::placeFont()
{
    return KitStyle::font(FontRole::Body);
}

QFont KRActivityInfoLayout::tagFont()
{
    return KitStyle::font(FontRole::Caption);
}

QImage KRActivityInfoLayout::navigateImage()
{
    return Icons::image(IconId::GoThere, 24, PaletteRole::Brand);
}

// "A-B-C" gives "C", and an address without a dash comes back whole.
QString KRActivityInfoLayout::shownStartAddress(const QString &startAddress)
{
    return startAddress.section(QLatin1Char('-'), -1);
}

QStringList KRActivityInfoLayout::shownTypeNames(const KRActivityInfo &activityInfo)
{
    QStringList names;
    if (!activityInfo.activityTypes)
        return names;
    for (int type : *activityInfo.activityTypes) {
        // The name lookup takes a qint8. Without this check 300 would wrap to 44 and could show
        // the name of another type.
        if (type < -128 || type > 127)
            continue;
        const std::optional<QString> name = KRActivityBaseInfo::nameWithActivityType(qint8(type));
        if (name && !name->isEmpty())
            names.append(*name);
    }
    return names;
}

void KRActivityInfoLayout::compute(const KRActivityInfo &activityInfo)
{
    const double W = m_screenWidth;
    const QFont place = placeFont();
    const QFont tag = tagFont();

    m_promptFromFrame = QRectF(15, 20, 65, 20);
    m_fromFrame = QRectF(m_promptFromFrame.right(), 20, TextSizing::widthWithFont(activityInfo.startAddress, place), 20);

    // Tags take the room right of the start place. With a 375 wide row and a start place 60 wide,
    // fromFrame ends at 140, tagX is 150 and 220 remain.
    const double tagX = m_fromFrame.right() + 10;
    const double available = W - tagX - 5;
    double x = 0;
    double y = 0;
    double bottom = 0;
    for (const QString &name : shownTypeNames(activityInfo)) {
        const double w = TextSizing::widthWithFont(name, tag) + 8;
        const double h = TextSizing::heightWithFont(name, tag, w);
        // Wraps to a new line when the tag would pass the right edge. With 220 available, widths
        // 100, 100 and 60 put the first two at x 0 and 105; the third would end at 270, so it
        // starts the next line.
        if (x + w > available) {
            x = 0;
            y = y + h + 5;
        }
        const QRectF frame(x, y, w, h);
        m_tagsFrame.append(frame);
        x = frame.right() + 5;
        bottom = frame.bottom() + 5;
    }
    // The minimum of 20 keeps the destination below the start place when there are no tags: the
    // frame then runs from 22 to 42 and the destination prompt starts at 47.
    m_tagFrame = QRectF(tagX, m_fromFrame.top() + 2, available, std::max(bottom, 20.0));

    m_promptToFrame = QRectF(15, m_tagFrame.bottom() + 5, 65, 20);
    const double destinationWidth = W - m_promptToFrame.right() - 10;
    const double destinationHeight = TextSizing::heightWithFont(activityInfo.destination, place, destinationWidth);
    m_toFrame = QRectF(80, destinationHeight > 20 ? m_promptToFrame.top() + 2 : m_promptToFrame.top(),
                       destinationWidth, std::max(destinationHeight, 20.0));

    // The size in logical units, so an image with a higher pixel ratio does not widen the button's
    // frame.
    const QSizeF image = navigateImage().deviceIndependentSize();
    y = m_toFrame.bottom() + 5;
    // Leaves room for the button beside the text: the 20 covers the gap of 5 before it and 15 of
    // the 25 left free at the row's right edge.
    const double textWidth = destinationWidth - (image.width() + 20);
    for (const KRActivityGatherSitePtr &site : activityInfo.gatherSites) {
        // A null site still gets its three frames, with empty text, so the frame lists keep the
        // same indexes as gatherSites.
        const QString text = site ? QXOutingLocationCell::togatherPlaceTimeStringForActivity(activityInfo, *site) : QString();
        m_promptLocationFrames.append(QRectF(15, y, 65, 20));
        // Rounded up so a fractional text height is not cut off: 32.4 becomes 33, plus 5 gives 38.
        // The smallest result is 25.
        const double h = std::ceil(std::max(TextSizing::heightWithFont(text, place, textWidth), 20.0)) + 5;
        const QRectF textFrame(80, y, textWidth, h);
        m_locationFrames.append(textFrame);
        // Centred on the text's height. For text from 100 to 125 and an image 24 high, the button
        // spans 100.5 to 124.5 and the next site starts at 135.
        const QRectF navigate(textFrame.right() + 5, textFrame.center().y() - image.height() / 2, image.width(),
                              image.height());
        m_navigateFrames.append(navigate);
        y = std::max(textFrame.bottom(), navigate.bottom()) + 10;
    }
    // y already includes the gap of 10 after the last site, so 30 stay free below it; without
    // sites it is 25 below the destination.
    m_contentHeight = float(y + 20);
}
