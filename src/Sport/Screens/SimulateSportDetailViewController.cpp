/*
 * Shows one record without points as a picture card and lets the user share it, delete it or open
 * its owner's page. viewDidLoad builds the card, then the bar, then fills the card from
 * m_trackInfo, which must be set before the view loads because reloadData runs nowhere else.
 * Layout and reloadData both call showTotalTime, since the duration's font size depends on the
 * label's width as well as on the record. Sharing grabs the view as an image with the bar hidden;
 * deleting goes through an alert and SportRecordDeleter.
 */
#include "Sport/Screens/SimulateSportDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Sport/Logic/Figures/SportFigures.h"
#include "Sport/Screens/Figures/SportRichText.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportRecordDeleter.h"
#include "Sport/Screens/SportStyle.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace {

const QColor kGold = SportStyle::illustrationGold();
const QColor kLightGold = Palette::color(PaletteRole::GoldLight);

QLabel *cardLabel(QWidget *parent, double size, const QColor &colour, bool bold = false)
{
    auto *l = new QLabel(parent);
    QFont font = TextSizing::systemFontOfSize(size);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// An empty name gives a button without an icon, as the type and tip buttons need; setupContentView
// then sets their font and style sheet. A name that yields no picture ends the same way.
QPushButton *flatButton(QWidget *parent, const QString &image)
{
    auto *b = new QPushButton(parent);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The bar's buttons are white on the bar.
    const QImage icon = image.isEmpty() ? QImage() : Icons::imageForName(image, 22, Palette::color(PaletteRole::OnBrand));
    if (!icon.isNull()) {
        b->setIcon(QPixmap::fromImage(icon));
        b->setIconSize({22, 22});
    }
    return b;
}

// The card's own backdrop: a warm paper card on a dark green ground.
class CardBackground : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by setupContentView once the card widget exists; until then only the ground is painted.
    // It must be a direct child of this widget, because its geometry is used unconverted as
    // painting coordinates.
    QWidget *card = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, SportStyle::illustrationGroundTop());
        ground.setColorAt(1, SportStyle::illustrationGroundBottom());
        p.fillRect(rect(), ground);
        if (card) {
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::color(PaletteRole::Cream));
            p.drawRoundedRect(card->geometry(), 8, 8);
        }
        // A pen is needed again: NoPen, which keeps the card free of an outline, would leave the
        // text below it undrawn.
        p.setPen(SportStyle::illustrationStroke());
        QFont font = p.font();
        font.setPointSizeF(KitStyle::fontSize(FontRole::Footnote));
        p.setFont(font);
        if (card)
            p.drawText(QRect(0, card->geometry().bottom() + 30, width(), 20), Qt::AlignCenter, QStringLiteral("Pendari"));
    }
};

} // namespace

SimulateSportDetailViewController::SimulateSportDetailViewController(QObject *parent) : KorvaViewController(parent) {}

void SimulateSportDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // The card comes first because setupNavibar ends with a layout pass that moves the card's
    // labels, and because a bar created later lies above the background.
    setupContentView();
    setupNavibar();
    reloadData();
}

void SimulateSportDetailViewController::setupContentView()
{
    auto *background = new CardBackground(view());
    background->setObjectName(QStringLiteral("cardBackground"));
    background->setGeometry(view()->rect());
    m_card = new QWidget(background);
    background->card = m_card;
    m_profileButton = new KorvaIMProfileButton(QRectF(0, 0, 60, 60), m_card);
    connect(m_profileButton, &QAbstractButton::clicked, this, &SimulateSportDetailViewController::showUserInfo);
    m_nameLabel = cardLabel(m_card, 15, kGold);
    m_dateLabel = cardLabel(m_card, 11, kLightGold);
    m_typeButton = flatButton(m_card, QString());
    m_typeButton->setFont(KitStyle::font(FontRole::Text));
    // This replaces the sheet from flatButton, so it repeats the border and background rules and
    // adds the text colour. The tip button copies the result below.
    m_typeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(kGold.name()));
    m_timeCaption = cardLabel(m_card, 13, kLightGold);
    m_timeCaption->setText(KRLocalizedString(QStringLiteral("总耗时")));
    m_kcalCaption = cardLabel(m_card, 13, kLightGold);
    m_kcalCaption->setText(KRLocalizedString(QStringLiteral("热量(大卡)")));
    m_totolTime = cardLabel(m_card, 30, kGold, true);
    // showTotalTime hands over HTML, with numbers and units in different sizes.
    m_totolTime->setTextFormat(Qt::RichText);
    m_calories = cardLabel(m_card, 30, kGold, true);
    m_tipButton = flatButton(m_card, QString());
    m_tipButton->setFont(KitStyle::font(FontRole::Caption));
    m_tipButton->setStyleSheet(m_typeButton->styleSheet());
}

void SimulateSportDetailViewController::setupNavibar()
{
    m_naviBar = new QWidget(view());
    m_naviBar->setObjectName(QStringLiteral("naviBar"));
    m_backButton = flatButton(m_naviBar, QStringLiteral("button-Return"));
    m_backButton->setAccessibleName(KRLocalizedString(QStringLiteral("返回")));
    m_deleteButton = flatButton(m_naviBar, QStringLiteral("title_delete_nor"));
    m_deleteButton->setAccessibleName(KRLocalizedString(QStringLiteral("删除")));
    m_shareButton = flatButton(m_naviBar, QStringLiteral("share_img"));
    m_shareButton->setAccessibleName(KRLocalizedString(QStringLiteral("分享")));
    connect(m_backButton, &QPushButton::clicked, this, &SimulateSportDetailViewController::backClick);
    connect(m_deleteButton, &QPushButton::clicked, this, &SimulateSportDetailViewController::deleteMySportTrack);
    connect(m_shareButton, &QPushButton::clicked, this, &SimulateSportDetailViewController::shareMySportTrack);
    viewDidLayoutSubviews();
}

void SimulateSportDetailViewController::viewDidLayoutSubviews()
{
    // Guards a layout that comes before viewDidLoad has built the card. The bar has its own check
    // below because it is built after the card.
    if (!m_card)
        return;
    const int W = view()->width(), H = view()->height();
    if (auto *background = view()->findChild<QWidget *>(QStringLiteral("cardBackground")))
        background->setGeometry(view()->rect());
    // The card keeps at least 20 free at either side: a view 375 wide gives 320 at x = 27, one 320
    // wide gives 280 at x = 20. The height is fixed, so a view 568 high puts the top at 84, clear
    // of the bar's 66.
    const int cardW = std::min(W - 40, 320), cardH = 400;
    m_card->setGeometry((W - cardW) / 2, (H - cardH) / 2, cardW, cardH);
    m_profileButton->setGeometry(cardW / 2 - 30, 58, 60, 60);
    m_nameLabel->setGeometry(cardW / 2 - 130, 118, 260, 30);
    m_dateLabel->setGeometry(0, 148, cardW, 16);
    m_typeButton->setGeometry(cardW / 2 - 100, 175, 200, 60);
    const int dividerTop = 245;
    m_timeCaption->setGeometry(50, dividerTop - 10, cardW / 2 - 50, 20);
    m_kcalCaption->setGeometry(cardW / 2, dividerTop - 10, cardW / 2 - 50, 20);
    m_totolTime->setGeometry(50, dividerTop + 10, cardW / 2 - 50, 50);
    m_calories->setGeometry(cardW / 2, dividerTop + 10, cardW / 2 - 50, 50);
    m_tipButton->setGeometry(50, dividerTop + 60, cardW - 100, 50);
    // The label's width may just have changed, so the font size that fits is sought again.
    showTotalTime();
    if (m_naviBar) {
        m_naviBar->setGeometry(0, 0, W, 66);
        m_backButton->setGeometry(0, 22, 44, 44);
        m_deleteButton->setGeometry(W - 44, 22, 44, 44);
        m_shareButton->setGeometry(W - 88, 22, 44, 44);
        m_naviBar->raise();
    }
}

// The card brings its own bar. A stack that does not hide its bar for the screens that ask
// would lay it over the card's back, share and delete buttons, so the card hides it while it
// shows and gives it back when it goes.
void SimulateSportDetailViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    platform::NavigationController *navigation = navigationController();
    // Only a bar that is showing is hidden and remembered; one that was hidden before stays hidden
    // after the card goes.
    if (navigation && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true, animated);
        m_restoresStackBar = true;
    }
}

void SimulateSportDetailViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    if (!m_restoresStackBar)
        return;
    // Cleared before the stack is looked up, so one hiding is answered by at most one showing,
    // even if the card disappears twice in a row or no longer has a stack.
    m_restoresStackBar = false;
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

// One date stands for the whole span, taken from the end: 8:05 to 9:10 on 5 March 2024 gives
// "2024.3.5 08:05-09:10", and a record from 23:50 to 00:20 carries the date of the second day.
QString SimulateSportDetailViewController::getStartToEndTimeStringWith(const KorvaTrackInfo &record)
{
    const auto end = DateUtility::getDateComponentsWithDate(record.endTime());
    const auto start = DateUtility::getDateComponentsWithDate(record.startTime());
    return formatText(QStringLiteral("%d.%d.%d %02d:%02d-%02d:%02d"),
                      {end.year, end.month, end.day, start.hour, start.minute, end.hour, end.minute});
}

void SimulateSportDetailViewController::reloadData()
{
    if (!m_trackInfo)
        return;
    const KorvaTrackInfo &record = *m_trackInfo;
    // The owner's profile as the contacts keep it; a stranger's is asked of the server.
    const KorvaIMUserInfoPtr owner = record.createrId() != 0 ? KorvaIMUserInfo::userInfoWithID(record.createrId()) : nullptr;
    // Without an owner, as with a creator id of 0, the picture button stays as it was built.
    if (owner) {
        m_profileButton->setProfileInfo(owner);
        m_profileButton->setGender(owner->gender());
    }
    // The record's own name first, then the session's for the user's own records: a profile
    // still on its way from the server names the user by the id.
    QString name = record.createrName();
    if (name.isEmpty())
        if (const auto user = SportAccount::loggedInUserInfo(); user && user->uid == record.createrId())
            name = user->nickName;
    if (name.isEmpty() && owner)
        name = owner->displayName();
    m_nameLabel->setText(name);
    m_dateLabel->setText(getStartToEndTimeStringWith(record));
    // The record's own type name is the fallback. A type known to SportHelper overrides it and
    // brings an icon; an unknown one shows text alone.
    QString typeTitle = record.trackTypeName();
    QString typeImage;
    if (const auto entry = SportHelper::getIconImageTitleWith(record.sportType())) {
        typeTitle = entry->value(QStringLiteral("title")).toString();
        typeImage = entry->value(QStringLiteral("image")).toString();
    }
    m_typeButton->setText(typeTitle);
    m_typeButton->setIcon(QPixmap::fromImage(typeImage.isEmpty() ? QImage() : Icons::imageForName(typeImage, 36)));
    m_typeButton->setIconSize({36, 36});
    showTotalTime();
    m_calories->setText(formatText(QStringLiteral("%.1f"), {record.caloriesExhausted()}));
    // One bowl of rice counts as 100 kcal.
    m_tipButton->setText(formatText(KRLocalizedString(QStringLiteral("相当于%.2f碗米饭的热量")),
                                    {record.caloriesExhausted() / 100}));
}

// Hours and minutes in bold 30 with units in 14 are wider than the half card on a desktop font;
// both shrink together until the whole duration shows.
void SimulateSportDetailViewController::showTotalTime()
{
    if (!m_trackInfo)
        return;
    constexpr int kValueSize = 30, kUnitSize = 14, kSmallestValue = 14;
    const int room = m_totolTime->width();
    // Tries 30, 29, 28 and so on and takes the first size that fits. It settles for 14 even if
    // that is still too wide, which guarantees an end, and takes 30 at once while the label has no
    // width to measure against.
    for (int size = kValueSize;; --size) {
        QFont value = TextSizing::systemFontOfSize(size);
        value.setBold(true);
        // Keeps the ratio of 14 to 30 in whole numbers: a value of 24 gets a unit of 24 * 14 / 30
        // = 11. A value of 19 would give 8, so there the floor of 9 takes over.
        const QFont unit = TextSizing::systemFontOfSize(std::max(9, size * kUnitSize / kValueSize));
        const QString html = sportRichText(
            StringTime::formatedHourMinStringFromTimeSeconds(m_trackInfo->movingTime(), value, unit), kGold);
        // Measured as a document because the text mixes two fonts. It gets the label's font and no
        // margin, so that idealWidth is the width of the text itself; the default margin would
        // make it seem wider and shrink it too soon.
        QTextDocument shown;
        shown.setDocumentMargin(0);
        shown.setDefaultFont(m_totolTime->font());
        shown.setHtml(html);
        if (size <= kSmallestValue || room <= 0 || shown.idealWidth() <= room) {
            m_totolTime->setText(html);
            return;
        }
    }
}

void SimulateSportDetailViewController::backClick()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// Fills the sport's text with distance, minutes, speed and calories, in that order. The text is
// also the key given to KRLocalizedString, so an edit here has to be matched in the translations,
// and these must keep the four placeholders in the same order and of the same types.
QString SimulateSportDetailViewController::shareTextFor(const KorvaTrackInfo &record)
{
    // Each text names its own sport: the sport type decides, not the text's place in a list.
    static const QHash<qint64, const char *> texts = {
        {18, "我感觉这次徒步非常棒，速度快了很多，小伙伴们哪天我们一起走一段吧，哈哈~~我用#维克萨途岚宝 #完成徒步%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {3, "我感觉这次爬山非常棒，速度快了很多，小伙伴们哪天我们一起爬一段吧，哈哈~~我用#维克萨途岚宝#完成爬山%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {2, "我感觉这次骑车非常棒，速度快了很多，小伙伴们哪天我们一起骑一段吧，哈哈~~我用#维克萨途岚宝#完成骑车%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {1, "我感觉这次跑步非常棒，速度快了很多，小伙伴们哪天我们一起跑一段吧，哈哈~~我用#维克萨途岚宝#完成跑步%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {0, "我感觉这次散步非常棒，速度快了很多，小伙伴们哪天我们一起走一段吧，哈哈~~我用#维克萨途岚宝#完成散步%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {4, "我感觉这次滑轮非常棒，速度快了很多，小伙伴们哪天我们一起滑一段吧，哈哈~~我用#维克萨途岚宝#完成滑轮%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {5, "我感觉这次滑雪非常棒，速度快了很多，小伙伴们哪天我们一起滑一段吧，哈哈~~我用#维克萨途岚宝#完成滑雪%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {6, "我感觉这次划船非常棒，速度快了很多，小伙伴们哪天我们一起划一段吧，哈哈~~我用#维克萨途岚宝#完成划船%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
        {7, "我感觉这次游泳非常棒，速度快了很多，小伙伴们哪天我们一起游一段吧，哈哈~~我用#维克萨途岚宝#完成游泳%0.1f公里，用时%lld分钟，速度%.1f公里/小时，消耗热量%0.1f千卡"},
    };
    // A type outside the table, such as 19, yields an empty text, which shareMySportTrack passes
    // on beside the picture.
    const auto found = texts.constFind(record.sportType());
    if (found == texts.cend())
        return {};
    // Fractions of a second are dropped here and the odd seconds by active / 60 below: 1859
    // seconds are shared as 30 minutes, while the speed is worked out from all 1859.
    const qint64 active = qint64(SportFigures::activeSeconds(record));
    return formatText(KRLocalizedString(QString::fromUtf8(*found)),
                      {double(float(record.totalMileage() / 1000)), active / 60,
                       SportFigures::speedKmPerHour(record.totalMileage(), double(active)), record.caloriesExhausted()});
}

void SimulateSportDetailViewController::shareMySportTrack()
{
    if (!m_trackInfo)
        return;
    // The picture holds the card but not the bar's buttons.
    m_naviBar->hide();
    // grab paints at once, without a return to the event loop between hide and show, so the bar
    // need not visibly vanish. The image is also kept for lastSharedPicture.
    m_lastShared = view()->grab().toImage();
    m_naviBar->show();
    auto share = std::make_shared<ShareData>();
    share->shareImage = m_lastShared;
    share->shareText = shareTextFor(*m_trackInfo);
    share->shareType = 2; // the picture itself
    share->shareTitle = KRLocalizedString(QStringLiteral("运动记录分享"));
    share->shareContent = m_lastShared;
    share->dynamicType = ShareData::SportRecord;
    ShareRoutes::ShareScreenRequest request;
    request.data = share;
    // Experience only for a share that went through.
    request.experienceType = ExperienceType::kTrackShare;
    ShareRoutes::shared().openShareScreen(this, request);
}

// Nothing is deleted until the confirm button runs the action below. Refused keeps the card open
// with a message, Deleted tells the listener and the callback and then closes the card, and any
// other outcome closes it without telling them.
void SimulateSportDetailViewController::deleteMySportTrack()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确定要删除该运动记录吗?")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    // The alert is shown in the window and may outlast this screen, so its action holds a guarded
    // pointer that turns null when the screen is destroyed.
    QPointer<SimulateSportDetailViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self || !self->m_trackInfo)
            return;
        const SportRecordDeleter::Outcome outcome = SportRecordDeleter::shared().deleteRecord(self->m_trackInfo);
        if (outcome == SportRecordDeleter::Outcome::Refused) {
            // The record is still there: the card stays on it.
            ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("删除失败")));
            return;
        }
        const bool deleted = outcome == SportRecordDeleter::Outcome::Deleted;
        // The listener and the callback are both optional. They are told before the pop, so the
        // screen that comes back already knows its data changed.
        if (self->delegate && deleted)
            self->delegate->setIsDeleteData(true);
        if (self->didDeleteTrackInfo && deleted)
            self->didDeleteTrackInfo();
        if (platform::NavigationController *navigation = self->navigationController())
            navigation->popViewController(false);
    });
    alert->showInWindow(view()->window());
}

void SimulateSportDetailViewController::showUserInfo()
{
    // Needs only the creator's id, so it works even when reloadData found no profile for the
    // owner.
    if (m_trackInfo)
        ProfileRoutes::shared().openUserHome(this, m_trackInfo->createrId());
}
