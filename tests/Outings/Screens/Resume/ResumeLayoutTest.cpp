// The résumé layouts: the list entry's frames (picture shapes, a picture of unknown size, the
// owner's edit button, the info lines), the last row's shorter time line, the header's stars
// and rate text, and the résumé text rows' heights and titles.

#include "Base/Text/TextSizing.h"
#include "Core/Files/KorvaFileDto.h"
#include "Outings/Screens/Resume/NewOutingResumeCell.h"
#include "Outings/Screens/Resume/OutingResumeCell.h"
#include "Outings/Screens/Resume/OutingResumeCellFrameModel.h"
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"
#include "Outings/Screens/Resume/OutingResumeLayout.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>

namespace {
// The expected sizes below follow from this width: a picture starts at x 24 and its longer side is
// 320 - 48 = 272.
constexpr double kResumeTestScreen = 320;

// The sides go into the file record just as given, so 0 stands for a size the server did not know.
// The record's id and the entry's certificate are both 9001.
OutingResumePtr resumeEntryWithPicture(qint64 width, qint64 height)
{
    auto entry = std::make_shared<OutingResume>();
    entry->name = QStringLiteral("穿越鳌太线");
    entry->certificate = 9001;
    entry->certificateData = KorvaFileDto::initWithDict(
        {{QStringLiteral("fileId"), 9001}, {QStringLiteral("width"), width}, {QStringLiteral("height"), height}});
    return entry;
}
} // namespace

TEST(OutingResumeLayoutTest, PictureShapesAndAPictureOfUnknownSizeStayFinite)
{
    // The longer side takes the full 272 and the other keeps the proportion: 1000x500 gives a
    // height of 272 * 500 / 1000 = 136. If either side is 0 the picture falls back to a 272
    // square.
    const struct { qint64 w, h; double fw, fh; } cases[] = {
        {1000, 500, 272, 136}, {500, 1000, 136, 272}, {300, 300, 272, 272}, {0, 0, 272, 272},
        // a side of 0 divides by zero in the plain formula: the row would never end
        {0, 800, 272, 272}, {800, 0, 272, 272},
    };
    for (const auto &c : cases) {
        OutingResumeLayout layout(resumeEntryWithPicture(c.w, c.h), kResumeTestScreen);
        layout.updateFrames();
        const QRectF image = layout.imageFrame();
        EXPECT_DOUBLE_EQ(image.width(), c.fw) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(image.height(), c.fh) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(image.x(), 24);
        EXPECT_TRUE(std::isfinite(layout.cellHeght()));
        // These entries have no description, so the row ends 20 points below the picture. A height
        // that is not finite would spoil the position of the rows after it.
        EXPECT_DOUBLE_EQ(layout.cellHeght(), image.bottom() + 10 + 10);
        EXPECT_DOUBLE_EQ(layout.lineFrame().height(), layout.cellHeght() - 4);
    }

    auto noPicture = resumeEntryWithPicture(500, 500);
    // Only the record changes here: the entry's certificate is still 9001, so it is the record's
    // id of 0 that hides the picture.
    noPicture->certificateData = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 0}});
    OutingResumeLayout layout(noPicture, kResumeTestScreen);
    layout.updateFrames();
    EXPECT_TRUE(layout.imageFrame().isEmpty()) << "a record without an id shows no picture";
    EXPECT_TRUE(layout.contentFrame().isEmpty()) << "no description, no description frame";
}

TEST(OutingResumeLayoutTest, InfoLinesAndTheOwnersEditButton)
{
    auto entry = std::make_shared<OutingResume>();
    // The time of day is set but must not show up in the info text, which carries the date alone.
    entry->time = QDateTime(QDate(2024, 10, 3), QTime(9, 0));
    entry->address = QStringLiteral("西安");
    entry->content = QStringLiteral("七天六夜，全程负重。");
    OutingResumeLayout other(entry, kResumeTestScreen);
    other.updateFrames();
    EXPECT_EQ(other.info(), QStringLiteral("2024年10月03日\n西安")) << "without a name the date leads";
    EXPECT_TRUE(other.editFrame().isEmpty());
    EXPECT_DOUBLE_EQ(other.infoFrame().width(), kResumeTestScreen - 24 - 5) << "runs to 5 points from the edge";
    EXPECT_DOUBLE_EQ(other.contentFrame().y(), other.infoFrame().bottom() + 10);

    // The entry is shared with the first layout, so its checks have to be finished before the name
    // is added.
    entry->name = QStringLiteral("鳌太");
    OutingResumeLayout mine(entry, kResumeTestScreen);
    mine.setShowEdit(true);
    mine.updateFrames();
    EXPECT_EQ(mine.info(), QStringLiteral("鳌太\n2024年10月03日\n西安"));
    // The button's width is measured with the same helper and font size as the expected frame, so
    // the check holds whichever font is installed.
    const double e = TextSizing::widthWithFont(QStringLiteral("编辑"), TextSizing::systemFontOfSize(15));
    EXPECT_DOUBLE_EQ(mine.editFrame().x(), kResumeTestScreen - e - 15);
    // The info text gives up the width of the button's text and its 15 point margin, so that the
    // two do not overlap.
    EXPECT_DOUBLE_EQ(mine.infoFrame().width(), kResumeTestScreen - 24 - 5 - e - 15);

    OutingResumeLayout empty(std::make_shared<OutingResume>(), kResumeTestScreen);
    empty.updateFrames();
    EXPECT_TRUE(empty.info().isEmpty()) << "no stray line breaks";
}

TEST(OutingResumeLayoutTest, TheLastRowsLineIsShorter)
{
    auto layout = std::make_shared<OutingResumeLayout>(resumeEntryWithPicture(1000, 500), kResumeTestScreen);
    layout->updateFrames();
    OutingResumeCell cell;
    cell.setResumeLayout(layout);
    // The full height is read first, since the shorter line is only checked as a difference of 20
    // from it.
    cell.setIsLastIndex(false);
    const int full = cell.lineView()->height();
    cell.setIsLastIndex(true);
    EXPECT_EQ(full - cell.lineView()->height(), 20);
    EXPECT_FALSE(cell.editButton()->isVisibleTo(&cell)) << "no edit button on another's entry";
}

TEST(OutingResumeHeaderTest, StarsAndRateText)
{
    // Stars move in halves but are not rounded to the nearest one: 4.2 shows 4.5 and 4.9 stays at
    // 4.5 instead of going up to 5. The text keeps one decimal, and a score of 0 means nobody has
    // rated yet.
    const struct { float score; double stars; const char *rate; } cases[] = {
        {0.0f, 0, "暂无评价"}, {3.6f, 3.5, "3.6"}, {4.0f, 4, "4.0"}, {4.2f, 4.5, "4.2"},
        {4.5f, 4.5, "4.5"}, {4.9f, 4.5, "4.9"}, {4.1f, 4, "4.1"}, // 4.1f lies just below 4.1
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(OutingResumeHeaderView::starsOfScore(c.score), c.stars) << c.score;
        OutingResumeHeaderView header(QRect(0, 0, 320, OutingResumeHeaderView::kHeight));
        // The nested parts are written to straight away, so an empty dictionary must still yield a
        // space that has both of them.
        auto space = GuideAuthenticationSpaceDto::initWithDictionary({});
        space->authentication->score = c.score;
        space->guideSimpleInfo->guideTimes = 12;
        space->guideSimpleInfo->nickname = QStringLiteral("山野");
        header.setAuthenticationSpaceDto(space);
        EXPECT_EQ(header.rateLabel()->text(), QString::fromUtf8(c.rate)) << c.score;
        // The star view takes a share of five stars: a score of 3.6 shows 3.5 stars, which is 3.5
        // / 5 = 0.7.
        EXPECT_DOUBLE_EQ(header.starView()->filledShare(), c.stars / 5) << c.score;
        EXPECT_EQ(header.countLabel()->text(), QStringLiteral("带队次数:12， 领队评分："));
    }
    OutingResumeHeaderView failed(QRect(0, 0, 320, OutingResumeHeaderView::kHeight));
    EXPECT_FALSE(failed.avatarView()->isVisibleTo(&failed)) << "hidden until an answer came";
    // Null is how a failed load reaches the header: it must count as an answer, with 0 tours and
    // no rating, and not be dereferenced.
    failed.setAuthenticationSpaceDto(nullptr);
    EXPECT_TRUE(failed.avatarView()->isVisibleTo(&failed)) << "a failed load shows the placeholder";
    EXPECT_EQ(failed.countLabel()->text(), QStringLiteral("带队次数:0， 领队评分："));
    EXPECT_EQ(failed.rateLabel()->text(), QStringLiteral("暂无评价"));
}

TEST(OutingResumeTextRowTest, HeightsAndTitlesByState)
{
    const QString oneLine = QStringLiteral("2004年开始户外");
    const QString tall = QString(QStringLiteral("走过武功山、鳌太线、贡嘎环线。")).repeated(12);
    // An empty row is 40 high when read only, 60 when it can be edited and 71 when the reminder is
    // shown too. One line of text makes it 110.
    const struct { qint64 type; QString state; bool canEdit, remind; double height; const char *title; } cases[] = {
        {1, {}, true, false, 60, "添加户外足迹"},
        {2, {}, false, false, 40, "领队风格"},
        {1, {}, true, true, 71, "添加户外足迹（必填）"},
        {3, oneLine, true, false, 110, "其他说明"},
    };
    for (const auto &c : cases) {
        auto model = std::make_shared<OutingResumeCellFrameModel>(kResumeTestScreen);
        model->setType(c.type);
        model->setState(c.state);
        model->setCanEdit(c.canEdit);
        model->setNeedRemindEditTrail(c.remind);
        // The setters only prepare the model. The heights and frames are read after this call, so
        // it has to come last, before the cell takes the model.
        model->updateFrame();
        EXPECT_DOUBLE_EQ(model->cellHeight(), c.height) << c.title;
        NewOutingResumeCell cell;
        cell.setCellModel(model);
        EXPECT_EQ(cell.titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(cell.arrowView()->isVisibleTo(&cell), c.canEdit);
        EXPECT_EQ(cell.remindLabel()->isVisibleTo(&cell), c.remind);
        if (c.canEdit && c.state.isEmpty()) {
            EXPECT_DOUBLE_EQ(model->arrowFrame().height(), c.height) << "the arrow is centred on the row";
        }
    }
    // The text is 15 characters repeated 12 times, 180 in all, which cannot fit on one line of a
    // 320 wide screen.
    auto grown = std::make_shared<OutingResumeCellFrameModel>(kResumeTestScreen);
    grown->setType(1);
    grown->setState(tall);
    grown->updateFrame();
    EXPECT_GT(grown->cellHeight(), 110);
    // The exact height depends on the font, so the check ties it to the text's own frame: the row
    // ends 20 points below it.
    EXPECT_DOUBLE_EQ(grown->cellHeight(), grown->subTitleFrame().bottom() + 20);
}
