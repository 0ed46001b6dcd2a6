/*
 * Shows the logo, application name and version in a centred column, with an image button to the
 * right of the version. initViews creates the views once and sets their fonts and colours;
 * layoutSubviews fills in both texts and computes all the frames. It runs at the end of initViews
 * and after each resize. The button has no action here: its owner connects to it through
 * versionButton().
 */
#include "Feedback/Screens/About/AboutAppHeaderView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QCoreApplication>
#include <QLabel>

#include <cmath>

namespace {
// The logo's natural size in points (a 180-pixel picture at twice the pixels of a point).
constexpr int kAboutHeaderLogoPoints = 90;
// Side of the square button, used both for its image and for its frame.
constexpr int kAboutHeaderVersionButton = 20;
}

AboutAppHeaderView::AboutAppHeaderView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

void AboutAppHeaderView::initViews()
{
    m_imageView = new platform::ImageView(Icons::imageForName(QStringLiteral("logo180X180"), kAboutHeaderLogoPoints), this);
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(KitStyle::font(FontRole::Headline));
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextInk));
    m_titleLabel->setPalette(title);

    m_versonLabel = new QLabel(this);
    m_versonLabel->setAlignment(Qt::AlignCenter);
    m_versonLabel->setFont(KitStyle::font(FontRole::Body));
    QPalette version = m_versonLabel->palette();
    version.setColor(QPalette::WindowText, Palette::color(PaletteRole::PlaceholderText));
    m_versonLabel->setPalette(version);

    m_versionButton = new KRButton(this);
    m_versionButton->setImage(Icons::imageForName(QStringLiteral("Renewal_LOG_icorn"), kAboutHeaderVersionButton),
                              KRButton::Normal);
    // The frames depend on the views made above, so this first layout has to come last.
    layoutSubviews();
}

void AboutAppHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void AboutAppHeaderView::layoutSubviews()
{
    const double width = this->width();
    const double logo = kAboutHeaderLogoPoints;
    m_imageView->setGeometry(QRectF((width - logo) * 0.5, 10, logo, logo).toRect());
    // The vertical positions build on this: the logo ends at 100, the name takes 110 to 130 and
    // the version 140 to 160.
    const double logoBottom = 10 + logo;

    // Read again at every layout, as the build may be named after the view was made.
    m_titleLabel->setText(QCoreApplication::applicationName());
    m_titleLabel->setGeometry(QRectF(20, logoBottom + 10, width - 40, 20).toRect());

    m_versonLabel->setText(QCoreApplication::applicationVersion());
    QSizeF size = TextSizing::_sizeWithFont(m_versonLabel->text(), m_versonLabel->font(), QSizeF(1000, 20));
    // The measured width is capped to leave 20 points on each side, then gets 3 spare points. The
    // inner max keeps the cap from going negative while the view is narrower than 40.
    size.setWidth(std::min(size.width(), std::max(0.0, width - 40)) + 3);
    size.setHeight(20);
    const QRectF versionFrame(width * 0.5 - size.width() * 0.5, logoBottom + 10 + 20 + 10, size.width(), size.height());
    m_versonLabel->setGeometry(versionFrame.toRect());
    // Only the version text is centred; the button hangs on its right edge. In a view 320 wide, a
    // text measured at 60 becomes 63, spans 128.5 to 191.5 and puts the button at 196.5.
    m_versionButton->setFrame(QRectF(versionFrame.right() + 5, versionFrame.top(), kAboutHeaderVersionButton,
                                     kAboutHeaderVersionButton));
}
