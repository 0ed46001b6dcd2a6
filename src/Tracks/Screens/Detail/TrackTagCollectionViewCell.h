#pragma once

#include "Platform/UI/CollectionView.h"

#include <QFont>
#include <QLabel>
#include <QString>

// One tag chip of the tag screen: the text in a green outline, with a delete mark in style 1
// (a chosen tag) and without in any other style (a suggested tag).
class TrackTagCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("trackTagCollectionViewCell");
    explicit TrackTagCollectionViewCell(QWidget *parent = nullptr);
    // The chips' text, also what their width is measured in.
    static QFont tagFont();
    QString trackTag() const { return m_trackTag; }
    void setTrackTag(const QString &tag);
    void setStyle(int style);
    QLabel *tagLabel() const { return m_tagLabel; }
    QLabel *deleteMark() const { return m_deleteMark; }
    int style() const { return m_style; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_tagLabel;
    QLabel *m_deleteMark;
    QString m_trackTag;
    int m_style = 0;
};
