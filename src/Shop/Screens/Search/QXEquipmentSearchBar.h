#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

// The shop search's bar for the navigation bar: a rounded field with a search mark and a
// white "取消" button beside it, on a see-through ground. It reports; the screen decides.
class QXEquipmentSearchBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    explicit QXEquipmentSearchBar(QWidget *parent = nullptr);

    QLineEdit *textField() const { return m_textField; }
    KRButton *cancelButton() const { return m_cancelButton; }
    QString text() const;
    void setText(const QString &text);
    bool isEditing() const;
    // Puts the keyboard away.
    void endEditing();

    // Keeps the bar's height and takes the width it is given.
    QSize sizeHint() const override;

signals:
    void textDidBeginEditing();
    void searchButtonClicked();
    void cancelButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutSubviews();

    QPointer<QLineEdit> m_textField;
    QPointer<KRButton> m_cancelButton;
};
