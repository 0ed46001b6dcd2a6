/*
 * Asks for the sex with two round picture buttons and starts the height step. Either tap writes
 * its code into the shared body data and then pushes the height screen, which receives the same
 * map and the return screen. The write has to come first, because the height step picks its figure
 * and default height by sex.
 */
#include "Profile/Screens/Body/SexySettingViewController.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Body/MeasureHeightViewController.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kSexPicture = 150;

QPushButton *sexPictureButton(QWidget *parent, IconId picture, PaletteRole tint, PaletteRole plate)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QPixmap::fromImage(Icons::image(picture, kSexPicture - 30, tint, 2)));
    button->setIconSize(QSize(kSexPicture - 30, kSexPicture - 30));
    // A radius of half the side, 75 for 150, turns the square button into a circle around the 120
    // wide icon.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(Palette::css(plate))
                              .arg(kSexPicture / 2));
    return button;
}

QLabel *sexCaptionLabel(QWidget *parent, const QString &key)
{
    auto *label = new QLabel(KRLocalizedString(key), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(label, Palette::color(PaletteRole::TextMid));
    return label;
}

} // namespace

SexySettingViewController::SexySettingViewController(QObject *parent) : KorvaViewController(parent) {}

BodyDataPtr SexySettingViewController::userInfo()
{
    // The map is made once and then shared, so later calls return the same data unless setUserInfo
    // replaces it.
    if (!m_userInfo)
        m_userInfo = std::make_shared<QVariantMap>();
    return m_userInfo;
}

void SexySettingViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_femaleButton = sexPictureButton(view(), IconId::BodyFigureFemale, PaletteRole::DangerSoft, PaletteRole::OnBrand);
    m_femaleLabel = sexCaptionLabel(view(), QStringLiteral("female"));
    m_maleButton = sexPictureButton(view(), IconId::BodyFigureMale, PaletteRole::Brand, PaletteRole::OnBrand);
    m_maleLabel = sexCaptionLabel(view(), QStringLiteral("male"));
    connect(m_femaleButton, &QPushButton::clicked, this, &SexySettingViewController::femaleButtonClick);
    connect(m_maleButton, &QPushButton::clicked, this, &SexySettingViewController::maleButtonClick);
    viewDidLayoutSubviews();
}

void SexySettingViewController::viewDidLayoutSubviews()
{
    // A layout pass may come before viewDidLoad has made the buttons; there is nothing to place
    // yet.
    if (!m_femaleButton)
        return;
    const int W = view()->width();
    const int top = topInsetBelowNavigationBar();
    const int x = (W - kSexPicture) / 2;
    m_femaleButton->setGeometry(x, top + 110, kSexPicture, kSexPicture);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before each gap. With
    // top = 0 the female button covers rows 110 to 259, its caption starts at 265, the male button
    // at 305 and the male caption at 460.
    m_femaleLabel->setGeometry(x, m_femaleButton->geometry().bottom() + 1 + 5, kSexPicture, 20);
    m_maleButton->setGeometry(x, m_femaleLabel->geometry().bottom() + 1 + 20, kSexPicture, kSexPicture);
    m_maleLabel->setGeometry(x, m_maleButton->geometry().bottom() + 1 + 5, kSexPicture, 20);
}

void SexySettingViewController::femaleButtonClick()
{
    // 2 stands for female and 1 for male; the height step shows the male figure only for 1. A
    // second tap after coming back overwrites the earlier choice.
    userInfo()->insert(kUserSexKey, 2);
    showHeightSettingViewController();
}

void SexySettingViewController::maleButtonClick()
{
    userInfo()->insert(kUserSexKey, 1);
    showHeightSettingViewController();
}

void SexySettingViewController::showHeightSettingViewController()
{
    platform::NavigationController *navigation = navigationController();
    // Without a navigation controller no screen is made, but the chosen sex stays in the body
    // data.
    if (!navigation)
        return;
    auto *height = new MeasureHeightViewController;
    height->setTitle(KRLocalizedString(QStringLiteral("身高")));
    // Data and return screen are set before the push, so they are in place when the height screen
    // loads its view.
    height->setUserInfo(userInfo());
    height->setOriginVC(m_originVC);
    navigation->pushViewController(height, true);
}
