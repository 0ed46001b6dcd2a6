#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class KRButton;
class QLabel;

// A caption above a row of radio-style buttons, one per title; a tap selects that button alone
// and reports its index.
class UISegmentButtonView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonTagBase = 1010;

    explicit UISegmentButtonView(const QRectF &frame, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QStringList segTitleArr() const { return m_segTitleArr; }
    // Rebuilds the button row; the first button starts selected.
    void setSegTitleArr(const QStringList &titles);
    std::function<void(qint64 index)> didSelectBlock() const { return m_didSelectBlock; }
    void setDidSelectBlock(std::function<void(qint64 index)> block) { m_didSelectBlock = std::move(block); }

    QLabel *titleLabel() const { return m_titleLabel; }
    // The button of tag kButtonTagBase + index, or nullptr.
    KRButton *buttonAtIndex(int index) const;

    void selBtnClick(KRButton *button);
    // The first button selected, the others not.
    void resetBtnsStatus();

private:
    QLabel *m_titleLabel = nullptr;
    QStringList m_segTitleArr;
    std::function<void(qint64)> m_didSelectBlock;
};
