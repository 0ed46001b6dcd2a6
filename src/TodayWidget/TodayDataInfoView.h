#pragma once

#include <QWidget>

class QLabel;

// The three statistics cells of the widget's live panel: each shows one item of the
// recording's item list as a large value under a small caption ("里程(km)" over "3.2").
class TodayDataInfoView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellCount = 3;

    explicit TodayDataInfoView(QWidget *parent = nullptr);

    // Refreshes the cells from the recording's item list; a cell without a number in the list
    // keeps its last texts.
    void reloadData();
    // One cell's value and caption for an item kind (0..14; any other empties both). The
    // caption's font follows the width of the screen the widget is on.
    static void refreshRecordDataforTitleLabel(QLabel *valueLabel, QLabel *captionLabel, qint64 kind, int screenWidth);

    QLabel *valueLabel(int cell) const;
    QLabel *captionLabel(int cell) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    int screenWidth() const;

    struct Cell
    {
        QWidget *view = nullptr;
        QLabel *value = nullptr;
        QLabel *caption = nullptr;
    };
    Cell m_cells[kCellCount];
};
