/*
 * Builds the page that tells the user the application was sent. viewDidLoad creates the picture,
 * the heading, two texts and the group button inside one block widget, and viewDidLayoutSubviews
 * stacks them from top to bottom and then places the block as a whole. The group number comes from
 * the user defaults or a built-in fallback, and it is read once for the button's text and again
 * when a tap copies it.
 */
#include "Outings/Screens/Certification/LeaderSubmitSuccessViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Screens/Certification/CertificationPictures.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {
using platform::keytext::text;

// Wraps its text and keeps it at the top, so that a label given the height measured in
// viewDidLayoutSubviews shows its lines from the upper edge.
QLabel *bodyLabel(QWidget *parent, const QString &content)
{
    auto *label = new QLabel(content, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(KitStyle::font(FontRole::Detail));
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                             .arg(Palette::color(PaletteRole::TextSubtle).name()));
    return label;
}
} // namespace

LeaderSubmitSuccessViewController::LeaderSubmitSuccessViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

QString LeaderSubmitSuccessViewController::leaderGroupNumber()
{
    // Trimming comes before the empty check, so a stored value of blanks alone counts as missing
    // and gives the default number.
    const QString stored = platform::UserDefaults::standardUserDefaults().stringForKey(kLeaderGroupNumberKey).trimmed();
    return stored.isEmpty() ? kDefaultLeaderGroupNumber : stored;
}

void LeaderSubmitSuccessViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("提交成功"));
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::PaperBar));
    view()->setPalette(palette);

    m_block = new QWidget(view());
    m_picture = new platform::ImageView(CertificationPictures::submitSuccess(), m_block);
    m_titleLb = new QLabel(text("提交成功"), m_block);
    m_titleLb->setAlignment(Qt::AlignCenter);
    m_titleLb->setFont(KitStyle::font(FontRole::Heading));
    m_titleLb->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                 .arg(Palette::color(PaletteRole::Brand).name()));
    m_firstLb = bodyLabel(m_block, text("您的申请已成功提交，我们会在24小时内审核"));
    m_secondLb = bodyLabel(m_block, text("您还可以通过维克萨领队群联系我们的客服"));
    m_qqBtn = new QPushButton(text("领队群：") + leaderGroupNumber(), m_block);
    m_qqBtn->setFont(KitStyle::font(FontRole::Caption));
    m_qqBtn->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(QStringLiteral("bind_qq"), 16, Qt::white))));
    m_qqBtn->setIconSize(QSize(16, 16));
    m_qqBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                          "border-radius: 3px; padding-right: 7px; }").arg(Palette::css(OutingsStyle::qqButton())));
    connect(m_qqBtn, &QPushButton::clicked, this, [this] { qqBtnClick(); });
}

void LeaderSubmitSuccessViewController::viewDidLayoutSubviews()
{
    // Before viewDidLoad has made the block there is nothing to place. The other widgets are made
    // right after it, so this one check covers them too.
    if (!m_block)
        return;
    const int width = view()->width();
    // The size is in logical units: a picture 200 pixels wide with a device pixel ratio of 2 takes
    // 100 here.
    const QSizeF picture = CertificationPictures::submitSuccess().deviceIndependentSize();
    double y = 0;
    m_picture->setGeometry(QRectF((width - picture.width()) / 2, y, picture.width(), picture.height()).toAlignedRect());
    y += picture.height() + 25;
    m_titleLb->setGeometry(0, int(y), width, 20);
    y += 20 + 10;
    for (QLabel *label : {m_firstLb.data(), m_secondLb.data()}) {
        // Measured at the width the label gets below, since another width would wrap the text
        // differently. Rounding up keeps int() from cutting a fraction off the last line.
        const double height = std::ceil(TextSizing::heightWithFont(label->text(), label->font(), width - 20));
        label->setGeometry(10, int(y), width - 20, int(height));
        y += height + 7;
    }
    // The loop already left 7 under the last text, so the button ends up 10 below it.
    y += 3;
    m_qqBtn->setGeometry((width - 150) / 2, int(y), 150, 25);
    const double blockHeight = y + 25;
    // Puts 30% of the free height above the block: with a view of 600 and a block of 300 the top
    // is 90. A block taller than the view gives a negative value, which is raised to 0 below so
    // that the picture stays in sight.
    const double top = (view()->height() - blockHeight) * 0.3;
    m_block->setGeometry(0, int(std::max(0.0, top)), width, int(blockHeight));
}

void LeaderSubmitSuccessViewController::qqBtnClick()
{
    // Copies the bare number, without the caption that stands before it on the button.
    QGuiApplication::clipboard()->setText(leaderGroupNumber());
    ViewControllerProgress::showMessage(this, text("Q群号码已复制到粘贴板"));
}
