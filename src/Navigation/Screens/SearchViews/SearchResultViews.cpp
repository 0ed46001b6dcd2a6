/*
 * Builds the two widgets that go with a search results map: a bar of three buttons and a card for
 * one place. Both report taps through callbacks set by their owner, and the card passes its stored
 * place along. refreshActions() turns the callbacks present at that moment into the card's action
 * bar and records in m_bottomActions what each item runs. setPlaceInfo() writes the texts from the
 * current coordinate format and position, and nothing here updates them until it is called again.
 */
#include "Navigation/Screens/SearchViews/SearchResultViews.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kLineGrey = Palette::color(PaletteRole::Divider);

// The "%@" places of a localised format, filled in order.
QString fillFormat(const QString &format, const QStringList &values)
{
    // Inserted values are not scanned again, so a place name that contains "%@" stays as it is.
    // Markers beyond the last value become empty and spare values are dropped: "a%@b%@" with "1"
    // alone gives "a1b".
    QString text;
    qsizetype from = 0;
    int next = 0;
    for (qsizetype at = format.indexOf(QStringLiteral("%@")); at >= 0; at = format.indexOf(QStringLiteral("%@"), from)) {
        text += format.mid(from, at - from) + values.value(next++);
        from = at + 2;
    }
    return text + format.mid(from);
}

QPushButton *flatButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    // Keeps a tap on the button from taking the keyboard focus from another widget.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: grey; }"));
    button->setFont(KitStyle::font(FontRole::Body));
    return button;
}

} // namespace

// ---- bar

CustomSearchView::CustomSearchView(QWidget *parent) : QWidget(parent)
{
    // A plain QWidget subclass does not draw its style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CustomSearchView { background: white; }"));
    m_leftBtn = flatButton(this);
    m_leftBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Back, 20, PaletteRole::SecondaryTextMid, 1))));
    m_searchTieleLab = flatButton(this);
    // setStyleSheet() replaces the whole sheet, so the shared rules are read back and extended.
    m_searchTieleLab->setStyleSheet(m_searchTieleLab->styleSheet()
                                    + QStringLiteral("QPushButton { text-align: left; }"));
    m_rightBtn = flatButton(this);
    // The callbacks are looked up at the time of the click, so they can be set or replaced after
    // construction, and a missing one makes the tap do nothing.
    connect(m_leftBtn, &QPushButton::clicked, this, [this] {
        if (m_leftBtnActionBlock)
            m_leftBtnActionBlock();
    });
    connect(m_searchTieleLab, &QPushButton::clicked, this, [this] {
        if (m_searchTileActionBlock)
            m_searchTileActionBlock();
    });
    connect(m_rightBtn, &QPushButton::clicked, this, [this] {
        if (m_rightBtnActionBlock)
            m_rightBtnActionBlock();
    });
}

void CustomSearchView::setSearchTitle(const QString &title)
{
    m_searchTitle = title;
    m_searchTieleLab->setText(title);
}

void CustomSearchView::setRightBtnTitle(const QString &title)
{
    m_rightBtnTitle = title;
    m_rightBtn->setText(title);
}

void CustomSearchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void CustomSearchView::layoutSubviews()
{
    // The side buttons are h + 10 wide and the title gets the rest: at 300 by 40 that is 50, 200
    // and 50. QRect::right() is the last pixel inside, hence the + 1 to reach the neighbour's left
    // edge.
    const int w = width();
    const int h = height();
    m_leftBtn->setGeometry(0, 0, h + 10, h);
    m_searchTieleLab->setGeometry(m_leftBtn->geometry().right() + 1, 0, qMax(0, w - 2 * (h + 10)), h);
    m_rightBtn->setGeometry(m_searchTieleLab->geometry().right() + 1, 0, h + 10, h);
}

void CustomSearchView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(kLineGrey, 0.5));
    // Taken from the button edges, so the separators follow the layout; they stop 3 pixels short
    // of the top and bottom.
    for (int x : {m_leftBtn->geometry().right() + 1, m_searchTieleLab->geometry().right() + 1})
        p.drawLine(QPointF(x, 3), QPointF(x, height() - 3));
}

// ---- card

SearchLocationInfoCell::SearchLocationInfoCell(QWidget *parent) : platform::CollectionViewCell(QString(), parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    QWidget *content = contentView();
    m_titleLab = new QLabel(content);
    QFont bold(QStringLiteral("Helvetica"));
    bold.setBold(true);
    bold.setPixelSize(KitStyle::fontSize(FontRole::Heading));
    m_titleLab->setFont(bold);
    m_titleLab->setStyleSheet(QStringLiteral("color: black;"));
    m_coorLab = new QLabel(content);
    m_coorLab->setFont(KitStyle::font(FontRole::Text));
    m_coorLab->setStyleSheet(QStringLiteral("color: black;"));
    m_distanceLab = new QLabel(content);
    m_distanceLab->setFont(KitStyle::font(FontRole::Detail));
    // setPlaceInfo() colours the distance with a span, which must be read as markup.
    m_distanceLab->setTextFormat(Qt::RichText);
    m_shareBtn = new QPushButton(content);
    m_shareBtn->setFlat(true);
    m_shareBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_shareBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Share, 22, PaletteRole::Brand, 1))));
    m_shareBtn->setIconSize(QSize(22, 22));
    connect(m_shareBtn, &QPushButton::clicked, this, [this] {
        if (m_shareBlock)
            m_shareBlock(m_placeInfo);
    });
    // No callback is set yet, so this makes a bar without items and hides the share button. The
    // owner calls it again once the callbacks are in place.
    refreshActions();
}

void SearchLocationInfoCell::refreshActions()
{
    struct Item
    {
        // The number bottomClickView() switches on; it stays the same wherever the item ends up in
        // the bar.
        int action;
        const char *title;
        const char *image;
        bool offered;
    };
    const Item items[] = {
        {0, "去这里", "search_gotoThereIcon", bool(m_gotoBlock)},
        {1, "兴趣点", "search_interestIcon", bool(m_InterestBlock)},
        {2, "搜周边", "search_searchArround", bool(m_searchArroundBlock)},
    };
    QList<QVariantMap> bar;
    m_bottomActions.clear();
    for (const Item &item : items) {
        if (!item.offered)
            continue;
        bar << QVariantMap{{"title", KRLocalizedString(QString::fromUtf8(item.title))}, {"image", QString::fromUtf8(item.image)}};
        // Grows in step with the bar. With only the go-there and around callbacks set it becomes
        // {0, 2}, so a tap on item 1 runs action 2.
        m_bottomActions << item.action;
    }
    // The items are handed over at construction, so a change of callbacks means a new bar; on the
    // first call the pointer is null and delete does nothing.
    delete m_bottomView;
    // 375 serves as the width until the card has one; layoutViews() below sets the real geometry.
    m_bottomView = new BottomClickView(QRect(0, 0, width() > 0 ? width() : 375, 40), bar, contentView());
    m_bottomView->setDelegate(this);
    // The bar draws only the application's own images; ours go on its buttons afterwards.
    const QList<BottomItem> &buttons = m_bottomView->bottomItems();
    for (int i = 0; i < buttons.size() && i < bar.size(); ++i) {
        if (KRButton *button = buttons[i].itemBtn) {
            button->setImage(Icons::imageForName(bar[i].value(QStringLiteral("image")).toString(), 22,
                                                  Palette::color(PaletteRole::Brand), 1),
                             KRButton::Normal);
            button->setTitleColor(Qt::gray, KRButton::Normal);
        }
    }
    m_bottomView->refitButtons();
    for (const BottomItem &item : buttons) {
        if (item.itemBtn)
            item.itemBtn->layoutSubviews();
    }
    m_shareBtn->setVisible(bool(m_shareBlock));
    layoutViews();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_bottomView->show();
}

void SearchLocationInfoCell::bottomClickView(BottomClickView *, int index)
{
    // An index outside the bar gives -1 and ends in the default branch, where nothing runs.
    switch (m_bottomActions.value(index, -1)) {
    case 0:
        if (m_gotoBlock)
            m_gotoBlock(m_placeInfo);
        break;
    case 1:
        if (m_InterestBlock)
            m_InterestBlock(m_placeInfo);
        break;
    case 2:
        if (m_searchArroundBlock)
            m_searchArroundBlock(m_placeInfo);
        break;
    default:
        break;
    }
}

QString SearchLocationInfoCell::coordinateText(const PlaceInfo &place)
{
    // The format setting is read on each call, so a changed setting takes effect the next time the
    // text is built. If no text can be formed the result is empty.
    return StringMap::formatedStringFromCoordinate(place.latitude, place.longitude,
                                                   int(SettingManager::defaultManager().jingweduFormat()))
        .value_or(QString());
}

QString SearchLocationInfoCell::distanceText(const PlaceInfo &place, QString *distancePart)
{
    KRLocationService &service = KRLocationService::sharedService();
    // The latest location is preferred and the latest user location is the fallback; the distance
    // reads "--" only when both are missing.
    std::optional<platform::Location> fix = service.latestLocation();
    if (!fix)
        fix = service.latestUserLocation();
    const QString distance =
        fix ? StringUtility::formatedStringFromDistance(
                  float(fix->distanceFromLocation(platform::Location(place.latitude, place.longitude))))
            : QStringLiteral("--");
    // Hands out the distance on its own as well, because setPlaceInfo() needs its length to find
    // it inside the full line.
    if (distancePart)
        *distancePart = distance;
    return fillFormat(KRLocalizedString(QStringLiteral("距离我%@,%@%@%@")), {distance, place.city, place.district, place.name});
}

void SearchLocationInfoCell::setPlaceInfo(const PlaceInfo &place)
{
    m_placeInfo = place;
    m_titleLab->setText(place.name);
    m_coorLab->setText(coordinateText(place));
    QString distance;
    const QString text = distanceText(place, &distance);
    // The distance itself in the accent colour, from the fourth character on.
    const qsizetype at = qMin<qsizetype>(3, text.size());
    // In "距离我5km,…" the lead is 3 characters, so left(3) stays plain, mid(3, 3) is coloured and
    // the rest starts at 6. Each piece is escaped separately, so a "<" or "&" in a place name
    // shows as text while the span remains markup.
    m_distanceLab->setText(text.left(at).toHtmlEscaped() + QStringLiteral("<span style=\"color: %1\">").arg(Palette::css(PaletteRole::Brand))
                           + text.mid(at, distance.size()).toHtmlEscaped() + QStringLiteral("</span>")
                           + text.mid(at + distance.size()).toHtmlEscaped());
    // The label's own text now contains markup, so the plain line is kept beside it as a property.
    m_distanceLab->setProperty("plainText", text);
}

void SearchLocationInfoCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutViews();
}

void SearchLocationInfoCell::layoutViews()
{
    // From the top: title 0 to 30, coordinate 35 to 60, distance 60 to 80. The action bar would
    // start at 90, but in a card 120 high it moves up to 80 so that its 40 pixels still fit. The
    // share button starts at w - 40, which leaves 10 pixels to its right.
    const int w = width();
    m_titleLab->setGeometry(10, 0, qMax(0, w - 20), 30);
    m_coorLab->setGeometry(10, m_titleLab->geometry().bottom() + 1 + 5, qMax(0, w - 55), 25);
    m_distanceLab->setGeometry(10, m_coorLab->geometry().bottom() + 1, qMax(0, w - 55), 20);
    m_shareBtn->setGeometry(m_coorLab->geometry().right() + 1 + 5, m_titleLab->geometry().bottom() + 1, 30, 30);
    // Below the distance line, but never past the card's foot.
    if (m_bottomView)
        m_bottomView->setGeometry(0, qMin(m_distanceLab->geometry().bottom() + 1 + 10, height() - 40), w, 40);
}

void SearchLocationInfoCell::paintEvent(QPaintEvent *event)
{
    platform::CollectionViewCell::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(kLineGrey, 0.5));
    // The line runs at y 30, in the 5 pixel gap that layoutViews() leaves between the title and
    // the coordinate.
    const double y = m_titleLab->geometry().bottom() + 1;
    p.drawLine(QPointF(0, y), QPointF(width(), y));
}
