/*
 * Takes the description of a report, sends it and closes the report flow once it is accepted. The
 * text view shows its hint as real text, and m_hasEdited tells the hint from the user's words;
 * focus events caught by the event filter switch between the two. The submit button passes text
 * and flag to ReportLogic, builds the report from the ids set by the previous screen, and keeps
 * the running request so that the destructor can cancel it. didFinishReport ends the wait and
 * shows the outcome.
 */
#include "Feedback/Screens/Report/ReportEditeDetailViewController.h"

#include "Controls/Editors/EditableTextView.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/Screens/Report/ReportViewController.h"

#include <QEvent>
#include <QPushButton>

namespace {

// The description box under the bar; the rest of the screen stays free for the rules button.
constexpr int kReportFormMargin = 15;
// The box has a fixed height, while its width follows the view.
constexpr int kReportFormTextHeight = 160;
constexpr double kReportFormFontSize = KitStyle::fontSize(FontRole::Text);
constexpr int kReportFormButtonWidth = 80;
constexpr int kReportFormButtonHeight = 40;
// Measured from the bottom of the view to the button's top: with a height of 40, the button ends
// 10 above the edge.
constexpr int kReportFormButtonBottom = 50;

// This goes into the text view as its text, not as a placeholder, so code that reads the text must
// look at m_hasEdited too.
QString reportFormHint()
{
    return KRLocalizedString(QStringLiteral("详细叙述被举报人的恶意行为（必填）"));
}

// The hint shows in grey, the user's words in black, on the text view's white.
void reportFormSetTextColour(EditableTextView *textView, PaletteRole role)
{
    textView->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: white; border-radius: 4px; }")
                                .arg(Palette::css(role)));
}

} // namespace

ReportEditeDetailViewController::ReportEditeDetailViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

ReportEditeDetailViewController::~ReportEditeDetailViewController()
{
    // A report still under way when the flow closes has no form left to answer.
    if (m_request)
        m_request->cancel();
}

void ReportEditeDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("举报")));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));

    m_submitItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("提交")),
                                               platform::BarButtonItem::Style::Plain,
                                               [this](platform::BarButtonItem *) { rightBarButtonClick(); }, this);
    navigationItem()->setRightBarButtonItem(m_submitItem);

    m_textView = new EditableTextView(view());
    m_textView->setObjectName(QStringLiteral("reportDescription"));
    m_textView->setFont(TextSizing::systemFontOfSize(kReportFormFontSize));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setTextContainerInset(QMargins(6, 6, 6, 6));
    // Focus changes reach textViewDidBeginEditing and textViewDidEndEditing through this filter.
    m_textView->installEventFilter(this);
    // Sets the starting state: hint in grey and m_hasEdited false.
    showHint();

    m_bottomButton = new QPushButton(KRLocalizedString(QStringLiteral("举报须知")), view());
    m_bottomButton->setFlat(true);
    m_bottomButton->setFont(KitStyle::font(FontRole::Text));
    m_bottomButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                      .arg(Palette::css(PaletteRole::Success)));
    connect(m_bottomButton, &QPushButton::clicked, this, &ReportEditeDetailViewController::tapBottomButton);

    // Lets eventFilter see presses on the free area, which end the typing.
    view()->installEventFilter(this);
    // Places the box and the button now that both exist; both are null-checked there, because a
    // layout pass may come before they are made.
    viewDidLayoutSubviews();
}

void ReportEditeDetailViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    const QWidget *root = view();
    const int top = NavigationBarConfit::contentRect(this).top();
    // With a content top of 64 and a view 375 wide, the box gets x 15, y 79, width 345 and height
    // 160.
    if (m_textView)
        m_textView->setGeometry(kReportFormMargin, top + kReportFormMargin, root->width() - 2 * kReportFormMargin,
                                kReportFormTextHeight);
    // Centred with whole numbers: in a view 375 wide and 667 high, x is 187 - 40 = 147 and y is
    // 617.
    if (m_bottomButton)
        m_bottomButton->setGeometry(root->width() / 2 - kReportFormButtonWidth / 2,
                                    root->height() - kReportFormButtonBottom, kReportFormButtonWidth,
                                    kReportFormButtonHeight);
}

bool ReportEditeDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: reading the guard of a field being destroyed is undefined.
    const bool focus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focus && watched == m_textView) {
        if (event->type() == QEvent::FocusIn)
            textViewDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            textViewDidEndEditing();
    } else if (event->type() == QEvent::MouseButtonPress && isViewLoaded() && watched == view()) {
        // Only presses that no control took reach the screen's own view.
        tapView();
    }
    return KorvaViewController::eventFilter(watched, event);
}

// Text, colour and flag belong together: a hint shown while m_hasEdited is true would be treated
// as the user's own words.
void ReportEditeDetailViewController::showHint()
{
    reportFormSetTextColour(m_textView, PaletteRole::SecondaryTextGrey);
    m_textView->setText(reportFormHint());
    m_hasEdited = false;
}

void ReportEditeDetailViewController::textViewDidBeginEditing()
{
    // Once the user has begun, coming back to the field must not clear the text; the hint is
    // removed just while the flag is false.
    if (m_hasEdited || !m_textView)
        return;
    m_textView->setText(QString());
    reportFormSetTextColour(m_textView, PaletteRole::Black);
    // Set on focus, before anything is typed, so true does not promise that there is any text.
    m_hasEdited = true;
}

// A text that ReportLogic does not accept is dropped for the hint when the focus leaves, and the
// next focus starts with an empty field again. An accepted text stays.
void ReportEditeDetailViewController::textViewDidEndEditing()
{
    if (m_textView && m_hasEdited && !ReportLogic::isValidDescription(true, m_textView->text()))
        showHint();
}

// Clearing the focus sends a FocusOut through eventFilter, so textViewDidEndEditing runs and may
// bring the hint back.
void ReportEditeDetailViewController::tapView()
{
    if (m_textView && m_textView->hasFocus())
        m_textView->clearFocus();
}

void ReportEditeDetailViewController::tapBottomButton()
{
    ReportViewController::showReportRules(this);
}

void ReportEditeDetailViewController::rightBarButtonClick()
{
    const QString text = m_textView ? m_textView->text() : QString();
    // The flag goes along with the text because the field may still hold the hint, which is not a
    // description.
    if (!ReportLogic::isValidDescription(m_hasEdited, text)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("请输入恶意行为描述")));
        return;
    }
    const ReportInfo info = ReportLogic::makeReportInfo(m_reportTargetID, m_reportUserID, m_reportTargetType,
                                                        m_reportReasonType, text, m_messagetime);
    ViewControllerProgress::startLoading(this);
    // Keeps a second press from starting another report, which would also replace the request held
    // in m_request.
    m_submitItem->setEnabled(false);
    // The answer may come when the form is already gone; the guarded pointer then reads null and
    // the answer is dropped.
    QPointer<ReportEditeDetailViewController> self(this);
    // Kept for the destructor, which cancels a request that is still running.
    m_request =
        ReportLogic::send(HttpClientEngine::shareClientEngine(), info, [self](const ReportLogic::Result &result) {
            if (self)
                self->didFinishReport(result);
        });
}

void ReportEditeDetailViewController::didFinishReport(const ReportLogic::Result &result)
{
    // The request is over, so the destructor has nothing left to cancel.
    m_request.reset();
    ViewControllerProgress::stopLoading(this);
    // Enabled again for every outcome, so after a network error or a refusal the user can send the
    // same text once more.
    m_submitItem->setEnabled(true);
    switch (result.outcome) {
    case ReportLogic::Outcome::NetworkError:
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("网络错误")));
        break;
    case ReportLogic::Outcome::Refused:
        ViewControllerProgress::showMessage(this, result.errMsg);
        break;
    case ReportLogic::Outcome::Taken: {
        // The alert waits for the user, and the form may be destroyed before the button is
        // pressed.
        QPointer<ReportEditeDetailViewController> self(this);
        ViewControllerProgress::showMessageWithTitle(
            this, KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("举报成功")),
            [self](int buttonIndex) {
                if (self)
                    self->alertViewClickedButtonAtIndex(buttonIndex);
            },
            KRLocalizedString(QStringLiteral("确定")), QString());
        break;
    }
    }
}

// The index is ignored, as any button of the success message closes the flow.
void ReportEditeDetailViewController::alertViewClickedButtonAtIndex(int)
{
    // Closes the list and the form together: the stack was presented for this report alone.
    if (platform::NavigationController *flow = navigationController())
        flow->dismissViewController(true);
}
