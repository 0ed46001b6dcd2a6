#include "Account/Screens/Views/LoginControls.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/Screens/AccountStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

namespace {

// The platform logos: larger on the dark binding rows than on the light login page.
int platformButtonSide(LoginPlatformButtons::Look look)
{
    return look == LoginPlatformButtons::Look::Dark ? 40 : 38;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

// ---- LoginTextField

LoginTextField::LoginTextField(QWidget *parent)
    : QWidget(parent)
{
}

QLineEdit *LoginTextField::textField()
{
    if (!m_textField) {
        m_textField = new QLineEdit(this);
        m_textField->setFont(KitStyle::font(FontRole::Title));
        m_textField->setClearButtonEnabled(true);
        m_textField->setFrame(false);
        m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: black; }"));
        connect(m_textField, &QLineEdit::textChanged, this, [this] { reloadTipLabelFrame(); });
        m_textField->show();
        layoutRow();
    }
    return m_textField;
}

void LoginTextField::setLogoName(const QString &name)
{
    m_logoName = name;
    if (name.isEmpty())
        return;
    if (!m_logoView)
        m_logoView = new QLabel(this);
    // The field logos are grey; the green ones mark the other way of logging in.
    const PaletteRole tint = name.endsWith(QStringLiteral("-login")) ? PaletteRole::Brand : PaletteRole::IconInkLight;
    const QImage image = Icons::imageForName(name, 18, Palette::color(tint), 1);
    m_logoView->setPixmap(QPixmap::fromImage(image));
    m_logoView->resize(image.size());
    m_logoView->show();
    layoutRow();
}

void LoginTextField::setTitle(const QString &title)
{
    m_title = title;
    if (title.isEmpty())
        return;
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setFont(KitStyle::font(FontRole::Text));
        setTextColor(m_titleLabel, Palette::color(PaletteRole::SecondaryTextMid));
    }
    m_titleLabel->setText(title);
    m_titleLabel->show();
    layoutRow();
}

void LoginTextField::setTipString(const QString &tip)
{
    m_tipString = tip;
    if (m_tipLabel)
        m_tipLabel->hide();
    if (tip.isEmpty())
        return;
    if (!m_tipLabel) {
        m_tipLabel = new QLabel(this);
        m_tipLabel->setFont(KitStyle::font(FontRole::Text));
        setTextColor(m_tipLabel, AccountStyle::loginTip());
        m_tipLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_tipLabel->setText(tip);
    m_tipLabel->show();
    m_tipLabel->raise();
    reloadTipLabelFrame();
}

void LoginTextField::setShowHorizontalLine(bool show)
{
    if (m_line)
        m_line->hide();
    m_showHorizontalLine = show;
    if (!show)
        return;
    if (!m_line) {
        m_line = new QWidget(this);
        platform::setBackgroundColor(m_line, Palette::color(PaletteRole::FieldLine));
    }
    m_line->show();
    layoutRow();
}

void LoginTextField::setPadding(float padding)
{
    m_padding = padding;
    layoutRow();
}

void LoginTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void LoginTextField::layoutRow()
{
    const double h = height();
    double left = 0;
    if (m_logoView && !m_logoName.isEmpty()) {
        m_logoView->move(0, qRound((h - m_logoView->height()) / 2));
        left = m_logoView->width();
    }
    if (m_titleLabel && !m_title.isEmpty()) {
        const QSizeF size = TextSizing::_sizeWithFont(m_title, m_titleLabel->font(), QSizeF(200, h));
        m_titleLabel->setGeometry(0, qRound((h - size.height()) / 2), qCeil(size.width()), qCeil(size.height()));
        left = m_titleLabel->width();
    }
    if (m_textField) {
        const double x = left + m_padding;
        m_textField->setGeometry(qRound(x), qRound((h - 30) / 2), qMax(0, int(width() - x)), 30);
    }
    if (m_line)
        m_line->setGeometry(1, qRound(h - 1), qMax(0, width() - 2), 1); // 0.5 high, drawn at a whole point
    reloadTipLabelFrame();
}

void LoginTextField::reloadTipLabelFrame()
{
    if (!m_tipLabel || m_tipString.isEmpty() || !m_textField)
        return;
    const QFontMetricsF fieldMetrics(m_textField->font());
    const double typed = qMin(fieldMetrics.horizontalAdvance(m_textField->text()), double(m_textField->width()));
    const QSizeF tip = TextSizing::_sizeWithFont(m_tipString, m_tipLabel->font(), QSizeF(200, 36));
    double x = qMax(m_textField->x() + typed + 10, 120.0);
    x = qMin(x, width() - tip.width() - 10);
    m_tipLabel->setGeometry(qRound(x), m_textField->y(), qCeil(tip.width() + 10), 30);
}

// ---- platform rows

bool SocialPlatforms::isConfigured(int accountType)
{
    const int index = accountType == 6 ? Helper::QQ : accountType == 8 ? Helper::Wechat : accountType == 2 ? Helper::Sina : -1;
    if (index < 0)
        return false;
    // Without an app id the platform has nothing to authorise the application against.
    const auto record = Helper::shareInfoForOpenPlatform(index);
    return record && !record->value(QStringLiteral("appid")).toString().isEmpty();
}

bool SocialPlatforms::isAvailable(int accountType)
{
    return isConfigured(accountType) && UserAccountHttpHelper::hasSnsUserInfoProvider();
}

QString SocialPlatforms::platformName(int accountType)
{
    switch (accountType) {
    case 2: return KRLocalizedString(QStringLiteral("新浪微博"));
    case 6: return QStringLiteral("QQ");
    case 8: return KRLocalizedString(QStringLiteral("微信"));
    default: return KRLocalizedString(QStringLiteral("第三方"));
    }
}

bool LoginPlatformButtons::isQQInstalled()
{
    return SocialPlatforms::isAvailable(6);
}

bool LoginPlatformButtons::isWechatInstalled()
{
    return SocialPlatforms::isAvailable(8);
}

LoginPlatformButtons::LoginPlatformButtons(Look look, QWidget *parent)
    : QWidget(parent), m_look(look)
{
    initViews();
}

QPushButton *LoginPlatformButtons::platformButton(const QString &imageName)
{
    auto *button = new QPushButton(this);
    const QImage image = Icons::imageForName(imageName, platformButtonSide(m_look), 1);
    button->setIcon(QPixmap::fromImage(image));
    button->setIconSize(image.size());
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->show();
    return button;
}

void LoginPlatformButtons::initViews()
{
    const bool dark = m_look == Look::Dark;
    m_prompt = new QLabel(dark ? KRLocalizedString(QStringLiteral("其他方式登录"))
                               : KRLocalizedString(QStringLiteral("login_platform_tip")),
                          this);
    m_prompt->setFont(KitStyle::font(dark ? FontRole::Body : FontRole::Detail));
    m_prompt->setAlignment(Qt::AlignCenter);
    setTextColor(m_prompt, dark ? QColor(Qt::white) : Palette::color(PaletteRole::FieldLine));
    const QString suffix = dark ? QString() : QStringLiteral(".png");
    const QString prefix = dark ? QStringLiteral("bind_") : QString();
    if (isQQInstalled())
        m_qqButton = platformButton(prefix + QStringLiteral("qq") + suffix);
    if (isWechatInstalled())
        m_wechatButton = platformButton(prefix + QStringLiteral("wechat") + suffix);
    m_sinaButton = platformButton(prefix + QStringLiteral("sina") + suffix);
}

void LoginPlatformButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void LoginPlatformButtons::layoutRow()
{
    const double w = width();
    const bool dark = m_look == Look::Dark;
    const QSizeF prompt = TextSizing::_sizeWithFont(m_prompt->text(), m_prompt->font(), QSizeF(200, dark ? 1000 : 20));
    m_prompt->setGeometry(qRound((w - prompt.width()) / 2), dark ? 0 : 10, qCeil(prompt.width()), qCeil(prompt.height()));
    // Every button takes the size of the row's QQ picture.
    const QSize button(platformButtonSide(m_look), platformButtonSide(m_look));
    QList<QPushButton *> buttons;
    for (QPushButton *b : {m_qqButton, m_wechatButton, m_sinaButton})
        if (b)
            buttons << b;
    const int n = int(buttons.size());
    const double gap = (w - n * button.width()) / (n + 1);
    double x = gap;
    for (QPushButton *b : buttons) {
        b->setGeometry(qRound(x), 40, button.width(), button.height());
        x += button.width() + gap;
    }
    update();
}

void LoginPlatformButtons::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect prompt = m_prompt->geometry();
    const double middle = prompt.center().y() + 0.5;
    if (m_look == Look::Dark) {
        const double lineWidth = (width() - 100 - prompt.width() - 20) / 2.0;
        if (lineWidth <= 0)
            return;
        p.fillRect(QRectF(50, middle - 0.3, lineWidth, 0.6), Qt::white);
        p.fillRect(QRectF(prompt.right() + 1 + 10, middle - 0.3, lineWidth, 0.6), Qt::white);
        return;
    }
    // Hairlines of 60 points either side of the prompt.
    const QColor line = Palette::color(PaletteRole::Divider);
    p.fillRect(QRectF(prompt.left() - 5 - 60, middle - 0.5, 60, 1), line);
    p.fillRect(QRectF(prompt.right() + 1 + 5, middle - 0.5, 60, 1), line);
}
