#include "Account/Screens/Views/FinishedProfileViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageLoader.h"
#include "Account/Services/AccountManager.h"
#include "Account/Screens/QuelboLoginViewController.h"
#include "Account/Screens/Views/LoginControls.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Account/Screens/AccountStyle.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

FinishedProfileViewController::FinishedProfileViewController(QObject *parent)
    : AccountFormViewController(Palette::color(PaletteRole::Background), parent)
{
}

FinishedProfileViewController::~FinishedProfileViewController()
{
    KRImageLoader::sharedLoader().cancel(this);
}

QLineEdit *FinishedProfileViewController::nicknameField() const
{
    return m_nicknameRow->textField();
}

void FinishedProfileViewController::buildForm()
{
    const double w = formWidth();
    const QImage camera = Icons::image(IconId::Camera, 80, AccountStyle::avatarPlaceholder(), 1);
    m_cameraButton = new QPushButton;
    m_cameraButton->setFlat(true);
    m_cameraButton->setIconSize(camera.size());
    m_cameraButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: %1px; }")
                                      .arg(camera.width() / 2));
    setAvatar(QImage());
    addToForm(m_cameraButton, QRectF((w - camera.width()) / 2, 40, camera.width(), camera.height()));

    auto *hint = new QLabel(KRLocalizedString(QStringLiteral("upload_user_icon")));
    hint->setFont(KitStyle::font(FontRole::Detail));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TertiaryText)));
    const double hintTop = 40 + camera.height() + 10;
    addToForm(hint, QRectF(10, hintTop, w - 20, 20));

    m_nicknameRow = new LoginTextField;
    m_nicknameRow->setTitle(KRLocalizedString(QStringLiteral("nickName")));
    m_nicknameRow->setShowHorizontalLine(true);
    m_nicknameRow->setPadding(8);
    m_nicknameRow->textField()->setPlaceholderText(KRLocalizedString(QStringLiteral("setting_nickName")));
    addToForm(m_nicknameRow, QRectF(10, hintTop + 20 + 20, w - 20, 36));

    const double genderTop = hintTop + 20 + 20 + 36 + 10;
    m_genderRow = new LoginChoiceView(QRect(0, 0, int(w - 20), 36), KRLocalizedString(QStringLiteral("sexy")), 8);
    m_genderRow->checkBoxControl()->setSelectedIndex(1);
    m_genderRow->setDelegate(this);
    addToForm(m_genderRow, QRectF(10, genderTop, w - 20, 36));

    connect(m_cameraButton, &QPushButton::clicked, this, [this] { cameraButtonClick(); });
    connect(nicknameField(), &QLineEdit::returnPressed, this, [this] { nicknameField()->clearFocus(); });
}

void FinishedProfileViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("finish_profile")));
    // No way back: the account exists and is logged in; "done" is the way out.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(
        new platform::BarButtonItem(QString(), platform::BarButtonItem::Style::Plain, [](platform::BarButtonItem *) {}));
    QPointer<FinishedProfileViewController> self(this);
    m_doneItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("done")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->doneButtonClick();
                                             });
    navigationItem()->setRightBarButtonItem(m_doneItem);
    setupValues();
}

void FinishedProfileViewController::setAvatar(const QImage &image)
{
    const QImage shown = image.isNull() ? Icons::image(IconId::Camera, 80, AccountStyle::avatarPlaceholder(), 1) : image;
    const QSize side = m_cameraButton->iconSize();
    // Filled into the circle, keeping the aspect ratio.
    QImage round(side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), side));
    p.setClipPath(circle);
    const QImage scaled = shown.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage(QPointF((side.width() - scaled.width()) / 2.0, (side.height() - scaled.height()) / 2.0), scaled);
    p.end();
    m_cameraButton->setIcon(QPixmap::fromImage(round));
    if (!image.isNull())
        m_avatar = image;
}

void FinishedProfileViewController::setupValues()
{
    if (!snsInfo)
        return;
    nicknameField()->setText(snsInfo->name);
    m_genderRow->checkBoxControl()->setSelectedIndex(snsInfo->gender == 1 ? 0 : 1);
    if (StringValidators::isValidString(snsInfo->logo))
        loadLogo(snsInfo->logo);
}

void FinishedProfileViewController::loadLogo(const QString &url)
{
    m_cameraButton->setEnabled(false);
    m_indicatorView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, m_cameraButton->parentWidget());
    m_indicatorView->setGeometry(QRect(0, 0, 30, 30).translated(m_cameraButton->geometry().center() - QPoint(15, 15)));
    m_indicatorView->show();
    m_indicatorView->startAnimating();
    QPointer<FinishedProfileViewController> self(this);
    KRImageLoader::sharedLoader().loadImage(
        this, QNetworkRequest(QUrl(url)),
        [self](const QImage &image) {
            if (!self)
                return;
            self->setAvatar(image);
            self->loadLogoFinished();
        },
        [self] {
            if (self)
                self->loadLogoFinished();
        });
}

void FinishedProfileViewController::loadLogoFinished()
{
    if (m_indicatorView) {
        m_indicatorView->stopAnimating();
        m_indicatorView->deleteLater();
        m_indicatorView = nullptr;
    }
    m_cameraButton->setEnabled(true);
}

void FinishedProfileViewController::cameraButtonClick()
{
    nicknameField()->clearFocus();
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<FinishedProfileViewController> self(this);
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &paths) {
        if (self)
            self->didFinishImagePick(paths);
        // The picker's temporary files are ours once handed over.
        for (const QString &path : paths)
            QFile::remove(path);
    });
}

void FinishedProfileViewController::didFinishImagePick(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QImage image(paths.first());
    if (image.isNull()) {
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("图片无法读取")));
        return;
    }
    setAvatar(image);
    m_cameraButton->setEnabled(true);
}

unsigned FinishedProfileViewController::genderCode() const
{
    return unsigned(m_genderRow->checkBoxControl()->selectedIndex() + 1);
}

ModifyPropertyChanges FinishedProfileViewController::propertyChanges(const QString &nickname, unsigned gender,
                                                                     qint64 picId)
{
    return {{QStringLiteral("nickName"), nickname},
            {QStringLiteral("gender"), QString::number(gender)},
            {QStringLiteral("picId"), QString::number(picId)}};
}

void FinishedProfileViewController::doneButtonClick()
{
    closeKeyboard();
    QString nickname = nicknameField()->text();
    if (!StringValidators::isValidString(nickname)) {
        const auto user = AccountManager::loggedInUserInfo();
        if (user && !user->userName.isEmpty()) {
            nicknameField()->setText(user->userName);
            nickname = user->userName;
        }
    }
    AccountScreenKit::showSpinner(view(), KRLocalizedString(QStringLiteral("waitting")));
    m_doneItem->setEnabled(false);
    if (!m_avatar.isNull()) {
        uploadImage(m_avatar);
        return;
    }
    updateUserInfo(nickname, genderCode(), 0);
}

void FinishedProfileViewController::uploadImage(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    QPointer<FinishedProfileViewController> self(this);
    HttpClientEngine::shareClientEngine().uploadFileData(jpeg, 0, 0, [self](qint64 fileId) {
        Helper::mainThreadExcute([self, fileId] {
            if (self)
                self->uploadImageFinished(fileId, fileId != 0);
        });
    }, {});
}

void FinishedProfileViewController::uploadImageFinished(qint64 fileId, bool success)
{
    if (!success) {
        // Sending picture 0 would clear the avatar the user just chose; say so and let "done" try again.
        AccountScreenKit::hideSpinner(view());
        m_doneItem->setEnabled(true);
        AccountScreenKit::showText(view(), KRLocalizedString(QStringLiteral("头像上传失败，请重试")));
        return;
    }
    m_avatarFileId = fileId;
    updateUserInfo(nicknameField()->text(), genderCode(), fileId);
}

void FinishedProfileViewController::updateUserInfo(const QString &nickname, unsigned gender, qint64 picId)
{
    m_sentNickname = nickname;
    QPointer<FinishedProfileViewController> self(this);
    ModifyPropertyAssistObject::shareModifyPropertyAssistObject().modifyProperties(
        propertyChanges(nickname, gender, picId), [self](qint64 errorCode, const QString &errorText) {
            Helper::mainThreadExcute([=] {
                if (self)
                    self->changeFinished(errorCode, errorText);
            });
        });
}

void FinishedProfileViewController::changeFinished(qint64 errorCode, const QString &errorText)
{
    AccountScreenKit::hideSpinner(view());
    m_doneItem->setEnabled(true);
    if (errorCode != 0) {
        if (!errorText.isEmpty())
            AccountScreenKit::showText(view(), errorText);
        return;
    }
    if (const auto user = AccountManager::loggedInUserInfo()) {
        auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
        changed->nickName = m_sentNickname;
        changed->picID = m_avatarFileId;
        changed->gender = genderCode();
        AccountManager::saveLoggedUserInfo(changed);
    }
    platform::NotificationCenter::defaultCenter().post(kDidChangeUserProfileNote);
    closeView();
}

void FinishedProfileViewController::closeView()
{
    dismissSelfAnimated();
}

void FinishedProfileViewController::didSelectedWithIndex(int)
{
}
