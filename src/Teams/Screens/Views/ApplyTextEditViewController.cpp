/*
 * Shows a one-field form for an application text and hands the confirmed text back to whoever
 * opened it. The title, hint and prefilled text are read once in viewDidLoad, so they must be set
 * before the view loads; later setter calls do not reach the labels. Confirming reports to the
 * delegate first, then to the handler, and then pops the screen, checking between those steps that
 * the screen still exists.
 */
#include "Teams/Screens/Views/ApplyTextEditViewController.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Base/Text/TextLimit.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {
constexpr int kApplyTextTipsLeft = 5;
constexpr int kApplyTextTipsHeight = 35;
constexpr int kApplyTextEditorHeight = 150;
} // namespace

ApplyTextEditViewController::ApplyTextEditViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

ApplyTextEditViewController::~ApplyTextEditViewController() = default;

QString ApplyTextEditViewController::defaultTitle()
{
    return KRLocalizedString(QStringLiteral("验证信息"));
}

QString ApplyTextEditViewController::defaultTips()
{
    return KRLocalizedString(QStringLiteral("你需要发送验证申请，等待通过"));
}

TeamTextEditView *ApplyTextEditViewController::textView() const
{
    return m_textView;
}

QLabel *ApplyTextEditViewController::tipsLabel() const
{
    return m_tipsLabel;
}

void ApplyTextEditViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // A title set by the opener before loading is kept; the default only fills an empty one.
    if (title().isEmpty())
        setTitle(defaultTitle());
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));

    // The button's action may outlive the screen, so it holds a QPointer that turns null on
    // destruction instead of a raw this.
    QPointer<ApplyTextEditViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("发送")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonClick();
        },
        this));

    auto *tips = new QLabel(view());
    tips->setObjectName(QStringLiteral("applyTips"));
    tips->setFont(KitStyle::font(FontRole::Caption));
    CellStyle::setTextColor(tips, CellStyle::kLightGray);
    tips->setText(m_tipsString.isEmpty() ? defaultTips() : m_tipsString);
    m_tipsLabel = tips;

    auto *editor = new TeamTextEditView(view());
    // The limit is in place before the prefilled text goes in, so that text meets the same limit
    // as typed input.
    editor->setTextCountLimit(kApplyTextLimit);
    editor->setPlaceholder(KRLocalizedString(QStringLiteral("填写申请理由")));
    editor->setText(m_preText);
    m_textView = editor;
    // Layout passes that ran before this point returned early because the label and editor did not
    // exist, so one is run by hand now.
    viewDidLayoutSubviews();
}

void ApplyTextEditViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (!m_tipsLabel || !m_textView)
        return;
    const int top = NavigationBarConfit::contentRect(this).top();
    const int w = view()->width();
    // With a content top of 64 and a width of 375, the hint gets (5, 64, 370, 35) and the editor
    // (0, 99, 375, 150).
    m_tipsLabel->setGeometry(kApplyTextTipsLeft, top, w - kApplyTextTipsLeft, kApplyTextTipsHeight);
    m_textView->setGeometry(0, top + kApplyTextTipsHeight, w, kApplyTextEditorHeight);
}

void ApplyTextEditViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    if (m_textView)
        m_textView->becomeFirstResponder();
}

void ApplyTextEditViewController::rightBarButtonClick()
{
    QString text;
    if (m_textView) {
        m_textView->textView()->clearFocus();
        // The editor cuts an over-long text a moment later; the opener never gets more.
        text = TextLimit::cutToLength(m_textView->text(), kApplyTextLimit);
    }
    // The delegate may close and destroy this screen inside its callback. The text is a local copy
    // and self is tested before any member is touched again, so keep those checks if steps are
    // added here.
    QPointer<ApplyTextEditViewController> self(this);
    if (m_delegate)
        m_delegate->editApplyMsgViewController(this, text);
    if (self && m_confirmed)
        m_confirmed(text);
    if (!self)
        return;
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
