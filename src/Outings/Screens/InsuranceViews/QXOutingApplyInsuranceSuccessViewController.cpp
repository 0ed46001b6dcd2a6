/*
 * Shows the result page after an insurance application and leads the user out of the flow. Loading
 * builds the views once; setupView then fills in texts and positions, and runs again on every
 * layout pass. The group button tries to open a group card link and shows a message if that fails.
 * The back item and the confirm button share dismiss, which reports the outcome to the surrounding
 * insurance controller and closes it.
 */
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceSuccessViewController.h"

#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"

#include <QLabel>
#include <QPointer>

namespace {
using platform::keytext::text;

QLabel *warmLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarm));
    label->setPalette(palette);
    return label;
}
} // namespace

QXOutingApplyInsuranceSuccessViewController::QXOutingApplyInsuranceSuccessViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// A number set on this controller wins, even if it is 0, because only its presence is tested.
// Otherwise the configured number is read from the user defaults at each call.
qint64 QXOutingApplyInsuranceSuccessViewController::leaderGroupNum() const
{
    return m_leaderGroupNum
        ? *m_leaderGroupNum
        : LeaderInsuranceLogic::configuredGroupNumber(platform::UserDefaults::standardUserDefaults());
}

bool QXOutingApplyInsuranceSuccessViewController::isAuthenticationLeader() const
{
    return LeaderInsuranceLogic::isAuthenticationLeader();
}

QString QXOutingApplyInsuranceSuccessViewController::successMessage() const
{
    return LeaderInsuranceLogic::successMessage(isAuthenticationLeader(), m_isNoExemption, m_totalFreeDay);
}

void QXOutingApplyInsuranceSuccessViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("提交成功"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PaperBar));
    // Going back closes the whole stack, as the confirm button does.
    navigationItem()->setHidesBackButton(true);
    // The action holds a weak pointer, so a call after the controller is gone does nothing.
    QPointer<QXOutingApplyInsuranceSuccessViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        text("返回"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->dismiss();
        },
        this));

    QWidget *root = view();
    m_successImageView = new platform::ImageView(Icons::image(IconId::CheckBoxOn, 80), root);
    m_successLabel = warmLabel(root);
    m_successLabel->setText(text("提交成功"));
    m_successMessageLabel = new QLabel(root);
    m_successMessageLabel->setFont(KitStyle::font(FontRole::Caption));
    m_successMessageLabel->setAlignment(Qt::AlignCenter);
    m_successMessageLabel->setWordWrap(true);
    m_leftDayLabel = warmLabel(root);
    m_leaderGroupNumButton = new KRButton(root);
    m_leaderGroupNumButton->setTitleColor(Palette::color(PaletteRole::TextWarm), KRButton::Normal);
    connect(m_leaderGroupNumButton, &QAbstractButton::clicked, this, [this] { openQQqun(); });
    m_makeSureButton = AKGradientButton::buttonWithPreset(3, root);
    m_makeSureButton->setRadius(5);
    m_makeSureButton->setTitle(text("确定"), KRButton::Normal);
    connect(m_makeSureButton, &QAbstractButton::clicked, this, [this] { dismiss(); });
    // Fills in the texts and first positions right away, without waiting for a layout pass.
    setupView();
}

void QXOutingApplyInsuranceSuccessViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    setupView();
}

// Stacks the views from top to bottom, each placed from the bottom edge of the one above. Texts
// that depend on the result are set here too, so values changed after loading appear at the next
// layout.
void QXOutingApplyInsuranceSuccessViewController::setupView()
{
    // A layout pass can come before the views exist; the image view, created first, stands for all
    // of them.
    if (!m_successImageView)
        return;
    const int w = view()->width();
    const int h = view()->height();
    // For a view of 375 by 667 the image is at y 133, the title at 223 and the message at 263. The
    // + 1 makes up for QRect::bottom() being y + height - 1.
    m_successImageView->setGeometry((w - 80) / 2, h / 5, 80, 80);
    m_successLabel->setGeometry(20, m_successImageView->geometry().bottom() + 1 + 10, w - 40, 30);
    m_successMessageLabel->setText(successMessage());
    m_successMessageLabel->setGeometry(20, m_successLabel->geometry().bottom() + 1 + 10, w - 40, 45);
    const bool showsLeft = LeaderInsuranceLogic::showsLeftDay(isAuthenticationLeader(), m_leftDay);
    m_leftDayLabel->setVisible(showsLeft);
    m_leftDayLabel->setText(text("%ld人天").replace(QStringLiteral("%ld"), QString::number(m_leftDay)));
    m_leftDayLabel->setGeometry((w - 250) / 2, m_successMessageLabel->geometry().bottom() + 1, 250, 21);
    // A hidden day label leaves no gap: in the same view the group button starts at 339 with the
    // label and at 318 without it, and the confirm button follows at 380 or 359.
    const int groupTop =
        (showsLeft ? m_leftDayLabel->geometry().bottom() : m_successMessageLabel->geometry().bottom()) + 1 + 10;
    m_leaderGroupNumButton->setTitle(text("领队群号：%ld").replace(QStringLiteral("%ld"), QString::number(leaderGroupNum())),
                                     KRButton::Normal);
    m_leaderGroupNumButton->setGeometry(20, groupTop, w - 40, 21);
    m_makeSureButton->setGeometry(10, m_leaderGroupNumButton->geometry().bottom() + 1 + 20, w - 20, 40);
}

// Returns true only if the link was opened. Without a link it fails at once; an opener set on the
// controller replaces the system call and its result is final.
bool QXOutingApplyInsuranceSuccessViewController::joinGroup()
{
    const std::optional<QUrl> url =
        LeaderInsuranceLogic::groupCardUrl(platform::UserDefaults::standardUserDefaults(), leaderGroupNum());
    if (!url)
        return false;
    if (m_groupOpener)
        return m_groupOpener(*url);
    platform::Application &application = platform::Application::sharedApplication();
    // The system is asked first, and the link is opened only if something can handle it.
    return application.canOpenURL(*url) && application.openURL(*url);
}

void QXOutingApplyInsuranceSuccessViewController::openQQqun()
{
    // Every failure gives the same message, whether the link is missing or could not be opened.
    if (!joinGroup())
        ViewControllerProgress::showMessage(this, text("请先下载qq"));
}

void QXOutingApplyInsuranceSuccessViewController::dismiss()
{
    QXOutingInsuranceViewController *container = QXOutingInsuranceViewController::containerOf(this);
    // Outside the insurance container the page is simply popped, and no result is reported.
    // Without a navigation controller nothing happens.
    if (!container) {
        if (navigationController())
            navigationController()->popViewController(true);
        return;
    }
    // The result is reported before the container starts to close, and a container without a block
    // is just closed.
    if (const auto &block = container->successActionBlock())
        block(LeaderInsuranceLogic::reportedState(m_isNoExemption));
    container->dismissViewController(true);
}
