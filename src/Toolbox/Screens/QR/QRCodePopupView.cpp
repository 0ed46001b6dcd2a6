/*
 * Shows a team's or a user's QR card over a dimmed view, and saves its code or passes it on for
 * sharing. The widgets are built once in the constructor; the type and the team or user should be
 * set before the popup is laid out, since the setters fill the labels but do not draw the code.
 * Layout draws it, in two passes when a locally stored picture must first be decoded for the
 * centre. Closing fades the popup and then deletes it, so it serves for one showing, and callbacks
 * that may come later hold a guarded pointer.
 */
#include "Toolbox/Screens/QR/QRCodePopupView.h"

#include <QPointer>

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Base/Images/QRCodeImage.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Core/Files/LocalFileManager.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

using platform::keytext::text;

constexpr int kPictureSide = 50;
constexpr int kNameX = 70;
constexpr int kNameWidth = 170;
constexpr int kGenderSide = 14;
constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 35;
constexpr double kFade = 0.1;

QColor cardGrey() { return Palette::color(PaletteRole::FillPanel); } // the grey 234 plate

// The card: a rounded plate; a tap on it closes the popup as well.
class PopupCard : public QWidget
{
public:
    // There is no mouse handler here on purpose of the tap: QWidget ignores presses and releases
    // by default, so they travel up to the popup, whose release handler closes it.
    explicit PopupCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(plate, cardGrey());
    }
};

// "保存" and "分享": a title on a rounded plate.
class PlateButton : public KRButton
{
public:
    PlateButton(const QColor &plate, QWidget *parent) : KRButton(parent), m_plate(plate) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, isDown() ? m_plate.darker(110) : m_plate);
        // Qt allows one active painter on a widget at a time, so this one ends before the base
        // class paints over the plate.
        painter.end();
        KRButton::paintEvent(event);
    }

private:
    QColor m_plate;
};

} // namespace

QRCodePopupView::QRCodePopupView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

QRCodePopupView::~QRCodePopupView() = default;

void QRCodePopupView::initViews()
{
    setObjectName(QStringLiteral("QRCodePopupView"));
    setAttribute(Qt::WA_TranslucentBackground);

    // The popup owns the card and the card owns the rest, so all positions below are relative to
    // the card and centring moves one widget. The members only watch these objects.
    m_card = new PopupCard(this);
    m_card->setObjectName(QStringLiteral("card"));
    m_card->resize(kCardWidth, kCardHeight);

    m_imageBtn = new KRWebImageButton(m_card);
    m_imageBtn->setObjectName(QStringLiteral("imageBtn"));
    m_imageBtn->setGeometry(10, 10, kPictureSide, kPictureSide);
    // The mask cuts the square to a circle for the mouse as well as for drawing: a tap in a corner
    // of the square lands on the card and closes the popup.
    m_imageBtn->setMask(QRegion(0, 0, kPictureSide, kPictureSide, QRegion::Ellipse));
    m_imageBtn->setPlaceholderImageContentMode(KRButton::ContentMode::ScaleAspectFill);

    m_titleLb = KitText::makeLabel(m_card, {.font = KitStyle::font(FontRole::Title), .color = Palette::color(PaletteRole::Text)});
    m_titleLb->setObjectName(QStringLiteral("titleLb"));
    m_titleLb->setGeometry(kNameX, 10, kNameWidth, 20);
    m_subImageView = new platform::ImageView(m_card);
    m_subImageView->setObjectName(QStringLiteral("subImageView"));
    m_subImageView->resize(kGenderSide, kGenderSide);
    m_subImageView->hide();
    m_subTitleLb = KitText::makeLabel(m_card, {.font = KitStyle::font(FontRole::Footnote), .color = Palette::color(PaletteRole::SecondaryText)});
    m_subTitleLb->setObjectName(QStringLiteral("subTitleLb"));
    m_subTitleLb->setGeometry(kNameX, 32, kNameWidth, 18);
    m_subTitleLb2 = KitText::makeLabel(m_card, {.font = KitStyle::font(FontRole::Footnote), .color = Palette::color(PaletteRole::SecondaryText)});
    m_subTitleLb2->setObjectName(QStringLiteral("subTitleLb2"));
    m_subTitleLb2->setGeometry(kNameX, 50, kNameWidth, 15);

    m_qrCodeImageView = new platform::ImageView(m_card);
    m_qrCodeImageView->setObjectName(QStringLiteral("QRCodeImageView"));
    m_qrCodeImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_qrCodeImageView->setGeometry(15, 70, kCodeSide, kCodeSide);

    m_hintLb = KitText::makeLabel(m_card, {.font = KitStyle::font(FontRole::Footnote), .color = Palette::color(PaletteRole::SecondaryText)});
    m_hintLb->setObjectName(QStringLiteral("hintLb"));
    m_hintLb->setAlignment(Qt::AlignCenter);
    m_hintLb->setText(text("请用“维克萨途岚宝”扫描上面的二维码"));
    m_hintLb->setGeometry(0, 70 + kCodeSide + 10, kCardWidth, 15);

    // Three equal gaps around two buttons: (250 - 210) / 3 is about 13.3, so the buttons start at
    // about 13.3 and 131.7. Dividing by 3.0 keeps the fraction.
    const double gap = (kCardWidth - 2 * kButtonWidth) / 3.0;
    // Repeats the column above: the code ends at 70 + 220 = 290, the hint runs from 300 to 315 and
    // the buttons from 325 to 360, leaving 20 below them on the card of 380. A change to the
    // hint's place or height must be made here too.
    const int buttonsTop = 70 + kCodeSide + 10 + 15 + 10;
    QFont buttonFont = font();
    buttonFont.setPixelSize(KitStyle::fontSize(FontRole::Text));
    m_saveBtn = new PlateButton(Palette::color(PaletteRole::OnBrand), m_card);
    m_saveBtn->setObjectName(QStringLiteral("saveBtn"));
    m_saveBtn->setTitle(text("保存"), KRButton::Normal);
    m_saveBtn->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    m_saveBtn->setTitleFont(buttonFont);
    m_saveBtn->setFrame(QRectF(gap, buttonsTop, kButtonWidth, kButtonHeight));
    connect(m_saveBtn, &QAbstractButton::clicked, this, &QRCodePopupView::saveBtnClick);
    m_shareBtn = new PlateButton(Palette::color(PaletteRole::Brand), m_card);
    m_shareBtn->setObjectName(QStringLiteral("shareBtn"));
    m_shareBtn->setTitle(text("分享"), KRButton::Normal);
    m_shareBtn->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    m_shareBtn->setTitleFont(buttonFont);
    m_shareBtn->setFrame(QRectF(2 * gap + kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight));
    connect(m_shareBtn, &QAbstractButton::clicked, this, &QRCodePopupView::shareBtnClick);
}

void QRCodePopupView::setTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    // Stored even when null, because the drawing step reads it: without a team there is no link
    // and no code is drawn, while the labels stay as they were.
    m_teamInfo = team;
    if (!team)
        return;
    m_imageBtn->setPlaceholderImage(Icons::image(IconId::TeamDefault, kPictureSide));
    m_imageBtn->setFileId(team->picID());
    m_titleLb->setText(team->teamName);
    m_subTitleLb->setText(text("队伍ID：%@").replace(QLatin1String("%@"), QString::number(team->teamID)));
    m_subTitleLb2->setText(
        text("队长：%@").replace(QLatin1String("%@"), team->creater ? team->creater->nickName : QString()));
    m_subImageView->hide();
}

void QRCodePopupView::setUserInfo(const std::shared_ptr<KorvaIMUserInfo> &user)
{
    m_userInfo = user;
    if (!user)
        return;
    m_imageBtn->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, kPictureSide));
    m_imageBtn->setFileId(user->picID());
    m_titleLb->setText(user->displayName());
    m_subTitleLb->setText(text("用户名：%@").replace(QLatin1String("%@"), user->userName));
    m_subTitleLb2->clear();
    // 0 hides the icon, 1 shows the male one, and any other value shows the female one.
    if (user->gender() == 0) {
        m_subImageView->hide();
    } else {
        m_subImageView->setImage(Icons::image(user->gender() == 1 ? IconId::GenderMale : IconId::GenderFemale, kGenderSide));
        m_subImageView->show();
    }
    // Has to follow the new title, whose text it measures.
    placeGenderIcon();
}

void QRCodePopupView::placeGenderIcon()
{
    // The name is as wide as its text, so that the gender icon stands right after it.
    const int width = std::min(QFontMetrics(m_titleLb->font()).horizontalAdvance(m_titleLb->text()), kNameWidth - 17);
    // The 17 held back is the icon's 14 plus the gap of 3. A name 60 wide puts the icon at 70 + 60
    // + 3 = 133; one 200 wide is held to 153, and its icon runs from 226 to 240, the right edge of
    // the name column.
    m_titleLb->resize(width, m_titleLb->height());
    m_subImageView->move(m_titleLb->x() + width + 3, m_titleLb->y() + 3);
}

void QRCodePopupView::setQRCodeImage(const QImage &image)
{
    // A picture set here stops the drawing step at its first test. A null image does the opposite
    // and lets the next layout draw the code again.
    m_qrCodeImage = image;
    m_qrCodeImageView->setImage(image);
}

void QRCodePopupView::makeQRCodeImageIfNeeded()
{
    // Each layout comes through here, so a code already present must end the call before any work.
    if (!m_qrCodeImage.isNull())
        return;
    // A resize during decoding must not start a second decode; the callback will resume the
    // drawing.
    if (m_decodingIcon)
        return;
    // The type decides whose picture counts. A missing team or user gives 0, which skips decoding.
    const qint64 picId = m_type != 0 ? (m_teamInfo ? m_teamInfo->picID() : 0) : (m_userInfo ? m_userInfo->picID() : 0);
    if (picId != 0 && !m_iconDecoded && LocalFileManager::hasImageOfID(picId, 0)) {
        // Someone's own picture: decoded off the main thread, at the size the code's centre has.
        m_decodingIcon = true;
        QPointer<QRCodePopupView> self(this);
        LocalFileManager::imageOfIDAsync(picId, 0, QSize(120, 120), this, [self](const QImage &decoded) {
            if (!self)
                return;
            self->m_decodingIcon = false;
            // Set even if decoding gave a null image. Otherwise the call below would start the
            // same decode again, without end; this way it goes on to the default icon.
            self->m_iconDecoded = true;
            self->m_icon = decoded;
            // Runs the method again from the top, so a picture the caller set in the meantime is
            // still respected.
            self->makeQRCodeImageIfNeeded();
        });
        return;
    }
    // Still null when there is no picture id, the file is not stored locally, or decoding failed;
    // the default icon then takes the centre.
    QImage icon = m_icon;
    if (icon.isNull())
        icon = Icons::image(m_type != 0 ? IconId::TeamDefault : IconId::DefaultAvatar, 50);
    QString link;
    if (m_type != 0 && m_teamInfo)
        link = m_teamInfo->urlString();
    else if (m_type == 0 && m_userInfo)
        link = ShareData::personalCardUrl(m_userInfo->uid, m_userInfo->picID(), m_userInfo->nickName);
    // No link means the matching team or user was not set. The code stays null, so a later layout
    // tries again.
    if (link.isEmpty())
        return;
    // Our links are drawn with https as they are served.
    const QImage code = QRCodeImage::getQRCodeImageWithString(link, 200, icon, true);
    if (code.isNull())
        return;
    // Link and picture are recorded together once drawing has succeeded; after a failure both are
    // left alone and the next layout retries.
    m_qrCodeString = link;
    m_qrCodeImage = code;
    m_qrCodeImageView->setImage(code);
}

void QRCodePopupView::layoutSubviews()
{
    // A view of 390 by 844 puts the card at 70, 232. In a view smaller than the card the offsets
    // turn negative and it overhangs on both sides.
    m_card->move((width() - kCardWidth) / 2, (height() - kCardHeight) / 2);
    makeQRCodeImageIfNeeded();
}

void QRCodePopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QRCodePopupView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::color(PaletteRole::DimmingLight));
}

void QRCodePopupView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the view beneath.
    event->accept();
}

void QRCodePopupView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    backGroundClick();
}

void QRCodePopupView::showInView(QWidget *view)
{
    if (!view)
        return;
    // Qt hides a widget when it is given a new parent, which is why show() comes after this.
    if (parentWidget() != view)
        setParent(view);
    setGeometry(view->rect());
    auto *effect = new QGraphicsOpacityEffect(this);
    // Fully transparent before show(), so the popup does not flash at full strength ahead of the
    // fade.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    show();
    raise();
    // Called directly because no resize event comes if the popup already had this size, and the
    // card would be neither centred nor given its code.
    layoutSubviews();
    platform::Animation::animate(effect, "opacity", 1.0, kFade);
}

void QRCodePopupView::viewDisappear()
{
    // Normally the effect left by showInView; one is made only for a popup shown some other way.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    QPointer<QRCodePopupView> self(this);
    // Hiding and deletion wait for the end of the fade. The popup may be deleted along with its
    // parent before then, hence the test.
    platform::Animation::animate(effect, "opacity", 0.0, kFade, platform::Animation::Curve::EaseInOut, [self](bool) {
        if (!self)
            return;
        self->hide();
        self->deleteLater();
    });
}

void QRCodePopupView::backGroundClick()
{
    viewDisappear();
}

void QRCodePopupView::saveBtnClick()
{
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        UIAlertViewUtility::showMsg(text("请在iPhone的“设置-隐私-照片”选项中，允许维克萨途岚宝访问你的手机相册"));
        return;
    }
    // The code can still be missing while the centre picture is being decoded or when there was no
    // link; the tap then does nothing.
    if (m_qrCodeImage.isNull())
        return;
    QPointer<QRCodePopupView> self(this);
    // An empty error means success. If the popup has closed meanwhile, only the message is
    // dropped.
    PhotoAlbum::saveToPhotoLibraryWithMetadata(m_qrCodeImage, {}, PhotoAlbum::Origin::Picked,
                                               [self](const QUrl &, const QString &error) {
                                                   if (!self)
                                                       return;
                                                   ViewProgress::showMessage(self.data(), error.isEmpty() ? text("已保存到相册") : error);
                                               });
}

void QRCodePopupView::shareBtnClick()
{
    // Runs while the popup is still whole, so the handler can read its picture and link. It must
    // copy what it needs for later, as the popup is deleted after the fade. Without a handler the
    // button just closes.
    if (m_shareHandler)
        m_shareHandler(this);
    viewDisappear();
}
