/*
 * Builds a modal alert or action sheet out of a title, a message, actions and text fields, and
 * runs the handler of the action chosen. Actions and fields are collected first; loadView turns
 * them into cards, so an action added after that gets no button. Button clicks and backdrop taps
 * both end in choose, which accepts one choice, dismisses the controller and then calls the
 * handler and the completion. placeCard positions the cards on loading and again after layout.
 */
#include "Platform/UI/AlertController.h"

#include "Platform/UI/SystemColors.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kAlertWidth = 270;
constexpr int kButtonHeight = 44;
constexpr int kSheetButtonHeight = 57;
constexpr int kSheetMargin = 8;

// The hairline above an alert button; the cancel button of a sheet, on its own card, has none.
QString alertButtonRule()
{
    return QStringLiteral("border-top: 1px solid %1;").arg(systemColorCss(SystemColor::BarHairline));
}

// Dims the screen below and reports taps outside the card.
class Backdrop : public QWidget
{
public:
    std::function<void()> tapped;
    using QWidget::QWidget;

protected:
    // Accepting the press keeps it from travelling on to the widgets behind the backdrop.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Presses and releases on the card that no child accepts propagate up to here, so childAt
        // tells them from taps beside it. A release dragged outside the backdrop does not count
        // either.
        if (tapped && rect().contains(event->position().toPoint()) && childAt(event->position().toPoint()) == nullptr)
            tapped();
    }
};

QLabel *makeLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    // Cards have a set width, so a long text has to wrap instead of widening them.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QObject *parent)
    : ViewController(parent)
    , m_alertTitle(title)
    , m_message(message)
    , m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setTitle(title);
}

// A field that was moved into the card is left to the card, which deletes its children.
AlertController::~AlertController()
{
    // Fields of an alert that never showed have no parent yet.
    for (QLineEdit *field : std::as_const(m_fields))
        if (!field->parent())
            delete field;
}

void AlertController::addAction(const AlertAction &action)
{
    // The position in this list identifies the action from here on: buttons, choose and the
    // completion all use it as the index.
    m_actions.append(action);
}

void AlertController::addTextFieldWithConfigurationHandler(std::function<void(QLineEdit *)> configure)
{
    // An action sheet takes no fields: the call is ignored and the handler never runs.
    if (m_style != Style::Alert)
        return;
    // The handler is moved into the list, so it has to be called through last() below. It runs at
    // once, before the field has a parent, and may be empty.
    m_fieldConfigurations.append(std::move(configure));
    auto *field = new QLineEdit;
    m_fields.append(field);
    if (m_fieldConfigurations.last())
        m_fieldConfigurations.last()(field);
}

QList<QLineEdit *> AlertController::textFields() const
{
    return m_fields;
}

// Returns the button without a parent; the builder that asked for it puts it into a card. Title,
// style and enabled state are read from the action here, at build time.
QAbstractButton *AlertController::makeButton(int index)
{
    const AlertAction &action = m_actions.at(index);
    auto *button = new QPushButton(action.title);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(action.enabled);
    const QString color = systemColorCss(action.style == AlertAction::Style::Destructive ? SystemColor::Red
                                                                                          : SystemColor::Blue);
    // Each single arg() fills the lowest placeholder left, so colour, size and weight must come in
    // this order; the last call fills %4 to %6 together.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                         "%4 font-size: %2px; font-weight: %3; }"
                                         "QPushButton:pressed { background: %5; }"
                                         "QPushButton:disabled { color: %6; }")
                              .arg(color)
                              .arg(m_style == Style::Alert ? 17 : 20)
                              .arg(action.style == AlertAction::Style::Cancel ? 600 : 400)
                              .arg(alertButtonRule(), systemColorCss(SystemColor::AlertButtonPressed),
                                   systemColorCss(SystemColor::AlertButtonDisabled)));
    connect(button, &QPushButton::clicked, this, [this, index] { choose(index); });
    m_buttons.append(button);
    return button;
}

void AlertController::loadView()
{
    auto *backdrop = new Backdrop;
    setBackgroundColor(backdrop, platform::systemColor(platform::SystemColor::AlertBackdrop));
    backdrop->resize(kDefaultWindowSize);
    backdrop->tapped = [this] { tapBackdrop(); };
    // The builders parent their cards to view(), so the view has to be set before they run.
    setView(backdrop);
    if (m_style == Style::Alert)
        buildAlert();
    else
        buildSheet();
    placeCard();
}

void AlertController::buildAlert()
{
    m_card = new QWidget(view());
    m_card->setObjectName(QStringLiteral("alertCard"));
    // Naming the card in the selector keeps its background and rounded corners off the labels,
    // fields and buttons inside it.
    m_card->setStyleSheet(QStringLiteral("#alertCard { background: %1; border-radius: 12px; }")
                              .arg(systemColorCss(SystemColor::AlertCard)));
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(0);
    auto *texts = new QVBoxLayout;
    // The side margins leave 270 - 2 * 16 = 238 pixels for the texts and fields.
    texts->setContentsMargins(16, 0, 16, 16);
    texts->setSpacing(4);
    if (!m_alertTitle.isEmpty())
        texts->addWidget(makeLabel(m_alertTitle, 17, true, m_card));
    if (!m_message.isEmpty())
        texts->addWidget(makeLabel(m_message, 13, false, m_card));
    for (QLineEdit *field : m_fields) {
        // From here the card owns the field, and the destructor passes it over.
        field->setParent(m_card);
        field->setFixedHeight(26);
        texts->addWidget(field);
    }
    layout->addLayout(texts);
    // Two actions sit side by side, more are stacked, as on the phone.
    if (m_actions.size() == 2) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = 0; i < 2; ++i) {
            QAbstractButton *button = makeButton(i);
            button->setParent(m_card);
            button->setFixedHeight(kButtonHeight);
            row->addWidget(button);
        }
        layout->addLayout(row);
    } else {
        for (int i = 0; i < m_actions.size(); ++i) {
            QAbstractButton *button = makeButton(i);
            button->setParent(m_card);
            button->setFixedHeight(kButtonHeight);
            layout->addWidget(button);
        }
    }
    m_card->setFixedWidth(kAlertWidth);
    m_card->adjustSize();
}

void AlertController::buildSheet()
{
    m_card = new QWidget(view());
    m_card->setObjectName(QStringLiteral("sheetCard"));
    // The rule names both cards because the cancel card reuses this style sheet.
    m_card->setStyleSheet(QStringLiteral("#sheetCard, #sheetCancel { background: %1; border-radius: 12px; }")
                              .arg(systemColorCss(SystemColor::AlertCard)));
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_alertTitle.isEmpty() || !m_message.isEmpty()) {
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(16, 14, 16, 14);
        if (!m_alertTitle.isEmpty())
            texts->addWidget(makeLabel(m_alertTitle, 13, true, m_card));
        if (!m_message.isEmpty())
            texts->addWidget(makeLabel(m_message, 13, false, m_card));
        layout->addLayout(texts);
    }
    // Buttons are made in the order of the actions so the indexes match; the cancel action
    // goes into its own card below the others.
    for (int i = 0; i < m_actions.size(); ++i) {
        QAbstractButton *button = makeButton(i);
        button->setFixedHeight(kSheetButtonHeight);
        // The first cancel action gets the separate card; a further one stays among the other
        // buttons.
        if (m_actions.at(i).style == AlertAction::Style::Cancel && !m_cancelCard) {
            m_cancelCard = new QWidget(view());
            m_cancelCard->setObjectName(QStringLiteral("sheetCancel"));
            m_cancelCard->setStyleSheet(m_card->styleSheet());
            m_cancelCard->setAttribute(Qt::WA_StyledBackground);
            auto *cancelLayout = new QVBoxLayout(m_cancelCard);
            cancelLayout->setContentsMargins(0, 0, 0, 0);
            button->setParent(m_cancelCard);
            // This works because makeButton inserted exactly the text alertButtonRule returns; a
            // rule written differently there would not be found, and the line would stay.
            button->setStyleSheet(button->styleSheet().replace(alertButtonRule(), QString()));
            cancelLayout->addWidget(button);
        } else {
            button->setParent(m_card);
            layout->addWidget(button);
        }
    }
}

void AlertController::placeCard()
{
    // A layout pass can arrive before loadView has made the card.
    if (!m_card || !isViewLoaded())
        return;
    const QSize bounds = view()->size();
    if (m_style == Style::Alert) {
        // In a view 320 wide and 568 high, a card 140 high lands at x = (320 - 270) / 2 = 25 and y
        // = (568 - 140) / 2 = 214.
        const QSize size(kAlertWidth, m_card->sizeHint().height());
        m_card->setGeometry((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2, size.width(),
                            size.height());
        return;
    }
    // The sheet is stacked upwards from the bottom edge. With 320 by 568, the width is 304 and
    // bottom starts at 560; the cancel card takes 503 to 560, bottom drops to 495, and the main
    // card ends there, 8 above the cancel card.
    const int width = bounds.width() - 2 * kSheetMargin;
    int bottom = bounds.height() - kSheetMargin;
    if (m_cancelCard) {
        m_cancelCard->setGeometry(kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight);
        bottom -= kSheetButtonHeight + kSheetMargin;
    }
    const int height = m_card->sizeHint().height();
    m_card->setGeometry(kSheetMargin, bottom - height, width, height);
    // Without title, message and other actions, everything went into the cancel card, and this one
    // would be an empty box.
    if (m_card->layout() && m_card->layout()->isEmpty())
        m_card->hide();
}

void AlertController::viewDidLayoutSubviews()
{
    placeCard();
}

void AlertController::tapBackdrop()
{
    // A tap outside leaves an alert open; on a sheet it counts as the first cancel action, and
    // without one it does nothing.
    if (m_style != Style::ActionSheet)
        return;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i).style == AlertAction::Style::Cancel) {
            choose(i);
            return;
        }
    }
}

void AlertController::choose(int index)
{
    // Once a choice is made, later clicks are dropped, so a second tap during the dismissal cannot
    // run another handler. A disabled action is refused here too, which covers a backdrop tap that
    // leads to a disabled cancel.
    if (m_chosen || index < 0 || index >= m_actions.size() || !m_actions.at(index).enabled)
        return;
    m_chosen = true;
    // Action and completion are copied so that the callback needs nothing from the controller.
    const AlertAction action = m_actions.at(index);
    auto completion = m_completion;
    // The texts typed are read by the handlers, so the fields live until after them.
    dismissViewController(true, [action, completion, index] {
        // The action's handler runs before the completion gets the index; either may be unset.
        if (action.handler)
            action.handler(action);
        if (completion)
            completion(index);
    });
}

} // namespace platform
