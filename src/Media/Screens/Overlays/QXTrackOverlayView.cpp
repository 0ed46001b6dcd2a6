/*
 * Lays a track's figures, place name, line drawing and logo over a photo, with back and share
 * buttons that are left out of the picture. Setting a point or a track runs reloadData, which
 * fills the labels at once and starts up to two slower jobs: looking up the place name and drawing
 * the line on a worker. Both deliver their result on the main thread and check that the view still
 * exists. layoutSubviews places everything relative to the photo rectangle the delegate gives, and
 * rebuilds the figures when the font sizes change.
 */
#include "Media/Screens/Overlays/QXTrackOverlayView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/AttributedText.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTrackOverlayLineInset = 15;
constexpr double kTrackOverlayLogoSide = 30;
constexpr double kTrackOverlayButtonSide = 49;
constexpr double kTrackOverlayButtonIcon = 30;
// The track line is drawn at about twice the box's size: sharp on screen and in the picture
// the editor renders at the photo's resolution, and never a bitmap as large as the track.
constexpr int kTrackOverlayThumbPixels = int(2 * QXTrackOverlayLogic::kBoxSide);

QFont trackOverlayFont(double size)
{
    // A zero-sized line still gets a valid font; its height keeps it out of sight.
    return TextSizing::systemFontOfSize(std::max(size, 1.0));
}

// A figure as its number with a smaller, dimmer unit after it.
QString trackOverlayFigureHtml(const QXTrackOverlayLogic::Figure &figure, double size, double unitScale)
{
    AttributedText text;
    text.append({figure.number, trackOverlayFont(size), Palette::color(PaletteRole::Surface)});
    // The unit's size follows the number's: at size 35 and a scale of 3/7 it is 15.
    text.append({figure.unit, trackOverlayFont(size * unitScale), Palette::color(PaletteRole::FrostGlow)});
    return text.toHtml();
}

} // namespace

// The framed box with the track's line, fitted inside with its aspect ratio kept.
class QXTrackThumbBox : public QWidget
{
public:
    explicit QXTrackThumbBox(QWidget *parent) : QWidget(parent) {}

    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A pen 1 wide is centred on its path, so half a pixel inwards puts the border exactly on
        // the outermost pixels. In a box 100 wide it runs from 0.5 to 99.5.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(rect(), Palette::color(PaletteRole::DimmingLight));
        painter.setPen(QPen(Palette::color(PaletteRole::Surface), 1));
        painter.drawRect(frame);
        // The inset shrinks with the box: at half of kBoxSide it is half of kBoxInset.
        const double inset = QXTrackOverlayLogic::kBoxInset * width() / QXTrackOverlayLogic::kBoxSide;
        const QRectF room = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // Without a picture, or when the inset leaves no room, only the background and frame are
        // drawn.
        if (m_image.isNull() || room.isEmpty())
            return;
        // A picture of 200 by 100 in a room of 80 by 80 becomes 80 by 40, with 20 free above and
        // below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(room.size(), Qt::KeepAspectRatio);
        const QRectF target(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

namespace {

// The logo, drawn from the icon set at the resolution it is painted at, so it stays sharp
// when the editor renders the overlay at the photo's size.
class QXTrackOverlayLogo : public QWidget
{
public:
    explicit QXTrackOverlayLogo(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The layout can scale the logo down to nothing, and then there is no icon to ask for.
        if (width() <= 0 || height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The length of the matrix's first row is the horizontal scale, even when the painter is
        // rotated. It is rounded up to the next half and is at least 2, so the logo is not
        // enlarged from too few pixels: 2.3 gives 2.5, and 1 gives 2.
        const QTransform device = painter.deviceTransform();
        const double scale = std::max(2.0, std::ceil(std::hypot(device.m11(), device.m12()) * 2) / 2);
        const int side = std::max(1, std::min(width(), height()));
        const QImage logo = Icons::image(IconId::AppLogo, side, PaletteRole::Brand, scale);
        painter.drawImage(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), logo);
    }
};

} // namespace

QXTrackOverlayView::QXTrackOverlayView(QWidget *parent) : QXBaseOverlayView(parent)
{
    setupViews();
}

QXTrackOverlayView::~QXTrackOverlayView() = default;

QWidget *QXTrackOverlayView::thunbContainer() const
{
    return m_thunbContainer;
}

void QXTrackOverlayView::setupViews()
{
    // The view is still hidden, so no resize event reaches layoutSubviews before the children
    // exist.
    resize(platform::kDefaultWindowSize);
    m_thunbContainer = new QXTrackThumbBox(this);
    m_logoImageView = new QXTrackOverlayLogo(this);

    auto label = [this](double size, const QColor &color, Qt::Alignment alignment) {
        auto *line = new QLabel(this);
        line->setFont(trackOverlayFont(size));
        // Names are the user's text, never markup.
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(alignment | Qt::AlignVCenter);
        QPalette colours = line->palette();
        colours.setColor(QPalette::WindowText, color);
        line->setPalette(colours);
        // Clicks on a line go through to the overlay beneath it.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        return line;
    };
    const QColor ink = Palette::color(PaletteRole::Surface);
    m_userLabel = label(m_fonts.user, Palette::color(PaletteRole::FrostGlow), Qt::AlignHCenter);
    QString user = KRLocalizedString(QStringLiteral("via 维克萨途岚宝"));
    if (AccountManager::hasLoggedIn()) {
        if (const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo()) {
            // The nickname wins, and the user name stands in when it is empty.
            const QString name = me->nickName.isEmpty() ? me->userName : me->nickName;
            // The name goes in after translation, so each language can put the placeholder where
            // it needs it.
            user = KRLocalizedString(QStringLiteral("-- ID : %@ via 维克萨途岚宝")).replace(QStringLiteral("%@"), name);
        }
    }
    m_userLabel->setText(user);
    m_nameLabel = label(m_fonts.name, ink, Qt::AlignLeft);
    m_altitudeLabel = label(m_fonts.altitude, ink, Qt::AlignLeft);
    // The label helper sets plain text, but the altitude and the distance are built as HTML and
    // need rich text to show it.
    m_altitudeLabel->setTextFormat(Qt::RichText);
    m_durationLabel = label(m_fonts.duration, ink, Qt::AlignLeft);
    m_distenceLabel = label(m_fonts.distance, ink, Qt::AlignLeft);
    m_distenceLabel->setTextFormat(Qt::RichText);

    auto button = [this](IconId normal, IconId pressed) {
        auto *control = new KRButton(this);
        control->setImage(Icons::image(normal, int(kTrackOverlayButtonIcon)), KRButton::Normal);
        control->setImage(Icons::image(pressed, int(kTrackOverlayButtonIcon)), KRButton::Highlighted);
        control->resize(int(kTrackOverlayButtonSide), int(kTrackOverlayButtonSide));
        return control;
    };
    m_backButton = button(IconId::OverlayBack, IconId::OverlayBackPressed);
    connect(m_backButton, &QAbstractButton::clicked, this, &QXTrackOverlayView::backButtonDidPressed);
    m_shareButton = button(IconId::OverlayShare, IconId::OverlaySharePressed);
    connect(m_shareButton, &QAbstractButton::clicked, this, &QXTrackOverlayView::shareButtonDidPressed);

    // Shows zero figures until data arrives.
    setDistence(0);
    setAltitude(0);
    layoutSubviews();
}

// Reloads at once, as setTrackData does. Setting both therefore starts two reloads, and the
// generation count in drawThumbnail lets the later drawing win.
void QXTrackOverlayView::setTrackPoint(const TrackPointDataPtr &point)
{
    m_trackPoint = point;
    reloadData();
}

void QXTrackOverlayView::setTrackData(const KorvaTrackDataPtr &track)
{
    m_trackData = track;
    reloadData();
}

void QXTrackOverlayView::reloadData()
{
    // A running or paused recording shows the mileage, whichever track it records.
    const bool idle = TrackRecordingManager::sharedManager().recrodingStatus() == TrackRecordingManager::Idle;
    const QXTrackOverlayLogic::Values values = QXTrackOverlayLogic::values(m_trackPoint, m_trackData, idle);
    setDistence(values.distance);
    setDurationString(values.duration);
    setAltitude(values.altitude);
    // The known name must be set before the lookup starts, or it could overwrite the answer.
    setNameString(values.placeName);
    if (values.needsGeocoding && m_trackPoint)
        geocodePlaceName(m_trackPoint);

    // The point's own track comes first; m_trackData serves when there is no point or the point
    // has no track.
    KorvaTrackDataPtr track = m_trackPoint ? m_trackPoint->trackData() : nullptr;
    if (!track)
        track = m_trackData;
    drawThumbnail(track);
}

// Asks for the street at the point and falls back to the place's name. Without a geocoder, or
// after an error, the label keeps its text.
void QXTrackOverlayView::geocodePlaceName(const TrackPointDataPtr &point)
{
    const KRLocationService::PlaceMarkGeocoder geocoder = KRLocationService::sharedService().placeMarkGeocoder();
    if (!geocoder)
        return;
    const QGeoCoordinate coordinate = point->coordinate();
    QPointer<QXTrackOverlayView> self(this);
    geocoder({coordinate.latitude(), coordinate.longitude()},
             [self, point](const std::optional<KRPlaceMark> &place, const QString &error) {
                 if (!error.isEmpty() || !place)
                     return;
                 const QString text = place->thoroughfare.isEmpty() ? place->name : place->thoroughfare;
                 // A placemark without street or name says nothing; the point's name stays.
                 if (text.isEmpty())
                     return;
                 // The point keeps the address even if the overlay is gone by now; only the label
                 // needs a living view, and it is touched on the main thread.
                 point->setAddress(text);
                 platform::Dispatch::runOnMain([self, text] {
                     if (self)
                         self->setNameString(text);
                 });
             });
}

// Draws the line on a worker and hands the image back to the main thread. Without segments it
// returns early, and the picture shown so far stays.
void QXTrackOverlayView::drawThumbnail(const KorvaTrackDataPtr &track)
{
    // The segment list is shared and never changed in place: the worker reads this one even
    // if the track gets new segments meanwhile.
    const TrackSegmentListPtr segments = track ? track->trackSegmentsPtr() : nullptr;
    if (!segments)
        return;
    // Numbers each drawing so that a slow one cannot replace a newer one. If reloads 5 and 6
    // overlap and 5 finishes last, it no longer matches the counter and is dropped.
    const quint64 generation = ++m_thumbnailGeneration;
    const QColor ink = Palette::color(PaletteRole::Surface);
    QPointer<QXTrackOverlayView> self(this);
    // The worker only carries the view's pointer along; it is tested and used on the main thread,
    // where widgets live. The colour was read beforehand for the same reason.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, segments, generation, ink] {
        const QImage image = QXTrackOverlayLogic::drawTrackLines(QXTrackOverlayLogic::trackLines(*segments),
                                                                 kTrackOverlayThumbPixels, ink);
        platform::Dispatch::asyncOnMain([self, generation, image] {
            // A later reload has drawn or is drawing a newer line.
            if (!self || generation != self->m_thumbnailGeneration)
                return;
            // Set even when the image is null, so it tells that this drawing is finished, not that
            // a line is visible.
            self->m_shownThumbnailGeneration = generation;
            // No line keeps the box as it was.
            if (!image.isNull())
                self->setThunbImage(image);
        });
    });
}

// Only the buttons go; the labels, the logo and the box belong to the picture.
void QXTrackOverlayView::prepareSnapshotImage()
{
    m_backButton->hide();
    m_shareButton->hide();
}

void QXTrackOverlayView::endSnapshotImage()
{
    m_backButton->show();
    m_shareButton->show();
}

void QXTrackOverlayView::setThunbImage(const QImage &image)
{
    m_thunbImage = image;
    m_thunbContainer->setImage(image);
}

// Keeps the raw metres, because the font size is written into the label's HTML and layoutSubviews
// has to build it again when that size changes.
void QXTrackOverlayView::setDistence(double metres)
{
    m_distence = metres;
    m_distenceLabel->setText(
        trackOverlayFigureHtml(QXTrackOverlayLogic::distanceFigure(metres), m_fonts.distance, 3.0 / 7));
}

void QXTrackOverlayView::setDurationString(const QString &text)
{
    m_durationString = text;
    m_durationLabel->setText(text);
}

void QXTrackOverlayView::setAltitude(double metres)
{
    m_altitude = metres;
    m_altitudeLabel->setText(
        trackOverlayFigureHtml(QXTrackOverlayLogic::altitudeFigure(metres), m_fonts.altitude, 2.0 / 3));
}

// Called both by reloadData and, later, by the place lookup, so the last caller's text stays.
void QXTrackOverlayView::setNameString(const QString &text)
{
    m_nameString = text;
    m_nameLabel->setText(text);
}

void QXTrackOverlayView::backButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewBackButtonDidPressed(this, m_backButton);
}

void QXTrackOverlayView::shareButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewShareButtonDidPressed(this, m_shareButton);
}

// Depends on the view's size and the delegate's photo rectangle, and can be run again at any time.
void QXTrackOverlayView::layoutSubviews()
{
    std::optional<QRectF> asked;
    // Without a delegate, or when it gives no rectangle, the whole view counts as the photo.
    if (QXOverlayViewDelegate *host = delegate())
        asked = host->editRectForOverlayView(this);
    const QRectF photo = asked.value_or(QRectF(rect()));
    const QXTrackOverlayLogic::Layout layout = QXTrackOverlayLogic::layout(photo, size(), platform::screenSize().height());

    m_thunbContainer->setGeometry(layout.box.toRect());
    const QRect box = m_thunbContainer->geometry();
    // The logo sits centred 5 below the box. With the box at x 100, 90 wide, and a scale of 1, it
    // is 30 wide and starts at 130.
    const int logo = int(std::lround(kTrackOverlayLogoSide * layout.logoScale));
    m_logoImageView->setGeometry(box.x() + (box.width() - logo) / 2, box.y() + box.height() + 5, logo, logo);

    // Back from a small photo the lines take their own fonts again.
    const QXTrackOverlayLogic::Fonts fonts = layout.fonts;
    // Fonts and HTML are redone only when a size really changed, not at every resize.
    if (!(fonts == m_fonts)) {
        m_fonts = fonts;
        m_userLabel->setFont(trackOverlayFont(fonts.user));
        m_nameLabel->setFont(trackOverlayFont(fonts.name));
        m_altitudeLabel->setFont(trackOverlayFont(fonts.altitude));
        m_durationLabel->setFont(trackOverlayFont(fonts.duration));
        m_distenceLabel->setFont(trackOverlayFont(fonts.distance));
        // A new label font alone would not change the figures, since their sizes are part of the
        // HTML.
        setDistence(m_distence);
        setAltitude(m_altitude);
    }

    const int left = int(kTrackOverlayLineInset);
    // A view narrower than both insets gets lines of width 0 and not a negative one.
    const int lineWidth = std::max(0, width() - 2 * left);
    double bottom = layout.userBottom;
    // Stacks the lines upwards: each call puts a line's lower edge at bottom, then moves bottom up
    // by the line's height and the gap. From 600 with a gap of 5, a line of 12 covers 588 to 600,
    // and the next, 20 high, covers 563 to 583.
    auto place = [&](QLabel *line, double height) {
        const int h = int(std::lround(height));
        line->setGeometry(left, int(std::lround(bottom)) - h, lineWidth, h);
        bottom = bottom - h - layout.gap;
    };
    // The order of the calls is the order on screen from the bottom up, so the distance ends up on
    // top.
    place(m_userLabel, fonts.user);
    place(m_nameLabel, fonts.name);
    place(m_altitudeLabel, fonts.altitude);
    place(m_durationLabel, fonts.duration);
    place(m_distenceLabel, fonts.distance);

    // The buttons keep to the corners of the view, wherever the photo lies.
    m_backButton->move(0, 0);
    m_shareButton->move(width() - m_shareButton->width(), 0);
}

void QXTrackOverlayView::resizeEvent(QResizeEvent *event)
{
    QXBaseOverlayView::resizeEvent(event);
    layoutSubviews();
}

void QXTrackOverlayView::showEvent(QShowEvent *event)
{
    QXBaseOverlayView::showEvent(event);
    // The layout at construction may have run before a delegate was there, so showing the view
    // asks for the photo rectangle again, even if the size is the same.
    layoutSubviews();
}
