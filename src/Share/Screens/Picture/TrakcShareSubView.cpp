/*
 * Builds the statistics panel of a share picture, and the columns of figures that other paging
 * views use. The panel is laid out once, from top to bottom, in initSubViews: each part starts
 * where the one above ended, and the sum becomes the panel's height. The owner may be filled in
 * twice, first from the user at hand and again when the loaded one arrives. After that only the
 * paging moves, with the page control and the scroll view following each other. InfoColumnView
 * instead throws its columns away and rebuilds them on each setItems.
 */
#include "Share/Screens/Picture/TrakcShareSubView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/Logic/Picture/TrackSharePicLogic.h"
#include "Sport/Services/SportHelper.h"

#include <cmath>

namespace {

// A value label of 40 above a title label of 20.
constexpr int kTrakcShareSubViewPageHeight = 60;

QFont trakcShareSubViewFont(double size, bool bold = false)
{
    QFont font = bold ? TextSizing::boldSystemFontOfSize(size) : TextSizing::systemFontOfSize(size);
    if (bold)
        font.setFamily(QStringLiteral("Helvetica"));
    // Set last, so it replaces the size the base font came with. A fraction is cut off: 14.5 would
    // give 14.
    font.setPixelSize(int(size));
    return font;
}

QLabel *trakcShareSubViewLabel(QWidget *parent, double fontSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setFont(trakcShareSubViewFont(fontSize));
    // The #AARRGGBB form keeps the alpha of a translucent colour, which the plain colour name
    // would drop.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

} // namespace

TrakcShareSubView::TrakcShareSubView(const KorvaTrackInfoPtr &trackInfo, const QSize &screenSize, QWidget *parent)
    : QWidget(parent), m_trackInfo(trackInfo), m_screenSize(screenSize)
{
    initSubViews();
}

TrakcShareSubView::~TrakcShareSubView()
{
    // The scroll view is a child widget, destroyed by the QWidget base only after this class's own
    // part is gone, so it must let go of its delegate here.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

// Reads the owner without a check, so both callers test it for null first.
void TrakcShareSubView::showOwner(const KorvaIMUserInfoPtr &owner)
{
    if (!m_avatar)
        return;
    m_avatar->setProfileInfo(owner);
    m_avatar->setGender(owner->gender());
}

void TrakcShareSubView::initSubViews()
{
    // Everything is measured from the screen size given to the constructor, because this widget
    // gets its own geometry only at the end.
    const int W = m_screenSize.width(), H = m_screenSize.height();
    const QColor white = Qt::white;
    auto *backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    platform::setBackgroundColor(backdrop, Palette::color(PaletteRole::DimmingPhoto));

    // A missing track is looked up as type -1, and a type without an entry gives an empty map, so
    // the icon is placed in either case.
    const qint64 sportType = m_trackInfo ? m_trackInfo->sportType() : -1;
    const QVariantMap sport = SportHelper::getIconImageTitleWith(sportType).value_or(QVariantMap());
    auto *icon = new platform::ImageView(this);
    icon->setImage(Icons::imageForName(sport.value(QStringLiteral("image")).toString(), 26));
    icon->setGeometry(10, 10, 26, 26);

    m_nameLabel = trakcShareSubViewLabel(this, 20, white);
    m_nameLabel->setText(m_trackInfo ? m_trackInfo->trackName() : QString());
    // QRect::right() is one less than the true edge, hence the + 1 here and below. The icon spans
    // 10 to 36, so the name starts at 41 and, being W - 61 wide, ends 20 short of the right edge.
    m_nameLabel->setGeometry(icon->geometry().right() + 1 + 5, 10, std::max(0, W - (icon->geometry().right() + 1) - 25), 26);

    m_avatar = new KorvaIMProfileButton(QRectF(10, 36 + 10, 26, 26), 0.5, this);
    // The button serves only as a picture here; taps on it go to the panel beneath.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_trackInfo && m_trackInfo->createrId() != 0) {
        // A stranger comes from the server; a temporary user stands in meanwhile, and the
        // avatar is drawn again from the answer if the panel is still there.
        QPointer<TrakcShareSubView> self(this);
        const KorvaIMUserInfoPtr owner = KorvaIMUserInfo::userInfoWithID(
            m_trackInfo->createrId(), [self](const KorvaIMUserInfoPtr &loaded) {
                if (self && loaded)
                    self->showOwner(loaded);
            });
        if (owner)
            showOwner(owner);
    }
    const QRect avatar = m_avatar->geometry();

    m_ownerLabel = trakcShareSubViewLabel(this, 14, white);
    m_ownerLabel->setText(m_trackInfo ? m_trackInfo->createrName() : QString());
    const QSizeF ownerSize = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_ownerLabel->text(), m_ownerLabel->font());
    const double w1 = std::ceil(ownerSize.width()), h1 = std::ceil(ownerSize.height());
    const double ownerX = avatar.right() + 1 + 5;
    // The name starts 5 past the avatar and is capped at 15 less than the room beside it, so a
    // long one stops 10 short of the right edge.
    QRectF owner(ownerX, avatar.top() + (avatar.height() - h1) / 2, std::min(w1, W - (avatar.right() + 1) - 15.0), h1);
    m_ownerLabel->setGeometry(owner.toRect());

    // The pages start right under the avatar unless the time span below needs a second line.
    double pagesTop = avatar.bottom() + 1;
    if (m_trackInfo && m_trackInfo->startTime().isValid() && m_trackInfo->endTime().isValid()) {
        m_timeSpanLabel = trakcShareSubViewLabel(this, 14, white);
        m_timeSpanLabel->setText(QStringLiteral("%1-%2").arg(DateUtility::timeDateFormatter(m_trackInfo->startTime(), 21),
                                                            DateUtility::timeDateFormatter(m_trackInfo->endTime(), 21)));
        const QSizeF spanSize = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_timeSpanLabel->text(), m_timeSpanLabel->font());
        const double w2 = std::ceil(spanSize.width()), h2 = std::ceil(spanSize.height());
        // The span needs its own width plus a gap of 10. On a screen 375 wide, an owner ending at
        // 200 and a span of 170 make 380, so the span moves down.
        if (w2 + owner.right() + 10 > W) {
            // No room beside the owner: the span takes a line of its own under it.
            const double spanTop = owner.bottom();
            owner.moveTop(avatar.top() + (avatar.height() - h1 - h2) / 2);
            m_ownerLabel->setGeometry(owner.toRect());
            m_timeSpanLabel->setGeometry(QRectF(avatar.right() + 1, spanTop, w2, h2).toRect());
            // Pushes the pages down, and with them the page control, so the whole panel grows
            // taller.
            pagesTop = spanTop + h2;
        } else {
            m_timeSpanLabel->setGeometry(QRectF(owner.right() + 10, owner.top(), w2, h2).toRect());
        }
    }

    m_scrollView = new platform::ScrollView(this);
    m_scrollView->setGeometry(0, int(pagesTop), W, kTrakcShareSubViewPageHeight);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBounces(false);
    m_scrollView->setContentSize(QSizeF(3.0 * W, kTrakcShareSubViewPageHeight));
    m_scrollView->setDelegate(this);
    // The 50 left out is a margin of 30 on the left and 20 on the right of each page; a width of
    // 375 gives columns of about 108.3.
    const double column = (W - 50) / 3.0;
    const QFont valueFont = trakcShareSubViewFont(W > 320 ? 25 : 20, true);
    const QFont unitFont = trakcShareSubViewFont(14, true);
    for (int page = 0; page < 3; ++page) {
        for (int i = 0; i < 3; ++i) {
            // Tags run on across the pages: the last column of the middle page (page 1, i 2) has
            // value tag 6 and title tag 16. At a width of 375 its x is 30 + 216.7 + 375, about
            // 621.7.
            const int tag = 1 + 3 * page + i;
            const double x = 30 + i * column + page * W;
            auto *value = trakcShareSubViewLabel(m_scrollView, 20, white);
            value->setProperty("tag", tag);
            value->setTextFormat(Qt::RichText);
            // Without a track or a figure the label stays empty but is still created, so the tags
            // keep their places.
            if (m_trackInfo)
                if (const auto figure = TrackSharePicLogic::panelStatistic(*m_trackInfo, tag))
                    value->setText(AttributedStringUtility::formatedStringFromValueString(figure->value, figure->unit,
                                                                                          valueFont, unitFont)
                                       .toHtml());
            m_scrollView->addSubviewInContent(value, QRectF(x, 0, column, 40));
            auto *title = trakcShareSubViewLabel(m_scrollView, 13, white);
            title->setProperty("tag", 10 + tag);
            title->setText(TrackSharePicLogic::panelTitle(tag));
            m_scrollView->addSubviewInContent(title, QRectF(x, 40, column, 20));
            // Appended in tag order, which labelWithTag relies on to turn a tag into an index.
            m_valueLabels.append(value);
            m_titleLabels.append(title);
        }
    }

    const int scrollBottom = m_scrollView->geometry().bottom() + 1;
    m_pageControl = new platform::PageControl(this);
    m_pageControl->setNumberOfPages(3);
    m_pageControl->setCurrentPage(0);
    m_pageControl->setCurrentPageIndicatorTintColor(white);
    m_pageControl->setPageIndicatorTintColor(Palette::color(PaletteRole::TertiaryText));
    m_pageControl->setGeometry(0, scrollBottom + 3, W, 30);
    connect(m_pageControl, &platform::PageControl::valueChanged, this, &TrakcShareSubView::pageControlClick);
    ViewDrawing::drawLineFromPoint(this, QPointF(10, scrollBottom + 3), QPointF(W - 10, scrollBottom + 3), 0.3, white);

    const int bottom = m_pageControl->geometry().bottom() + 1;
    // The height is known only now, and the panel is set against the bottom edge with it. Pages
    // starting at 72 end at 132, the control runs from 135 to 165, and the panel's top is at H -
    // 165.
    setGeometry(0, H - bottom, W, bottom);
    // Sized after the panel, since rect() has its final value only now, and kept beneath the other
    // children.
    backdrop->setGeometry(rect());
    backdrop->lower();
}

QLabel *TrakcShareSubView::labelWithTag(int tag) const
{
    // With nine labels in each list, tag 9 is the last value and tag 19 the last title; 0, 10 and
    // 20 match neither range and give null.
    if (tag >= 1 && tag <= m_valueLabels.size())
        return m_valueLabels.at(tag - 1);
    if (tag >= 11 && tag - 11 < m_titleLabels.size())
        return m_titleLabels.at(tag - 11);
    return nullptr;
}

void TrakcShareSubView::hiddenPageControl(bool hidden)
{
    if (m_pageControl)
        m_pageControl->setHidden(hidden);
}

void TrakcShareSubView::pageControlClick(int page)
{
    if (m_scrollView)
        m_scrollView->setContentOffset(QPointF(double(page) * m_screenSize.width(), 0), true);
}

void TrakcShareSubView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    if (!m_pageControl || m_screenSize.width() <= 0)
        return;
    // The division is cut, not rounded, so it counts on the view resting on a page boundary: at a
    // width of 375, 750 gives page 2 but 749 gives page 1.
    m_pageControl->setCurrentPage(int(scrollView->contentOffset().x() / m_screenSize.width()));
}

// ---- InfoColumnView

InfoColumnView::InfoColumnView(QWidget *parent) : QWidget(parent)
{
}

void InfoColumnView::setItems(const Items &items)
{
    // Stored before the children go, and the loops below read no child, so a caller may pass this
    // view's own items() to rebuild it at a new width.
    m_items = items;
    // findChildren returns a list of its own, so deleting children does not disturb the loop.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    // An empty list leaves the view blank and keeps the division below from dividing by zero.
    if (items.isEmpty())
        return;
    // Uses the width at this moment; a later resize does not move the columns. Rounding can shift
    // the total slightly: 335 over three items gives 112 each, 336 in all.
    const int column = int(std::lround(double(width()) / double(items.size())));
    int x = 0;
    for (const auto &[title, value] : items) {
        auto *cell = new QWidget(this);
        cell->setObjectName(QStringLiteral("infoColumn"));
        // The cell is 50 high, 36 for the value and 14 for the title, and centred: in a page 64
        // high it starts at 7.
        cell->setGeometry(x, (height() - 50) / 2, column, 50);
        auto *valueLabel = trakcShareSubViewLabel(cell, 24, Qt::white);
        valueLabel->setObjectName(QStringLiteral("infoValue"));
        valueLabel->setTextFormat(Qt::RichText);
        valueLabel->setAlignment(Qt::AlignCenter);
        valueLabel->setText(value.toHtml());
        valueLabel->setGeometry(0, 0, column, 36);
        auto *titleLabel = trakcShareSubViewLabel(cell, 12, Palette::color(PaletteRole::FrostStrong));
        titleLabel->setObjectName(QStringLiteral("infoTitle"));
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setText(title);
        titleLabel->setGeometry(0, 36, column, 14);
        // A child added to a parent already on screen stays hidden until shown.
        cell->show();
        x += column;
    }
}

QList<QWidget *> InfoColumnView::columns() const
{
    QList<QWidget *> out;
    // The left-to-right order comes from setItems creating the cells in that order; the name must
    // match the one given there.
    for (QWidget *child : findChildren<QWidget *>(QStringLiteral("infoColumn"), Qt::FindDirectChildrenOnly))
        out.append(child);
    return out;
}
