#pragma once

#include "Shop/Screens/ModuleCells/QXEvaluatingCell.h"

// The large review card for the first article of a block: title and text at the top, the
// picture across the lower half.
class QXEvaluatinglargeCell : public QXEvaluatingCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXEvaluatinglargeCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    void layoutSubviews() override;
};
