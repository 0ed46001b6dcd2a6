#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The fields of one Alipay order, as the web store's pay link gave them. `description()` is
// the order string Alipay reads: each present field as key="value", in Alipay's fixed order,
// joined with "&".
class AlipayOrder
{
public:
    QString partner;
    QString seller;
    QString tradeNO;
    QString productName;
    QString productDescription;
    QString amount;
    QString notifyURL;
    QString service;
    QString paymentType;
    QString inputCharset;
    QString itBPay;
    QString showUrl;
    QString returnUrl;
    QString rsaDate;
    QString appID;

    // Further fields, written last in this order; nothing fills them today.
    const QList<QPair<QString, QString>> &extraParams() const { return m_extraParams; }

    QString description() const;

private:
    QList<QPair<QString, QString>> m_extraParams;
};
