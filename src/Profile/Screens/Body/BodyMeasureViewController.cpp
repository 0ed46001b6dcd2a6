/*
 * Shows one body value, tells whether it was changed and saves it; key() selects which value of
 * the shared body data map the screen edits. The number is kept both in m_value, for the label,
 * and in that map, which the opener sees. m_reference, copied when the view loads and again after
 * a successful save, is what a change is measured against. Leaving with a change asks first, and a
 * save leaves the screen only once the server has accepted it.
 */
#include "Profile/Screens/Body/BodyMeasureViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Me/ProfileNotes.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kBodyFigureHeight = 260;

// The figure glyph cut to the pixels it covers, so its natural size is the figure's own.
QImage bodyFigureImage(bool male)
{
    const qreal dpr = 2;
    const QImage square = Icons::image(male ? IconId::BodyFigureMale : IconId::BodyFigureFemale, kBodyFigureHeight,
                                       male ? PaletteRole::Brand : PaletteRole::DangerSoft, dpr);
    // Uniting an empty rectangle with a pixel gives that pixel, so this grows into the smallest
    // rectangle round all pixels that are not fully transparent. Pixels at (10, 5) and (30, 50)
    // alone would give 21 by 46.
    QRect covered;
    for (int y = 0; y < square.height(); ++y) {
        // Reading a line as QRgb needs 32-bit pixels with the alpha in the top byte; an icon in
        // another format would have to be converted first.
        const auto *line = reinterpret_cast<const QRgb *>(square.constScanLine(y));
        for (int x = 0; x < square.width(); ++x)
            if (qAlpha(line[x]) != 0)
                covered |= QRect(x, y, 1, 1);
    }
    if (covered.isEmpty())
        return square;
    // The rectangle is in pixels. With the ratio of 2, a cut 400 pixels high counts as 200 in the
    // layout.
    QImage cut = square.copy(covered);
    cut.setDevicePixelRatio(dpr);
    return cut;
}

} // namespace

void BodyMeasureViewController::styleButton(QPushButton *button, PaletteRole fill)
{
    button->setFont(KitStyle::font(FontRole::Headline));
    // The disabled colour is what shows during a save, when setButtonsEnabled turns the buttons
    // off.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(Palette::css(PaletteRole::OnBrand), Palette::css(fill),
                                   Palette::css(PaletteRole::DisabledText)));
}

namespace {

const QString kBodySaveFailedText = QStringLiteral("更新失败，请检查您的网络");

} // namespace

BodyMeasureViewController::BodyMeasureViewController(QObject *parent)
    : KorvaViewController(parent), m_saver(new ModifyPropertyAssistObject(this))
{
}

BodyMeasureViewController::~BodyMeasureViewController() = default;

void BodyMeasureViewController::setUserInfo(const BodyDataPtr &userInfo)
{
    if (!userInfo)
        return;
    // Compared before m_userInfo is replaced, while the old content can still be reached.
    const bool sameContent = m_userInfo && *m_userInfo == *userInfo;
    // Shared by reference whatever its content: what this step writes its opener sees.
    m_userInfo = userInfo;
    if (sameContent)
        return;
    // Clamped before the cast: -1 would turn into a huge unsigned number.
    m_gender = quint64(std::max(0, body_data::value(*userInfo, kUserSexKey)));
    const int stored = body_data::value(*userInfo, key());
    // With nothing usable stored, the default goes through valueChanged, which also writes it into
    // the shared map, so a save sends it even if the user never touched the control. Sex 1 asks
    // for defaultValue(true), any other for defaultValue(false).
    if (stored <= 0) {
        valueChanged(double(defaultValue(m_gender == 1)));
    } else {
        m_value = quint64(stored);
        if (m_valueLabel)
            m_valueLabel->setText(valueText(m_value));
    }
}

QString BodyMeasureViewController::valueText(quint64 value) const
{
    return valueFormat().arg(value);
}

void BodyMeasureViewController::valueChanged(double value)
{
    // Fractions are cut, not rounded: 170.9 gives 170, and -3 gives 0. Before the view loads there
    // is no label yet; viewDidLoad fills it from m_value.
    m_value = quint64(std::max(0.0, std::trunc(value)));
    if (m_valueLabel)
        m_valueLabel->setText(valueText(m_value));
    if (m_userInfo)
        m_userInfo->insert(key(), int(m_value));
}

bool BodyMeasureViewController::isValueChange() const
{
    if (!m_userInfo)
        return false;
    // Only this screen's key is compared, so what other steps wrote into the shared map does not
    // count, and neither does a value moved away and back again.
    return body_data::value(*m_userInfo, key()) != body_data::value(m_reference, key());
}

void BodyMeasureViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    if (!m_userInfo)
        m_userInfo = std::make_shared<QVariantMap>();
    // The content is copied, not the pointer: edits go into the shared map and would otherwise
    // change the reference along with it. A default that setUserInfo filled in earlier is part of
    // the reference and counts as no change.
    m_reference = *m_userInfo;
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_scrollView = new platform::ScrollView(view());
    m_scrollView->setShowsHorizontalScrollIndicator(false);

    m_figure = new platform::ImageView(m_scrollView);
    m_figure->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_figure->setImage(bodyFigureImage(maleFigure()));

    m_valueLabel = new QLabel(m_scrollView);
    m_valueLabel->setFont(KitStyle::boldFont(FontRole::Heading));
    m_valueLabel->setAlignment(Qt::AlignCenter);
    CellStyle::setTextColor(m_valueLabel, Palette::color(PaletteRole::TertiaryText));
    m_valueLabel->setText(valueText(m_value));
}

void BodyMeasureViewController::viewDidLayoutSubviews()
{
    if (!m_scrollView)
        return;
    m_scrollView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    layoutMeasure();
}

// Answering false keeps the screen in place, during a save and while the question is open; the
// alert's buttons then do the leaving.
bool BodyMeasureViewController::navigationControllerShouldPopBack()
{
    if (m_saving)
        return false;
    if (!isValueChange())
        return true;
    askToSave();
    return false;
}

// Follows the same rule as navigationControllerShouldPopBack, but has to do the pop itself.
void BodyMeasureViewController::preButtonDidPressed()
{
    if (m_saving)
        return;
    if (isValueChange())
        askToSave();
    else
        goBack();
}

void BodyMeasureViewController::askToSave()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")),
                                  KRLocalizedString(QStringLiteral("是否保存当前设置？")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("保存")));
    QPointer<BodyMeasureViewController> self(this);
    // The changed value stays in the body data either way.
    alert->setOtherButtonAction([self](AlertView *) {
        // Leaving waits for the server. After a failure the inner callback is not run, so the
        // screen stays with its value for another try. It checks `self` again because the reply
        // comes later than the button press.
        if (self)
            self->saveBodyData([self] {
                if (self)
                    self->goBack();
            });
    });
    alert->setCancelButtonAction([self](AlertView *) {
        if (self)
            self->goBack();
    });
    alert->show();
}

void BodyMeasureViewController::goBack()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void BodyMeasureViewController::returnToOrigin()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The origin may be unset or no longer on the stack; the root screen is then the place to
    // return to.
    if (m_originVC && navigation->viewControllers().contains(m_originVC.data()))
        navigation->popToViewController(m_originVC, true);
    else
        navigation->popToRootViewController(true);
}

void BodyMeasureViewController::setButtonsEnabled(bool enabled)
{
    if (m_leftButton)
        m_leftButton->setEnabled(enabled);
    if (m_rightButton)
        m_rightButton->setEnabled(enabled);
}

// `leave` runs only after the server answered with code 0. It is dropped when a save is already
// running, when there is no body data or when nobody is logged in.
void BodyMeasureViewController::saveBodyData(std::function<void()> leave)
{
    if (m_saving || !m_userInfo)
        return;
    if (!AccountManager::currentLoginUserInfo()) {
        ViewProgress::showMessageWithStatus(view(), KRLocalizedString(QStringLiteral("请先登录")), MessageStatus::Error);
        return;
    }
    // Sex, height and weight go out together, once; what is not set is left alone.
    const QVariantMap values = *m_userInfo;
    ModifyPropertyChanges changes;
    // Sex 1, height 170 and weight 0 give two changes, "1" and "170"; the weight is not sent.
    for (const QString &name : {kUserSexKey, kUserHeightKey, kUserWeightKey}) {
        const int v = body_data::value(values, name);
        if (v > 0)
            changes.append({name, QString::number(v)});
    }
    // Set before the request goes out, so that until the reply a second save is turned away and
    // both ways back are held.
    m_saving = true;
    setButtonsEnabled(false);
    ViewProgress::startLoading(view());
    QPointer<BodyMeasureViewController> self(this);
    m_saver->modifyProperties(changes, [self, values, leave = std::move(leave)](qint64 code, const QString &text) {
        if (!self)
            return;
        // Undone before the result is looked at, so that a failure too leaves the buttons usable.
        self->m_saving = false;
        ViewProgress::stopLoading(self->view());
        self->setButtonsEnabled(true);
        if (code != 0) {
            ViewProgress::showMessageWithStatus(self->view(), text.isEmpty() ? KRLocalizedString(kBodySaveFailedText) : text,
                                                MessageStatus::Failed);
            return;
        }
        if (const KorvaIMPositionUserInfoPtr stored = AccountManager::currentLoginUserInfo()) {
            // A copy is changed and then stored as a whole, so a holder of the old record does not
            // see it half updated. As in the request, only values above 0 overwrite.
            auto user = std::make_shared<KorvaIMPositionUserInfo>(*stored);
            for (const auto &[name, field] : {std::pair{kUserSexKey, &user->gender}, std::pair{kUserHeightKey, &user->height}})
                if (const int v = body_data::value(values, name); v > 0)
                    *field = v;
            if (const int weight = body_data::value(values, kUserWeightKey); weight > 0)
                user->weight = weight;
            AccountManager::saveLoggedUserInfo(user);
        }
        // Posted after the user record is saved, so that a listener does not run ahead of it.
        platform::NotificationCenter::defaultCenter().post(BodyDataChangedNote{body_data::value(values, kUserSexKey),
                                                                               body_data::value(values, kUserHeightKey),
                                                                               body_data::value(values, kUserWeightKey)});
        // Moved before `leave` runs, so that going back from there finds no change and does not
        // ask again.
        self->m_reference = *self->m_userInfo;
        if (leave)
            leave();
    });
}
