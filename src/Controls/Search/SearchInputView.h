#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;

// The rounded field of the search bars: a magnifier and a white-text field whose return key
// starts the search. The return key does nothing while the field is empty.
class SearchInputView : public QWidget
{
    Q_OBJECT
public:
    explicit SearchInputView(QWidget *parent = nullptr);
    explicit SearchInputView(const QRect &frame, QWidget *parent = nullptr);

    QLabel *logoView() const { return m_logoView; }
    QLineEdit *textField() const { return m_textField; }
    bool beginUpdate() const { return m_beginUpdate; }
    // While true the field leaves its icon and text field where they are (a bar animates it).
    void setBeginUpdate(bool beginUpdate);
    void setPlaceholder(const QString &placeholder);

    static QColor backgroundColor();

signals:
    // Return pressed with text in the field.
    void returnPressedWithText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QLabel *m_logoView = nullptr;
    QLineEdit *m_textField = nullptr;
    bool m_beginUpdate = false;
};
