#include "Feed/Screens/Layouts/DynamicRowParts.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Publishing/QXDynamicIssueTask.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kDynamicRowPartsIconPoints = 14;

} // namespace

QFont DynamicRowParts::levelFont()
{
    QFont font = KitStyle::font(FontRole::Footnote);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel *DynamicRowParts::label(const QFont &font, PaletteRole role, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(role));
    label->setPalette(palette);
    return label;
}

QWidget *DynamicRowParts::card(QWidget *parent)
{
    auto *card = new QWidget(parent);
    platform::setBackgroundColor(card, Palette::color(PaletteRole::Surface));
    ViewDrawing::roundCornerRadius(card, 5, 0.5, Palette::color(PaletteRole::FillGrey));
    return card;
}

KRButton *DynamicRowParts::typeTag(const QString &title, QWidget *parent)
{
    auto *tag = new KRButton(parent);
    tag->setImage(Icons::image(IconId::DiscoverTagGray, kDynamicRowPartsIconPoints), KRButton::Normal);
    tag->setTitle(title, KRButton::Normal);
    tag->setTitleColor(Palette::color(PaletteRole::SecondaryText), KRButton::Normal);
    tag->setTitleFont(KitStyle::font(FontRole::Footnote));
    tag->setTitleEdgeInsets({0, 3, 0, 0});
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tag;
}

KRButton *DynamicRowParts::commentEntry(QWidget *parent)
{
    auto *entry = new KRButton(parent);
    entry->setImage(Icons::image(IconId::DiscoverComment, kDynamicRowPartsIconPoints), KRButton::Normal);
    entry->setTitle(KRLocalizedString(QStringLiteral("我要说一句...")), KRButton::Normal);
    entry->setTitleColor(Palette::color(PaletteRole::FieldLine), KRButton::Normal);
    entry->setTitleFont(KitStyle::font(FontRole::Detail));
    entry->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    entry->setImageEdgeInsets({0, 10, 0, 0});
    entry->setTitleEdgeInsets({0, 15, 0, 0});
    platform::setBackgroundColor(entry, Palette::color(PaletteRole::Surface));
    ViewDrawing::roundCornerRadius(entry, 5, 0.5, Palette::color(PaletteRole::Separator));
    // The plate darkens while pressed; the image keeps its look.
    QObject::connect(entry, &QAbstractButton::pressed, entry, [entry] {
        platform::setBackgroundColor(entry, Palette::color(PaletteRole::FillLight));
    });
    QObject::connect(entry, &QAbstractButton::released, entry, [entry] {
        platform::setBackgroundColor(entry, Palette::color(PaletteRole::Surface));
    });
    return entry;
}

void DynamicRowParts::fillName(QLabel *nameLb, QLabel *certifiedMark, const KorvaIMBaseUserInfoPtr &author, qint64 level,
                               double limitWidth)
{
    LeaderNameStyle style;
    style.font = nameLb->font();
    style.normalColor = Palette::color(PaletteRole::Text);
    style.level = level;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = levelFont();
    style.limitWidth = limitWidth;
    if (author && author->userSettingInfo && author->userSettingInfo->guideAuthentication)
        style.status = author->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    const std::optional<LeaderNameLine> line =
        author ? LeaderNameStrings::attributedString(author->nickName, style) : std::nullopt;
    nameLb->setText(line ? line->html() : QString());
    if (line && line->certifiedPicture) {
        const QImage picture =
            Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), int(kCertifiedSide));
        certifiedMark->setPixmap(QPixmap::fromImage(picture));
        certifiedMark->show();
    } else {
        certifiedMark->hide();
    }
}

void DynamicRowParts::placeCertifiedMark(QLabel *certifiedMark, const QLabel *nameLb, const QRectF &nameFrame)
{
    const double nameWidth = std::min(double(nameLb->sizeHint().width()), nameFrame.width());
    ViewGeometry::setFrame(certifiedMark,
                           QRectF(nameFrame.x() + nameWidth + LeaderNameLine::kPictureOffsetX,
                                  nameFrame.y() + (nameFrame.height() - kCertifiedSide) / 2 - LeaderNameLine::kPictureOffsetY,
                                  kCertifiedSide, kCertifiedSide));
}

void DynamicRowParts::observeIssueState(QObject *observer, std::function<DynamicInfoPtr()> shownPost,
                                        std::function<void()> changed)
{
    // The queue reports every task; only the very post object shown concerns the row.
    platform::NotificationCenter::defaultCenter().observe<DynamicIssueStateChangedNote>(
        observer, [shownPost = std::move(shownPost), changed = std::move(changed)](const DynamicIssueStateChangedNote &note) {
            const QXDynamicIssueTaskPtr &task = note.task;
            const DynamicInfoPtr post = task ? shownPost() : nullptr;
            if (post && task->dynamicInfo() == post)
                changed();
        });
}
