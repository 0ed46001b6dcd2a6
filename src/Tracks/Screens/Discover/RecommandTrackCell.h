/*
 * Declares a table cell that can report the height a track needs without being built, and that
 * keeps its own record of the track it shows.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Cloud/CloudTrackRecords.h"

#include <QList>

class KRImageView;
class QLabel;

// A recommended track of the week: its name in green, the reason it is recommended and a row
// of its mark pictures.
class RecommandTrackCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("RecommandTrackCell");
    static constexpr int kImageCount = 4;
    static constexpr int kImageSide = 75;

    // The constructor is private, so cells are made here. The new cell has no parent, and the
    // caller has to take charge of it.
    static RecommandTrackCell *createCellFromNib();
    static double heightForRecommandDesc(const QString &text);
    static double heightForRecommandTrack(const RecommandTrackInfo &track);

    const RecommandTrackInfo &recommandTrack() const { return m_recommandTrack; }
    // Can be called again on a reused cell; it replaces the texts and pictures.
    void setRecommandTrack(const RecommandTrackInfo &track);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descLabel() const { return m_descLabel; }
    const QList<KRImageView *> &imageViews() const { return m_imageViews; }

    void layoutSubviews() override;

private:
    explicit RecommandTrackCell(QWidget *parent = nullptr);

    // Kept because layoutSubviews measures the description again at each layout.
    RecommandTrackInfo m_recommandTrack;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descLabel = nullptr;
    // Holds kImageCount views, created once and owned by the content view.
    QList<KRImageView *> m_imageViews;
};
