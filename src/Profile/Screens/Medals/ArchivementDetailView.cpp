/*
 * Presents one medal as a card with picture, title, description and optional awards, plus either a
 * button to light it or the time and logo of a lit one. The setters first fill the widgets and
 * show or hide them, then layoutSubviews() places everything by what is hidden. The ground is
 * painted by a separate widget that takes its lit state and rule position from this view. Taps
 * leave through callbacks the host sets, each tested before it is called. Sharing and award taps
 * are kept to the medal's owner.
 */
#include "Profile/Screens/Medals/ArchivementDetailView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/ImageExtension.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Screens/Medals/ArchivementShareView.h"
#include "Profile/Screens/Medals/AwardsView.h"
#include "Profile/Screens/Medals/MedalLayout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace {

// The awards strip is placed and sized from this item side.
constexpr double kMedalCardAwardSide = AwardsView::kItemSide;

QLabel *medalCardLabel(QWidget *parent, int pixelSize, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
    return label;
}

// An id of 0 or less never counts as the user's own, nor does any id while no one is logged in.
bool medalCardOfLoggedInUser(qint64 userId)
{
    const auto user = AccountManager::currentLoginUserInfo();
    return user && userId > 0 && user->uid == userId;
}

// Only the width is capped: a text 520 wide with a limit of 400 gives 400 by the height of one
// line.
QSizeF medalCardFittedSize(const QLabel *label, double width)
{
    const QSizeF size = TextSizing::adaptiveLabelSingleLineSizeWithFont(label->text(), label->font());
    return {std::min(width, size.width()), size.height()};
}

} // namespace

// The card's ground, drawn in place of the pictures: a white plate under the medal's half, a
// warm band on a lit medal, and the two rules beside the awards title.
class MedalCardBack : public QWidget
{
public:
    explicit MedalCardBack(QWidget *parent) : QWidget(parent) {}

    // Plain fields that don't repaint by themselves; whoever changes them has to call update().
    bool lighted = false;
    // Empty while no awards are shown, and then no rules are drawn.
    std::optional<double> rulesY;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The plate starts half an icon down, so the picture, placed at the top of this widget,
        // stands half above it.
        const QRectF plate(0, ArchivementDetailView::kIconSide / 2, width(), height() - ArchivementDetailView::kIconSide / 2);
        QPainterPath path;
        path.addRoundedRect(plate, 8, 8);
        painter.fillPath(path, Palette::color(PaletteRole::OnBrand));
        if (lighted) {
            painter.save();
            // Clipping to the plate gives the band its rounded upper corners; the restore lifts
            // the clip before the rules are drawn. The band ends 10 below the picture.
            painter.setClipPath(path);
            painter.fillRect(QRectF(plate.left(), plate.top(), plate.width(), ArchivementDetailView::kIconSide / 2 + 10),
                             Palette::color(PaletteRole::Cream));
            painter.restore();
        }
        if (rulesY) {
            QPen pen(Palette::color(PaletteRole::Separator));
            pen.setWidthF(0.6);
            painter.setPen(pen);
            const double w = width();
            // Each rule is 50 long and they mirror each other: at a width of 300 they run from 60
            // to 110 and from 190 to 240.
            painter.drawLine(QPointF(w / 5, *rulesY), QPointF(w / 5 + 50, *rulesY));
            painter.drawLine(QPointF(4 * w / 5 - 50, *rulesY), QPointF(4 * w / 5, *rulesY));
        }
    }
};

namespace {

// The lit medal's mark: the application's logo at its own size.
class MedalLogoView : public QWidget
{
public:
    explicit MedalLogoView(QWidget *parent) : QWidget(parent)
    {
        m_image = Icons::image(IconId::AppLogo, 36);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Also read by layoutSubviews() to centre the logo, so painting and placing use one size.
    QSize imageSize() const { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(imageSize())), m_image);
    }

private:
    QImage m_image;
};

} // namespace

ArchivementDetailView::ArchivementDetailView(QWidget *parent) : QWidget(parent)
{
    build();
}

ArchivementDetailView::ArchivementDetailView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    // The children must exist before the geometry is set, because a resize leads to
    // layoutSubviews(), which uses them.
    build();
    setGeometry(frame.toAlignedRect());
}

void ArchivementDetailView::build()
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The medal's own parts are children of this widget, while the close button and share strip
    // belong to the view itself. That keeps those two out of the picture made by shareImage().
    m_back = new MedalCardBack(this);
    m_icon = new KRImageView(m_back);
    m_icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_icon->setPlaceholderImage(Icons::image(IconId::MeGridMedals, 120));
    m_titleLabel = medalCardLabel(m_back, 24, PaletteRole::Text);
    m_descLabel = medalCardLabel(m_back, 16, PaletteRole::TextCharcoal);
    m_awardsView = new AwardsView(m_back);
    m_awardsView->awardLab()->setFont(KitStyle::font(FontRole::Footnote));
    m_awardsView->awardLab()->setText(KRLocalizedString(QStringLiteral("勋章奖励")));
    m_awardsView->hide();
    // Goes through awardTapped() for the owner check instead of calling the host's awardClick
    // directly.
    m_awardsView->awardClick = [this](const AwardPtr &award) { awardTapped(award); };
    m_timeLabel = medalCardLabel(m_back, 11, PaletteRole::Warning);
    m_timeLabel->hide();
    m_lightButton = new QPushButton(KRLocalizedString(QStringLiteral("点亮勋章")), m_back);
    m_lightButton->setFont(KitStyle::font(FontRole::Title));
    connect(m_lightButton, &QPushButton::clicked, this, [this] { lightArchivement(); });
    m_logoView = new MedalLogoView(m_back);
    m_logoView->hide();

    m_closeButton = new QPushButton(this);
    m_closeButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Close, 16, PaletteRole::SecondaryText))));
    m_closeButton->setIconSize(QSize(16, 16));
    m_closeButton->setStyleSheet(
        QStringLiteral("border: none; border-radius: 13px; background: %1;").arg(Palette::css(PaletteRole::OnBrand)));
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeAction(); });

    m_shareView = new ArchivementShareView(this);
    m_shareView->hide();
    // The host's callback is looked up at the time of the tap, so it can be set or replaced after
    // the view is built. The other two share buttons work the same way.
    m_shareView->qqClick = [this] {
        if (qqClick)
            qqClick();
    };
    m_shareView->frendClick = [this] {
        if (frendClick)
            frendClick();
    };
    m_shareView->wechatClick = [this] {
        if (wechatClick)
            wechatClick();
    };
}

QWidget *ArchivementDetailView::backImageView() const
{
    return m_back;
}

void ArchivementDetailView::setAwards(const QList<AwardPtr> &awards)
{
    m_awards = awards;
    // Only the shown part of the split reaches the strip, while m_awards keeps the full list. If
    // nothing is to be shown the strip is hidden, and the layout then uses its positions without
    // awards.
    const QList<AwardPtr> shown = AwardSplit::fromAwards(awards).shown;
    m_awardsView->setAwards(shown);
    m_awardsView->setVisible(!shown.isEmpty());
    layoutSubviews();
}

void ArchivementDetailView::setArchivement(const ArchivementInfoPtr &archivement)
{
    // A null medal is stored but leaves the widgets as they are; lighting and award taps then do
    // nothing.
    m_archivement = archivement;
    if (!archivement)
        return;
    const qint64 status = archivement->status;
    // A lit medal has a picture of its own; the other states use the plain one.
    m_icon->setFileId(status == ArchivementStatus::kLighted ? archivement->illuminePicId : archivement->picId, kPictureSpec);
    m_titleLabel->setText(archivement->name);
    m_descLabel->setText(archivement->desc);
    if (status == ArchivementStatus::kNotMet || status == ArchivementStatus::kReady) {
        m_lightButton->show();
        // Both unlit states show the button and differ only in its fill. It stays clickable when
        // the conditions are not met, and lightArchivement() tells the host which case it is.
        const PaletteRole fill = status == ArchivementStatus::kReady ? PaletteRole::Brand : PaletteRole::DisabledText;
        m_lightButton->setStyleSheet(QStringLiteral("border: none; border-radius: 3px; color: %1; background: %2;")
                                         .arg(Palette::css(PaletteRole::OnBrand), Palette::css(fill)));
        m_timeLabel->hide();
        m_logoView->hide();
        m_back->lighted = false;
        m_shareView->hide();
    } else if (status == ArchivementStatus::kLighted) {
        m_lightButton->hide();
        m_timeLabel->show();
        m_timeLabel->setText(timeText(archivement->time));
        m_logoView->show();
        m_back->lighted = true;
        // Only the owner shares a medal.
        m_shareView->setVisible(medalCardOfLoggedInUser(archivement->userId));
    }
    // Must follow the show and hide calls above, since the layout depends on which widgets are
    // hidden.
    layoutSubviews();
    m_back->update();
}

QString ArchivementDetailView::timeText(const QDateTime &time)
{
    // A time in the first second of the epoch counts as unset: 999 ms divides to 0 and gives an
    // empty text, 1000 ms is formatted.
    if (!time.isValid() || time.toMSecsSinceEpoch() / 1000 == 0)
        return QString();
    return QStringLiteral("%1 %2").arg(DateUtility::timeDateFormatter(time, 14), KRLocalizedString(QStringLiteral("获得")));
}

QImage ArchivementDetailView::shareImage() const
{
    // Renders the card's ground with its children, in their present state.
    return ImageExtension::imageFromView(m_back);
}

void ArchivementDetailView::closeAction()
{
    if (closeBlock)
        closeBlock();
}

void ArchivementDetailView::lightArchivement()
{
    if (!lightBlock || !m_archivement)
        return;
    // The flag is true only for a medal that is ready, so the host can tell a real request from a
    // tap on a medal whose conditions are not met. The view is passed along too.
    lightBlock(m_archivement->archiveID, m_archivement->status == ArchivementStatus::kReady, this);
}

void ArchivementDetailView::awardTapped(const AwardPtr &award)
{
    // Another user's awards are only shown.
    if (!award || !m_archivement || !medalCardOfLoggedInUser(m_archivement->userId))
        return;
    if (awardClick)
        awardClick(award);
}

void ArchivementDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ArchivementDetailView::layoutSubviews()
{
    const double W = width();
    const double H = height();
    const bool small = MedalLayout::isSmallScreen();
    const bool lighted = m_archivement && m_archivement->status == ArchivementStatus::kLighted;
    // isHidden() reports an explicit hide, whereas isVisible() would also be false until the
    // parent is shown. The layout therefore comes out right before the card is on screen.
    const bool shareShown = !m_shareView->isHidden();
    const double top = shareShown ? 0 : 30;

    // The 68 kept free is the share strip's 58 plus a gap of 10. At a height of 500 the card is
    // 432 high and the strip runs from 442 to 500; a small screen takes 15 more off the card.
    // Without the strip the card starts 30 lower.
    const QRectF back(0, top, W, H - 68 - (small ? 15 : 0));
    m_back->setGeometry(back.toAlignedRect());
    const QRectF icon((W - kIconSide) / 2, 0, kIconSide, kIconSide);
    m_icon->setGeometry(icon.toAlignedRect());
    m_closeButton->setGeometry(QRectF(W - 26, top, 26, 26).toAlignedRect());

    const QSizeF titleSize = medalCardFittedSize(m_titleLabel, 400);
    double titleY = icon.bottom() + 15;
    if (lighted)
        titleY = small ? icon.bottom() : icon.bottom() + 20;
    const QRectF title((W - titleSize.width()) / 2, titleY, titleSize.width(), titleSize.height());
    m_titleLabel->setGeometry(title.toAlignedRect());

    const QSizeF descSize = medalCardFittedSize(m_descLabel, 400);
    QRectF desc;
    // At W = 300 a text 320 wide exceeds the limit of 280 and gets a box 190 wide starting at x =
    // 65.
    if (descSize.width() > W - 20) {
        // Too wide for one line: a box half as wide (plus a margin) and two lines high.
        desc = QRectF((W - descSize.width() / 2 - 10) / 2, title.bottom() + 6, descSize.width() / 2 + 30,
                      descSize.height() * 2);
        m_descLabel->setWordWrap(true);
    } else {
        desc = QRectF((W - descSize.width()) / 2, title.bottom() + 6, descSize.width(), descSize.height());
        m_descLabel->setWordWrap(false);
    }
    m_descLabel->setGeometry(desc.toAlignedRect());

    if (!m_timeLabel->isHidden()) {
        // Placed from the bottom of the description, so it moves down when that takes two lines.
        const QSizeF timeSize = medalCardFittedSize(m_timeLabel, 300);
        m_timeLabel->setGeometry(QRectF((W - timeSize.width()) / 2, desc.bottom() + 20 + (small ? 10 : 0),
                                        timeSize.width(), timeSize.height())
                                     .toAlignedRect());
    }

    // build() puts nothing but a MedalLogoView in this member, which the cast relies on.
    const QSize logoSize = static_cast<MedalLogoView *>(m_logoView)->imageSize();
    if (m_awardsView->isHidden()) {
        const double d = small ? -20 : 0;
        // Positions are relative to the card. At H = 500 the button spans 367 to 407, 25 above the
        // card's lower edge at 432; a small screen lifts it and the logo by 20.
        m_lightButton->setGeometry(QRectF(20, H - 65 - 68 + d, W - 40, 40).toAlignedRect());
        m_logoView->setGeometry(
            QRectF((W - logoSize.width()) / 2, H - 45 - 68 + d, logoSize.width(), logoSize.height()).toAlignedRect());
        m_back->rulesY.reset();
    } else {
        const double e = small ? -10 : 0;
        // The button needs more room than the logo, so an unlit medal's strip sits 30 higher. At H
        // = 500 it ends at 357 and the button starts at 367, the same place as without awards.
        const QRectF awards(0, H - kMedalCardAwardSide - 68 - (lighted ? 85 : 115), W, kMedalCardAwardSide + 40);
        m_awardsView->setGeometry(awards.toAlignedRect());
        // The strip is a child of the painted ground, so its coordinates serve for the rules
        // unchanged.
        m_back->rulesY = awards.top() + 10;
        m_lightButton->setGeometry(QRectF(20, awards.bottom() + 10 + e, W - 40, 40).toAlignedRect());
        m_logoView->setGeometry(QRectF((W - logoSize.width()) / 2, awards.bottom() + 10 + e, logoSize.width(),
                                       logoSize.height())
                                    .toAlignedRect());
    }
    if (shareShown)
        m_shareView->setGeometry(QRectF(0, back.bottom() + 10, W, 58).toAlignedRect());
    m_back->update();
}
