#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// One input row of the login and sign-up forms: a logo or a title on the left, the text field
// filling the rest, a tip that follows the typed text and an optional line along the bottom.
class LoginTextField : public QWidget
{
    Q_OBJECT
public:
    explicit LoginTextField(QWidget *parent = nullptr);

    QLineEdit *textField();
    QString logoName() const { return m_logoName; }
    void setLogoName(const QString &name);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString tipString() const { return m_tipString; }
    void setTipString(const QString &tip);
    bool showHorizontalLine() const { return m_showHorizontalLine; }
    void setShowHorizontalLine(bool show);
    float padding() const { return m_padding; }
    void setPadding(float padding);

    // Places the tip right after the typed text, within the row.
    void reloadTipLabelFrame();
    QLabel *tipLabel() const { return m_tipLabel; }
    QWidget *horizontalLine() const { return m_line; }
    QLabel *logoView() const { return m_logoView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QPointer<QLineEdit> m_textField;
    QString m_logoName;
    QString m_title;
    QString m_tipString;
    bool m_showHorizontalLine = false;
    float m_padding = 0;
    QLabel *m_logoView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_tipLabel = nullptr;
    QWidget *m_line = nullptr;
};

// The row of social-platform buttons of the login screens. QQ and WeChat appear only when
// their platform can be used here; Sina Weibo is always there. The owner adds the actions.
class LoginPlatformButtons : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Dark = 0, Light = 1 };
    LoginPlatformButtons(Look look, QWidget *parent = nullptr);

    static bool isQQInstalled();
    static bool isWechatInstalled();

    QPushButton *qqButton() const { return m_qqButton; }
    QPushButton *wechatButton() const { return m_wechatButton; }
    QPushButton *sinaButton() const { return m_sinaButton; }
    QLabel *promptLabel() const { return m_prompt; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initViews();
    QPushButton *platformButton(const QString &imageName);
    void layoutRow();

    Look m_look;
    QLabel *m_prompt = nullptr;
    QPushButton *m_qqButton = nullptr;
    QPushButton *m_wechatButton = nullptr;
    QPushButton *m_sinaButton = nullptr;
};

// The dark entry screen's row: a white prompt between two white lines.
class QXThirdPartLoginView : public LoginPlatformButtons
{
    Q_OBJECT
public:
    explicit QXThirdPartLoginView(QWidget *parent = nullptr) : LoginPlatformButtons(Look::Dark, parent) {}
};

// The light password view's row: a grey prompt between two line images.
class LoginPlatformView : public LoginPlatformButtons
{
    Q_OBJECT
public:
    explicit LoginPlatformView(QWidget *parent = nullptr) : LoginPlatformButtons(Look::Light, parent) {}
};

// Whether a social platform (account type 2, 6 or 8) can be used here: the open-platform
// records give it an app id and a client kit for it is installed.
class SocialPlatforms
{
public:
    static bool isConfigured(int accountType);
    static bool isAvailable(int accountType);
    // "新浪微博", "QQ", "微信", or "第三方" for any other type.
    static QString platformName(int accountType);
};
