#pragma once

#include "Platform/UI/CollectionView.h"

#include <QPointer>

class QLabel;

// One item of the category bar: a label filling the cell.
class QXSingleTextCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXSingleTextCollectionViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QLabel> m_textLabel;
};
