/*
 * Builds the row for one comment and fills it again for each new model. The constructor creates
 * the child views once; setCommentModel then sets and places them from top to bottom, so a
 * recycled row needs no separate reset. The static height functions repeat the same vertical sums
 * without a widget, which means a change to a gap or font size has to be made in both places. An
 * avatar tap opens a profile through ProfileRoutes from the host screen, while link taps in the
 * text go to the delegate.
 */
#include "Feed/Kit/Comments/KRCommentCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Logic/Comments/DynamicCommentsLogic.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/TableView.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// The text column starts here, right of the avatar that spans x 10 to 50. Together with kTextInset
// it leaves 20 free on the right: a 375 wide screen gives a column of 295, from 60 to 355.
constexpr double kKRCommentLeft = 60;
// These sizes set the label fonts and also feed the measurements, so the height functions agree
// with what the labels draw.
constexpr double kKRCommentNameSize = KitStyle::fontSize(FontRole::Body);
constexpr double kKRCommentTimeSize = KitStyle::fontSize(FontRole::Badge);
constexpr double kKRCommentTextSize = KitStyle::fontSize(FontRole::Body);

QFont krCommentLevelFont()
{
    // The level badge's bold oblique face.
    QFont font = KitStyle::font(FontRole::Footnote);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QString krCommentShownText(const KRCommentModel &model)
{
    // A model without a comment string counts as empty text, so layout and measuring need no test
    // of their own.
    return model.commentString ? model.commentString->text : QString();
}

// The reply target's name as the text shows it after "@".
std::optional<QString> krCommentReplyTargetName(const KRCommentModel &model)
{
    // The range covers the "@" and the name, so a length below 2 holds no name. For location 3 and
    // length 5 the result is the 4 characters from position 4.
    const std::optional<TextHighlightRange> mention = model.mentionRange();
    if (!mention || mention->length < 2)
        return std::nullopt;
    return krCommentShownText(model).mid(mention->location + 1, mention->length - 1);
}

} // namespace

// The empty bodies let a delegate override only the taps it handles.
void KRCommentCellDelegate::didTappedUrl(KRCommentCell *, const QString &) {}

void KRCommentCellDelegate::atUserLabelDidClickedWithUid(KRCommentCell *, const KorvaIMBaseUserInfoPtr &, qint32) {}

KRCommentCell::KRCommentCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setUpViews();
}

void KRCommentCell::setUpViews()
{
    QWidget *content = contentView();
    auto *avatar = new KorvaIMProfileButton(QRectF(10, 10, 40, 40), 0.3, content);
    avatar->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, 40));
    connect(avatar, &QAbstractButton::clicked, this, [this] { iconClicked(); });
    m_avatar = avatar;

    auto *name = new QLabel(content);
    // The name arrives as HTML from LeaderNameStrings, which styles the level apart from the name.
    name->setTextFormat(Qt::RichText);
    name->setFont(TextSizing::systemFontOfSize(kKRCommentNameSize));
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::Brand));
    name->setPalette(namePalette);
    m_nameLabel = name;

    auto *mark = new QLabel(content);
    mark->hide();
    m_certifiedMark = mark;

    auto *time = new QLabel(content);
    time->setTextFormat(Qt::PlainText);
    time->setFont(TextSizing::systemFontOfSize(kKRCommentTimeSize));
    QPalette timePalette = time->palette();
    timePalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    time->setPalette(timePalette);
    m_timeLabel = time;

    auto *comment = new CommentLinkLabel(content);
    comment->setAttribute(Qt::WA_TranslucentBackground);
    comment->setTextColor(Palette::color(PaletteRole::SecondaryTextGrey));
    comment->setFont(TextSizing::systemFontOfSize(kKRCommentTextSize));
    // Link taps of each kind arrive here; linkTapped sorts them by kind.
    connect(comment, &CommentLinkLabel::linkTapped, this,
            [this](const CommentLinkLabel::Link &link) { linkTapped(link.kind, link.text); });
    m_commentLabel = comment;
}

bool KRCommentCell::isFileServerAddress(const QString &url)
{
    const QString base = ServerEnvironment::downloadBaseUrl();
    // The "?" is part of the prefix so that a longer address which merely begins like the base
    // does not match: with base B, "B?id=5" passes and "Bx?id=5" does not. An empty base matches
    // nothing.
    return !base.isEmpty() && url.startsWith(base + QLatin1Char('?'));
}

void KRCommentCell::setCommentModel(const KRCommentModelPtr &model)
{
    m_commentModel = model;
    const double S = MenuSupport::screenWidth() - kTextInset;
    // Avatar: a file id, or a file server address; any other address is never fetched, so
    // a comment cannot make the row call a server of its writer's choosing.
    const QString icon = model ? model->iconURL : QString();
    if (icon.contains(QLatin1Char('/'))) {
        // An id found in the address wins over the address itself, since only the id is then
        // handed to the avatar.
        const qint64 fileId = NSParameterHelper::fileIdFromUrl(icon);
        if (fileId > 0)
            m_avatar->setImageID(fileId);
        else if (isFileServerAddress(icon))
            m_avatar->setImageUrl(icon);
        else
            m_avatar->setImageID(0);
    } else {
        // toLongLong gives 0 for empty or non-numeric text, so a model without an icon ends with
        // image id 0, as a refused address does.
        m_avatar->setImageID(icon.toLongLong());
    }
    const KorvaIMBaseUserInfoPtr user = model ? model->userInfo : nullptr;
    const auto *member = dynamic_cast<const KRActivityMemberBriefInfo *>(user.get());
    // iconClicked makes the same test to choose the profile screen; keep the two alike. The cast
    // of a null user gives null, so no user means no partner.
    const bool partner = member && member->memberSource == 1;
    m_avatar->setProfileType(partner ? 1 : 0);
    m_avatar->setGender(partner || !user ? 0 : user->gender());

    // Name with the leader certification and level.
    LeaderNameStyle style;
    style.font = m_nameLabel->font();
    style.level = user ? user->level : 0;
    style.levelColor = Palette::color(PaletteRole::LevelBadge);
    style.levelFont = krCommentLevelFont();
    style.limitWidth = S;
    // Without setting info or an authentication record the status keeps the default of
    // LeaderNameStyle.
    if (user && user->userSettingInfo && user->userSettingInfo->guideAuthentication)
        style.status = user->userSettingInfo->guideAuthentication->value(QStringLiteral("status")).toInt();
    const QString nickName = model ? model->nickName : QString();
    const std::optional<LeaderNameLine> line = LeaderNameStrings::attributedString(nickName, style);
    m_nameLabel->setText(line ? line->html() : QString());
    // The height comes from the plain nickname, as in cellHeightWithCommentModel, so the level
    // badge in the HTML does not change the row's height.
    const double nameHeight = TextSizing::adaptiveLabelSingleLineSizeWith(nickName, kKRCommentNameSize).height();
    // sizeHint reads the HTML just set, so this has to follow setText. The cap keeps a long name
    // inside the column.
    const double nameWidth = std::min(double(m_nameLabel->sizeHint().width()), S);
    m_nameLabel->setGeometry(int(kKRCommentLeft), 10, int(nameWidth), int(std::ceil(nameHeight)));
    if (line && line->certifiedPicture) {
        const QImage picture = Icons::imageForName(QString::fromLatin1(LeaderNameLine::kCertifiedPictureName), 14);
        m_certifiedMark->setPixmap(QPixmap::fromImage(picture));
        // The mark starts from the capped width and so follows the visible end of the name.
        m_certifiedMark->setGeometry(int(kKRCommentLeft + nameWidth + LeaderNameLine::kPictureOffsetX),
                                     int(10 - LeaderNameLine::kPictureOffsetY), 14, 14);
        m_certifiedMark->show();
    } else {
        m_certifiedMark->hide();
    }

    const QString timeText = model ? model->timeString : QString();
    m_timeLabel->setText(timeText);
    const QSizeF timeSize = TextSizing::adaptiveLabelSingleLineSizeWith(timeText, kKRCommentTimeSize);
    // The time sits directly under the name: a name 20 high puts it at 30.
    const double timeTop = 10 + std::ceil(nameHeight);
    m_timeLabel->setGeometry(int(kKRCommentLeft), int(timeTop), int(std::ceil(std::min(timeSize.width(), S))),
                             int(std::ceil(timeSize.height())));

    const QString said = model ? krCommentShownText(*model) : QString();
    // Both names are set for each model, so a recycled row does not keep the reply target of its
    // previous comment.
    m_commentLabel->setCommenterName(std::nullopt);
    m_commentLabel->setReplyTargetName(model ? krCommentReplyTargetName(*model) : std::nullopt);
    m_commentLabel->setCommentText(said);
    const QSizeF fitted = DynamicCommentsLogic::fittedEmoticonTextSize(said, m_commentLabel->font(), S);
    // With a name 20 high and a time 14 high the text starts at 10 + 20 + 14 + 5 = 49. The label
    // gets 4 more than the measured height.
    m_commentLabel->setGeometry(int(kKRCommentLeft), int(timeTop + std::ceil(timeSize.height()) + 5),
                                int(std::min(fitted.width(), S)), int(fitted.height() + 4));
}

double KRCommentCell::cellHeightWithCommentModel(const KRCommentModelPtr &model)
{
    return cellHeightWithCommentModel(model, MenuSupport::screenWidth() - kTextInset);
}

double KRCommentCell::cellHeightWithCommentModel(const KRCommentModelPtr &model, double columnWidth)
{
    if (!model)
        return 0;
    const double name = std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(model->nickName, kKRCommentNameSize).height());
    const double time = std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(model->timeString, kKRCommentTimeSize).height());
    // There is no label to ask for its font here, so it is built from the same size that
    // setUpViews uses.
    const double text = DynamicCommentsLogic::fittedEmoticonTextSize(krCommentShownText(*model),
                                                                     TextSizing::systemFontOfSize(kKRCommentTextSize),
                                                                     columnWidth)
                            .height();
    // 29 is the 10 above the name, the 5 between time and text, the 4 added to the text label and
    // 10 below it. Heights of 20, 14 and 36 give 99, where the text label ends at 89.
    return name + time + text + 29;
}

void KRCommentCell::iconClicked()
{
    // The host is a QPointer, so it reads as null once the screen is destroyed and a late tap does
    // nothing.
    if (!m_host || !m_commentModel || !m_commentModel->userInfo)
        return;
    const KorvaIMBaseUserInfoPtr user = m_commentModel->userInfo;
    const auto *member = dynamic_cast<const KRActivityMemberBriefInfo *>(user.get());
    if (member && member->memberSource == 1)
        ProfileRoutes::shared().openPartnerUserHome(m_host, member->uidString);
    else
        ProfileRoutes::shared().openUserHomeWithUser(m_host, user);
}

void KRCommentCell::linkTapped(int kind, const QString &text)
{
    // The model is needed as well as the delegate, because a mention passes on the model's atUser
    // and not the tapped text. Other link kinds are ignored.
    if (!m_delegate || !m_commentModel)
        return;
    if (kind == CommentLinkLabel::WebLink)
        m_delegate->didTappedUrl(this, text);
    else if (kind == CommentLinkLabel::Mention)
        m_delegate->atUserLabelDidClickedWithUid(this, m_commentModel->atUser(), 0);
}
