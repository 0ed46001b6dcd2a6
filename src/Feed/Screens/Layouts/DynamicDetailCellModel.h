#pragma once

#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QRectF>
#include <QString>

#include <memory>

class DynamicDetailCellModel;
using DynamicDetailCellModelPtr = std::shared_ptr<DynamicDetailCellModel>;

// The frames of the first row of a post's detail screen: the author's head, name and time, an
// add-friend button for authors who are not friends yet, the publishing state, the text, the
// picture grid, the attachment card and the place. A changed post gets a new model.
class DynamicDetailCellModel
{
public:
    static constexpr double kContentFontSize = KitStyle::fontSize(FontRole::Title);
    static constexpr double kNameFontSize = KitStyle::fontSize(FontRole::Title);
    static constexpr double kDateFontSize = KitStyle::fontSize(FontRole::Caption);
    static constexpr double kPictureSpacing = 2;

    // What the model needs to know besides the post; read on the main thread.
    struct Context
    {
        double screenWidth = 375;
        bool showsRelationShip = false; // a logged-in user looks at a stranger's post
        QString dateText;               // the relative time of the post
    };

    // From the main screen's width, the account and the contacts. Main thread.
    static DynamicDetailCellModelPtr initWithDynamic(const DynamicInfoPtr &post);
    // From a context taken on the main thread; safe on any thread.
    static DynamicDetailCellModelPtr initWithDynamic(const DynamicInfoPtr &post, const Context &context);
    static Context contextForDynamic(const DynamicInfo &post);

    // The tag's full text followed by the text.
    static QString contentText(const DynamicInfo &post);

    const DynamicInfoPtr &dynamic() const { return m_dynamic; }
    const Context &context() const { return m_context; }
    double height() const { return m_height; }
    QRectF userProfileButtonFrame() const { return m_userProfileButtonFrame; }
    QRectF nickNameLabelFrame() const { return m_nickNameLabelFrame; }
    QRectF dateFrame() const { return m_dateFrame; }
    QRectF textFrame() const { return m_textFrame; }
    QRectF picGridFrame() const { return m_picGridFrame; }
    QRectF targetFrame() const { return m_targetFrame; }
    QRectF locationFrame() const { return m_locationFrame; }
    QRectF relationShipFrame() const { return m_relationShipFrame; }
    QRectF statusBtnFrame() const { return m_statusBtnFrame; }

private:
    void setDynamic(const DynamicInfoPtr &post, const Context &context);
    void resetFrame();

    DynamicInfoPtr m_dynamic;
    Context m_context;
    double m_height = 0;
    QRectF m_userProfileButtonFrame;
    QRectF m_nickNameLabelFrame;
    QRectF m_dateFrame;
    QRectF m_textFrame;
    QRectF m_picGridFrame;
    QRectF m_targetFrame;
    QRectF m_locationFrame;
    QRectF m_relationShipFrame;
    QRectF m_statusBtnFrame;
};
