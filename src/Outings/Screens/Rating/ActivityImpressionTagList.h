#pragma once

#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

// The impression tags of the rating form: rows of tags that wrap at the view's width, up to a
// row limit; a tap toggles a tag. It keeps the texts of all tags and, in the order they were
// chosen, the texts of the selected ones.
class ActivityImpressionTagList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSpacing = 10;
    static constexpr int kTagHeight = 26;
    static constexpr int kTextPadding = 8;

    explicit ActivityImpressionTagList(QWidget *parent = nullptr);

    int maxRows() const { return m_maxRows; }
    void setMaxRows(int rows) { m_maxRows = rows; }
    // Adds a tag showing `title` for the impression `text`; a tag that would need a row beyond
    // the limit is not added (false).
    bool addTag(const QString &text, const QString &title, bool selected);
    QStringList tagTexts() const;
    QStringList selectedTexts() const { return m_selected; }
    QList<QPushButton *> tagButtons() const;
    // The height the tags need at the view's width.
    int contentHeight() const { return m_contentHeight; }
    void setTagsEnabled(bool enabled);

    std::function<void()> onSelectionChanged;

    void toggle(QPushButton *tag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Tag
    {
        QString text;
        QPushButton *button = nullptr;
    };
    // Frames for the tags with one more of `extraWidth`; the rows they need.
    int layoutRows(const QList<int> &widths, QList<QRect> *frames) const;
    int widthOf(const QString &title) const;
    void relayout();
    void styleTag(QPushButton *button, bool selected) const;

    QList<Tag> m_tags;
    QStringList m_selected;
    int m_maxRows = 3;
    int m_contentHeight = 0;
};
