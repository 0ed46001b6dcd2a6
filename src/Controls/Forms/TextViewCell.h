#pragma once

#include "Platform/UI/TableView.h"

class ExtensionTextView;

// A multi-line text area row with a grey counter of the characters left; the text is kept
// within maxCount (0: no limit and no counter). An input method's composition counts while it
// lasts but is never cut; the cut waits for it to end.
class TextViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit TextViewCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    ExtensionTextView *textView() const { return m_textView; }
    QLabel *numberLabel() const { return m_numberLabel; }

    quint64 maxCount() const { return m_maxCount; }
    void setMaxCount(quint64 count);

    void updateCount();
    void layoutSubviews() override;

private:
    bool shouldChangeText(int start, int length, const QString &replacement) const;

    ExtensionTextView *m_textView = nullptr;
    QLabel *m_numberLabel = nullptr;
    quint64 m_maxCount = 0;
    bool m_trimQueued = false;
};
