/*
 * Shows one sign-in record as a row of four labels: name, content, time and upload state.
 * setRecordModel() fills the texts and then has confirmStatus() choose the state text and the
 * colour for the whole row. The row does not watch its record, so a changed upload flag appears
 * when the table hands the record over again.
 */
#include "Outings/Screens/EventProxy/SignForOthersRecordCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitText.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Screens/EventProxy/EventProxyStyle.h"

#include <QLabel>

namespace {

QLabel *recordLabel(QWidget *parent, double fontSize)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(fontSize));
    return label;
}

} // namespace

SignForOthersRecordCell *SignForOthersRecordCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        if (auto *cell = qobject_cast<SignForOthersRecordCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new SignForOthersRecordCell(Style::Default, kReuseIdentifier);
}

SignForOthersRecordCell::SignForOthersRecordCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    m_titleLabel = recordLabel(contentView(), 16);
    m_contentLabel = recordLabel(contentView(), 13);
    m_timeLabel = recordLabel(contentView(), 13);
    m_statusLabel = recordLabel(contentView(), 15);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    // Gives the labels their places at once; being called in the constructor, it runs this class's
    // version.
    layoutSubviews();
}

void SignForOthersRecordCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // A layout before the constructor has made the labels has nothing to place.
    if (!m_titleLabel)
        return;
    // Laid out against the screen's width, as the rows of this list always span it.
    const double w = platform::kDefaultWindowSize.width() - 20;
    // The widths share out what two gaps of 10 leave. For a window 320 wide, w is 300: the title
    // takes 90 from x = 10, the content 150 from x = 110, and the status 60 from x = 260, ending
    // at 320.
    const int titleWidth = int(0.3 * w);
    const int contentX = 10 + titleWidth + 10;
    const int contentWidth = int(0.5 * w);
    m_titleLabel->setGeometry(10, 22, titleWidth, 20);
    // Content and time stack from 14 to 50, centred on 32 like the title and the status, which is
    // the middle of the 64 high row.
    m_contentLabel->setGeometry(contentX, 14, contentWidth, 18);
    m_timeLabel->setGeometry(contentX, 32, contentWidth, 18);
    m_statusLabel->setGeometry(contentX + contentWidth, 22, int(0.2 * w), 20);
}

// Sets every label on each call, since a reused row still shows its former record. A null record
// or an invalid time gives blank text.
void SignForOthersRecordCell::setRecordModel(const SignForOthersRecordModelPtr &record)
{
    m_record = record;
    m_titleLabel->setText(record ? record->displayName : QString());
    m_contentLabel->setText(record ? record->content : QString());
    m_timeLabel->setText(record && record->time.isValid() ? DateUtility::defaultDescription(record->time.toLocalTime())
                                                          : QString());
    confirmStatus();
}

void SignForOthersRecordCell::confirmStatus()
{
    // A missing record counts as not uploaded.
    const bool uploaded = m_record && m_record->hasUploaded;
    m_statusLabel->setText(KRLocalizedString(uploaded ? QStringLiteral("已上传") : QStringLiteral("未上传")));
    const QColor color = uploaded ? EventProxyStyle::text() : EventProxyStyle::pendingText();
    // Colours the four labels together, so an unsent record stands out as a lighter row and a
    // reused row loses its old colour.
    for (QLabel *label : {m_titleLabel.data(), m_contentLabel.data(), m_timeLabel.data(), m_statusLabel.data()})
        KitText::setTextColor(label, color);
}
