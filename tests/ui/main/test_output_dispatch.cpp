#include "MainCommandsFixture.h"

#include "render/OutputDispatch.h"
#include "ui/charts/ChartCommands.h"
#include "ui/lists/ListCommands.h"

#include <QMenu>

namespace wzk::test {

namespace {

class OutputDispatchTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallListCommands(MainFormHooks().Commands);
        InstallChartCommands(MainFormHooks().Commands);
        m_form->UpdateMenuStates();
        // the products are not made here: each runner only records
        for (int k = 0; k < 5; ++k) {
            const auto kind = TOutputKind(k);
            m_saved[k] = OutputDispatch().Runner(kind);
            if (m_saved[k])
                OutputDispatch().Install(kind, [this](const TOutputRequest& r) {
                    reached.append(r);
                    return true;
                });
        }
    }
    void TearDown() override
    {
        for (int k = 0; k < 5; ++k)
            OutputDispatch().Install(TOutputKind(k), m_saved[k]);
        MainFormHooks().Commands.remove(QStringLiteral("TBListeDrucken"));
        MainFormHooks().Commands.remove(QStringLiteral("TBTafelDrucken"));
        MainCommandsTest::TearDown();
    }
    // The first item of a submenu of the output menu, built as when it opens.
    QAction* FirstItem(const QString& submenu)
    {
        QMenu* menu = m_form->findChild<QMenu*>(submenu);
        if (!menu)
            return nullptr;
        if (submenu == u"Tafel1")
            BuildChartKindMenu(menu);
        else if (submenu == u"Erstellen1")
            RebuildListMenu();
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    }

    QList<TOutputRequest> reached;
    TOutputRunner m_saved[5];
};

}  // namespace

TEST_F(OutputDispatchTest, EveryOutputCommandReachesTheDispatch)
{
    // command -> the product it starts; a product without its runner (the
    // books) leaves its command disabled
    for (const TOutputCommand& c : OutputCommands()) {
        reached.clear();
        const bool runnable = OutputDispatch().CanRun(c.Kind);
        QAction* action = c.Action.startsWith(u"TB") ? m_form->findChild<QAction*>(c.Action) : FirstItem(c.Action);
        if (!runnable) {
            EXPECT_EQ(c.Kind, TOutputKind::Book) << c.Action.toStdString();
            if (action)
                EXPECT_FALSE(action->isEnabled()) << c.Action.toStdString();
            continue;
        }
        ASSERT_NE(action, nullptr) << c.Action.toStdString();
        ASSERT_TRUE(action->isEnabled()) << c.Action.toStdString();
        action->trigger();
        ASSERT_EQ(reached.size(), 1) << c.Action.toStdString();
        EXPECT_EQ(reached[0].Kind, c.Kind) << c.Action.toStdString();
        EXPECT_EQ(reached[0].Command, c.Action) << c.Action.toStdString();
        EXPECT_EQ(reached[0].Target, TOutputTarget::Preview);
        EXPECT_FALSE(reached[0].Rerun);
        // a submenu item carries its page, a tool button the stored one
        EXPECT_EQ(reached[0].Page >= 0, !c.Action.startsWith(u"TB")) << c.Action.toStdString();
    }
}

TEST_F(OutputDispatchTest, ARerunMakesTheLastProductForTheNewTargetWithoutQuestions)
{
    OutputDispatch().Run({TOutputKind::List, 5, TOutputTarget::Preview, false, QStringLiteral("Erstellen1")});
    reached.clear();
    EXPECT_TRUE(OutputDispatch().Rerun(TOutputTarget::File));
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached[0].Kind, TOutputKind::List);
    EXPECT_EQ(reached[0].Page, 5);
    EXPECT_EQ(int(reached[0].Target), 119);
    EXPECT_TRUE(reached[0].Rerun);
    // the re-run does not replace what is re-run next time
    EXPECT_EQ(OutputDispatch().Last().Target, TOutputTarget::Preview);
}

}  // namespace wzk::test
