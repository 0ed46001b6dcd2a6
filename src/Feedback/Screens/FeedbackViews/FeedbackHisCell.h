#pragma once

#include "Core/Files/KorvaFileDto.h"
#include "Platform/UI/TableViewCell.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"
#include "Feedback/Logic/Feedback/FeedbackHisCellLogic.h"

#include <QList>
#include <QRectF>

#include <functional>

class PictureGridView;
class QLabel;
class QPushButton;

// One message of the feedback history as a card: the writer and the time, the status icon of
// a message still on its way or failed, the kind and error-time lines of a feedback, the text
// (web addresses and digit runs tappable) and the attached pictures.
class FeedbackHisCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static QString reuseIdentifier() { return QStringLiteral("feedCell"); }

    using PictureTapedBlock = std::function<void(int index, const QList<KorvaFileDtoPtr> &files)>;
    using FailTapedBlock = std::function<void(FeedbackHisCell *cell, const FeedBackInfoPtr &info)>;
    using ContentRunBlock = std::function<void(FeedbackHisCell *cell, const QString &text)>;

    explicit FeedbackHisCell(QWidget *parent = nullptr);

    // The UI kit's text measures and picture grid rule, for the cell's logic.
    static const FeedbackHisCellLogic::Metrics &metrics();
    static double cellHeightWithFeedinfo(const FeedBackInfo &info);

    FeedBackInfoPtr feedInfo() const { return m_feedInfo; }
    void setFeedInfo(const FeedBackInfoPtr &info);
    QRectF picsViewFrame() const;
    double cellHeight() const;

    void setPictureTapedBlock(PictureTapedBlock block) { m_pictureTapedBlock = std::move(block); }
    void setFailTapedBlock(FailTapedBlock block) { m_failTapedBlock = std::move(block); }
    void setUrlOfContentBlock(ContentRunBlock block) { m_urlOfContentBlock = std::move(block); }
    void setNumStringOfContentBlock(ContentRunBlock block) { m_numStringOfContentBlock = std::move(block); }

    // The status icon's action: a failed record is offered again, nothing else.
    void statusBtnClick();
    void didTapPictureIndex(int index);
    // A tap on a run of the text, as the text view reports it; runs are linked by their index
    // among the text's runs.
    void didTapContentRun(const QString &href);
    static QString contentRunHref(int runIndex);

    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *statusButton() const { return m_statusBtn; }
    QLabel *kindLabel() const { return m_kindLabel; }
    QLabel *errorTimeLabel() const { return m_errorTimeLabel; }
    QLabel *contentTextView() const { return m_contentLabel; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    PictureGridView *picturesView() const { return m_picturesView; }

    void layoutSubviews() override;

private:
    QString nameHtml(const FeedbackHisCellLogic::Texts &texts) const;
    QString contentHtml(const QString &content);

    FeedBackInfoPtr m_feedInfo;
    FeedbackHisCellLogic::Layout m_layout;
    QList<FeedbackHisCellLogic::ContentRun> m_runs;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_statusBtn = nullptr;
    QLabel *m_kindLabel = nullptr;
    QLabel *m_errorTimeLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
    PictureGridView *m_picturesView = nullptr;
    PictureTapedBlock m_pictureTapedBlock;
    FailTapedBlock m_failTapedBlock;
    ContentRunBlock m_urlOfContentBlock;
    ContentRunBlock m_numStringOfContentBlock;
};
