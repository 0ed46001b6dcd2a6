#pragma once

#include <QWidget>

class QLabel;
class SosButton;

// Under the contact editor: the verify button, the delete button (edit mode) and what
// verifying does.
class AddEmergencyFooterView : public QWidget
{
    Q_OBJECT
public:
    explicit AddEmergencyFooterView(QWidget *parent = nullptr);

    SosButton *authButton() const { return m_authButton; }
    SosButton *deleteButton() const { return m_deleteButton; }
    QLabel *explanationLabel() const { return m_label; }
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit);
    bool isAuth() const { return m_isAuth; }
    // Verified: "已验证手机号码", disabled; else "验证手机号码", enabled.
    void setIsAuth(bool auth);
    bool disableDelete() const { return m_disableDelete; }
    void setDisableDelete(bool disable);

    static SosButton *buttonWithTitle(const QString &title, const QColor &color, double cornerRadius, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();

    SosButton *m_authButton = nullptr;
    SosButton *m_deleteButton = nullptr;
    QLabel *m_label = nullptr;
    bool m_isEdit = false;
    bool m_isAuth = false;
    bool m_disableDelete = false;
};
