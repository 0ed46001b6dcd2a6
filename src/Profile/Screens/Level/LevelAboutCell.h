#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A row of what earns experience: its picture, title and the text of any length under it.
class LevelAboutCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "LevelAboutCell";

    explicit LevelAboutCell(QWidget *parent = nullptr);

    // The row dictionary ("title", "detailText", "imageString").
    void setCellData(const QVariantMap &data);
    void layoutSubviews() override;
};

// The first row: the user's level and points against the threshold of the level, with the bar.
class LevelProgressCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "levelProgessViewCell";

    explicit LevelProgressCell(QWidget *parent = nullptr);

    void setProgress(qint64 level, qint64 getExp, qint64 needExp);

    QLabel *captionLabel() const { return m_caption; }
    QLabel *levelLabel() const { return m_level; }
    QLabel *pointsLabel() const { return m_points; }
    // The bar: its track and how much of it the gold gradient fills.
    QWidget *bar() const;
    double fillWidth() const;
    void layoutSubviews() override;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_level = nullptr;
    QLabel *m_points = nullptr;
    class Bar;
    Bar *m_bar = nullptr;
    qint64 m_getExp = 0;
    qint64 m_needExp = 0;
};
