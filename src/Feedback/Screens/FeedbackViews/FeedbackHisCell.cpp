/*
 * Displays one feedback record as a table cell: sender and time, status, kind, error time, content
 * with tappable parts, and pictures. setFeedInfo is the way in; it gets texts and frames from
 * FeedbackHisCellLogic, fills the widgets and keeps the layout for layoutSubviews. The record and
 * the content runs stay in the cell, because later taps are resolved against them and passed on
 * through the blocks. Heights come from the same metrics as the layout, so measuring and drawing
 * agree.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackHisCell.h"

#include "Base/Text/TextSizing.h"
#include "Platform/UI/TableView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr const char *kFeedbackHisCellLinkPrefix = "run:";

QString feedbackHisCellSpan(const QString &text, PaletteRole role, double pointSize)
{
    // The text is inserted last, so a "%1" typed by a user is not taken for a placeholder, and it
    // is escaped so that markup shows as plain characters. The size loses its fraction: 12.5
    // becomes 12px.
    return QStringLiteral("<span style=\"color:%1; font-size:%2px;\">%3</span>")
        .arg(Palette::css(role))
        .arg(int(pointSize))
        .arg(text.toHtmlEscaped());
}

QLabel *feedbackHisCellLabel(QWidget *parent, double pointSize, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
    return label;
}

} // namespace

FeedbackHisCell::FeedbackHisCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = platform::TableViewCell::contentView();
    m_nameLabel = feedbackHisCellLabel(content, FeedbackHisCellLogic::kNameFontSize, PaletteRole::Text);
    m_nameLabel->setTextFormat(Qt::RichText);
    m_nameLabel->setWordWrap(true);
    m_statusBtn = new QPushButton(content);
    m_statusBtn->setFlat(true);
    m_statusBtn->setCursor(Qt::PointingHandCursor);
    m_statusBtn->setIconSize(QSize(20, 20));
    m_statusBtn->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    connect(m_statusBtn, &QPushButton::clicked, this, &FeedbackHisCell::statusBtnClick);
    m_kindLabel = feedbackHisCellLabel(content, FeedbackHisCellLogic::kLineFontSize, PaletteRole::SecondaryTextGrey);
    m_errorTimeLabel = feedbackHisCellLabel(content, FeedbackHisCellLogic::kLineFontSize, PaletteRole::SecondaryTextGrey);
    m_contentLabel = feedbackHisCellLabel(content, FeedbackHisCellLogic::kContentFontSize, PaletteRole::SecondaryTextGrey);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse access makes the label report clicked links. With external opening off, they arrive at
    // didTapContentRun and are not handed to the system.
    m_contentLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_contentLabel->setOpenExternalLinks(false);
    connect(m_contentLabel, &QLabel::linkActivated, this, &FeedbackHisCell::didTapContentRun);
    m_pictureLabel = feedbackHisCellLabel(content, FeedbackHisCellLogic::kPictureLabelFontSize, PaletteRole::SecondaryText);
    m_picturesView = new PictureGridView(content);
    m_picturesView->setPicSpace(FeedbackHisCellLogic::kPicSpace);
    m_picturesView->setTapPicBlock([this](PictureGridView *, int index) { didTapPictureIndex(index); });
}

const FeedbackHisCellLogic::Metrics &FeedbackHisCell::metrics()
{
    // Built on first use and shared by all cells. The logic measures only through these functions
    // and needs no widget of its own.
    static const FeedbackHisCellLogic::Metrics kMetrics{
        [](const QString &text, double pointSize) { return TextSizing::adaptiveLabelSingleLineSizeWith(text, pointSize); },
        [](const QString &text, double pointSize, double width) {
            return TextSizing::adaptiveLabelMultipleLinesSizeWith(text, pointSize, width).height();
        },
        [](int count, double space, double width, double single) {
            return PictureGridView::heightForPictureCount(count, space, width, single);
        },
    };
    return kMetrics;
}

// Works from the record alone, so a height can be had without filling a cell.
double FeedbackHisCell::cellHeightWithFeedinfo(const FeedBackInfo &info)
{
    return FeedbackHisCellLogic::cellHeightWithFeedinfo(info, metrics());
}

QString FeedbackHisCell::nameHtml(const FeedbackHisCellLogic::Texts &texts) const
{
    const PaletteRole senderRole = texts.fromService ? PaletteRole::Brand : PaletteRole::Text;
    // Without the line break the time follows the sender directly; no space is added here.
    return feedbackHisCellSpan(texts.sender, senderRole, FeedbackHisCellLogic::kNameFontSize)
           + (texts.timeOnNewLine ? QStringLiteral("<br>") : QString())
           + feedbackHisCellSpan(texts.time, PaletteRole::SecondaryText, FeedbackHisCellLogic::kTimeFontSize);
}

QString FeedbackHisCell::contentHtml(const QString &content)
{
    // Replaces the stored runs along with the text, so the indices in the links always refer to
    // the content being built.
    m_runs = FeedbackHisCellLogic::contentRuns(content);
    QString html;
    for (int i = 0; i < m_runs.size(); ++i) {
        const FeedbackHisCellLogic::ContentRun &run = m_runs.at(i);
        QString escaped = run.text.toHtmlEscaped();
        // Done after the escaping; the other way round, the <br> itself would be escaped and show
        // as text.
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // Plain runs get no link but still count: with "Call " as run 0 and a number as run 1, the
        // number's link is "run:1". All three values go in with one arg call, so percent signs in
        // the text are left as they are.
        if (run.kind == FeedbackHisCellLogic::ContentRun::Plain)
            html += escaped;
        else
            html += QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                        .arg(contentRunHref(i), Palette::css(PaletteRole::Link), escaped);
    }
    return html;
}

void FeedbackHisCell::setFeedInfo(const FeedBackInfoPtr &info)
{
    // Stored even when null, which makes layoutSubviews and the status and picture taps do
    // nothing.
    m_feedInfo = info;
    if (!info)
        return;
    const FeedbackHisCellLogic::Texts texts = FeedbackHisCellLogic::textsFor(*info, metrics());
    m_nameLabel->setText(nameHtml(texts));
    // Each case sets the visibility too, because a reused cell may still show the previous
    // record's icon.
    switch (texts.status) {
    case FeedbackHisCellLogic::StatusIcon::Uploading:
        m_statusBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::FeedIssueUploading, 20))));
        m_statusBtn->show();
        break;
    case FeedbackHisCellLogic::StatusIcon::Failed:
        m_statusBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::FeedIssueFailed, 20))));
        m_statusBtn->show();
        break;
    case FeedbackHisCellLogic::StatusIcon::None: m_statusBtn->hide(); break;
    }
    m_kindLabel->setText(texts.kindLine);
    m_kindLabel->setVisible(texts.showsKind);
    m_errorTimeLabel->setText(texts.errorTimeLine);
    m_errorTimeLabel->setVisible(texts.showsErrorTime);
    m_contentLabel->setText(contentHtml(info->content));
    m_pictureLabel->setText(FeedbackHisCellLogic::pictureLabelText());
    m_pictureLabel->setVisible(texts.showsPictures);
    if (texts.showsPictures) {
        // Uses the same width as didTapPictureIndex, so a tapped index is looked up in a list
        // requested in the same way.
        const QList<KorvaFileDtoPtr> files = info->fileInfos(FeedbackHisCellLogic::kScreenWidth);
        m_picturesView->setPictures(PictureGridView::Pictures(files.begin(), files.end()));
    } else {
        // Drops the pictures of the record the cell showed before.
        m_picturesView->setPictures({});
    }
    m_picturesView->setVisible(texts.showsPictures);
    // Must be stored before layoutSubviews, which only copies these frames to the widgets. The
    // call is direct, as a new record need not change the cell's size.
    m_layout = FeedbackHisCellLogic::layoutFor(*info, metrics());
    layoutSubviews();
}

QRectF FeedbackHisCell::picsViewFrame() const
{
    return m_layout.grid;
}

double FeedbackHisCell::cellHeight() const
{
    return FeedbackHisCellLogic::cellHeightOfLayout(m_layout, m_feedInfo && !m_feedInfo->picIDs.isEmpty());
}

void FeedbackHisCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_feedInfo)
        return;
    // toAlignedRect grows to whole pixels around the frame: from 10.4 with a width of 50.3 it
    // covers 10 to 61, so no text is cut off. toRect rounds to the nearest pixel instead.
    m_nameLabel->setGeometry(m_layout.name.toAlignedRect());
    m_statusBtn->setGeometry(m_layout.status.toRect());
    m_kindLabel->setGeometry(m_layout.kind.toAlignedRect());
    m_errorTimeLabel->setGeometry(m_layout.errorTime.toAlignedRect());
    m_contentLabel->setGeometry(m_layout.content.toAlignedRect());
    m_pictureLabel->setGeometry(m_layout.pictureLabel.toRect());
    m_picturesView->setGeometry(m_layout.grid.toRect());
}

void FeedbackHisCell::statusBtnClick()
{
    // The button is also visible while uploading, so the logic decides whether a tap offers a new
    // submission.
    if (m_feedInfo && FeedbackHisCellLogic::offersResubmission(*m_feedInfo) && m_failTapedBlock)
        m_failTapedBlock(this, m_feedInfo);
}

void FeedbackHisCell::didTapPictureIndex(int index)
{
    if (m_feedInfo && m_pictureTapedBlock)
        m_pictureTapedBlock(index, m_feedInfo->fileInfos(FeedbackHisCellLogic::kScreenWidth));
}

QString FeedbackHisCell::contentRunHref(int runIndex)
{
    return QLatin1String(kFeedbackHisCellLinkPrefix) + QString::number(runIndex);
}

void FeedbackHisCell::didTapContentRun(const QString &href)
{
    if (!href.startsWith(QLatin1String(kFeedbackHisCellLinkPrefix)))
        return;
    // "run:2" leaves "2" and gives index 2, while "run:x" fails the conversion. With three runs,
    // only 0 to 2 pass the range check below.
    bool ok = false;
    const int index = href.mid(int(qstrlen(kFeedbackHisCellLinkPrefix))).toInt(&ok);
    if (!ok || index < 0 || index >= m_runs.size())
        return;
    const FeedbackHisCellLogic::ContentRun &run = m_runs.at(index);
    // Passes the run's original text, without the HTML escaping the label needed. The kind selects
    // the block, and a block that is not set is skipped.
    if (run.kind == FeedbackHisCellLogic::ContentRun::Link && m_urlOfContentBlock)
        m_urlOfContentBlock(this, run.text);
    else if (run.kind == FeedbackHisCellLogic::ContentRun::Digits && m_numStringOfContentBlock)
        m_numStringOfContentBlock(this, run.text);
}
