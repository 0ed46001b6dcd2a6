/*
 * Lays out a footer with a verify button, a delete button created only when editing starts, and a
 * hint along the bottom edge. The edit, verified and delete-disabled states can be set in any
 * order.
 */
#include "Safety/Screens/SOSViews/AddEmergencyFooterView.h"

#include "Base/Text/TextSizing.h"
#include "Platform/Foundation/Localization.h"
#include "Safety/Screens/SOSViews/SOSStyle.h"
#include "Safety/Screens/SOSViews/SosButton.h"
#include "Safety/Screens/SafetyStyle.h"

#include <QLabel>

namespace {

using platform::keytext::text;

} // namespace

AddEmergencyFooterView::AddEmergencyFooterView(QWidget *parent) : QWidget(parent)
{
    m_authButton = buttonWithTitle(text("验证手机"), SafetyStyle::sosVerifyButton(), 3, this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(KitStyle::font(FontRole::Title));
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor(Qt::lightGray).name()));
    m_label->setText(text("当你验证后,当你发出求救信息时,维克萨途岚宝将发送短信通知你的紧急联系人."));
    // Sets the unverified title and enables the button, so the title given at creation is not the
    // one shown.
    setIsAuth(false);
}

SosButton *AddEmergencyFooterView::buttonWithTitle(const QString &title, const QColor &color, double cornerRadius,
                                                   QWidget *parent)
{
    auto *button = new SosButton(parent);
    button->setTitle(title);
    button->setPlateColor(color);
    if (cornerRadius > 0)
        button->setCornerRadius(cornerRadius);
    button->setFontSize(sos_style::kButtonFont);
    return button;
}

// The delete button is made once and takes on an earlier setDisableDelete(). Setting the
// visibility explicitly matters, as Qt does not show a child added to a parent already visible.
void AddEmergencyFooterView::setIsEdit(bool edit)
{
    m_isEdit = edit;
    if (edit && !m_deleteButton) {
        m_deleteButton = buttonWithTitle(text("删除"), SafetyStyle::sosDeleteButton(), 3, this);
        m_deleteButton->setVisible(!m_disableDelete);
    }
    layoutButtons();
}

void AddEmergencyFooterView::setIsAuth(bool auth)
{
    m_isAuth = auth;
    m_authButton->setTitle(text(auth ? "已验证手机号码" : "验证手机号码"));
    m_authButton->setEnabled(!auth);
}

void AddEmergencyFooterView::setDisableDelete(bool disable)
{
    m_disableDelete = disable;
    if (m_deleteButton)
        m_deleteButton->setVisible(!disable);
}

void AddEmergencyFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// The verify button spans y 20 to 54 and the delete button 69 to 103. The hint is measured for the
// width and set against the bottom.
void AddEmergencyFooterView::layoutButtons()
{
    const int w = width() - 40;
    m_authButton->setGeometry(20, 20, w, 34);
    if (m_deleteButton)
        m_deleteButton->setGeometry(20, 20 + 34 + 15, w, 34);
    // The added 1 makes up for the cut fraction: a height of 40.6 becomes 41, so the last line is
    // not clipped.
    const int labelHeight = int(TextSizing::heightWithFont(m_label->text(), m_label->font(), w)) + 1;
    m_label->setGeometry(20, height() - labelHeight, w, labelHeight);
}
