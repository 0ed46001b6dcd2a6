/*
 * Builds a card with the owner, date, map and five figures of one track, and renders that card
 * into the image handed to the share screen. Loading creates the widgets, starts the route drawing
 * and then fills in the figures; layoutCard() does all the placing and runs again after each
 * layout pass. The route arrives later through m_mapContent, and routeDrawn() tells when it is on
 * the map. The track and the sport flag have to be set before loading, because the title, owner
 * and date are read from them only then.
 */
#include "Share/Screens/Picture/NewTrackSharePicViewController.h"

#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Gradients/LinearGradientView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Share/ShareRoutes.h"
#include "Share/Logic/Picture/TrackSharePicLogic.h"
#include "Share/Screens/Picture/TrackSharePicOverlays.h"

#include <QPainter>

namespace {

constexpr int kNewTrackSharePicUpperRow = 60;
constexpr int kNewTrackSharePicLowerRow = 50;

} // namespace

NewTrackSharePicViewController::NewTrackSharePicViewController(QObject *parent) : KorvaMapViewController(parent)
{
}

NewTrackSharePicViewController::~NewTrackSharePicViewController() = default;

void NewTrackSharePicViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PaperBar));
    QPointer<NewTrackSharePicViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::Share, 22, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->shareMyTrackPic();
        },
        this));
    setTitle(TrackSharePicLogic::title(m_isSportShare));
    // This has to come first: drawRouteOnMap() does nothing without a map view, and reloadData()
    // finds no buttons to fill until they are made here.
    setupMapView();
    drawRouteOnMap(m_trackData);
    reloadData();
}

void NewTrackSharePicViewController::setupMapView()
{
    // A sibling of the card, not a child, so rendering the card leaves the shadow out of the
    // picture. layoutCard() finds it again by its object name.
    auto *shadow = new QWidget(view());
    shadow->setObjectName(QStringLiteral("cardShadow"));
    platform::setBackgroundColor(shadow, Palette::color(PaletteRole::Shadow));
    m_shareContentView = new QWidget(view());
    platform::setBackgroundColor(m_shareContentView, Qt::white);

    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    // The owner as stored among the contacts; a stranger shows the placeholder and the
    // track's own creator name.
    const KorvaIMBaseUserInfoPtr owner =
        info && info->createrId() != 0 ? ContactMananger::manager()->userInfoByUserId(info->createrId()) : nullptr;
    m_avatar = new KorvaIMProfileButton(QRectF(0, 0, 40, 40), m_shareContentView);
    m_avatar->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    m_avatar->setImageID(owner ? owner->picID() : 0);

    m_nameLabel = new QLabel(m_shareContentView);
    m_nameLabel->setFont(KitStyle::font(FontRole::Body));
    m_nameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextSubtle)));
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A stored contact with an empty display name also falls back to the track's creator name;
    // without track info the label stays empty.
    m_nameLabel->setText(owner && !owner->displayName().isEmpty() ? owner->displayName()
                                                                 : (info ? info->createrName() : QString()));
    m_dateLabel = new QLabel(m_shareContentView);
    m_dateLabel->setFont(KitStyle::font(FontRole::Badge));
    m_dateLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateLabel->setText(m_trackData ? TrackSharePicLogic::dateText(*m_trackData) : QString());

    auto *map = new QXMapView(m_shareContentView);
    map->setDelegate(this);
    map->setShowsCompass(false);
    map->setShowsUserLocation(true);
    map->setLeftToolItems(defaultLeftItems());
    map->setRightToolItems(defaultRightItems());
    map->setMapToolsMargin({10, 10, 60, 10});
    setMapView(map);

    // As a child of the map it is rendered with the card and positioned in the map's own
    // coordinates. It ignores the mouse so that drags and clicks over the strip still reach the
    // map.
    auto *gradient = new LinearGradientView(map);
    gradient->setStartPoint({0.5, 0});
    gradient->setEndPoint({0.5, 1});
    gradient->setStartColor(Palette::color(PaletteRole::Clear));
    gradient->setEndColor(Palette::color(PaletteRole::DimmingPhoto));
    gradient->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_gradient = gradient;
    auto *logo = new platform::ImageView(gradient);
    logo->setObjectName(QStringLiteral("shareLogo"));
    logo->setImage(Icons::image(IconId::AppLogo, 36));

    m_separator = new QWidget(m_shareContentView);
    platform::setBackgroundColor(m_separator, Palette::color(PaletteRole::FrostMedium));
    // Slots are found by their position in this list, so a second setup must not append behind the
    // old five.
    m_buttons.clear();
    for (int slot = 0; slot < 5; ++slot) {
        auto *button = new KRButton(m_shareContentView);
        // Slots 0 to 4 carry the tags 999 to 1003.
        button->setProperty("tag", kFirstStatisticTag + slot);
        button->setTitleColor(Palette::color(PaletteRole::TextSubtle), KRButton::Normal);
        button->titleLabel()->setWordWrap(true);
        button->titleLabel()->setAlignment(Qt::AlignCenter);
        m_buttons.append(button);
    }
    layoutCard();
}

void NewTrackSharePicViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    layoutCard();
}

// Places everything from the view's current size and can be called repeatedly. In a view of 375 by
// 667 the card is 345 by 588 at (15, 69); the lower figures then start at 538, the separator at
// 537, the upper figures at 477, and the map takes the 422 between 55 and 477.
void NewTrackSharePicViewController::layoutCard()
{
    // A layout pass may come before setupMapView() has made the card and the map.
    if (!m_shareContentView || !mapView())
        return;
    const int W = view()->width(), H = view()->height();
    const QRect card(15, 69, std::max(0, W - 30), std::max(0, H - 69 - 10));
    m_shareContentView->setGeometry(card);
    if (auto *shadow = view()->findChild<QWidget *>(QStringLiteral("cardShadow"), Qt::FindDirectChildrenOnly)) {
        // Two pixels lower than the card and beneath it, so only a thin edge shows under the card.
        shadow->setGeometry(card.translated(0, 2));
        shadow->lower();
    }
    const int w = card.width(), h = card.height();
    m_avatar->setFrame(QRectF(5, 10, 40, 40));
    const int nameLeft = 45 + 5;
    // The extra pixel makes up for the fraction the int conversion drops: a text 83.6 wide gets
    // 84, not 83.
    const int nameWidth = int(TextSizing::widthWithFont(m_nameLabel->text(), m_nameLabel->font())) + 1;
    const int right = w - 5;
    // The name takes the width it needs, up to the right margin, and the date gets what is left,
    // which is nothing for a very long name.
    m_nameLabel->setGeometry(nameLeft, 10, std::max(0, std::min(nameWidth, right - nameLeft)), 40);
    // QRect::right() is the last column inside the rectangle, so the next free one is one further:
    // a name 84 wide at 50 ends at 133 and the date starts at 134.
    const int dateLeft = m_nameLabel->geometry().right() + 1;
    m_dateLabel->setGeometry(dateLeft, 10, std::max(0, right - dateLeft), 40);

    // From the bottom: three figures of 50, a line, two figures of 60, then the map.
    const int lowerTop = h - kNewTrackSharePicLowerRow;
    const int separatorTop = lowerTop - 1;
    const int upperTop = separatorTop - kNewTrackSharePicUpperRow;
    const int mapTop = 50 + 5;
    const int contentWidth = std::max(0, right - 5);
    mapView()->setGeometry(5, mapTop, contentWidth, std::max(0, upperTop - mapTop));
    // Covers the bottom 50 of the map; on a map lower than that it starts at the map's top.
    m_gradient->setGeometry(0, std::max(0, mapView()->height() - 50), mapView()->width(), 50);
    if (auto *logo = m_gradient->findChild<platform::ImageView *>(QStringLiteral("shareLogo"))) {
        const QSize logoSize = logo->image().deviceIndependentSize().toSize();
        // Centred and standing on the strip's lower edge: a logo 36 high starts at 14.
        logo->setGeometry((m_gradient->width() - logoSize.width()) / 2, 50 - logoSize.height(), logoSize.width(),
                          logoSize.height());
    }
    m_gradient->raise();
    const int half = contentWidth / 2;
    m_buttons[0]->setFrame(QRectF(5, upperTop, half, kNewTrackSharePicUpperRow));
    // The last button of each row takes the rounding remainder, so both rows end at the same right
    // edge. A content width of 335 splits into 167 and 168 above, and into 111, 111 and 113 below.
    m_buttons[1]->setFrame(QRectF(5 + half, upperTop, contentWidth - half, kNewTrackSharePicUpperRow));
    m_separator->setGeometry(5, separatorTop, contentWidth, 1);
    const int third = contentWidth / 3;
    m_buttons[2]->setFrame(QRectF(5, lowerTop, third, kNewTrackSharePicLowerRow));
    m_buttons[3]->setFrame(QRectF(5 + third, lowerTop, third, kNewTrackSharePicLowerRow));
    m_buttons[4]->setFrame(QRectF(5 + 2 * third, lowerTop, contentWidth - 2 * third, kNewTrackSharePicLowerRow));
}

KRButton *NewTrackSharePicViewController::buttonWithIndex(quint64 index) const
{
    // The size check covers calls made before setupMapView() has filled the list.
    if (index > 4 || index >= quint64(m_buttons.size()))
        return nullptr;
    return m_buttons.at(qsizetype(index));
}

void NewTrackSharePicViewController::reloadData()
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return;
    const QColor valueColor = Palette::color(PaletteRole::TextSubtle);
    const QColor unitColor = Palette::color(PaletteRole::SecondaryText);
    for (quint64 slot = 0; slot < 5; ++slot) {
        KRButton *button = buttonWithIndex(slot);
        const std::optional<TrackSharePicLogic::Statistic> figure = TrackSharePicLogic::statisticForSlot(*info, slot, m_isSportShare);
        // A slot without a figure keeps the title it had.
        if (!button || !figure)
            continue;
        // Slot 2 shows its value as a plain title, without a unit; the others join value and unit
        // in two fonts and colours, with the larger role split between slots 0 and 1 and slots 3
        // and 4.
        if (slot == 2) {
            button->setTitleFont(KitStyle::font(FontRole::Title));
            button->setTitle(figure->value, KRButton::Normal);
            continue;
        }
        const QFont valueFont = KitStyle::font(slot < 2 ? FontRole::Symbol : FontRole::Title);
        button->setAttributedTitle(AttributedStringUtility::formatedStringFromValueString(
                                       figure->value, figure->unit, valueFont, KitStyle::font(FontRole::Caption), valueColor, unitColor),
                                   KRButton::Normal);
    }
}

// Returns before the line is drawn. routeDrawn() is not emitted for a draw that a newer one has
// overtaken, nor once this controller is gone.
void NewTrackSharePicViewController::drawRouteOnMap(const KorvaTrackDataPtr &data)
{
    QPointer<NewTrackSharePicViewController> self(this);
    m_mapContent->drawRoute(mapView(), data, m_trackLineDrawValueType, !m_isSportShare, [self] {
        if (self)
            emit self->routeDrawn();
    });
}

void NewTrackSharePicViewController::loadMarkPointsfromRoute()
{
    m_mapContent->showMarks(mapView(), m_trackData);
}

void NewTrackSharePicViewController::hiddenOtherView(bool hidden)
{
    if (!mapView())
        return;
    for (QWidget *item : mapView()->leftToolItems() + mapView()->rightToolItems())
        if (item)
            item->setVisible(!hidden);
}

// Hides the tool items, renders the card and shows them again, all in one call, so the items must
// be hidden before render() and restored after it. Without a card the result is a null image.
QImage NewTrackSharePicViewController::sharePicture()
{
    if (!m_shareContentView)
        return {};
    hiddenOtherView(true);
    const qreal scale = std::max<qreal>(1, view()->devicePixelRatioF());
    // The size is in device pixels: a card of 345 by 588 at scale 2 gives 690 by 1176. The ratio
    // set next lets the painter go on working in the card's own units.
    QImage picture(m_shareContentView->size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
    picture.fill(Qt::white);
    {
        // The block ends the painter before the image is returned.
        QPainter painter(&picture);
        m_shareContentView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    hiddenOtherView(false);
    return picture;
}

void NewTrackSharePicViewController::shareMyTrackPic()
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return;
    ShareRoutes::ShareScreenRequest request;
    request.data = TrackSharePicLogic::shareData(*info, sharePicture());
    request.shareType = 2;
    // Any state other than BackedUp counts as not uploaded.
    request.sharePicOfUnUploadTrack = info->backupState() != TrackBackupState::BackedUp;
    // For a share the platform took, and already as QQ or Qzone is chosen.
    request.experienceType = ExperienceType::kTrackShare;
    request.awardOnQqChoice = true;
    ShareRoutes::shared().openShareScreen(this, request);
}
