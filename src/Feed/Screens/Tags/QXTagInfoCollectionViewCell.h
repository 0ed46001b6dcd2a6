#pragma once

#include "Controls/Style/KitFonts.h"
#include "Platform/UI/CollectionView.h"

#include <memory>

class QLabel;
class TagInfo;
using TagInfoPtr = std::shared_ptr<TagInfo>;

// One hot tag as a chip: its "#name# " text centred on a light rounded plate, cut in the middle
// when too long, a grey plate while pressed or selected.
class QXTagInfoCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("tagInfoCollectionViewCell");
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kHeight = 35;

    explicit QXTagInfoCollectionViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    TagInfoPtr tagInfo() const { return m_tagInfo; }
    void setTagInfo(const TagInfoPtr &tagInfo);
    QLabel *infoLabel() const { return m_infoLabel; }

    // The chip of a tag: its full text's single-line width at 14 points plus 20, by 35.
    static QSizeF sizeForTag(const TagInfoPtr &tagInfo);
    static QString chipText(const TagInfoPtr &tagInfo);

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void showText();

    TagInfoPtr m_tagInfo;
    QLabel *m_infoLabel = nullptr;
};
