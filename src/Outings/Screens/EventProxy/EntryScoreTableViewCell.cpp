/*
 * Builds and lays out a table row with two ways of entering a participant: a text field with a
 * confirm button, and a button for scanning. The constructor creates the child views once, and
 * layoutSubviews() places them from the top down for the current width. Both buttons first take
 * the focus from the field and then call the delegate, which decides what the input means. A
 * reused cell keeps its typed text and its delegate until the host changes them.
 */
#include "Outings/Screens/EventProxy/EntryScoreTableViewCell.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/EventProxy/EventProxyStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

// Style sheets take the alpha as a fraction here: QColor(103, 188, 89, 102) becomes rgba(103, 188,
// 89, 0.4), as 102 / 255 = 0.4.
QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

} // namespace

EntryScoreTableViewCell *EntryScoreTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast gives null for an empty reuse queue as well as for a cell of another class;
        // both cases fall through to a new cell without a parent.
        if (auto *cell = qobject_cast<EntryScoreTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new EntryScoreTableViewCell(Style::Default, kReuseIdentifier);
}

EntryScoreTableViewCell::EntryScoreTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    initViews();
}

QLabel *EntryScoreTableViewCell::titleLabel(const QString &text)
{
    auto *label = new QLabel(text, contentView());
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(FontRole::Title));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, EventProxyStyle::text());
    label->setPalette(palette);
    return label;
}

QPushButton *EntryScoreTableViewCell::buttonWithTitle(const QString &title)
{
    auto *button = new QPushButton(title, contentView());
    button->setFont(KitStyle::font(FontRole::Title));
    // The first arg() call takes three strings and fills %1 to %3, which leaves %4 for the radius
    // although it stands before %3 in the text.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: %4px; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(cssColor(EventProxyStyle::buttonTitle()), cssColor(EventProxyStyle::button()),
                                   cssColor(EventProxyStyle::buttonDisabled()))
                              .arg(EventProxyStyle::kButtonRadius));
    return button;
}

// Runs once, from the constructor; later calls of layoutSubviews() just move the views made here.
void EntryScoreTableViewCell::initViews()
{
    setSelectionStyle(SelectionStyle::None);
    m_manualTitle = titleLabel(text("手工录入成绩"));

    m_numberTextField = new EditableLineEdit(contentView());
    m_numberTextField->setPlaceholderText(text("队伍个人编号"));
    m_numberTextField->setAlignment(Qt::AlignCenter);
    m_numberTextField->setFont(KitStyle::font(FontRole::Text));
    m_numberTextField->setFrame(false);
    m_numberTextField->setClearButtonEnabled(true);
    m_numberTextField->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: transparent; }")
                                         .arg(cssColor(EventProxyStyle::text())));
    // The return key only gives up the keyboard.
    m_numberTextField->setShouldReturn([] { return true; });

    m_fieldLine = new QWidget(contentView());
    platform::setBackgroundColor(m_fieldLine, EventProxyStyle::rule());

    m_confirmBtn = buttonWithTitle(text("确定"));
    connect(m_confirmBtn, &QPushButton::clicked, this, [this] { confirmBtnClick(); });

    m_band = new QWidget(contentView());
    platform::setBackgroundColor(m_band, EventProxyStyle::rule());

    m_scanTitle = titleLabel(text("扫码录入成绩"));
    m_qrEntryBtn = buttonWithTitle(text("扫码"));
    connect(m_qrEntryBtn, &QPushButton::clicked, this, [this] { qrEntryBtnClick(); });
    // Called during construction, so this class's own version runs and the views have a geometry
    // before the table first lays out the row.
    layoutSubviews();
}

void EntryScoreTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // m_manualTitle is the first view made, so null means that initViews() has not run and there
    // is nothing to place.
    if (!m_manualTitle)
        return;
    // A cell not yet in a table can have a content width of 0; the window's default width then
    // keeps the field and buttons from getting negative widths.
    const int w = contentView()->width() > 0 ? contentView()->width() : platform::kDefaultWindowSize.width();
    m_manualTitle->setGeometry(0, 5, w, 40);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: 5 + 40 - 1 + 1 = 45.
    // From there the field ends at 70, the confirm button spans 80 to 120, the band 140 to 150,
    // the scan title 150 to 190 and the scan button 190 to 230, which fits the row height of 250.
    const int fieldTop = m_manualTitle->geometry().bottom() + 1;
    m_numberTextField->setGeometry(10, fieldTop, w - 20, 25);
    const int fieldBottom = fieldTop + 25;
    m_fieldLine->setGeometry(30, fieldBottom, std::max(0, w - 60), 1);
    const int confirmTop = fieldBottom + 10;
    m_confirmBtn->setGeometry(10, confirmTop, w - 20, 40);
    const int confirmBottom = confirmTop + 40;
    m_band->setGeometry(0, confirmBottom + 20, w, 10);
    m_scanTitle->setGeometry(0, confirmBottom + 30, w, 40);
    m_qrEntryBtn->setGeometry(10, confirmBottom + 70, w - 20, 40);
}

// Switches the two buttons; the field stays editable, so a number can be typed before signing is
// possible.
void EntryScoreTableViewCell::setEnableSign(bool enable)
{
    m_enableSign = enable;
    m_confirmBtn->setEnabled(enable);
    m_qrEntryBtn->setEnabled(enable);
}

void EntryScoreTableViewCell::confirmBtnClick()
{
    // The focus goes first, so the keyboard is closed before the host shows a message or a picker.
    // The text is passed on as typed, untrimmed and possibly empty.
    m_numberTextField->resignFirstResponder();
    if (m_delegate)
        m_delegate->entryScoreTableViewCellDidConfirmText(this, m_numberTextField->text());
}

void EntryScoreTableViewCell::qrEntryBtnClick()
{
    // Ends editing before the host opens the scanner; text already typed stays in the field.
    m_numberTextField->resignFirstResponder();
    if (m_delegate)
        m_delegate->entryScoreTableViewCellQREntryBtnClicked(this);
}
