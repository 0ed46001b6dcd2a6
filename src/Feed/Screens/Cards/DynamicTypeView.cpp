/*
 * Draws and fills the card of a post's attached object: the base class owns the child widgets,
 * their placement and the background, and the derived class fills them by kind. A host hands over
 * an object through setExtInfo, which stores it, runs the virtual filling step, lays the children
 * out and repaints. The filling first drops whatever belonged to the previous object, then picks
 * the kind from the payload variant and lastly decides on the unavailable cover. Track thumbnails
 * and point addresses can arrive later, so their callbacks compare the object they were asked for
 * with the one now shown before touching the card.
 */
#include "Feed/Screens/Cards/DynamicTypeView.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Kit/Chat/MapThumbnail/StaticMapThumbnail.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The file service's picture size of covers and thumbnails.
constexpr int kDynamicTypeViewCoverSpec = 34;
constexpr int kDynamicTypeViewIconPoints = 14;
constexpr int kDynamicTypeViewPlaceholderPoints = 30;

// The localised text of key with each "%@" replaced by the next argument.
QString dynamicTypeViewFormat(const char *key, std::initializer_list<QString> arguments)
{
    // The search for the next placeholder starts behind the text just inserted, so a "%@" inside
    // an argument is kept as it is. With " %@--%@" and the arguments "A%@" and "B", the first step
    // gives " A%@--%@" and sets from to 4, and the second gives " A%@--B". Surplus arguments are
    // ignored, and surplus placeholders stay in the text.
    QString text = KRLocalizedString(QString::fromUtf8(key));
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

QImage dynamicTypeViewIcon(IconId id, bool tinted)
{
    return tinted ? Icons::image(id, kDynamicTypeViewIconPoints, PaletteRole::FillGrey)
                  : Icons::image(id, kDynamicTypeViewIconPoints);
}

QImage dynamicTypeViewPlaceholder(IconId id)
{
    // One pixel a point: the cover shows placeholders centred in their own size.
    return Icons::image(id, kDynamicTypeViewPlaceholderPoints, PaletteRole::Separator, 1);
}

// The kind badge: its title on a rounded green rim (the stretchable label picture).
class DynamicTypeBadge : public KRButton
{
public:
    explicit DynamicTypeBadge(QWidget *parent) : KRButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The rim goes down first and the base class then paints the button's own content over it.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::color(PaletteRole::Brand), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 spreads half a unit to each side of its path. Pulled in by 0.5, the rim
        // of a 30 by 18 badge runs from 0.5 to 29.5 and its stroke stays inside the widget instead
        // of being clipped.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(frame, 3, 3);
        // A widget takes one active painter at a time, so this one must end before the base class
        // paints.
        painter.end();
        KRButton::paintEvent(event);
    }
};

} // namespace

// ---- DynamicTypeViewBase

DynamicTypeViewBase::DynamicTypeViewBase(QWidget *parent) : QAbstractButton(parent)
{
    initViews();
    // paintEvent picks the background from isDown(), so both ends of a press ask for a repaint.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

DynamicTypeViewBase::~DynamicTypeViewBase() = default;

KRButton *DynamicTypeViewBase::button(QWidget *parent)
{
    auto *line = new KRButton(parent);
    // The lines only show; a tap anywhere on them is the card's.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    line->setTitleFont(KitStyle::font(FontRole::Caption));
    line->setTitleColor(Palette::color(PaletteRole::TertiaryText), KRButton::Normal);
    line->setTitleEdgeInsets({});
    // Hidden is the state that means "not in use": layoutSubviews gives such a line no width, and
    // fillLine brings it back.
    line->hide();
    return line;
}

// Runs once from the constructor. The children must exist before the first layoutSubviews, which
// uses them without a null check. They all let mouse events through, so that a tap on the cover,
// the title or the badge still presses the card.
void DynamicTypeViewBase::initViews()
{
    m_coverImageView = new KRImageView(this);
    m_coverImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_coverImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_coverImageView->setAutoFillBackground(true);
    platform::setBackgroundColor(m_coverImageView, Palette::color(PaletteRole::Paper));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setFont(KitStyle::font(FontRole::Title));
    // Inside a button a label would draw in the button-text colour.
    m_titleLabel->setForegroundRole(QPalette::WindowText);
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    m_titleLabel->setPalette(title);

    m_logo = new DynamicTypeBadge(this);
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logo->setTitleFont(KitStyle::font(FontRole::Caption));
    m_logo->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);

    m_button1 = button(this);
    m_button2 = button(this);
    m_button3 = button(this);
}

void DynamicTypeViewBase::setExtInfo(const DynamicExtInfoPtr &extInfo)
{
    m_extInfo = extInfo;
    // The order matters: the filling decides which lines show and how wide their texts are, and
    // the layout measures exactly that.
    setupViewsWithExtInfo(extInfo);
    layoutSubviews();
    update();
}

void DynamicTypeViewBase::setupViewsWithExtInfo(const DynamicExtInfoPtr &)
{
    // The derived class calls this before it fills anything, so lines of the previous kind cannot
    // stay behind. Each kind then shows just the lines it has; an album, for example, fills
    // button2 and leaves the other two hidden.
    m_button1->hide();
    m_button2->hide();
    m_button3->hide();
}

// Gives the line its content and size but not its place. A caller outside setExtInfo has to run
// layoutSubviews afterwards, as showAddress does.
void DynamicTypeViewBase::fillLine(KRButton *line, const QString &text, const QImage &icon)
{
    line->setTitle(text, KRButton::Normal);
    line->setImage(icon, KRButton::Normal);
    line->sizeToFit();
    line->show();
}

void DynamicTypeViewBase::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void DynamicTypeViewBase::setBadge(const QString &badge)
{
    m_logo->setTitle(badge, KRButton::Normal);
}

// Places the title row from the top and the info lines from the bottom up. For a card of 300 by 60
// the cover side is 50 and the text column starts at 65. A badge title 24 wide makes the badge 30,
// which leaves 300 - 65 - 30 - 5 = 200 for the title and puts the badge at 265, ending 5 before
// the right edge.
void DynamicTypeViewBase::layoutSubviews()
{
    const double w = width();
    const double h = height();
    const double side = std::max(0.0, h - 10);
    m_coverImageView->setGeometry(QRectF(5, 5, side, side).toRect());

    const double badge = std::ceil(m_logo->titleSize().width()) + 6;
    const double titleX = 5 + side + 10;
    const double titleHeight = QFontMetrics(m_titleLabel->font()).height();
    const double titleWidth = std::max(0.0, w - titleX - badge - 5);
    m_titleLabel->setGeometry(QRectF(titleX, 5, titleWidth, titleHeight).toRect());
    m_logo->setGeometry(QRectF(titleX + titleWidth, 5, badge, 18).toRect());

    // isHidden() reports the line's own flag, so the measurement also works while the card itself
    // is not on screen yet. A hidden line gives an invalid size of -1 by -1, which is why the
    // widths below are clamped to 0 and the heights tested for being positive.
    auto fitted = [](KRButton *line) { return line->isHidden() ? QSizeF() : line->sizeThatFits({}); };
    const QSizeF size2 = fitted(m_button2);
    const double h2 = size2.height() > 0 ? size2.height() : 20;
    const double y2 = h - h2 - 5;
    const double width2 = std::min(size2.width(), w - titleX - 2);
    m_button2->setGeometry(QRectF(titleX, y2, std::max(0.0, width2), h2).toRect());

    // The third line shares the row of the second and begins 5 after its end, taking the rest of
    // the width. It therefore moves with the length of the second line's text.
    const QSizeF size3 = fitted(m_button3);
    const double x3 = titleX + std::max(0.0, width2) + 5;
    m_button3->setGeometry(QRectF(x3, y2, std::max(0.0, w - x3), size3.height()).toRect());

    const QSizeF size1 = fitted(m_button1);
    const double h1 = size1.height() > 0 ? size1.height() : 20;
    const double width1 = std::min(size1.width(), w - titleX - 2);
    m_button1->setGeometry(QRectF(titleX, y2 - h1 - 5, std::max(0.0, width1), h1).toRect());
}

void DynamicTypeViewBase::paintEvent(QPaintEvent *)
{
    // Only the background is painted here; everything else on the card is a child widget that
    // paints itself.
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(isDown() ? PaletteRole::BarLine : PaletteRole::BarBackground));
}

void DynamicTypeViewBase::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The call is virtual, so a resize also stretches the unavailable cover of the derived class.
    layoutSubviews();
}

// ---- DynamicTypeView

DynamicTypeView::DynamicTypeView(QWidget *parent) : DynamicTypeViewBase(parent) {}

DynamicTypeView::~DynamicTypeView()
{
    *m_alive = false;
    // The point is shared and may outlive the card, so the observer must not stay registered with
    // it.
    stopObservingPoint();
}

void DynamicTypeView::setupViewsWithExtInfo(const DynamicExtInfoPtr &extInfo)
{
    // Clears first, fills second, covers last. Resetting the shown point and track here is what
    // makes late answers for the previous object fail their comparison.
    DynamicTypeViewBase::setupViewsWithExtInfo(extInfo);
    stopObservingPoint();
    m_shownTrack.reset();
    // A picture still loading for the previous object must not land on this one.
    ImageViewRemoteImage::loader().cancelCurrent(coverImageView());
    // The cover starts from the common placeholder for every object; kinds with a picture of their
    // own replace it below.
    coverImageView()->setPlaceholderImage(dynamicTypeViewPlaceholder(IconId::ImagePlaceholder));
    coverImageView()->setFileId(0);

    if (extInfo) {
        // get_if yields null unless the variant holds that very type, and the held shared pointer
        // may itself be null, so each branch tests both. If no branch matches, the info lines stay
        // hidden.
        const DynamicPayload &payload = extInfo->typeInfo;
        if (const auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&payload); track && *track)
            setupViewsWithTrackInfo(*track);
        else if (const auto *point = std::get_if<std::shared_ptr<InterestPointData>>(&payload); point && *point)
            setupViewsWithInterestPointData(*point);
        else if (const auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&payload); outing && *outing)
            setupViewsWithActivityBaseInfo(**outing);
        else if (const auto *team = std::get_if<std::shared_ptr<KorvaIMTeamInfo>>(&payload); team && *team)
            setupViewsWithTeamInfo(**team);
        else if (const auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&payload); album && *album)
            setupViewsWithAlbumData(**album);
    }
    // Comes last because the cover has to lie above whatever was just filled in.
    setupErrorCover(extInfo);
}

void DynamicTypeView::setupViewsWithTrackInfo(const std::shared_ptr<KorvaTrackInfo> &track)
{
    // Set before the thumbnail question goes out, since the answer is accepted only for the track
    // stored here.
    m_shownTrack = track;
    setBadge(KRLocalizedString(QStringLiteral("轨迹")));
    setTitle(track->trackName());
    // The icon is looked up by a name built from the type number: type 3 asks for
    // "icon-track-type-3".
    fillLine(button1(), track->trackTypeName(),
             Icons::imageForName(QStringLiteral("icon-track-type-%1").arg(track->trackType()), kDynamicTypeViewIconPoints,
                                 Palette::color(PaletteRole::FillGrey)));
    fillLine(button2(), track->distanceString().value_or(QString()), dynamicTypeViewIcon(IconId::TipDistance, true));
    fillLine(button3(), DateUtility::getFormartTimeStringWith(qint64(track->totalTime())),
             dynamicTypeViewIcon(IconId::Time, true));

    // A thumbnail already stored in the track, possibly by an earlier answer, is loaded directly
    // and no question is sent.
    const qint64 thumbnail = CloudTrackInfo::thumbnail(*track);
    if (thumbnail > 0) {
        coverImageView()->setFileId(thumbnail, kDynamicTypeViewCoverSpec);
        return;
    }
    // A track the server does not know has nothing to ask for; a row filled again while its
    // question is out does not ask again.
    if (track->trackId() <= 0 || m_askedTrack.lock() == track)
        return;
    // Each card asks for its own track: a card never cancels another card's question.
    m_askedTrack = track;
    QPointer<DynamicTypeView> self(this);
    std::weak_ptr<bool> alive = m_alive;
    // The callback holds the track by shared pointer, so the track lives until the answer is in
    // and the weak m_askedTrack can still be compared with it.
    TrackHttpHelper::trackReqThumbnailsByTrackId(
        track->trackId(),
        [self, alive, track](qint32 code, const QString &, qint64 noMapThumbnailId, qint64 hasMapThumbnailId) {
            if (!self || alive.expired())
                return;
            // The mark is cleared only if it still belongs to this track. When the card asked for
            // track A and was then refilled and asked for B, the answer for A must leave the mark
            // of B alone. It is cleared whatever the code says, so a later fill can ask again
            // after a failure.
            if (self->m_askedTrack.lock() == track)
                self->m_askedTrack.reset();
            self->reqThumbnailsByTrackIdResponse(track, code, noMapThumbnailId, hasMapThumbnailId);
        },
        false);
}

void DynamicTypeView::reqThumbnailsByTrackIdResponse(const std::shared_ptr<KorvaTrackInfo> &track, qint32 code,
                                                     qint64 noMapThumbnailId, qint64 hasMapThumbnailId)
{
    // Tracks are compared by pointer, not by id. An answer for a track no longer shown is dropped
    // whole and is not stored in that track either.
    if (code != 0 || !track || track != m_shownTrack)
        return;
    // The picture with the map is preferred: ids 0 and 57 for with and without map give 57, and
    // two ids of 0 leave the placeholder.
    const qint64 thumbnail = hasMapThumbnailId > 0 ? hasMapThumbnailId : noMapThumbnailId;
    if (thumbnail <= 0)
        return;
    // Kept in the post's track, so the next fill loads it at once.
    CloudTrackInfo::setThumbnail(*track, thumbnail);
    coverImageView()->setFileId(thumbnail, kDynamicTypeViewCoverSpec);
}

void DynamicTypeView::setupViewsWithInterestPointData(const std::shared_ptr<InterestPointData> &point)
{
    setBadge(KRLocalizedString(QStringLiteral("兴趣点")));
    setTitle(point->name());
    const platform::LocationCoordinate2D coordinate{point->latitude(), point->longitude()};
    const QImage placeholder = dynamicTypeViewPlaceholder(IconId::ImagePlaceholder);
    // The map picture can arrive after the card is gone, so the completion holds the cover through
    // a QPointer.
    QPointer<KRImageView> cover(coverImageView());
    StaticMapThumbnail::setImageWithCoordinate(cover, coordinate, placeholder, [cover](const std::optional<QImage> &image) {
        if (cover && image)
            cover->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    });
    // A cached map picture is shown at once, without the completion.
    if (coverImageView()->image().cacheKey() != placeholder.cacheKey())
        coverImageView()->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    const int style = int(SettingManager::defaultManager().jingweduFormat());
    // The formatted coordinate is cut at its comma into two parts. value() returns an empty string
    // for an index past the end, so a result without a comma needs no extra check.
    const QStringList parts = StringMap::formatedStringFromCoordinate(point->latitude(), point->longitude(), style)
                                  .value_or(QString())
                                  .split(u',');
    fillLine(button2(), dynamicTypeViewFormat(" %@,%@", {parts.value(0), parts.value(1)}),
             dynamicTypeViewIcon(IconId::LatLon, false));
    // updateInterePoint reads the point from this member, so it has to be set first.
    m_shownPoint = point;
    updateInterePoint();
}

void DynamicTypeView::updateInterePoint()
{
    const std::shared_ptr<InterestPointData> point = m_shownPoint;
    if (!point)
        return;
    // A point that already knows its address needs no observer and no look-up.
    if (!point->locationInfo().isEmpty()) {
        showAddress(point->locationInfo());
        return;
    }
    // Until the address arrives the line shows its icon alone, which also keeps its place in the
    // layout.
    fillLine(button1(), QString(), dynamicTypeViewIcon(IconId::Location, false));
    // The address comes through the shared queue, which asks the geocoder one place at a
    // time and at most once a second, however many cards want it; the answer goes into the
    // point, and this card shows it while it still shows that point.
    QPointer<DynamicTypeView> self(this);
    // The point stores this callback, so a strong pointer in it would make the point keep itself
    // alive.
    std::weak_ptr<InterestPointData> weakPoint = point;
    // Registered before the address is requested, so an answer delivered during that very call is
    // noticed too.
    m_pointObserver = point->addObserver([self, weakPoint](const QString &property) {
        if (!self || property != QLatin1String("locationInfo"))
            return;
        const std::shared_ptr<InterestPointData> changed = weakPoint.lock();
        if (changed && changed == self->m_shownPoint && !changed->locationInfo().isEmpty())
            self->showAddress(changed->locationInfo());
    });
    point->getLocationString();
}

void DynamicTypeView::showAddress(const QString &address)
{
    // This can run long after setExtInfo has finished its layout, so the line is measured and
    // placed again here.
    fillLine(button1(), dynamicTypeViewFormat(" %@", {address}), dynamicTypeViewIcon(IconId::Location, false));
    layoutSubviews();
}

void DynamicTypeView::stopObservingPoint()
{
    // Removing the observer needs the point, so the point is released last. An id of 0 stands for
    // no observer, and calling this with nothing observed changes nothing.
    if (m_shownPoint && m_pointObserver)
        m_shownPoint->removeObserver(m_pointObserver);
    m_pointObserver = 0;
    m_shownPoint.reset();
}

void DynamicTypeView::setupViewsWithActivityBaseInfo(const KRActivityBaseInfo &outing)
{
    setBadge(KRLocalizedString(QStringLiteral("活动")));
    setTitle(outing.activityName);
    coverImageView()->setPlaceholderImage(dynamicTypeViewPlaceholder(IconId::ChatActivityCover));
    coverImageView()->setImageUrl(outing.urlOfCoverPicWithSpecification(kDynamicTypeViewCoverSpec));
    fillLine(button1(), dynamicTypeViewFormat(" %@--%@", {outing.startAddress, outing.destination}),
             dynamicTypeViewIcon(IconId::Location, false));
    // Dates are shown as local days, so 20:00 UTC on 5 March reads 03.06 at UTC+8. An invalid time
    // gives empty text and the dash stays.
    auto day = [](const QDateTime &time) { return time.isValid() ? time.toLocalTime().toString(QStringLiteral("MM.dd")) : QString(); };
    fillLine(button2(), dynamicTypeViewFormat(" 时间:%@-%@", {day(outing.startTime), day(outing.endTime)}),
             dynamicTypeViewIcon(IconId::Time, false));
}

void DynamicTypeView::setupViewsWithTeamInfo(const KorvaIMTeamInfo &team)
{
    setBadge(KRLocalizedString(QStringLiteral("队伍")));
    setTitle(team.teamName);
    coverImageView()->setImage(team.qrCodeImage());
    coverImageView()->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    // The leading space sets the number off from the icon: 12 members read " 12". The other two
    // lines stay hidden for a team.
    fillLine(button2(), QStringLiteral(" %1").arg(team.memberCount), dynamicTypeViewIcon(IconId::TeamDefault, false));
}

void DynamicTypeView::setupViewsWithAlbumData(const TrackAlbumData &album)
{
    setBadge(KRLocalizedString(QStringLiteral("专辑")));
    setTitle(album.name);
    coverImageView()->setFileId(album.cover, kDynamicTypeViewCoverSpec);
    fillLine(button2(), QStringLiteral(" %1").arg(album.trackCount), dynamicTypeViewIcon(IconId::TipDistance, true));
}

KRButton *DynamicTypeView::errorCoverButton()
{
    if (m_errorCoverButton)
        return m_errorCoverButton;
    // Created on first need as a child of the card, but neither raised nor shown here;
    // setupErrorCover does both. Unlike the other children it is not transparent to the mouse, so
    // a tap reaches the cover before the card.
    auto *cover = new KRButton(this);
    cover->setAutoFillBackground(true);
    platform::setBackgroundColor(cover, Palette::color(PaletteRole::BarBackground));
    cover->setTitleFont(KitStyle::font(FontRole::Body));
    cover->setTitleColor(Palette::color(PaletteRole::TertiaryText), KRButton::Normal);
    cover->setImage(Icons::image(IconId::HudError, 18, PaletteRole::TertiaryText), KRButton::Normal);
    cover->setTitleEdgeInsets({0, 10, 0, 0});
    cover->setImageEdgeInsets({0, 0, 0, 10});
    cover->setGeometry(rect());
    m_errorCoverButton = cover;
    return cover;
}

KRButton *DynamicTypeView::shownErrorCover() const
{
    return m_errorCoverButton;
}

void DynamicTypeView::setupErrorCover(const DynamicExtInfoPtr &extInfo)
{
    // An empty payload never gets the cover, whatever the status says. A payload whose pointer is
    // null still counts as an object here, although no kind was filled for it.
    const bool hasObject = extInfo && !std::holds_alternative<std::monostate>(extInfo->typeInfo);
    if (hasObject && extInfo->dynamicTargetStatus != DynamicTargetNormal) {
        // A status outside the known four still covers the card, without words: the object
        // cannot be opened either way.
        KRButton *cover = errorCoverButton();
        cover->setTitle(extInfo->dynamicTargeStatustErrorString().value_or(QString()), KRButton::Normal);
        cover->setGeometry(rect());
        // Siblings overlap in stacking order, so the cover is brought above the cover picture,
        // title and lines.
        cover->raise();
        cover->show();
        return;
    }
    if (m_errorCoverButton) {
        // deleteLater() acts only when control is back in the event loop, so the cover is hidden
        // at once.
        m_errorCoverButton->hide();
        m_errorCoverButton->deleteLater();
    }
    // The QPointer would clear itself only on the actual deletion. Cleared now, it makes the next
    // unavailable object build a new cover instead of reusing one about to be deleted.
    m_errorCoverButton = nullptr;
}

void DynamicTypeView::layoutSubviews()
{
    DynamicTypeViewBase::layoutSubviews();
    // The cover spans the whole card and has to follow each change of its size.
    if (m_errorCoverButton)
        m_errorCoverButton->setGeometry(rect());
}
