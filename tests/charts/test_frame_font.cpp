#include "ChartFixture.h"
#include "charts/FrameFontFitting.h"
#include "core/Person.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace wzk::test {
namespace {

class FrameFontTest : public ChartTest {
protected:
    void Check(int code)
    {
        for (int i = 0; i < kDataItemCount; ++i)
            if (DataItems()[i].code == code)
                m_opt.DataItemChecked[i] = true;
    }
    TChartOptions m_opt;
};

TEST_F(FrameFontTest, ChartFontSizeLeavesTheWidestLinesToThePainter)
{
    const QString longName = QStringLiteral("Maximilian Friedrich Wilhelm Alexander");
    m_opt.DataItemChecked.fill(false);
    Check(102);
    m_opt.FrameFont = QStringLiteral("DejaVu Sans");
    m_opt.NurErsterVorname = false;  // all given names are measured
    QImage device(10, 10, QImage::Format_ARGB32);
    QFont bold(m_opt.FrameFont);
    bold.setPointSize(100);
    bold.setBold(true);
    const QFontMetrics m(bold, &device);

    // nobody in the chart: the program's name sets the size
    TFrameFont none = FitFrameFont(300, m_opt, &device);
    EXPECT_EQ(none.pointSize, std::max(5, int(300LL * 100 / m.horizontalAdvance(QStringLiteral("Wurzelkorb")))));

    // nine lines: the widest fits
    QList<TPerson*> persons;
    for (int i = 0; i < 9; ++i) {
        persons << Make(i == 0 ? longName : QStringLiteral("Eva"));
        persons.back()->WorkNumber = 1;
    }
    TFrameFont nine = FitFrameFont(300, m_opt, &device);
    EXPECT_EQ(nine.pointSize, std::max(5, int(300LL * 100 / m.horizontalAdvance(longName))));
    EXPECT_GT(nine.lineHeight, 0);

    // twenty lines, two long ones: they are left to the painter
    for (int i = 9; i < 20; ++i) {
        persons << Make(i == 19 ? longName : QStringLiteral("Eva"));
        persons.back()->WorkNumber = 1;
    }
    TFrameFont twenty = FitFrameFont(300, m_opt, &device);
    const int e = int(std::lround(1.1 * m.horizontalAdvance(QStringLiteral("Eva"))));
    EXPECT_EQ(twenty.pointSize, std::max(5, int(300LL * 100 / e)));

    // a person without a frame is not measured; a narrow frame keeps 5 points
    Options().TextVerkleinerAnteil = 0;
    EXPECT_EQ(FitFrameFont(300, m_opt, &device).pointSize, nine.pointSize);
    EXPECT_EQ(FitFrameFont(1, m_opt, &device).pointSize, 5);
}

}  // namespace
}  // namespace wzk::test
