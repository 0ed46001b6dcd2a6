#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

// Chips of tags laid out in lines that grow downwards. A tap on a chip is reported; a chip can
// show a delete confirmation, and a tap on a confirming chip confirms it.
class TagListView : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Chosen = 0, Suggested = 1 };
    static constexpr int kChipHeight = 28;
    static constexpr int kSpacing = 8;

    explicit TagListView(Look look, QWidget *parent = nullptr);
    // The chips' text, and the tag editor's field beside them.
    static QFont chipFont();

    QStringList tags() const;
    QList<QPushButton *> chips() const { return m_chips; }
    QPushButton *addTag(const QString &text, bool layout = true);
    void removeChip(QPushButton *chip);
    void removeAllTags();
    void layoutChips();
    int contentHeight() const { return m_contentHeight; }
    // The chip now asking to be deleted, if any.
    QPushButton *confirmingChip() const { return m_confirming; }
    void showDeleteConfirmation(QPushButton *chip);

    std::function<void(QPushButton *chip)> onTapChip;
    std::function<void(QPushButton *chip)> onConfirmDelete;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void styleChip(QPushButton *chip, bool confirming) const;
    void chipTapped(QPushButton *chip);

    Look m_look;
    QList<QPushButton *> m_chips;
    QPointer<QPushButton> m_confirming;
    int m_contentHeight = 0;
};
