#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Logic/EventSignIn/SignNodeModel.h"

class QLabel;
class QWidget;

// A row of the progress card's node list: name, rank and time; the node just signed is drawn
// inverted with a success mark.
class SignNodeCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr double kRowHeight = 44;

    explicit SignNodeCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                          QWidget *parent = nullptr);

    // The card's node array owns the nodes; the row only refers to one.
    SignNodeModel *signNodeModel() const { return m_signNodeModel; }
    void setSignNodeModel(SignNodeModel *node);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *rankLabel() const { return m_rankLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *successMark() const { return m_successMark; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void setupViews();
    void layoutViews();

    SignNodeModel *m_signNodeModel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_rankLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QWidget *m_line = nullptr;
    QLabel *m_successMark = nullptr;
};
