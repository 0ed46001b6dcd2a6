/*
 * Builds the widgets of a search result row once and then reuses them for different tracks.
 * setTrackInfo stores the track and fill turns it into texts, ending in layoutSubviews, which
 * places everything by hand from the text sizes. Texts therefore have to be set before the layout
 * runs. The layout works downwards, each line of text starting from the bottom of the one above,
 * while the separator and route sit at fixed heights.
 */
#include "Tracks/Screens/Discover/SearchTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QColor kLightGrey = Palette::color(PaletteRole::IconInkLight);

// The preferred size with its width capped; the height stays as it is. A hint of 240 by 17 with a
// maximum of 200 gives 200 by 17.
QSize fitted(QWidget *view, int maxWidth = 1000)
{
    QSize size = view->sizeHint();
    size.setWidth(qMin(size.width(), maxWidth));
    return size;
}

// A bare coloured widget whose thickness comes from its geometry: one pixel wide between name and
// mileage, one pixel high above the route.
QWidget *rule(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(TracksStyle::coverBadge())));
    return line;
}

} // namespace

SearchTrackCell::SearchTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    // Shared maker for the labels; each becomes a child of the content view, which owns it.
    auto label = [content](FontRole role, const QColor &color = Palette::color(PaletteRole::Text)) {
        return KitText::makeLabel(content, {.font = KitStyle::font(role), .color = color,
                                            .colouring = KitText::Colouring::ClearStyleSheet});
    };
    m_thumbnailView = new KRImageView(content);
    m_thumbnailView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_thumbnailView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FrostLine)));
    m_guanfangLab = label(FontRole::Title, Qt::white);
    m_guanfangLab->setAlignment(Qt::AlignCenter);
    m_guanfangLab->setStyleSheet(QStringLiteral("color: white; font-size: %1; border-radius: 4px; background: rgb(%2,%3,%4);")
                                     .arg(KitStyle::cssFontSize(FontRole::Title))
                                     .arg(kOrange.red()).arg(kOrange.green()).arg(kOrange.blue()));
    m_titleLabel = label(FontRole::Title);
    m_byLabel = label(FontRole::Text, kLightGrey);
    m_byLabel->setText(QStringLiteral("by"));
    m_userNameButton = new QPushButton(content);
    m_userNameButton->setFlat(true);
    m_userNameButton->setFocusPolicy(Qt::NoFocus);
    m_userNameButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0;"
                                                   " text-align: left; font-size: %1; color: rgb(%2,%3,%4); }")
                                        .arg(KitStyle::cssFontSize(FontRole::Text))
                                        .arg(kGreen.red()).arg(kGreen.green()).arg(kGreen.blue()));
    connect(m_userNameButton, &QPushButton::clicked, this, [this] {
        // Checked at click time, so the delegate can be set or cleared after construction.
        if (m_delegate)
            m_delegate->searchTrackCellUserButtonClick(this, m_userNameButton);
    });
    m_paddingLine = rule(content);
    m_trackInfoLabel = label(FontRole::Detail);
    m_distanceToUser = label(FontRole::Detail, kGreen);
    // Matches the initial false of m_isShowDistanceToUser, so the label appears only after
    // setIsShowDistanceToUser(true).
    m_distanceToUser->hide();
    m_styleLabel = label(FontRole::Text);
    m_timeLabel = label(FontRole::Detail, kLightGrey);
    m_lablesLabel = label(FontRole::Detail, kLightGrey);
    // The mark count is coloured by a span inside the text, which plain text would show as markup.
    m_lablesLabel->setTextFormat(Qt::RichText);
    m_lineView = rule(content);
    m_routeLabel = label(FontRole::Body);
    // Lets the route run over several lines; layoutSubviews then asks for the height at the given
    // width.
    m_routeLabel->setWordWrap(true);
}

// Compares pointers, not contents: a track changed in place and passed again is not refilled. A
// null track leaves the texts as they are, since fill returns early.
void SearchTrackCell::setTrackInfo(const KorvaTrackInfoPtr &track)
{
    if (track == m_trackInfo)
        return;
    m_trackInfo = track;
    fill();
}

// Lays out again because a visible distance label takes room from the mileage.
void SearchTrackCell::setIsShowDistanceToUser(bool shows)
{
    m_isShowDistanceToUser = shows;
    m_distanceToUser->setVisible(shows);
    layoutSubviews();
}

void SearchTrackCell::fill()
{
    if (!m_trackInfo)
        return;
    KorvaTrackInfo &track = *m_trackInfo;
    m_thumbnailView->setFileId(CloudTrackInfo::thumbnail(track), 34);
    m_guanfangLab->setText(track.label() ? KRLocalizedString(QStringLiteral("官方")) : QString());
    // Set for both cases, because a reused cell may still show the mark of the track before.
    m_guanfangLab->setVisible(track.label());
    m_titleLabel->setText(track.trackName());
    m_userNameButton->setText(track.createrName());
    m_trackInfoLabel->setText(track.distanceString().value_or(QString()));
    m_distanceToUser->setText(KRLocalizedString(QStringLiteral("距离%@")).replace(QStringLiteral("%@"),
                                                                                 CloudTrackInfo::distanceFromUserString(track)));
    m_styleLabel->setText(KorvaTrackInfo::nameOfTrackType(track.trackType()));
    // The layout may be null; the time and route are then empty.
    const std::shared_ptr<TrackInfoLayout> layout = track.trackLayout();
    m_timeLabel->setText(layout ? layout->beginTimeString() : QString());
    if (track.markPointCount() > 0) {
        // The count in the system orange, the rest of the text light grey.
        const QString count = QStringLiteral("<span style=\"color: %1;\">%2</span>").arg(Palette::css(TracksStyle::downloadStateText())).arg(track.markPointCount());
        // The text is escaped before the span goes in, otherwise the span's own markup would be
        // escaped with it. Escaping leaves the %@ marker intact, so the replacement still finds
        // it.
        m_lablesLabel->setText(KRLocalizedString(QStringLiteral("%@标注点")).toHtmlEscaped().replace(QStringLiteral("%@"), count));
        // Needed because an earlier track without marks may have hidden the label.
        m_lablesLabel->show();
    } else {
        m_lablesLabel->clear();
        m_lablesLabel->hide();
    }
    m_routeLabel->setText(layout ? layout->routeString2() : QString());
    layoutSubviews();
}

void SearchTrackCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // A width of 375 stands in until the content view has a real one.
    const int w = contentView()->width() > 0 ? contentView()->width() : 375;
    m_thumbnailView->setGeometry(10, 10, 60, 60);

    int titleX = 80;
    if (m_trackInfo && m_trackInfo->label()) {
        const QSize badge = fitted(m_guanfangLab, 200);
        m_guanfangLab->setGeometry(80, 10, badge.width() + 6, 17);
        // QRect::right() is x + width - 1, hence the + 1. A mark with a text width of 36 is 42
        // wide from 80, so right() is 121 and the title starts at 132. The same + 1 follows each
        // right() and bottom() below.
        titleX = m_guanfangLab->geometry().right() + 1 + 10;
    }
    m_titleLabel->setGeometry(titleX, 10, qMax(0, w - 5 - titleX), 17);

    // The title covers 10 to 26, so the second line starts at 32.
    const int second = m_titleLabel->geometry().bottom() + 1 + 5;
    m_byLabel->setGeometry(80, second, 20, 16);
    const QSize mileage = fitted(m_trackInfoLabel);
    // Reserves the mileage's width and a gap before the name gets any. At a width of 375 and a
    // mileage of 80 this leaves 180, so the cap of 100 in the next line decides for a long name.
    const int nameRoom = qMax(0, w - 100 - (mileage.width() + 15));
    const int nameWidth = std::min({fitted(m_userNameButton).width(), 100, nameRoom});
    m_userNameButton->setGeometry(100, second, nameWidth, 16);
    const int nameRight = m_userNameButton->geometry().right() + 1;
    m_paddingLine->setGeometry(nameRight + 5, second, 1, 16);
    int mileageRight = w - 10;
    if (m_isShowDistanceToUser) {
        const QSize distance = fitted(m_distanceToUser);
        const int x = w - (distance.width() + 10);
        // The box is 2 pixels larger on each side than the measured text, as are those of the time
        // and mark labels.
        m_distanceToUser->setGeometry(x - 2, second - 2, distance.width() + 4, 16 + 4);
        mileageRight = x - 5;
    }
    const int mileageX = nameRight + 10;
    // The mileage gives way to the distance label. At 375 wide, with a name of 100 and both texts
    // 80 wide, mileageX is 210 and mileageRight 280, so the mileage gets 70 of its 80.
    m_trackInfoLabel->setGeometry(mileageX, second, qMax(0, qMin(mileage.width(), mileageRight - mileageX)), 16);

    const int third = m_userNameButton->geometry().bottom() + 1 + 5;
    const QSize style = fitted(m_styleLabel);
    m_styleLabel->setGeometry(80, third, style.width() + 2, style.height());
    const QSize time = fitted(m_timeLabel);
    m_timeLabel->setGeometry(m_styleLabel->geometry().right() + 1 + 10 - 2, third - 2, time.width() + 4, time.height() + 4);
    const QSize marks = fitted(m_lablesLabel);
    // Placed from the right edge, so its position depends on its own width and not on the style
    // and time labels.
    m_lablesLabel->setGeometry(w - (marks.width() + 10) - 2, third - 2, marks.width() + 4, marks.height() + 4);

    m_lineView->setGeometry(10, 80, qMax(0, w - 20), 1);
    // The layout's stored size was measured for the row height's own route text, not this one.
    m_routeLabel->setGeometry(10, 90, qMax(0, w - 20), m_routeLabel->heightForWidth(qMax(0, w - 20)) + 2);
}
